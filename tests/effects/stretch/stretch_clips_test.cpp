// The stretch family's effect clips built into real movies: timing, the
// clip's length and Stop, what the letter shows in chosen frames, and the
// tags that must stand as written.
#include <algorithm>

#include "effects/stretch/big_hop_in_effect.h"
#include "effects/stretch/blow_in_effects.h"
#include "effects/stretch/diag_stretch_effect.h"
#include "effects/stretch/elastic_effect.h"
#include "effects/stretch/funnel_effects.h"
#include "effects/stretch/hyper_stretch_effect.h"
#include "effects/stretch/low_scale_effect.h"
#include "effects/stretch/pull_back_effect.h"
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
    };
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
        std::string log;
        EXPECT_TRUE(SwfParserReads(built.File(), log)) << what << ": " << log;
    }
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

    // The longest speed, and units that pass the limit only once their
    // speed in frames is multiplied.
    const ShortCase longest[] = {
        {New<BigHopInEffect>, 2147483647},
        // F = 18000: 2 x (18000 + 18000).
        {New<ElasticEffect>, 1500000},
        // n = 16800: 4 x 16800.
        {New<PullBackEffect>, 1400000},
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

} // namespace
