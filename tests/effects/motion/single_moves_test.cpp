// The single moves to the letter's place, built into real movies and FLA
// documents: timing, the clip's length and Stop, what the letter shows in
// chosen frames, the keyframes of the symbol, and the shortest speeds.
#include <algorithm>
#include <set>

#include "effects/motion/bump_effect.h"
#include "effects/motion/come_in_effect.h"
#include "effects/motion/from_edge_effects.h"
#include "effects/motion/mini_drop_effect.h"
#include "effects/motion/square_zig_zag_effect.h"
#include "effects/motion/stitch_effect.h"
#include "effects/motion/u_turn_effect.h"
#include "effects/motion/up_down_effect.h"
#include "effects/motion/wall_bang_effect.h"
#include "single_moves_support.h"

namespace {

using Lines = std::vector<std::string>;

using namespace movetest;

// What a frame of the clip shows: x, y, the scale pair, the rotate pair, alpha.
struct Spot {
    int frame;
    Shown state;
};

struct ClipCase {
    Make make;
    std::int32_t speed; // -1: the default
    std::uint32_t unit_frames;
    std::uint32_t unit_ms;
    std::uint16_t clip_frames;
    int stop;
    std::vector<Spot> spots;
    Lines has = {}; // tags the clip holds, as DumpSprite writes them
    float rate = 12;
    std::uint32_t size = 24;
    std::uint16_t depth = 1;
};

constexpr std::int32_t kFull = 65536;

TEST(SingleMoves, TimingClipsAndSpotStates)
{
    // 12 fps, 24-point letters (480 twips), a stage of 11000 x 8000 twips.
    const ClipCase cases[] = {
        // n = 12: from one stage width away, easing out as it fades in.
        {New<FromLeftEffect>, -1, 12, 1000, 13, 12,
            {{0, {-11000, 0, kFull, kFull, 0, 0, 0}}, {6, {-2750, 0, kFull, kFull, 0, 0, 192}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}}},
        {New<FromRightEffect>, -1, 12, 1000, 13, 12,
            {{0, {11000, 0, kFull, kFull, 0, 0, 0}}, {6, {2750, 0, kFull, kFull, 0, 0, 192}}}},
        // The vertical members use the stage height.
        {New<FromTopEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, -8000, kFull, kFull, 0, 0, 0}}, {6, {0, -2000, kFull, kFull, 0, 0, 192}}}},
        {New<FromBottomEffect>, 2000, 24, 2000, 25, 24,
            {{0, {0, 8000, kFull, kFull, 0, 0, 0}}, {12, {0, 2000, kFull, kFull, 0, 0, 192}},
                {24, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // F = 6, A = 4, B = 2, d = 288: a hold to frame 4, 40 past its place at 8,
        // home at 10. No colour transform at all.
        {New<BumpEffect>, -1, 10, 850, 11, 10,
            {{0, {-288, 0, kFull, kFull, 0, 0, 256}}, {4, {-288, 0, kFull, kFull, 0, 0, 256}},
                {5, {-206, 0, kFull, kFull, 0, 0, 256}}, {8, {40, 0, kFull, kFull, 0, 0, 256}},
                {10, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t-288,0"}},
        // F = 1 (A = 0, B = 1): no hold and no push; home in frame 1.
        {New<BumpEffect>, 83, 1, 141, 2, 1,
            {{0, {-288, 0, kFull, kFull, 0, 0, 256}}, {1, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // N = 13: small, slanted by -80 degrees and half transparent, one font
        // size right and half a size up.
        {New<ComeInEffect>, -1, 13, 1000, 14, 13,
            {{0, {480, -240, 52429, 9104, 0, 51632, 128}}, {1, {443, -221, 53437, 14867, 0, 51327, 138}},
                {13, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // Even no time has a step.
        {New<ComeInEffect>, 0, 1, 0, 2, 1, {{1, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // n = 3: 192 twips up, then 48 right and tilted by 15 degrees (no scale
        // pair), and the snap to the identity with its scale pair in frame 4.
        {New<MiniDropEffect>, -1, 3, 400, 5, 4,
            {{0, {0, -192, kFull, kFull, 0, 0, 0}}, {3, {48, 0, kFull, kFull, 16962, -16961, 256}},
                {4, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"3: move d1 t48,0 r16962,-16961 a256", "4: move d1 t0,0 s65536,65536", "4: do [Stop]"}},
        {New<MiniDropEffect>, 0, 1, 0, 3, 2,
            {{1, {48, 0, kFull, kFull, 16962, -16961, 256}}, {2, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // n = 5, s = 480: from 2400 up at a fifth of its width, swinging
        // between 480 below and 480 above; the fade ends with the first stroke.
        {New<StitchEffect>, -1, 20, 1600, 21, 20,
            {{0, {0, -2400, 13107, kFull, 0, 0, 0}}, {5, {0, 480, 13107, kFull, 0, 0, 256}},
                {10, {0, -480, 13107, kFull, 0, 0, 256}}, {15, {0, 480, 13107, kFull, 0, 0, 256}},
                {20, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"6: move d1 t0,288 s13107,65536"}},
        // Four times the frames of one stroke: n = 15 at 15 fps.
        {New<StitchEffect>, 1000, 60, 4000, 61, 60, {{60, {0, 0, kFull, kFull, 0, 0, 256}}}, {}, 15},
        // N = 6, D = 600, H = 300: near, far, near... clockwise from above.
        {New<SquareZigZagEffect>, -1, 96, 8000, 97, 96,
            {{0, {0, -300, 49152, 49152, 0, 0, 230}}, {6, {0, -600, 16384, 16384, 0, 0, 128}},
                {12, {300, -300, 49152, 49152, 0, 0, 230}}, {30, {600, 0, 16384, 16384, 0, 0, 128}},
                {66, {-600, 600, 16384, 16384, 0, 0, 128}}, {96, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // n = 12, D = 1000, at depth 2: up, turned over, down, turned back, home.
        {New<UpDownEffect>, -1, 72, 6000, 73, 72,
            {{0, {0, 0, kFull, kFull, 0, 0, 0}}, {12, {0, -1000, kFull, kFull, 0, 0, 256}},
                {24, {0, -1000, -65535, -65535, 0, 0, 256}}, {48, {0, 1000, -65535, -65535, 0, 0, 256}},
                {60, {0, 1000, kFull, kFull, 0, 0, 256}}, {72, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d2 c1 'ltr' t0,0 s65536,65536 a0", "1: move d2 t0,-159 a41", "72: move d2 t0,0"}, 12, 24, 2},
        // n = 12, s = 480: mirrored and faint above its place, edge-on at the
        // far end of the U, turned about there in a frame of its own, home one
        // frame after the unit's time.
        {New<UTurnEffect>, -1, 24, 2000, 26, 25,
            {{0, {0, -960, -65535, kFull, 0, 0, 51}}, {12, {1920, -480, -654, kFull, 0, 0, 128}},
                {13, {1920, -480, 655, kFull, 0, 0, 179}}, {25, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,-960 s-65535,65536 r0,0 a51", "13: move d1 t1920,-480 s655,65536 a179",
                "25: do [Stop]"}},
        // 30 points (s = 600, h = 300), n = 6: stretched and slanted in from
        // the right, against the wall, rebounding half transparent, landing
        // squashed without a colour transform, springing back.
        {New<WallBangEffect>, -1, 24, 2000, 25, 24,
            {{0, {1800, 0, kFull, 83090, 0, -178186, 0}}, {6, {-1200, -600, kFull, 83090, 0, 178187, 256}},
                {12, {600, 300, kFull, 55393, 0, -118791, 128}}, {18, {0, 0, 32768, kFull, 0, 0, 128}},
                {24, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"18: move d1 t0,0 s32768,65536 r0,0", "24: move d1 t0,0 s65536,65536 a256"}, 12, 30},
    };
    fxtest::SwfParserBatch parsed;
    for (const ClipCase& c : cases) {
        auto fx = c.make();
        if (c.speed >= 0)
            fx->speed = c.speed;
        const std::string what = What(*fx, fx->speed);
        ClipMovie built(*fx, c.rate, c.size);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(built.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(fxtest::StopFrame(*built.clip), c.stop) << what;
        // The letter clip is placed once, named "ltr", at the letter's depth.
        const auto* first = static_cast<const PlaceObject2Tag*>(built.clip->Tags().at(0));
        EXPECT_EQ(first->characterId, 1) << what;
        EXPECT_EQ(first->name, L"ltr") << what;
        EXPECT_EQ(first->depth, c.depth) << what;
        for (const Spot& spot : c.spots) {
            const Shown s = built.At(spot.frame, c.depth);
            const std::string at = what + ", frame " + std::to_string(spot.frame);
            EXPECT_EQ(s.x, spot.state.x) << at;
            EXPECT_EQ(s.y, spot.state.y) << at;
            EXPECT_EQ(s.sx, spot.state.sx) << at;
            EXPECT_EQ(s.sy, spot.state.sy) << at;
            EXPECT_EQ(s.r0, spot.state.r0) << at;
            EXPECT_EQ(s.r1, spot.state.r1) << at;
            EXPECT_EQ(s.alpha, spot.state.alpha) << at;
        }
        const Lines lines = fxtest::DumpSprite(*built.clip);
        for (const std::string& line : c.has)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << what << ": no " << line << " in " << ::testing::PrintToString(lines);
        parsed.Add(built.File(), what);
    }
    parsed.ExpectAllRead();
}

struct SymbolCase {
    Make make;
    const wchar_t* name;
    Lines keyframes; // DumpKeyframe lines: stored span, tween, kind, ease, instance, script
    std::int32_t speed = -1;
    std::uint32_t size = 24;
};

TEST(SingleMoves, KeyframesOfTheSymbols)
{
    // The item is the project's fourth (index 3); letters are symbol 40.
    const SymbolCase cases[] = {
        // The tween keeps the keyframe's default kind; its colour transform
        // is a whole one.
        {New<FromLeftEffect>, L"FromLeft_FX3",
            {"d11 tween ease-80 | c40 'ltr' @-11000,0 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        {New<FromBottomEffect>, L"FromBottom_FX3",
            {"d11 tween ease-80 | c40 'ltr' @0,8000 ct3:0", "d0 | c40 @0,0 {stop();}"}},
        // The hold is a keyframe without tween; the push and the settling keep
        // the default kind.
        {New<BumpEffect>, L"Bump_FX3",
            {"d3 | c40 'ltr' @-288,0", "d3 tween | c40 @-288,0", "d1 tween | c40 @40,0", "d0 | c40 @0,0 {stop();}"}},
        // No hold and no push: the settling starts where the letter waits.
        {New<BumpEffect>, L"Bump_FX3", {"d0 tween | c40 'ltr' @-288,0", "d0 | c40 @0,0 {stop();}"}, 83},
        // The start takes the alpha setting, not a whole colour transform.
        {New<ComeInEffect>, L"ComeIn_FX3",
            {"d12 tween kind6 | c40 'ltr' @480,-240 m52429,9104,0,51632 ct4:128", "d0 | c40 @0,0 {stop();}"}},
        // The keyframe before the snap spans one frame without tween.
        {New<MiniDropEffect>, L"MiniDrop_FX3",
            {"d2 tween | c40 'ltr' @0,-192 ct3:0", "d0 | c40 @48,0 m63303,63303,16962,-16961",
                "d0 | c40 @0,0 {stop();}"}},
        // Only the last stroke names its tween kind; the start takes the alpha
        // setting.
        {New<StitchEffect>, L"Stitch_FX3",
            {"d4 tween | c40 'ltr' @0,-2400 m13107,65536,0,0 ct4:0", "d4 tween | c40 @0,480 m13107,65536,0,0",
                "d4 tween | c40 @0,-480 m13107,65536,0,0", "d4 tween kind2 | c40 @0,480 m13107,65536,0,0",
                "d0 | c40 @0,0 {stop();}"}},
        // Every keyframe of the path is named "ltr" and carries a whole colour
        // transform.
        {New<SquareZigZagEffect>, L"SquareZigZag_FX3",
            {"d5 tween kind2 | c40 'ltr' @0,-300 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @0,-600 m16384,16384,0,0 ct3:128",
                "d5 tween kind2 | c40 'ltr' @300,-300 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @600,-600 m16384,16384,0,0 ct3:128",
                "d5 tween kind2 | c40 'ltr' @300,0 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @600,0 m16384,16384,0,0 ct3:128",
                "d5 tween kind2 | c40 'ltr' @300,300 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @600,600 m16384,16384,0,0 ct3:128",
                "d5 tween kind2 | c40 'ltr' @0,300 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @0,600 m16384,16384,0,0 ct3:128",
                "d5 tween kind2 | c40 'ltr' @-300,300 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @-600,600 m16384,16384,0,0 ct3:128",
                "d5 tween kind2 | c40 'ltr' @-300,0 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @-600,0 m16384,16384,0,0 ct3:128",
                "d5 tween kind2 | c40 'ltr' @-300,-300 m49152,49152,0,0 ct3:230",
                "d5 tween kind2 | c40 'ltr' @-600,-600 m16384,16384,0,0 ct3:128", "d0 | c40 @0,0 {stop();}"}},
        // The moves ease; the fall and the last rise name kind 4.
        {New<UpDownEffect>, L"UpDown_FX3",
            {"d11 tween ease-100 | c40 'ltr' @0,0 ct4:0", "d11 tween | c40 @0,-1000",
                "d23 tween ease-100 | c40 @0,-1000 m-65535,-65535,0,0", "d11 tween | c40 @0,1000 m-65535,-65535,0,0",
                "d11 tween ease-100 | c40 @0,1000", "d0 | c40 @0,0 {stop();}"}},
        // The keyframe before the turn-about spans one frame without tween.
        {New<UTurnEffect>, L"UTurn_FX3",
            {"d11 tween kind2 | c40 'ltr' @0,-960 m-65535,65536,0,0 ct4:51",
                "d0 | c40 @1920,-480 m-654,65536,0,0 ct4:128",
                "d11 tween kind2 | c40 @1920,-480 m655,65536,0,0 ct4:179", "d0 | c40 @0,0 {stop();}"}},
        // The landing keyframe is opaque, unlike the clip.
        {New<WallBangEffect>, L"WallBang_FX3",
            {"d5 tween kind6 | c40 'ltr' @1800,0 m65536,83090,0,-178186 ct4:0",
                "d5 tween kind6 | c40 @-1200,-600 m65536,83090,0,178187",
                "d5 tween kind6 | c40 @600,300 m65536,55393,0,-118791 ct4:128",
                "d5 tween kind2 | c40 @0,0 m32768,65536,0,0", "d0 | c40 @0,0 {stop();}"},
            -1, 30},
    };
    for (const SymbolCase& c : cases) {
        auto fx = c.make();
        if (c.speed >= 0)
            fx->speed = c.speed;
        const std::string what = What(*fx, fx->speed);
        ClipSymbol built(*fx, 12, c.size);
        ASSERT_NE(built.item, 0) << what << ": " << fxtest::Narrow(fx->build_error);
        ASSERT_NE(built.Layer(), nullptr) << what;
        EXPECT_EQ(built.symbol->name, c.name) << what;
        EXPECT_EQ(built.Layer()->name, L"Letter") << what;
        EXPECT_EQ(fxtest::DumpLayer(*built.Layer()), c.keyframes) << what;
    }
}

// Every effect at speed 0 and at the speeds that leave one of its runs
// without frames: the clip still ends with the letter at rest under the
// Stop, and the symbol stores no keyframe of no frames.
struct ShortCase {
    Make make;
    std::vector<std::int32_t> speeds;
    std::uint16_t depth = 1;
};

TEST(SingleMoves, ShortestSpeedsEndAtRest)
{
    const ShortCase cases[] = {
        {New<FromLeftEffect>, {0, 41, 42}},
        {New<FromRightEffect>, {0}},
        {New<FromTopEffect>, {0}},
        {New<FromBottomEffect>, {0}},
        // F = 1 empties the hold and the push, F = 2 neither.
        {New<BumpEffect>, {0, 41, 42, 83, 125}},
        {New<ComeInEffect>, {0, 41}},
        {New<MiniDropEffect>, {0, 41}},
        {New<StitchEffect>, {0, 41}},
        {New<SquareZigZagEffect>, {0, 41}},
        {New<UpDownEffect>, {0, 41}, 2},
        {New<UTurnEffect>, {0, 41}},
        {New<WallBangEffect>, {0, 41}},
    };
    for (const ShortCase& c : cases)
        for (const std::int32_t speed : c.speeds) {
            auto fx = c.make();
            fx->speed = speed;
            const std::string what = What(*fx, speed);
            ClipMovie built(*fx);
            ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
            const int last = built.clip->frame_count() - 1;
            EXPECT_EQ(fxtest::StopFrame(*built.clip), last) << what;
            const auto shown = fxtest::ShownAt(*built.clip, last);
            ASSERT_EQ(shown.size(), 1u) << what;
            const Shown& rest = shown.begin()->second;
            EXPECT_EQ(shown.begin()->first, c.depth) << what;
            EXPECT_EQ(rest.x, 0) << what;
            EXPECT_EQ(rest.y, 0) << what;
            EXPECT_EQ(rest.sx, kFull) << what;
            EXPECT_EQ(rest.sy, kFull) << what;
            EXPECT_EQ(rest.r0, 0) << what;
            EXPECT_EQ(rest.r1, 0) << what;
            EXPECT_EQ(rest.alpha, 256) << what;
            // No depth is moved twice in one frame.
            int frame = 0;
            std::set<std::uint16_t> placed;
            for (const SwfTag* tag : built.clip->Tags()) {
                if (tag->TagCode() == 1) {
                    ++frame;
                    placed.clear();
                } else if (tag->TagCode() == 26) {
                    EXPECT_TRUE(placed.insert(static_cast<const PlaceObject2Tag*>(tag)->depth).second)
                        << what << ": frame " << frame;
                }
            }

            auto again = c.make();
            again->speed = speed;
            ClipSymbol symbol(*again);
            ASSERT_NE(symbol.Layer(), nullptr) << what << ": " << fxtest::Narrow(again->build_error);
            const auto& keys = symbol.Layer()->keyframes;
            ASSERT_FALSE(keys.empty()) << what;
            std::int64_t frames = 0;
            for (const auto& key : keys)
                frames += key->duration + 1;
            // The symbol lasts as long as the clip; the first keyframe kept
            // carries the name, the last one the Stop.
            EXPECT_EQ(frames, last + 1) << what;
            ASSERT_FALSE(keys.front()->instances.empty()) << what;
            EXPECT_EQ(keys.front()->instances.front()->name, L"ltr") << what;
            EXPECT_EQ(fxtest::DumpKeyframe(*keys.back()).find("{stop();}") != std::string::npos, true) << what;
        }
}

// A speed whose clip would pass 65535 frames fails the item's build before
// the clip or the item is written, in the movie and in the document alike.
TEST(SingleMoves, AClipPastTheFrameLimitFailsTheBuild)
{
    struct Case {
        Make make;
        std::int32_t speed;
    } const cases[] = {
        {New<FromLeftEffect>, 5500000}, // 66000 frames
        {New<SquareZigZagEffect>, 400000}, // 16 × 4800
        {New<UpDownEffect>, 1000000}, // 6 × 12000
        {New<UpDownEffect>, 2147483647},
    };
    for (const Case& c : cases) {
        auto fx = c.make();
        fx->speed = c.speed;
        const std::string what = What(*fx, c.speed);
        FontFixture fonts;
        Font font;
        font.SetSize(24);
        fxtest::ItemMovie movie;
        EXPECT_EQ(movie.Build(*fx, fxtest::ItemFacts(font, L"ab", 0, 0)), 0) << what;
        EXPECT_FALSE(fx->build_error.empty()) << what;
        movie.writer.AddTag(std::make_unique<ShowFrameTag>());
        movie.writer.AddTag(std::make_unique<EndTag>());
        ASSERT_GT(movie.writer.End(), 0u) << what;
        for (const auto& tag : fxtest::ReadMovieTags(movie.dir.path / "item.swf"))
            EXPECT_NE(tag->TagCode(), 39) << what << ": a sprite was written";

        auto again = c.make();
        again->speed = c.speed;
        ClipSymbol symbol(*again);
        EXPECT_EQ(symbol.item, 0) << what;
        EXPECT_FALSE(again->build_error.empty()) << what;
    }
}

} // namespace
