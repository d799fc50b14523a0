// The family's effects at their defaults: timing, the clip each defines
// (frame count, stop frame, segment lengths, spot states) and the keyframe
// table of its FLA symbol.
#include <functional>
#include <set>

#include "../support/fx_clip_makers.h"
#include "bounce_test_support.h"
#include "effects/bounce/bounce_effect.h"
#include "effects/bounce/fade_effects.h"
#include "effects/bounce/flow_in_effect.h"
#include "effects/bounce/hard_bounce_effect.h"
#include "effects/bounce/moving_bounce_effects.h"
#include "effects/bounce/pulse_effects.h"
#include "effects/bounce/scaling_bounce_effects.h"
#include "effects/bounce/split_effects.h"
#include "effects/bounce/vibration_effects.h"

namespace {

using namespace bouncetest;
using Frames = std::vector<std::int64_t>;
using Lines = std::vector<std::string>;
using fxtest::clips::Make;

// The segment lengths of the track at depth.
std::vector<std::int64_t> SegmentFrames(const ClipTrackEffect& fx, ClipTrackEffect::Form form, std::uint16_t depth)
{
    Frames frames;
    const FxTable tracks = fx.Tracks(form);
    for (const auto& t : tracks.tracks)
        if (t.depth == depth)
            for (const auto& s : t.steps)
                frames.push_back(s.frames);
    return frames;
}

struct TimingCase {
    std::function<std::unique_ptr<ClipTrackEffect>()> make;
    float rate;
    std::int32_t speed; // 0: the default
    std::uint32_t unit_frames;
    std::uint32_t unit_ms;
    std::uint16_t clip_frames;
    int stop;
    Frames segments; // of the unit's own letter
    std::uint16_t letter_depth = 1;
};

TEST(BounceFamily, TimingAndClipLengthAtTheDefaults)
{
    const TimingCase cases[] = {
        {Make<BounceEffect>, 12, 0, 50, 4500, 51, 50, {12, 3, 3, 6, 6, 2, 2, 6, 6, 2, 2}},
        // At 500 ms the squashes after the hops have no frames and add nothing.
        {Make<BounceEffect>, 12, 500, 18, 1500, 19, 18, {4, 1, 1, 3, 3, 0, 0, 3, 3, 0, 0}},
        {Make<DropEffect>, 12, 0, 18, 1500, 19, 18, {12, 3, 3}},
        {Make<DropEffect>, 24, 0, 36, 1500, 37, 36, {22, 7, 7}},
        {Make<HardBounceEffect>, 12, 0, 106, 8400, 107, 106, {18, 14, 14, 10, 10, 7, 7, 5, 5, 5, 5, 3, 3}},
        // "Bouncy" counts its last swell once in its unit frames.
        {Make<BouncyEffect>, 12, 0, 41, 2080, 43, 42, {10, 7, 7, 5, 5, 3, 3, 1, 1}},
        // At 500 ms the last swell has no frames and adds nothing.
        {Make<BouncyEffect>, 12, 500, 22, 1300, 23, 22, {6, 4, 4, 3, 3, 1, 1, 0, 0}},
        {Make<PopOutEffect>, 12, 0, 18, 1500, 19, 18, {6, 12}},
        {Make<DoubleBounceEffect>, 12, 0, 12, 1000, 13, 12, {6, 3, 3}},
        {Make<BounceStretchEffect>, 12, 0, 48, 4000, 49, 48, {6, 6, 6, 6, 12, 12}},
        {Make<BounceStretchEffect>, 12, 917, 42, 3668, 43, 42, {5, 5, 5, 5, 11, 11}},
        // F = 1: the swings have no frames; the slant still ends at rest.
        {Make<BounceStretchEffect>, 12, 83, 2, 332, 3, 2, {0, 0, 0, 0, 1, 1}},
        {Make<JiggleEffect>, 12, 0, 30, 1800, 31, 30, {10, 5, 5, 5, 5}},
        {Make<TriangleBounceEffect>, 12, 0, 54, 4500, 55, 54, {6, 6, 6, 6, 6, 6, 6, 6, 6}},
        {Make<FadeInEffect>, 12, 0, 12, 1000, 13, 12, {12}},
        // Five waves one frame apart while the letter waits, then its fade.
        {Make<XFadeInEffect>, 12, 0, 17, 1500, 18, 17, {5, 12}},
        {Make<BlurEffect>, 12, 0, 12, 1000, 13, 12, {12}, 3},
        {Make<FlowInEffect>, 12, 0, 12, 1000, 13, 12, {12}},
        {Make<PulseEffect>, 12, 0, 12, 1000, 13, 12, {6, 6}},
        {Make<PulseEffect>, 12, 1083, 13, 1083, 13, 12, {6, 6}},
        {Make<PulseOutEffect>, 12, 0, 12, 1000, 13, 12, {}},
        {Make<ZoomInEffect>, 12, 0, 12, 1000, 13, 12, {6}},
        {Make<SplitEffect>, 12, 0, 12, 1000, 13, 12, {12}, 3},
        // Stopped on the frame after the letter's last tween frame.
        {Make<SplitTallEffect>, 12, 0, 12, 1000, 14, 13, {12}},
        {Make<SplitWideEffect>, 12, 0, 12, 1000, 14, 13, {12}},
        // Copies start at 0, 2, 4 and 6, the unit at 8; all removed at 13.
        {Make<VibeEffect>, 12, 0, 13, 1000, 14, 13, {4}, 6},
        // The last copy goes one frame after the unit frames end.
        {Make<VibrationsEffect>, 12, 0, 32, 2700, 34, 33, {7}, 5},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        if (c.speed)
            static_cast<SpeedClipEffect&>(*fx).speed = c.speed;
        SwfBuild build(*fx, c.rate);
        const std::string what = fxtest::Narrow(fx->name) + " at " + std::to_string(c.speed);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(build.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(StopFrame(*build.clip), c.stop) << what;
        EXPECT_EQ(SegmentFrames(*fx, ClipTrackEffect::Form::kSwf, c.letter_depth), c.segments) << what;
        // Runs without frames add nothing: no depth is placed twice in a frame.
        int frame = 0;
        std::set<std::uint16_t> placed;
        for (const SwfTag* tag : build.clip->Tags()) {
            if (tag->TagCode() == 1) {
                ++frame;
                placed.clear();
            } else if (tag->TagCode() == 26) {
                EXPECT_TRUE(placed.insert(static_cast<const PlaceObject2Tag*>(tag)->depth).second)
                    << what << ": depth " << static_cast<const PlaceObject2Tag*>(tag)->depth << " twice in frame "
                    << frame;
            }
        }
        // Every clip ends with the letter alone and at rest: in place, full
        // size, opaque.
        const auto shown = ShownAt(*build.clip, c.stop);
        ASSERT_EQ(shown.size(), 1u) << what;
        ASSERT_EQ(shown.count(c.letter_depth), 1u) << what;
        const Shown& rest = shown.at(c.letter_depth);
        EXPECT_EQ(rest.x, 0) << what;
        EXPECT_EQ(rest.y, 0) << what;
        EXPECT_EQ(rest.sx, 65536) << what;
        EXPECT_EQ(rest.sy, 65536) << what;
        EXPECT_EQ(rest.r0, 0) << what;
        EXPECT_EQ(rest.alpha, 256) << what;
    }
}

TEST(BounceFamily, OutsideABuildEveryUnitHasNoFrames)
{
    for (auto make : {Make<BounceEffect>, Make<DropEffect>, Make<HardBounceEffect>}) {
        auto fx = make();
        EXPECT_EQ(fx->UnitFrames(), 0u) << fxtest::Narrow(fx->name);
    }
}

TEST(BounceFamily, SpotStatesOfTheClips)
{
    // 12 fps, size 20 (one em is 400 twips), stage 8000 twips high.
    struct Spot {
        std::function<std::unique_ptr<ClipTrackEffect>()> make;
        int frame;
        Shown state;
        bool has_alpha_transform;
    } const spots[] = {
        // "Bounce" starts above the stage, stretched and transparent, and is
        // flat on the ground when its first squash ends (frame 12 + 3).
        {Make<BounceEffect>, 0, {0, -8000, 65536, 114688, 0, 0, 0}, true},
        {Make<BounceEffect>, 15, {0, 200, 212992, 3277, 0, 0, 256}, true},
        {Make<BounceEffect>, 24, {0, -800, 65536, 78643, 0, 0, 256}, true},
        {Make<HardBounceEffect>, 0, {0, -8000, 65536, 65536, 0, 0, 0}, true},
        {Make<HardBounceEffect>, 32, {0, -800, 65536, 65536, 0, 0, 256}, true},
        {Make<BouncyEffect>, 0, {0, 0, 262144, 262144, 0, 0, 51}, true},
        {Make<PopOutEffect>, 0, {0, 0, 3277, 3277, 0, 0, 0}, true},
        {Make<PopOutEffect>, 6, {0, 0, 196608, 196608, 0, 0, 256}, true},
        // "Double Bounce" starts 100 pixels up at 2.5 times its size, with no
        // colour transform at all; the top of its hop is half as high.
        {Make<DoubleBounceEffect>, 0, {0, -2000, 163840, 163840, 0, 0, 256}, false},
        {Make<DoubleBounceEffect>, 9, {0, -1000, 131072, 131072, 0, 0, 256}, false},
        {Make<BounceStretchEffect>, 0, {0, 1000, 32768, 32768, 0, 0, 0}, true},
        {Make<BounceStretchEffect>, 6, {0, -1000, 39322, 39322, 0, 0, 256}, true},
        {Make<BounceStretchEffect>, 12, {0, 900, 45875, 45875, 0, 0, 256}, true},
        {Make<BounceStretchEffect>, 18, {0, -800, 52429, 52429, 0, 0, 256}, true},
        // Jiggle's first frame: the matrix of 0.25 turned by 35 degrees.
        {Make<JiggleEffect>, 0, {-400, 200, 13421, 13421, 9397, -9396, 0}, true},
        // Triangle Bounce's first frame shows nothing, though it starts at half alpha.
        {Make<TriangleBounceEffect>, 0, {-1200, 0, 32768, 32768, 0, 0, 0}, true},
        {Make<TriangleBounceEffect>, 1, {-1000, -200, 38229, 38229, 0, 0, 149}, true},
        {Make<TriangleBounceEffect>, 6, {0, -1200, 65536, 65536, 0, 0, 256}, true},
    };
    for (const auto& spot : spots) {
        auto fx = spot.make();
        SwfBuild build(*fx, 12);
        const std::string what = fxtest::Narrow(fx->name) + " frame " + std::to_string(spot.frame);
        const auto shown = ShownAt(*build.clip, spot.frame);
        ASSERT_EQ(shown.count(1), 1u) << what;
        const Shown& s = shown.at(1);
        EXPECT_EQ(s.x, spot.state.x) << what;
        EXPECT_EQ(s.y, spot.state.y) << what;
        EXPECT_EQ(s.sx, spot.state.sx) << what;
        EXPECT_EQ(s.sy, spot.state.sy) << what;
        EXPECT_EQ(s.r0, spot.state.r0) << what;
        EXPECT_EQ(s.r1, spot.state.r1) << what;
        EXPECT_EQ(s.alpha, spot.state.alpha) << what;
        // The letter clip is placed once, named "ltr".
        const auto* first = static_cast<const PlaceObject2Tag*>(build.clip->Tags().at(0));
        EXPECT_EQ(first->characterId, kLetterClip) << what;
        EXPECT_EQ(first->name, L"ltr") << what;
        EXPECT_EQ(first->cxformWithAlpha != nullptr, spot.has_alpha_transform) << what;
    }
}

TEST(BounceFamily, KeyframeTablesOfTheSymbols)
{
    struct Case {
        std::function<std::unique_ptr<ClipTrackEffect>()> make;
        const wchar_t* symbol;
        Lines keyframes;
        std::int32_t speed = 0; // 0: the default
    } const cases[] = {
        {Make<BounceEffect>, L"Bounce_FX3",
            {"12 tween2 ease-80 ['ltr' 0,-8000 s65536,114688 a0]", "3 tween2 ease40 [0,0]",
                "3 tween2 [0,200 s212992,3277]", "6 tween2 ease80 [0,0]", "6 tween2 ease-80 [0,-800 s65536,78643]",
                "2 tween2 ease40 [0,0]", "2 tween2 [0,200 s131072,6554]", "6 tween2 ease80 [0,0]",
                "6 tween2 ease-80 [0,-400 s65536,72090]", "2 tween2 ease40 [0,0]", "2 tween2 [0,200 s131072,13107]",
                "1 [0,0] {stop();}"}},
        // At 500 ms the squashes after the hops have no frames and no keyframes.
        {Make<BounceEffect>, L"Bounce_FX3",
            {"4 tween2 ease-80 ['ltr' 0,-8000 s65536,114688 a0]", "1 tween2 ease40 [0,0]",
                "1 tween2 [0,200 s212992,3277]", "3 tween2 ease80 [0,0]", "3 tween2 ease-80 [0,-800 s65536,78643]",
                "3 tween2 ease80 [0,0]", "3 tween2 ease-80 [0,-400 s65536,72090]", "1 [0,0] {stop();}"},
            500},
        {Make<DropEffect>, L"Drop_FX3",
            {"12 tween2 ease-80 ['ltr' 0,-8000 s65536,114688 a0]", "3 tween2 ease40 [0,0]",
                "3 tween2 [0,200 s212992,3277]", "1 [0,0] {stop();}"}},
        // Only the fall sets the tween kind; the hops keep the keyframe's default.
        {Make<HardBounceEffect>, L"HardBounce_FX3",
            {"18 tween2 ease-80 ['ltr' 0,-8000 a0]", "14 tween4 ease80 [0,0]", "14 tween4 ease-80 [0,-800]",
                "10 tween4 ease80 [0,0]", "10 tween4 ease-80 [0,-600]", "7 tween4 ease80 [0,0]",
                "7 tween4 ease-80 [0,-400]", "5 tween4 ease80 [0,0]", "5 tween4 ease-80 [0,-320]",
                "5 tween4 ease80 [0,0]", "5 tween4 ease-80 [0,-200]", "3 tween4 ease80 [0,0]",
                "3 tween4 ease-80 [0,-80]", "1 [0,0] {stop();}"}},
        {Make<BouncyEffect>, L"Bouncy_FX3",
            {"10 tween2 ease-80 ['ltr' 0,0 s262144,262144 a51]", "7 tween2 ease80 [0,0]",
                "7 tween2 ease-80 [0,0 s196608,196608 a51]", "5 tween2 ease80 [0,0]",
                "5 tween2 ease-80 [0,0 s144179,144179 a102]", "3 tween2 ease80 [0,0]",
                "3 tween2 ease-80 [0,0 s98304,98304 a154]", "1 tween2 ease80 [0,0]",
                "1 tween2 ease-80 [0,0 s72090,72090 a205]", "1 [0,0] {stop();}"}},
        {Make<PopOutEffect>, L"PopOut_FX3",
            {"6 tween2 ease-80 ['ltr' 0,0 s3277,3277 a0]", "12 tween2 ease80 [0,0 s196608,196608]",
                "1 [0,0] {stop();}"}},
        // The fall takes half the time and the rise the whole, unlike the SWF clip.
        {Make<DoubleBounceEffect>, L"DoubleBounce_FX3",
            {"3 tween2 ease-80 ['ltr' 0,-2000 s163840,163840]", "6 tween2 ease80 [0,0]",
                "3 tween2 ease80 [0,-1000 s131072,131072]", "1 [0,0] {stop();}"}},
        {Make<BounceStretchEffect>, L"BounceStretch_FX3",
            {"6 tween2 ease100 ['ltr' 0,1000 s32768,32768 a0]", "6 tween2 ease-100 [0,-1000 s39322,39322]",
                "6 tween2 ease100 [0,900 s45875,45875]", "6 tween2 ease-100 [0,-800 s52429,52429]",
                "12 tween6 ease100 [0,0 s58982,58982]", "12 tween6 ease-100 [400,0 s327680,65536 r0,-113511]",
                "1 [0,0] {stop();}"}},
        {Make<JiggleEffect>, L"Jiggle_FX3",
            {"10 tween6 ['ltr' -400,200 s13421,13421 r9397,-9396 a0]",
                "5 tween6 [-400,-200 s195531,49152 r-20550,85134]",
                "5 tween6 [120,120 s40029,40029 r14570,-14569 a102]", "5 tween6 [-80,0 s73900,73900 r-26897,26898]",
                "5 tween6 [40,0 s51632,51632 r9104,-9103 a179]", "1 [0,0] {stop();}"}},
        {Make<TriangleBounceEffect>, L"TriangleBounce_FX3",
            {"6 tween2 ['ltr' -1200,0 s32768,32768 a128]", "6 tween2 [0,-1200]", "6 tween2 [1200,0 s32768,32768 a128]",
                "6 tween2 [0,-800]", "6 tween2 [-800,0 s32768,32768 a128]", "6 tween2 [0,-600]",
                "6 tween2 [600,0 s32768,32768 a128]", "6 tween2 [0,-400]", "6 tween2 [-400,0 s32768,32768 a128]",
                "1 [0,0] {stop();}"}},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        if (c.speed)
            static_cast<SpeedClipEffect&>(*fx).speed = c.speed;
        FlaBuild build(*fx, 12);
        const std::string what = fxtest::Narrow(fx->name);
        EXPECT_EQ(build.symbol->name, c.symbol) << what;
        EXPECT_EQ(fx->effect_clip_id, build.symbol->Id()) << what;
        ASSERT_EQ(build.symbol->timeline->layers.size(), 1u) << what;
        const FlaLayer& layer = *build.symbol->timeline->layers[0];
        EXPECT_EQ(layer.name, L"Letter") << what;
        EXPECT_EQ(DescribeLayer(layer), c.keyframes) << what;
    }
}

} // namespace
