// The stretch family's effect clips built into real movies: timing, the
// clip's length and Stop, what the letter shows in chosen frames, and the
// tags that must stand as written.
#include <algorithm>

#include "effects/stretch/big_hop_in_effect.h"
#include "effects/stretch/blow_in_effects.h"
#include "effects/stretch/diag_stretch_effect.h"
#include "effects/stretch/elastic_effect.h"
#include "effects/stretch/frequency_effect.h"
#include "effects/stretch/funnel_effects.h"
#include "effects/stretch/hyper_stretch_effect.h"
#include "effects/stretch/low_scale_effect.h"
#include "effects/stretch/pull_back_effect.h"
#include "effects/stretch/pulled_effects.h"
#include "effects/stretch/pump_stretch_effect.h"
#include "effects/stretch/rubber_effect.h"
#include "effects/stretch/scale_in_effect.h"
#include "effects/stretch/squeeze_effect.h"
#include "effects/stretch/stretch_step_effects.h"
#include "effects/stretch/tilted_stretch_effect.h"
#include "effects/stretch/uncompress_effect.h"
#include "effects/stretch/zoom_flash_effect.h"
#include "stretch_support.h"

namespace {

using Lines = std::vector<std::string>;

using namespace stretchtest;

struct Spot {
    int frame;
    Shown state; // x, y, scale pair, rotate pair, alpha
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
    std::uint32_t size = 24;
};

constexpr std::int32_t kFull = 65536;

TEST(StretchClips, TimingClipsAndSpotStates)
{
    // 12 fps; 24-point letters unless a case says otherwise.
    const ClipCase cases[] = {
        // U = 24: phases of 12, 6 and 6. Five ems left and two below at half
        // size, then one and two ems up and right twenty times as wide.
        {New<BigHopInEffect>, -1, 24, 2000, 25, 24,
            {{0, {-2400, 960, 32768, 32768, 0, 0, 0}}, {12, {960, -960, 1310720, 98304, 0, 0, 256}},
                {18, {0, 0, 49152, 49152, 0, 0, 77}}, {24, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t-2400,960 s32768,32768 a0"}},
        // U = 25: 12, 6 and 7.
        {New<BigHopInEffect>, 2083, 25, 2083, 26, 25,
            {{12, {960, -960, 1310720, 98304, 0, 0, 256}}, {18, {0, 0, 49152, 49152, 0, 0, 77}},
                {25, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // U = 3: a frame each.
        {New<BigHopInEffect>, 250, 3, 250, 4, 3,
            {{1, {960, -960, 1310720, 98304, 0, 0, 256}}, {2, {0, 0, 49152, 49152, 0, 0, 77}},
                {3, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // 12 points: every offset halves.
        {New<BigHopInEffect>, -1, 24, 2000, 25, 24,
            {{0, {-1200, 480, 32768, 32768, 0, 0, 0}}, {12, {480, -480, 1310720, 98304, 0, 0, 256}}}, {}, 12},
        // U = 12: twenty times blown up about the origin, shrinking evenly.
        {New<BlowInEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, 0, 1310720, 1310720, 0, 0, 0}}, {6, {0, 0, 688128, 688128, 0, 0, 128}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 s1310720,1310720 a0"}},
        // "Start Scale X:" 3 and "Start Scale Y:" 5: three times as wide, five as tall.
        {With<BlowInEffect>([](BlowInEffect& fx) {
             fx.start_scaley = 3;
             fx.start_scalex = 5;
         }),
            -1, 12, 1000, 13, 12, {{0, {0, 0, 196608, 327680, 0, 0, 0}}}},
        // 9 and 3: down to a hundredth at half opacity, then back.
        {New<BlowInBounceEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, 0, 1310720, 1310720, 0, 0, 0}}, {9, {0, 0, 655, 655, 0, 0, 128}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // U = 10: 7 and 3.
        {New<BlowInBounceEffect>, 833, 10, 833, 11, 10,
            {{7, {0, 0, 655, 655, 0, 0, 128}}, {10, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // U = 1: 0 and 1, the final state in frame 1.
        {New<BlowInBounceEffect>, 83, 1, 83, 2, 1, {{1, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // 6 and 6; the start is the translation alone, without a colour transform.
        {New<DiagStretchEffect>, -1, 12, 1000, 13, 12,
            {{0, {-1000, -1000, kFull, kFull, 0, 0, 256}}, {6, {0, 0, 633029, 31651, -169619, 8481, 102}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t-1000,-1000"}},
        // The same start for 48-point letters.
        {New<DiagStretchEffect>, -1, 12, 1000, 13, 12, {{0, {-1000, -1000, kFull, kFull, 0, 0, 256}}}, {}, 48},
        // F = 12, G = 4: 4, 4, 4, 12, 12, 4, 4, 4; pulls of 1000 and 2000 twips.
        {New<ElasticEffect>, -1, 48, 3998, 49, 48,
            {{0, {0, 0, 983040, 49152, 0, 0, 0}}, {4, {0, 0, 131072, 131072, 0, 0, 256}},
                {8, {1000, 0, kFull, kFull, 0, 0, 0}}, {12, {0, 0, kFull, kFull, 0, 0, 256}},
                {24, {2000, 0, 196608, 196608, 0, 0, 256}}, {36, {0, 0, 98304, 98304, 0, 0, 256}},
                {40, {1000, 0, 98304, 98304, 0, 0, 0}}, {44, {0, 0, 98304, 98304, 0, 0, 256}},
                {48, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // F = 5, G = 1: 2 x (5 + 3) = 16.
        {New<ElasticEffect>, 417, 16, 1668, 17, 16, {{16, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // 100 pixels above, ten times as wide, transparent. The even steps
        // are added up frame by frame, so halfway falls a hair short of
        // -1000 twips and is truncated to -999.
        {New<FunnelDownEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, -2000, 655360, kFull, 0, 0, 0}}, {6, {0, -999, 360448, kFull, 0, 0, 128}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,-2000 s655360,65536 a0"}},
        // start_at -30: 600 twips to the left as well, moving diagonally.
        {With<FunnelDownEffect>([](FunnelDownEffect& fx) { fx.start_at = -30; }), -1, 12, 1000, 13, 12,
            {{0, {-600, -2000, 655360, kFull, 0, 0, 0}}, {6, {-300, -999, 360448, kFull, 0, 0, 128}}}},
        // distance 0: it only narrows and fades in.
        {With<FunnelDownEffect>([](FunnelDownEffect& fx) { fx.distance = 0; }), -1, 12, 1000, 13, 12,
            {{0, {0, 0, 655360, kFull, 0, 0, 0}}, {6, {0, 0, 360448, kFull, 0, 0, 128}}}},
        {New<FunnelUpEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, 2000, 655360, kFull, 0, 0, 0}}, {12, {0, 0, kFull, kFull, 0, 0, 256}}}},
        {New<FunnelLeftEffect>, -1, 12, 1000, 13, 12,
            {{0, {2000, 0, kFull, 655360, 0, 0, 0}}, {12, {0, 0, kFull, kFull, 0, 0, 256}}}},
        {New<FunnelRightEffect>, -1, 12, 1000, 13, 12,
            {{0, {-2000, 0, kFull, 655360, 0, 0, 0}}, {12, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // U = 6: 4 and 2; the widening writes no colour transform.
        {New<HyperStretchEffect>, -1, 6, 500, 7, 6,
            {{0, {0, 0, 1310720, 16384, 0, 0, 0}}, {4, {0, 0, 19661, kFull, 0, 0, 256}},
                {6, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 s1310720,16384 a0", "6: move d1 t0,0 s65536,65536"}},
        // Ten times as wide, turned by 5 and tipped by 90 degrees; halfway
        // 5.6 times as wide at 2.5 and 45 degrees.
        {New<LowScaleEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, 0, 665923, 0, 58261, -65535, 0}}, {6, {0, 0, 366652, 46341, 16008, -46340, 128}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // n = 12: 4, 4 and 4 in a slot of 48; 12 points: from (480, 480),
        // overshooting to -360.
        {New<PullBackEffect>, -1, 48, 4000, 13, 12,
            {{0, {480, 480, 118792, -68280, 55393, -387241, 0}}, {4, {0, 0, 13107, kFull, 0, 0, 256}},
                {8, {-360, 0, 262144, kFull, 0, 0, 102}}, {12, {0, 0, kFull, kFull, 0, 0, 256}}},
            {}, 12},
        // n = 2: 0, 1 and 1.
        {New<PullBackEffect>, 167, 8, 668, 3, 2,
            {{1, {-720, 0, 262144, kFull, 0, 0, 102}}, {2, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // n = 2: 33 heights of two frames, placed without a matrix; height
        // 3 (0.1) ends on frame 6, height 29 (4.0) on 58, the last (1.0) on
        // 66; the snap to the identity on 67 and the Stop on a frame of
        // its own.
        {New<FrequencyEffect>, -1, 68, 6800, 69, 68,
            {{0, {0, 0, kFull, kFull, 0, 0, 256}}, {1, {0, 0, kFull, 131072, 0, 0, 256}},
                {2, {0, 0, kFull, 196608, 0, 0, 256}}, {6, {0, 0, kFull, 6554, 0, 0, 256}},
                {58, {0, 0, kFull, 262144, 0, 0, 256}}, {66, {0, 0, kFull, kFull, 0, 0, 256}},
                {68, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr'", "67: move d1 t0,0 s65536,65536"}},
        // Half the heights: the tallest 2.0, the flattest 0.05, the last
        // 0.5 before the snap.
        {With<FrequencyEffect>([](FrequencyEffect& fx) { fx.frequency_scale = 0.5; }), -1, 68, 6800, 69, 68,
            {{6, {0, 0, kFull, 3277, 0, 0, 256}}, {58, {0, 0, kFull, 131072, 0, 0, 256}},
                {66, {0, 0, kFull, 32768, 0, 0, 256}}, {67, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // n = 0: the placement, the identity and the Stop.
        {New<FrequencyEffect>, 0, 0, 0, 3, 2, {{2, {0, 0, kFull, kFull, 0, 0, 256}}}, {"1: move d1 t0,0 s65536,65536"}},
        // 12 points: half the pull of 10 in ems is 1200 twips; ten times as wide.
        {New<PulledLeftEffect>, -1, 12, 1000, 13, 12,
            {{0, {1200, 0, 655360, kFull, 0, 0, 0}}, {6, {600, 0, 360448, kFull, 0, 0, 128}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t1200,0 s655360,65536 a0"}, 12},
        {New<PulledRightEffect>, -1, 12, 1000, 13, 12,
            {{0, {-1200, 0, 655360, kFull, 0, 0, 0}}, {12, {0, 0, kFull, kFull, 0, 0, 256}}}, {}, 12},
        // A pull of 1 starts half an em aside at the normal width, 0 on
        // the place at no width, -2 an em on the other side, mirrored
        // (-131072 + 0.5 truncated toward zero).
        {With<PulledLeftEffect>([](PulledLeftEffect& fx) { fx.pull_amount = 1.0; }), -1, 12, 1000, 13, 12,
            {{0, {120, 0, kFull, kFull, 0, 0, 0}}}, {"0: place d1 c1 'ltr' t120,0 a0"}, 12},
        {With<PulledLeftEffect>([](PulledLeftEffect& fx) { fx.pull_amount = 0.0; }), -1, 12, 1000, 13, 12,
            {{0, {0, 0, 0, kFull, 0, 0, 0}}, {12, {0, 0, kFull, kFull, 0, 0, 256}}}, {}, 12},
        {With<PulledRightEffect>([](PulledRightEffect& fx) { fx.pull_amount = -2.0; }), -1, 12, 1000, 13, 12,
            {{0, {240, 0, -131071, kFull, 0, 0, 0}}}, {}, 12},
        // n = 12: moves of 12, 9, 7 and 6 in a unit of 34 (34.8 truncated).
        // 12 points: two ems up and left, 20 x 2 turned by -15 and -20
        // degrees (20 cos 15, 20 sin -15, 2 cos 20, 2 sin 20); one em left
        // and down at -30 degrees; one em right and up, 2 x 1 at 20.
        {New<PumpStretchEffect>, -1, 34, 2900, 35, 34,
            {{0, {0, 0, kFull, kFull, 0, 0, 128}}, {12, {-480, -480, 1266058, 123167, -339238, 44829, 77}},
                {21, {-240, 240, 56756, 56756, -32767, 32768, 256}},
                {28, {240, -240, 123167, 61584, 44829, -22414, 77}}, {34, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 a128"}, 12},
        // n = 12, s = 2, d = 6: at rest to frame 6, pulled to half width and
        // ten times the height on 18, bounced to 0.7 on 20, at rest on 28.
        {New<RubberEffect>, -1, 28, 2500, 29, 28,
            {{6, {0, 0, kFull, kFull, 0, 0, 256}}, {18, {0, 0, 32768, 655360, 0, 0, 256}},
                {20, {0, 0, kFull, 45875, 0, 0, 256}}, {22, {0, 0, kFull, 111411, 0, 0, 256}},
                {28, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr'"}},
        // No turn delay: the pull from frame 1.
        {With<RubberEffect>([](RubberEffect& fx) { fx.rubber_delay = 0; }), -1, 22, 2000, 23, 22,
            {{1, {0, 0, 62805, 114688, 0, 0, 256}}, {12, {0, 0, 32768, 655360, 0, 0, 256}}},
            {"1: move d1 t0,0 s62805,114688"}},
        // From a hundredth (655) at alpha 0; halfway 0.505 at half alpha.
        {New<ScaleInEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, 0, 655, 655, 0, 0, 0}}, {6, {0, 0, 33096, 33096, 0, 0, 128}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 s655,655 a0"}},
        // F = 1: a step a frame, 10 to 7 opaque, 6.5 at half alpha, ...
        {New<ZoomFlashEffect>, -1, 13, 1300, 14, 13,
            {{0, {0, 0, 655360, 655360, 0, 0, 0}}, {1, {0, 0, 458752, 458752, 0, 0, 256}},
                {2, {0, 0, 425984, 425984, 0, 0, 128}}, {12, {0, 0, 98304, 98304, 0, 0, 128}},
                {13, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 s655360,655360 a0"}},
        // F = 2: halfway through the first step, 8.5 times at half alpha.
        {New<ZoomFlashEffect>, 200, 26, 2600, 27, 26, {{1, {0, 0, 557056, 557056, 0, 0, 128}}}},
        // F = 6, 20 points: two ems right and up, placed with the
        // translation alone; thin and tall at half alpha on 6, on its
        // column two ems up on 12, wide and flat one em up on 18.
        {New<StretchStepEffect>, -1, 24, 2000, 25, 24,
            {{0, {800, -800, kFull, kFull, 0, 0, 256}}, {6, {400, -800, 13107, 294912, 0, 0, 128}},
                {12, {0, -800, kFull, kFull, 0, 0, 256}}, {18, {0, -400, 294912, 13107, 0, 0, 128}},
                {24, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t800,-800"}, 20},
        // F = 12: on the line after the second step, an em up after the third.
        {New<StretchStep2Effect>, -1, 48, 4000, 49, 48,
            {{24, {0, 0, kFull, kFull, 0, 0, 256}}, {36, {0, -480, 294912, 13107, 0, 0, 128}}}},
        // F = 12, Q = 2: flattened, narrowed, widened, relaxed.
        {New<SqueezeEffect>, -1, 18, 1600, 19, 18,
            {{0, {0, 0, 98304, 98304, 0, 0, 0}}, {2, {0, 0, 98304, 32768, 0, 0, 77}},
                {4, {0, 0, 32768, 98304, 0, 0, 102}}, {6, {0, 0, 163840, 98304, 0, 0, 128}},
                {18, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 s98304,98304 a0"}},
        // F = 4, Q = 0: one run of four frames from 1.5 x 1.5 at alpha 0.
        {New<SqueezeEffect>, 333, 4, 531, 5, 4,
            {{0, {0, 0, 98304, 98304, 0, 0, 0}}, {2, {0, 0, 81920, 81920, 0, 0, 128}},
                {4, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // F = 12, T = 4: the throws end on 12 and 28 at 2000 twips right
        // and 400 up, then the other way, 10 x 7 turned by -15 and 15
        // degrees (10 cos 15, 10 sin 15, 7 cos 15, 7 sin 15) at 40 %; back
        // on 16 and 32.
        {New<TiltedStretchEffect>, -1, 32, 2666, 33, 32,
            {{0, {0, 0, kFull, kFull, 0, 0, 256}}, {12, {2000, -400, 633029, 443120, -169619, 118734, 102}},
                {16, {0, 0, kFull, kFull, 0, 0, 256}}, {28, {-2000, 400, 633029, 443120, 169620, -118733, 102}},
                {32, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr'"}},
        // The same fixed throws for 48-point letters.
        {New<TiltedStretchEffect>, -1, 32, 2666, 33, 32,
            {{12, {2000, -400, 633029, 443120, -169619, 118734, 102}},
                {28, {-2000, 400, 633029, 443120, 169620, -118733, 102}}},
            {}, 48},
        // Eight times as wide at alpha 0, narrowing evenly.
        {New<UncompressEffect>, -1, 12, 1000, 13, 12,
            {{0, {0, 0, 524288, kFull, 0, 0, 0}}, {6, {0, 0, 294912, kFull, 0, 0, 128}},
                {12, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 s524288,65536 a0"}},
    };
    fxtest::SwfParserBatch parsed;
    for (const ClipCase& c : cases) {
        auto fx = c.make();
        if (c.speed >= 0)
            fx->speed = c.speed;
        const std::string what = What(*fx) + ", " + std::to_string(c.size) + " points";
        ClipMovie built(*fx, 12, c.size);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(built.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(fxtest::StopFrame(*built.clip), c.stop) << what;
        // The letter clip is placed once, named "ltr", at depth 1.
        const auto* first = static_cast<const PlaceObject2Tag*>(built.clip->Tags().at(0));
        EXPECT_EQ(first->characterId, 1) << what;
        EXPECT_EQ(first->name, L"ltr") << what;
        EXPECT_EQ(first->depth, 1) << what;
        for (const Spot& spot : c.spots) {
            const Shown s = built.At(spot.frame);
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

// The shortest speeds: where runs have no frames, the clip still comes to
// rest with the letter in place, at full size and opaque, and its symbol
// keeps no keyframe of no frames, naming "ltr" on the first one it keeps.
struct ShortCase {
    Make make;
    std::int32_t speed;
};

TEST(StretchClips, ShortSpeedsComeToRest)
{
    const ShortCase cases[] = {
        {New<BigHopInEffect>, 0},
        {New<BigHopInEffect>, 83},
        {New<BlowInEffect>, 0},
        {New<BlowInEffect>, 83},
        {New<BlowInBounceEffect>, 0},
        {New<BlowInBounceEffect>, 83},
        {New<DiagStretchEffect>, 0},
        {New<DiagStretchEffect>, 83},
        {New<ElasticEffect>, 0},
        {New<ElasticEffect>, 83},
        // F = 2: only the two long springs have frames.
        {New<ElasticEffect>, 167},
        {New<FunnelDownEffect>, 0},
        {New<FunnelDownEffect>, 83},
        {New<FunnelUpEffect>, 0},
        {New<FunnelUpEffect>, 83},
        {New<FunnelLeftEffect>, 0},
        {New<FunnelLeftEffect>, 83},
        {New<FunnelRightEffect>, 0},
        {New<FunnelRightEffect>, 83},
        {New<HyperStretchEffect>, 0},
        {New<HyperStretchEffect>, 83},
        {New<LowScaleEffect>, 0},
        {New<LowScaleEffect>, 83},
        {New<PullBackEffect>, 0},
        {New<PullBackEffect>, 83},
        {New<PullBackEffect>, 167},
        {New<FrequencyEffect>, 0},
        {New<PulledLeftEffect>, 0},
        {New<PulledRightEffect>, 0},
        {New<PumpStretchEffect>, 0},
        // n = 1: only the first move has frames.
        {New<PumpStretchEffect>, 83},
        {New<RubberEffect>, 0},
        {New<ScaleInEffect>, 0},
        {New<ZoomFlashEffect>, 0},
        // F = 0 from 40 ms.
        {New<ZoomFlashEffect>, 40},
        {New<StretchStepEffect>, 0},
        {New<StretchStep2Effect>, 0},
        {New<SqueezeEffect>, 0},
        // F = 4: the squeezes have no frames.
        {New<SqueezeEffect>, 333},
        {New<TiltedStretchEffect>, 0},
        // F = 2: the returns have no frames.
        {New<TiltedStretchEffect>, 167},
        {New<UncompressEffect>, 0},
    };
    for (const ShortCase& c : cases) {
        auto fx = c.make();
        fx->speed = c.speed;
        const std::string what = What(*fx);
        ClipMovie built(*fx);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        const int stop = fxtest::StopFrame(*built.clip);
        EXPECT_EQ(stop, built.clip->frame_count() - 1) << what;
        const Shown rest = built.At(stop);
        EXPECT_EQ(rest.x, 0) << what;
        EXPECT_EQ(rest.y, 0) << what;
        EXPECT_EQ(rest.sx, kFull) << what;
        EXPECT_EQ(rest.sy, kFull) << what;
        EXPECT_EQ(rest.r0, 0) << what;
        EXPECT_EQ(rest.r1, 0) << what;
        EXPECT_EQ(rest.alpha, 256) << what;

        auto again = c.make();
        again->speed = c.speed;
        ClipSymbol symbol(*again);
        const FlaLayer* layer = symbol.Layer();
        ASSERT_NE(layer, nullptr) << what;
        ASSERT_FALSE(layer->keyframes.empty()) << what;
        for (const auto& key : layer->keyframes) {
            EXPECT_LT(key->duration, 65535) << what;
            ASSERT_EQ(key->instances.size(), 1u) << what;
        }
        EXPECT_EQ(layer->keyframes.front()->instances.front()->name, L"ltr") << what;
        const FlaKeyframe& last = *layer->keyframes.back();
        const FlaInstance& at_rest = *last.instances.front();
        EXPECT_EQ(at_rest.x, 0) << what;
        EXPECT_EQ(at_rest.y, 0) << what;
        EXPECT_EQ(at_rest.matrix->scale_x, 65536) << what;
        EXPECT_EQ(at_rest.matrix->scale_y, 65536) << what;
        EXPECT_EQ(at_rest.matrix->rotate_skew0, 0) << what;
        EXPECT_EQ(at_rest.matrix->rotate_skew1, 0) << what;
        EXPECT_EQ(at_rest.color_transform_kind, 0) << what;
        EXPECT_EQ(last.script->lines, std::vector<std::wstring>{L"stop();"}) << what;
    }
}

// Offsets that follow the font size stay within 32 bits for the largest
// letters; a unit past 65535 frames fails the build and writes nothing.
TEST(StretchClips, LargeLettersAndLongUnits)
{
    BigHopInEffect big;
    ClipMovie built(big, 12, 1000);
    ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(big.build_error);
    EXPECT_EQ(built.At(0).x, -100000);
    EXPECT_EQ(built.At(0).y, 40000);
    std::string log;
    EXPECT_TRUE(SwfParserReads(built.File(), log)) << log;

    // The largest pull on 1000-point letters: 500 ems aside, a thousand
    // times as wide.
    PulledLeftEffect pulled;
    pulled.pull_amount = 1000;
    ClipMovie far(pulled, 12, 1000);
    ASSERT_NE(far.clip, nullptr) << fxtest::Narrow(pulled.build_error);
    EXPECT_EQ(far.At(0).x, 10000000);
    EXPECT_EQ(far.At(0).sx, 65536000);
    EXPECT_TRUE(SwfParserReads(far.File(), log)) << log;

    // The longest speed, and units that pass the limit only once their
    // speed in frames is multiplied.
    const ShortCase longest[] = {
        {New<BigHopInEffect>, 2147483647},
        // F = 18000: 2 x (18000 + 18000).
        {New<ElasticEffect>, 1500000},
        // n = 16800: 4 x 16800.
        {New<PullBackEffect>, 1400000},
        // n = 2000: 34 x 2000.
        {New<FrequencyEffect>, 166667},
        // n = 24000: 24000 + 19200 + 14400 + 12000.
        {New<PumpStretchEffect>, 2000000},
        // F = 6000: 13 x 6000.
        {New<ZoomFlashEffect>, 500000},
        // F = 16800: 4 x 16800.
        {New<StretchStep2Effect>, 1400000},
        // F = 60000: 60000 + 3 x 12000.
        {New<SqueezeEffect>, 5000000},
        // F = 30000: 2 x (30000 + 10000).
        {New<TiltedStretchEffect>, 2500000},
        // A turn delay of 5500 seconds: 66000 frames before the pull.
        {With<RubberEffect>([](RubberEffect& fx) { fx.rubber_delay = 5500000; }), 1000},
    };
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    for (const ShortCase& c : longest) {
        auto fx = c.make();
        fx->speed = c.speed;
        fxtest::ItemMovie movie(12);
        EXPECT_EQ(movie.Build(*fx, fxtest::ItemFacts(font, L"a", 0, 0)), 0) << What(*fx);
        EXPECT_EQ(fx->build_error, L"An item lasts more than 65535 frames.") << What(*fx);
        EXPECT_EQ(movie.ids, 0) << What(*fx) << ": nothing was defined";
    }
}

// "Rubber" rests on its placement for the turn delay: the frames between
// carry no tag, and the pull starts on the frame after them.
TEST(StretchClips, RubberRestsWithoutTags)
{
    RubberEffect fx; // d = 6 at 12 fps
    ClipMovie built(fx);
    ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx.build_error);
    const Lines dump = fxtest::DumpSprite(*built.clip);
    EXPECT_EQ(fxtest::FrameLines(dump, 0), Lines{"place d1 c1 'ltr'"});
    for (int frame = 1; frame <= 6; ++frame)
        EXPECT_TRUE(fxtest::FrameLines(dump, frame).empty()) << frame << ": " << ::testing::PrintToString(dump);
    EXPECT_EQ(fxtest::FrameLines(dump, 7), Lines{"move d1 t0,0 s62805,114688"});
}

} // namespace
