// "Stair Flip" (mirrored tilts down two stairs) and the two "Turn In"
// effects (a slide from one stage width away and a flip to the front):
// their clips and symbols at the worked examples (12 fps, 24 points); and
// the movies of all six new rotation effects read by swf-parser.
#include "../motion/letter_copies_support.h"
#include "../support/fx_clip_movie.h"
#include "effects/rotation/diamond_effect.h"
#include "effects/rotation/flip_in_split_effect.h"
#include "effects/rotation/spin_thru_effect.h"
#include "effects/rotation/stair_flip_effect.h"
#include "effects/rotation/turn_in_effects.h"

namespace {

using namespace copiestest;
using fxtest::Shown;

// 1000 ms, 50 pixels: F 12, H 6, A 75°, S 1000, half 500.
TEST(RotationFlips, StairFlipTumblesDownTwoStairs)
{
    StairFlipEffect fx;
    SwfClip build(fx);
    ASSERT_TRUE(build.ok);
    EXPECT_EQ(fx.UnitFrames(), 36u);
    EXPECT_EQ(fx.UnitMs(), 3000u);
    EXPECT_EQ(build.clip.frame_count(), 37);
    // A stair right, two up, mirrored and a quarter as wide (−0.25 × 65536
    // + 0.5 truncates to −16383), invisible.
    EXPECT_EQ(build.Frame(0), Lines{"place d1 c40 'ltr' t1000,-2000 s-16383,65536 r0,0 a0"});
    const struct {
        int frame;
        std::int32_t x, y;
    } places[] = {{12, 1000, -1000}, {18, 500, -1000}, {24, 0, -1000}, {30, 0, -500}, {36, 0, 0}};
    // The running position grows by a sixth of a half stair each frame and
    // is truncated toward zero: a half-flip may end a twip short.
    for (const auto& p : places) {
        const Shown s = At(build, p.frame, 1);
        EXPECT_NEAR(s.x, p.x, 1) << p.frame;
        EXPECT_NEAR(s.y, p.y, 1) << p.frame;
    }
    // The drop ends upright and opaque.
    const Shown landed = At(build, 12, 1);
    EXPECT_EQ(landed.sx, 65536);
    EXPECT_EQ(landed.r0, 0);
    EXPECT_EQ(landed.alpha, 256);
    // Tipped to −75° (cos 75° × 65536 + 0.5 = 16962.4; −sin 75° × 65536 +
    // 0.5 = −63302.4), then jumped to the mirrored tilt: 62.5° a frame on.
    const Shown tipped = At(build, 18, 1);
    EXPECT_EQ(tipped.sx, 16962);
    EXPECT_EQ(tipped.r0, -63302);
    EXPECT_EQ(tipped.r1, 0);
    const Shown jumped = At(build, 19, 1);
    EXPECT_GT(jumped.r0, 0);
    EXPECT_EQ(jumped.x, 416); // 500 − 500 / 6, truncated
    // The second flip tips the y axis the same way.
    EXPECT_EQ(At(build, 30, 1).sy, 16962);
    EXPECT_EQ(At(build, 30, 1).r1, 63303);
    EXPECT_LT(At(build, 31, 1).r1, 0);
    EXPECT_EQ(fxtest::StopFrame(build.clip), 36);
    EXPECT_EQ(build.Frame(36), (Lines{"move d1 t0,0 s65536,65536 r0,0", "do [Stop]"}));

    // F 13: still 6 frames a half-flip.
    fx.speed = 1083;
    EXPECT_EQ(fx.UnitFrames(), 37u);
    SwfClip odd(fx);
    EXPECT_EQ(fxtest::StopFrame(odd.clip), 37);
    EXPECT_EQ(At(odd, 13, 1).y, -1000);
}

TEST(RotationFlips, StairFlipSymbol)
{
    // D = 1000 / 12 = 83: from the landing on, x lies 83 twips to the left.
    StairFlipEffect fx;
    FlaSymbolBuild build(fx);
    EXPECT_EQ(build.symbol->name, L"StairFlip_FX3");
    EXPECT_EQ(build.LayerNames(), std::vector<std::wstring>{L"Letter"});
    EXPECT_EQ(fxtest::DumpLayer(*build.symbol->timeline->layers[0]),
        (Lines{"d11 tween kind6 | c40 'ltr' @1000,-2000 m-16383,16384,0,0 ct3:0", "d5 tween | c40 @1000,-1000",
            "d0 | c40 @500,-1000 m16962,65536,-63302,0", "d4 tween | c40 @417,-1000 m16962,65536,63303,0",
            "d5 tween | c40 @-83,-1000", "d0 | c40 @-83,-500 m65536,16962,0,-63302",
            "d4 tween | c40 @-83,-417 m65536,16962,0,63303", "d0 | c40 @0,0 {stop();}"}));
    // The keyframes start on F, F + H, F + H + 1, F + 2H, F + 3H, F + 3H + 1
    // and F + 4H, as the movie's states.
    std::vector<int> starts;
    int frame = 0;
    for (int span : Spans(*build.symbol->timeline->layers[0])) {
        starts.push_back(frame);
        frame += span;
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 12, 18, 19, 24, 30, 31, 36}));
}

TEST(RotationFlips, StairFlipOfOtherSizes)
{
    // No stair: the letter turns and fades in at its place. A negative
    // stair goes the other way. The largest held stair still fits.
    const struct {
        std::int32_t size;
        std::int32_t x0, y0, x18;
    } cases[] = {{0, 0, 0, 0}, {-50, -1000, 2000, -500}, {100000, 2000000, -4000000, 1000000}};
    for (const auto& c : cases) {
        StairFlipEffect fx;
        fx.stair_size = c.size;
        SCOPED_TRACE(c.size);
        SwfClip build(fx);
        ASSERT_TRUE(build.ok);
        EXPECT_EQ(At(build, 0, 1).x, c.x0);
        EXPECT_EQ(At(build, 0, 1).y, c.y0);
        EXPECT_NEAR(At(build, 18, 1).x, c.x18, 1);
        const Shown rest = At(build, 36, 1);
        EXPECT_EQ(rest.x, 0);
        EXPECT_EQ(rest.y, 0);
        FlaSymbolBuild symbol(fx);
        EXPECT_FALSE(symbol.symbol->timeline->layers.empty());
    }
}

// 1000 ms: n 12, h 6. A stage 400 pixels wide: 8000 twips.
TEST(RotationFlips, TurnInSlidesFromOneStageWidthAway)
{
    const struct {
        Maker make;
        std::int32_t x0;
    } cases[] = {{Make<TurnInFromLeftEffect>, -8000}, {Make<TurnInFromRightEffect>, 8000}};
    for (const auto& c : cases) {
        auto fx = c.make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        SwfClip build(*fx, 12, 24, 8000);
        ASSERT_TRUE(build.ok);
        EXPECT_EQ(fx->UnitFrames(), 25u);
        EXPECT_EQ(fx->UnitMs(), 2001u);
        EXPECT_EQ(build.clip.frame_count(), 26);
        EXPECT_EQ(build.Frame(0), Lines{"place d1 c40 'ltr' t" + std::to_string(c.x0) + ",0 s-65535,65536 r0,0 a0"});
        // At its place, half transparent, still showing its back.
        const Shown slid = At(build, 12, 1);
        EXPECT_EQ(slid.x, 0);
        EXPECT_EQ(slid.sx, -65535);
        EXPECT_EQ(slid.alpha, 128);
        // Edge-on (0.01 × 65536 = 655.36), then the front side at full
        // opacity in one frame.
        EXPECT_EQ(At(build, 18, 1).sx, -654);
        EXPECT_EQ(At(build, 18, 1).alpha, 128);
        EXPECT_EQ(build.Frame(19), Lines{"move d1 t0,0 s655,65536 a256"});
        // Mirrored up to the flip frame, not after it.
        for (int frame = 1; frame <= 25; ++frame)
            EXPECT_EQ(At(build, frame, 1).sx < 0, frame < 19) << frame;
        EXPECT_EQ(fxtest::StopFrame(build.clip), 25);
        const Shown rest = At(build, 25, 1);
        EXPECT_EQ(rest.sx, 65536);
        EXPECT_EQ(rest.alpha, 256);

        // n 5: h 2; the turn lasts as long as the slide.
        static_cast<TurnInBase&>(*fx).speed = 416;
        EXPECT_EQ(fx->UnitFrames(), 10u);
        SwfClip odd(*fx, 12, 24, 8000);
        EXPECT_EQ(odd.Frame(8), Lines{"move d1 t0,0 s655,65536 a256"});
        EXPECT_EQ(fxtest::StopFrame(odd.clip), 10);
    }
}

TEST(RotationFlips, TurnInSymbols)
{
    // A stage 550 pixels wide; both name their symbols alike, after an
    // empty first layer.
    const struct {
        Maker make;
        const char* x0;
    } cases[] = {{Make<TurnInFromLeftEffect>, "-11000"}, {Make<TurnInFromRightEffect>, "11000"}};
    for (const auto& c : cases) {
        auto fx = c.make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        FlaSymbolBuild build(*fx);
        EXPECT_EQ(build.symbol->name, L"TurnInFromLeft_FX3");
        EXPECT_EQ(build.LayerNames(), (std::vector<std::wstring>{L"Layer 1", L"Letter"}));
        EXPECT_TRUE(build.symbol->timeline->layers[0]->keyframes.empty());
        EXPECT_EQ(fxtest::DumpLayer(*build.symbol->timeline->layers[1]),
            (Lines{std::string("d11 tween ease-80 | c40 'ltr' @") + c.x0 + ",0 m-65535,65536,0,0 ct4:0",
                "d5 tween kind2 | c40 @0,0 m-65535,65536,0,0 ct4:128", "d0 | c40 @0,0 m-654,65536,0,0 ct4:128",
                "d5 tween kind2 | c40 @0,0 m655,65536,0,0", "d0 | c40 @0,0 {stop();}"}));
    }
}

// Built by the movie builder into a real file of 550 × 400 pixels, which
// the independent parser reads whole; the "Turn In" letters start one
// movie width (11000 twips) away.
TEST(RotationFlips, EveryMovieIsReadBySwfParser)
{
    const struct {
        Maker make;
        std::uint16_t letter;
        std::int32_t x0;
    } cases[] = {
        {Make<DiamondEffect>, 1, 0},
        {Make<FlipInSplitEffect>, 1, -720},
        {Make<SpinThruEffect>, 2, 0},
        {Make<StairFlipEffect>, 1, 1000},
        {Make<TurnInFromLeftEffect>, 1, -11000},
        {Make<TurnInFromRightEffect>, 1, 11000},
    };
    fxtest::SwfParserBatch parsed;
    for (const auto& c : cases) {
        auto fx = c.make();
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        fx->SetOutFx(new text_fx);
        fxtest::ClipMovie built(*fx);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(built.At(0, c.letter).x, c.x0);
        parsed.Add(built.File(), fxtest::Narrow(fx->name));
    }
    parsed.ExpectAllRead();
}

} // namespace
