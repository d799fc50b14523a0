// "Jump Fall In", "Leapfrog" and the swinging effects ("Flag", "Floater",
// "Surfin", "Sway"): timing, the clip each defines, spot states, the
// keyframe tables of their symbols, short speeds and counts.
#include <functional>

#include "../bounce/bounce_test_support.h"
#include "../support/fx_clip_makers.h"
#include "effects/motion/flag_effect.h"
#include "effects/motion/floater_effect.h"
#include "effects/motion/jump_fall_in_effect.h"
#include "effects/motion/leapfrog_effect.h"
#include "effects/motion/surfin_effect.h"
#include "effects/motion/sway_effect.h"

namespace {

using namespace bouncetest;
using Lines = std::vector<std::string>;
using fxtest::clips::Make;
using fxtest::clips::Maker;

// An effect with its speed (0: the default) and, for a swing, its count.
template <class E> Maker With(std::int32_t speed, std::int32_t count = -1)
{
    return [=] {
        auto fx = std::make_unique<E>();
        fx->speed = speed;
        if constexpr (std::is_base_of_v<SwingEffect, E>)
            if (count >= 0)
                fx->sway_count = count;
        return fx;
    };
}

std::string What(const ClipTrackEffect& fx)
{
    const auto& s = static_cast<const SpeedClipEffect&>(fx);
    return fxtest::Narrow(fx.name) + " at " + std::to_string(s.speed) + " ms";
}

struct TimingCase {
    Maker make;
    std::uint32_t unit_frames;
    std::uint32_t unit_ms;
    std::uint16_t clip_frames;
    int stop;
};

// 12 fps. 83 ms gives one frame, 917 ms eleven.
TEST(JumpsAndSwings, TimingAndClipLength)
{
    const TimingCase cases[] = {
        {Make<JumpFallInEffect>, 43, 3501, 44, 43},
        // m = 1: phase 3, the jump and the shrink home take a frame each.
        {With<JumpFallInEffect>(83), 3, 290, 4, 3},
        {With<JumpFallInEffect>(0), 1, 1, 1, 0},
        {Make<LeapfrogEffect>, 24, 2000, 25, 24},
        // An odd m loses a frame: 2m − 1.
        {With<LeapfrogEffect>(917), 21, 1833, 22, 21},
        {With<LeapfrogEffect>(83), 1, 165, 2, 1},
        {With<LeapfrogEffect>(0), 0, 0, 1, 0},
        {Make<FlagEffect>, 48, 4000, 49, 48},
        {Make<FloaterEffect>, 48, 4000, 49, 48},
        {Make<SurfinEffect>, 48, 4000, 49, 48},
        {Make<SwayEffect>, 48, 4000, 49, 48},
        {With<SwayEffect>(1000, 3), 144, 12000, 145, 144},
        {With<FlagEffect>(500, 0), 0, 0, 1, 0},
        {With<SurfinEffect>(0, 2), 0, 0, 1, 0},
        // No frames to a stroke: no count makes the clip longer.
        {With<FloaterEffect>(0, 2147483647), 0, 0, 1, 0},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        SwfBuild build(*fx, 12, 24);
        const std::string what = What(*fx);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(build.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(StopFrame(*build.clip), c.stop) << what;
        // Whatever the speed, the clip ends with the letter alone at rest.
        const auto shown = ShownAt(*build.clip, c.stop);
        ASSERT_EQ(shown.size(), 1u) << what;
        const Shown& rest = shown.at(1);
        EXPECT_EQ(rest.x, 0) << what;
        EXPECT_EQ(rest.y, 0) << what;
        EXPECT_EQ(rest.sx, 65536) << what;
        EXPECT_EQ(rest.sy, 65536) << what;
        EXPECT_EQ(rest.r0, 0) << what;
        EXPECT_EQ(rest.r1, 0) << what;
        EXPECT_EQ(rest.alpha, 256) << what;
        const auto* first = static_cast<const PlaceObject2Tag*>(build.clip->Tags().at(0));
        EXPECT_EQ(first->characterId, kLetterClip) << what;
        EXPECT_EQ(first->name, L"ltr") << what;
    }
}

TEST(JumpsAndSwings, SpotStatesOfTheClips)
{
    // 12 fps, 24 points (one em 480 twips), a stage 11000 twips wide; the
    // defaults unless a maker says otherwise. Rotations are left out where
    // the case is about the place.
    struct Spot {
        Maker make;
        int frame;
        std::int32_t x, y;
        std::int32_t sx, sy;
        std::int32_t alpha;
    } const spots[] = {
        // Runs in from a stage width away, invisible.
        {Make<JumpFallInEffect>, 0, -11000, 0, 65536, 65536, 0},
        {Make<JumpFallInEffect>, 6, -1200, 0, 65536, 65536, 256},
        {Make<JumpFallInEffect>, 12, -200, -1000, 65536, 65536, 256},
        {Make<JumpFallInEffect>, 24, 0, 0, 65536, 65536, 256},
        // Sprung away at full size in the clip, faded out; the linear run
        // adds a sixth of 1000 six times, which comes to just below 1000.
        {Make<JumpFallInEffect>, 30, 200, 999, 65536, 65536, 0},
        // Reappears at double size, up and left.
        {Make<JumpFallInEffect>, 31, -400, -2000, 131072, 131072, 0},
        {Make<LeapfrogEffect>, 6, 0, 0, 46341, 46341, 256},
        // The loop's last point for a radius of 50 pixels.
        {Make<LeapfrogEffect>, 18, 4, 87, 65536, 65536, 256},
        {Make<FlagEffect>, 6, -2000, -1000, 65536, 6554, 256},
        {Make<FlagEffect>, 12, 0, 0, 65536, 65536, 256},
        {Make<FlagEffect>, 18, 2000, 1000, 65536, 6554, 256},
        {Make<FlagEffect>, 30, -2000, -1000, 65536, 6554, 256},
        {Make<FloaterEffect>, 12, 0, 0, 65536, 65536, 256},
        {Make<SurfinEffect>, 6, 0, -1000, 131072, 131072, 256},
        {Make<SurfinEffect>, 12, 0, 0, 65536, 65536, 256},
        {Make<SurfinEffect>, 18, 0, 1000, 131072, 131072, 256},
        {Make<SurfinEffect>, 24, 0, 0, 65536, 65536, 256},
        {Make<SurfinEffect>, 30, 0, -1000, 131072, 131072, 256},
        {Make<SurfinEffect>, 36, 0, 0, 65536, 65536, 256},
        {Make<SurfinEffect>, 42, 0, 1000, 131072, 131072, 256},
    };
    for (const auto& spot : spots) {
        auto fx = spot.make();
        SwfBuild build(*fx, 12, 24);
        const std::string what = fxtest::Narrow(fx->name) + " frame " + std::to_string(spot.frame);
        const auto shown = ShownAt(*build.clip, spot.frame);
        ASSERT_EQ(shown.count(1), 1u) << what;
        const Shown& s = shown.at(1);
        EXPECT_EQ(s.x, spot.x) << what;
        EXPECT_EQ(s.y, spot.y) << what;
        EXPECT_EQ(s.sx, spot.sx) << what;
        EXPECT_EQ(s.sy, spot.sy) << what;
        EXPECT_EQ(s.alpha, spot.alpha) << what;
    }
}

TEST(JumpsAndSwings, TurnsFollowTheFontAndTheLoop)
{
    // Floater at 24 points rises one em (480 twips) over frames 1 to 6,
    // turned 25 degrees: sin 25° × 65536 = 27697.
    FloaterEffect floater;
    SwfBuild bob(floater, 12, 24);
    const auto top = ShownAt(*bob.clip, 6).at(1);
    EXPECT_EQ(top.y, -480);
    EXPECT_NEAR(top.r0, -27697, 1);
    EXPECT_NEAR(top.r1, 27697, 1);
    EXPECT_EQ(ShownAt(*bob.clip, 18).at(1).y, 480);

    // Sway at 20 points leans one em (400 twips) each way.
    SwayEffect sway;
    SwfBuild lean(sway, 12, 20);
    for (int frame : {6, 30}) {
        EXPECT_EQ(ShownAt(*lean.clip, frame).at(1).x, 400) << frame;
        EXPECT_EQ(ShownAt(*lean.clip, frame).at(1).y, -400) << frame;
    }
    for (int frame : {18, 42}) {
        EXPECT_EQ(ShownAt(*lean.clip, frame).at(1).x, -400) << frame;
        EXPECT_EQ(ShownAt(*lean.clip, frame).at(1).y, 400) << frame;
    }

    // Leapfrog starts five times too large, turned by −165 degrees:
    // 5 cos(−165°) × 65536 = −316514.6, 5 sin(−165°) × 65536 = −84809.8.
    LeapfrogEffect leap;
    SwfBuild loop(leap, 12, 24);
    const auto start = ShownAt(*loop.clip, 0).at(1);
    EXPECT_NEAR(start.sx, -316515, 1);
    EXPECT_NEAR(start.r0, -84810, 1);
    EXPECT_NEAR(start.r1, 84810, 1);
    EXPECT_EQ(start.alpha, 0);
    // The slide home moves only and keeps the loop's full turn: upright.
    const auto home = ShownAt(*loop.clip, 21).at(1);
    EXPECT_EQ(home.sx, 65536);
    EXPECT_EQ(home.r0, 0);

    // A radius of 0: the letter turns on the spot through the loop.
    leap.radius = 0;
    SwfBuild spot(leap, 12, 24);
    for (int frame = 7; frame <= 18; ++frame) {
        EXPECT_EQ(ShownAt(*spot.clip, frame).at(1).x, 0) << frame;
        EXPECT_EQ(ShownAt(*spot.clip, frame).at(1).y, 0) << frame;
    }
}

TEST(JumpsAndSwings, TheLoopsPointsByHand)
{
    // m = 4, R = 1000: a = 355 (i/4)² + 270, folded past 360; b = 405 (i/4)² − 45.
    // i = 1: a 292.1875: x = trunc(1000 sin a) + 1000 = −925 + 1000,
    // y = trunc(−1000 cos a) = −377. i = 2: a 358.75: (−21 + 1000, −999).
    // i = 4: a 625 folded to 265: (4, 87).
    const auto points = LeapfrogEffect::Loop(4, 1000);
    ASSERT_EQ(points.size(), 4u);
    EXPECT_EQ(points[0].x, 75);
    EXPECT_EQ(points[0].y, -377);
    EXPECT_DOUBLE_EQ(points[0].turn, -19.6875);
    EXPECT_EQ(points[1].x, 979);
    EXPECT_EQ(points[1].y, -999);
    EXPECT_EQ(points[3].x, 4);
    EXPECT_EQ(points[3].y, 87);
    EXPECT_DOUBLE_EQ(points[3].turn, 360);
    EXPECT_TRUE(LeapfrogEffect::Loop(0, 1000).empty());
}

TEST(JumpsAndSwings, TheJumpIsOneMoveToDoubleSize)
{
    JumpFallInEffect fx;
    SwfBuild build(fx, 12, 24);
    const Lines lines = fxtest::DumpSprite(*build.clip);
    EXPECT_EQ(lines.front(), "0: place d1 c40 'ltr' t-11000,0 a0");
    EXPECT_TRUE(Has(lines, "31: move d1 t-400,-2000 s131072,131072 a0"));
    EXPECT_TRUE(Has(lines, "43: do [Stop]"));
}

TEST(JumpsAndSwings, KeyframeTablesOfTheSymbols)
{
    struct Case {
        Maker make;
        const wchar_t* symbol;
        Lines keyframes;
    } const cases[] = {
        // Keyframes at 0, 6, 12, 24, 30, 31 and 43; the fifth shrinks the
        // letter to a fifth where the clip keeps its size. Matrix terms are
        // trunc(v × 65536 + 0.5): sin 15° gives 16962 and −16961.
        {Make<JumpFallInEffect>, L"JumpFallIn_FX3",
            {"6 tween4 ['ltr' -11000,0 a0]", "6 tween4 ease80 [-1200,0]",
                "12 tween4 ease-80 [-200,-1000 s63303,63303 r16962,-16961]", "6 tween4 [0,0]",
                "1 [200,1000 s13057,13057 r-1141,1142 a0]", "12 tween2 ease80 [-400,-2000 s131072,131072 a0]",
                "1 [0,0] {stop();}"}},
        {Make<FlagEffect>, L"Flag_FX3",
            {"6 tween6 ease100 ['ltr' 0,0]", "6 tween6 ease-100 [-2000,-1000 s65536,6554]", "6 tween6 ease100 [0,0]",
                "6 tween6 ease-100 [2000,1000 s65536,6554]", "6 tween6 ease100 [0,0]",
                "6 tween6 ease-100 [-2000,-1000 s65536,6554]", "6 tween6 ease100 [0,0]",
                "6 tween6 ease-100 [2000,1000 s65536,6554]", "1 ease100 [0,0] {stop();}"}},
        // "Surfin" keeps the name format of "Flag".
        {With<SurfinEffect>(500, 1), L"Flag_FX3",
            {"6 tween6 ease100 ['ltr' 0,0]", "6 tween6 ease-100 [0,-1000 s131072,131072]", "6 tween6 ease100 [0,0]",
                "6 tween6 ease-100 [0,1000 s131072,131072]", "1 ease100 [0,0] {stop();}"}},
        {With<SwayEffect>(500, 0), L"Sway_FX3", {"1 ease100 ['ltr' 0,0] {stop();}"}},
        {With<FloaterEffect>(0, 5), L"Floater_FX3", {"1 ease100 ['ltr' 0,0] {stop();}"}},
        // Too short to run or jump: "ltr" at rest with the stop.
        {With<JumpFallInEffect>(0), L"JumpFallIn_FX3", {"1 ['ltr' 0,0] {stop();}"}},
        {With<LeapfrogEffect>(0), L"Leapfrog_FX3", {"1 ['ltr' 0,0] {stop();}"}},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        FlaBuild build(*fx, 12, 24);
        const std::string what = What(*fx);
        EXPECT_EQ(build.symbol->name, c.symbol) << what;
        ASSERT_EQ(build.symbol->timeline->layers.size(), 1u) << what;
        const FlaLayer& layer = *build.symbol->timeline->layers[0];
        EXPECT_EQ(layer.name, L"Letter") << what;
        EXPECT_EQ(DescribeLayer(layer), c.keyframes) << what;
    }
}

TEST(JumpsAndSwings, TheLastSwingKeyframeStopsWithoutATween)
{
    FlagEffect fx;
    fx.sway_count = 0;
    FlaBuild build(fx, 12, 24);
    EXPECT_EQ(fxtest::DumpLayer(*build.symbol->timeline->layers.at(0)),
        Lines{"d0 kind0 ease-100 | c40 'ltr' @0,0 {stop();}"});
}

TEST(JumpsAndSwings, LeapfrogsLoopIsOneFrameKeyframes)
{
    LeapfrogEffect fx;
    FlaBuild build(fx, 12, 24);
    const Lines keys = DescribeLayer(*build.symbol->timeline->layers.at(0));
    // The shrink, the keyframe after it, eleven loop points, the twelfth
    // point starting the slide home, and the rest.
    ASSERT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys[0].rfind("6 tween6 ease100 ['ltr' 0,0 s", 0), 0u) << keys[0];
    EXPECT_EQ(keys[1], "1 [0,0 s46341,46341 r-46340,46341]");
    for (std::size_t i = 2; i < 13; ++i)
        EXPECT_EQ(keys[i].rfind("1 [", 0), 0u) << keys[i];
    EXPECT_EQ(keys[13], "6 tween4 ease50 [4,87]");
    EXPECT_EQ(keys[14], "1 [0,0] {stop();}");
}

TEST(JumpsAndSwings, KeyframesOfShortSpeedsSpanFrames)
{
    // m = 1 and counts whose strokes have no frames: no keyframe of 0
    // frames, the first keyframe kept named "ltr", the last one at rest.
    for (const Maker& make : {With<JumpFallInEffect>(83), With<LeapfrogEffect>(83), With<FlagEffect>(83, 3),
             With<FloaterEffect>(40, 3), With<SurfinEffect>(0, 1), With<SwayEffect>(83, 0)}) {
        auto fx = make();
        FlaBuild build(*fx, 12, 24);
        const std::string what = What(*fx);
        const FlaLayer& layer = *build.symbol->timeline->layers.at(0);
        std::uint32_t total = 0;
        for (const auto& k : layer.keyframes)
            total += k->duration + 1u;
        EXPECT_EQ(total, fx->UnitFrames() + 1) << what;
        ASSERT_FALSE(layer.keyframes.front()->instances.empty()) << what;
        EXPECT_EQ(layer.keyframes.front()->instances[0]->name, L"ltr") << what;
        const FlaKeyframe& last = *layer.keyframes.back();
        ASSERT_EQ(last.instances.size(), 1u) << what;
        EXPECT_EQ(last.instances[0]->x, 0) << what;
        EXPECT_EQ(last.instances[0]->y, 0) << what;
        EXPECT_EQ(last.instances[0]->color_transform_kind, 0) << what;
        EXPECT_EQ(last.script->lines, std::vector<std::wstring>{L"stop();"}) << what;
    }
}

TEST(JumpsAndSwings, ACountNoClipCanHoldFailsTheItemAtOnce)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    FlagEffect fx;
    fx.sway_count = 2147483647;
    EXPECT_EQ(fx.UnitFrames(), 0u) << "outside a build";
    {
        ItemMovie movie;
        EXPECT_EQ(movie.Build(fx, Facts(font, L"ab")), 0);
        EXPECT_EQ(fx.build_error, L"An item lasts more than 65535 frames.");
        EXPECT_EQ(movie.ids, 0) << "nothing was defined";
        EXPECT_EQ(fx.UnitFrames(), 4294967295u);
    }
    // At speed 0 the same count builds the one-frame rest clip.
    FlagEffect still;
    still.sway_count = 2147483647;
    still.speed = 0;
    ItemMovie movie;
    const std::uint16_t item = movie.Build(still, Facts(font, L"ab"));
    ASSERT_NE(item, 0) << fxtest::Narrow(still.build_error);
    movie.Finish(item);
    const auto clip = movie.Sprite(still.effect_clip_id);
    EXPECT_EQ(clip, (Lines{"0: place d1 c1 'ltr'", "0: do [Stop]"}));
}

} // namespace
