// The wave effects' clips built into real movies: timing, the clip's
// length and Stop, what the letter shows in chosen frames, the tags that
// must stand as written, short speeds and distances read from files.
#include <algorithm>

#include "cyber_wave_support.h"
#include "effects/cyber_wave/alpha_wave_effect.h"
#include "effects/cyber_wave/fly_in_wave_effect.h"
#include "effects/cyber_wave/ripple_effect.h"
#include "effects/cyber_wave/wave_effect.h"

namespace {

using Lines = std::vector<std::string>;

using namespace cyberwavetest;

struct Spot {
    int frame;
    Shown state; // x, y, scale pair, rotate pair, alpha
};

struct ClipCase {
    Maker make;
    std::int32_t speed; // -1: the default
    float rate;
    std::uint32_t unit_frames;
    std::uint32_t unit_ms;
    std::uint16_t clip_frames;
    int stop; // -1: none, the clip plays again
    std::vector<Spot> spots;
    Lines has = {}; // tags the clip holds, as DumpSprite writes them
    std::uint32_t size = 24;
};

constexpr std::int32_t kFull = 65536;

TEST(CyberWaveClips, TimingClipsAndSpotStates)
{
    // 24-point letters unless a case says otherwise.
    const ClipCase cases[] = {
        // Twelve frames whatever the rate: 60 pixels left, then up and
        // turned by 16.8 degrees, landing on the identity with its scale
        // pair and no rotate pair.
        {Make<WaveEffect>, -1, 12, 12, 1000, 12, 11,
            {{0, {-1200, 0, kFull, kFull, 0, 0, 256}}, {1, {-1140, -120, 62739, 62739, 18942, -18941, 256}},
                {6, {-560, -340, 65446, 65446, -3429, 3430, 256}}, {11, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t-1200,0", "1: move d1 t-1140,-120 s62739,62739 r18942,-18941",
                "10: move d1 t-100,-120 s62966,62966 r-18173,18174", "11: move d1 t0,0 s65536,65536"}},
        {Make<WaveEffect>, -1, 24, 12, 1000, 12, 11, {{1, {-1140, -120, 62739, 62739, 18942, -18941, 256}}}},
        {Make<WaveEffect>, -1, 1, 12, 1000, 12, 11, {{11, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // A 72-point letter starts as far left as a 12-point one.
        {Make<WaveEffect>, -1, 12, 12, 1000, 12, 11, {{0, {-1200, 0, kFull, kFull, 0, 0, 256}}}, {}, 72},
        {Make<WaveEffect>, -1, 12, 12, 1000, 12, 11, {{0, {-1200, 0, kFull, kFull, 0, 0, 256}}}, {}, 12},
        // U = 24, L = 6: steps of 50 pixels, a swing of 50, ten times as
        // wide at 40 % on the crest and the trough. The placement carries
        // the translation alone. The even steps are added up frame by
        // frame: six sixths of 1000 twips fall a hair short of it and are
        // truncated to 999.
        {Make<RippleEffect>, -1, 12, 24, 2000, 25, 24,
            {{0, {-4000, 0, kFull, kFull, 0, 0, 256}}, {6, {-3000, -999, 655360, kFull, 0, 0, 102}},
                {12, {-2000, 0, kFull, kFull, 0, 0, 256}}, {18, {-999, 999, 655360, kFull, 0, 0, 102}},
                {24, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t-4000,0", "24: move d1 t0,0 s65536,65536 a256"}},
        // U = 23, L = 5: the clip is shorter than the unit.
        {Make<RippleEffect>, 1917, 12, 23, 1917, 21, 20,
            {{5, {-3000, -1000, 655360, kFull, 0, 0, 102}}, {20, {0, 0, kFull, kFull, 0, 0, 256}}}},
        // hdist 0 bobs in place; a negative vdist dips first.
        {MakeWith<RippleEffect>([](RippleEffect& fx) {
             fx.hdist = 0;
             fx.vdist = -10;
         }),
            -1, 12, 24, 2000, 25, 24,
            {{0, {0, 0, kFull, kFull, 0, 0, 256}}, {6, {0, 200, 655360, kFull, 0, 0, 102}},
                {18, {0, -200, 655360, kFull, 0, 0, 102}}}},
        // U = 12: 6 and 6, twice as wide and half as high, half an em left
        // and tall at 10 %, then flat; no Stop: the clip plays again.
        {Make<AlphaWaveEffect>, -1, 12, 12, 1000, 13, -1,
            {{0, {0, 0, 131072, 32768, 0, 0, 256}}, {6, {-240, 0, 98304, 229376, 0, 0, 26}},
                {12, {0, 0, 131072, 16384, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t0,0 s131072,32768"}},
        // U = 13: the second phase takes the extra frame.
        {Make<AlphaWaveEffect>, 1083, 12, 13, 1083, 14, -1,
            {{6, {-240, 0, 98304, 229376, 0, 0, 26}}, {13, {0, 0, 131072, 16384, 0, 0, 256}}}},
        // 36 points: 360 twips to the left.
        {Make<AlphaWaveEffect>, -1, 12, 12, 1000, 13, -1, {{6, {-360, 0, 98304, 229376, 0, 0, 26}}}, {}, 36},
        // U = 0: the single frame at the pulse's start.
        {Make<AlphaWaveEffect>, 0, 12, 0, 0, 1, -1, {{0, {0, 0, 131072, 32768, 0, 0, 256}}}},
        // 35 frames at any rate: huge, turned and transparent, swooping
        // past, a dot that waits, then growing and settling.
        {Make<FlyInWaveEffect>, -1, 12, 34, 3000, 35, 34,
            {{0, {-2400, -480, 957845, 957845, 221136, -221135, 0}},
                {4, {-1000, -280, 652343, 652343, -62812, 62813, 179}},
                {7, {660, -300, 241305, 241305, -102427, 102428, 205}}, {16, {0, 0, 655, 655, 0, 0, 0}},
                {22, {0, 0, 655, 655, 0, 0, 0}}, {30, {0, 0, 163840, 163840, 0, 0, 256}},
                {34, {0, 0, kFull, kFull, 0, 0, 256}}},
            {"0: place d1 c1 'ltr' t-2400,-480 s957845,957845 r221136,-221135 a0"}},
        {Make<FlyInWaveEffect>, -1, 24, 34, 3000, 35, 34, {{34, {0, 0, kFull, kFull, 0, 0, 256}}}},
        {Make<FlyInWaveEffect>, -1, 1, 34, 3000, 35, 34, {{16, {0, 0, 655, 655, 0, 0, 0}}}},
    };
    fxtest::SwfParserBatch parsed;
    for (const ClipCase& c : cases) {
        auto fx = c.make();
        auto& speed = static_cast<SpeedClipEffect&>(*fx).speed;
        if (c.speed >= 0)
            speed = c.speed;
        const std::string what = What(*fx) + ", " + std::to_string(c.size) + " points at "
            + std::to_string(static_cast<int>(c.rate)) + " fps";
        ClipMovie built(*fx, c.rate, c.size);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx->build_error);
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames) << what;
        EXPECT_EQ(fx->UnitMs(), c.unit_ms) << what;
        EXPECT_EQ(built.clip->frame_count(), c.clip_frames) << what;
        EXPECT_EQ(fxtest::StopFrame(*built.clip), c.stop) << what;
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

// The unit's length in the timeline at the rates the constants were made
// for and at others.
TEST(CyberWaveClips, UnitFramesFollowTheSpeedOrStayConstant)
{
    struct Timing {
        Maker make;
        std::int32_t speed;
        float rate;
        std::uint32_t frames;
    } const cases[] = {
        {Make<WaveEffect>, -1, 12, 12},
        {Make<WaveEffect>, -1, 24, 12},
        {Make<WaveEffect>, -1, 1, 12},
        {Make<FlyInWaveEffect>, -1, 12, 34},
        {Make<FlyInWaveEffect>, -1, 24, 34},
        {Make<FlyInWaveEffect>, -1, 1, 34},
        {Make<RippleEffect>, -1, 12, 24},
        {Make<RippleEffect>, -1, 24, 48},
        {Make<AlphaWaveEffect>, -1, 12, 12},
        {Make<AlphaWaveEffect>, -1, 30, 30},
    };
    for (const Timing& t : cases) {
        auto fx = t.make();
        if (t.speed >= 0)
            static_cast<SpeedClipEffect&>(*fx).speed = t.speed;
        ClipMovie built(*fx, t.rate);
        ASSERT_NE(built.clip, nullptr) << What(*fx);
        EXPECT_EQ(fx->UnitFrames(), t.frames) << What(*fx) << " at " << t.rate << " fps";
    }
}

// The pause of "Fly In Wave" writes nothing, and the settling writes no
// colour transform: the full alpha of the growth stays.
TEST(CyberWaveClips, FlyInWavePausesWithoutTagsAndSettlesWithoutAlpha)
{
    FlyInWaveEffect fx;
    fx.fade_speed = 5000;
    ClipMovie built(fx);
    ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx.build_error);
    const Lines dump = fxtest::DumpSprite(*built.clip);
    for (int frame = 17; frame <= 22; ++frame)
        EXPECT_TRUE(fxtest::FrameLines(dump, frame).empty())
            << "frame " << frame << ": " << ::testing::PrintToString(fxtest::FrameLines(dump, frame));
    EXPECT_EQ(fxtest::FrameLines(dump, 23).size(), 1u);
    for (int frame = 31; frame <= 34; ++frame) {
        const Lines lines = fxtest::FrameLines(dump, frame);
        ASSERT_FALSE(lines.empty()) << frame;
        EXPECT_EQ(lines.front().find(" a"), std::string::npos) << frame << ": " << lines.front();
    }
    // The speed changes nothing.
    FlyInWaveEffect plain;
    ClipMovie again(plain);
    ASSERT_NE(again.clip, nullptr);
    EXPECT_EQ(fxtest::DumpSprite(*again.clip), dump);
}

// The shortest Ripple speeds: steps of no frames still leave the letter in
// its place, full size and opaque, and the symbol keeps no keyframe of no
// frames, naming "ltr" on the first one it keeps.
TEST(CyberWaveClips, ShortRipplesComeToRest)
{
    for (std::int32_t speed : {0, 83, 250, 333}) {
        RippleEffect fx;
        fx.speed = speed;
        const std::string what = What(fx);
        ClipMovie built(fx);
        ASSERT_NE(built.clip, nullptr) << what << ": " << fxtest::Narrow(fx.build_error);
        const int stop = fxtest::StopFrame(*built.clip);
        EXPECT_EQ(stop, built.clip->frame_count() - 1) << what;
        const Shown rest = built.At(stop);
        EXPECT_EQ(rest.x, 0) << what;
        EXPECT_EQ(rest.y, 0) << what;
        EXPECT_EQ(rest.sx, kFull) << what;
        EXPECT_EQ(rest.sy, kFull) << what;
        EXPECT_EQ(rest.alpha, 256) << what;

        RippleEffect again;
        again.speed = speed;
        ClipSymbol symbol(again);
        const FlaLayer* layer = symbol.Layer();
        ASSERT_NE(layer, nullptr) << what;
        ASSERT_FALSE(layer->keyframes.empty()) << what;
        for (const auto& key : layer->keyframes)
            EXPECT_LT(key->duration, 65535) << what;
        EXPECT_EQ(layer->keyframes.front()->instances.front()->name, L"ltr") << what;
        const FlaKeyframe& last = *layer->keyframes.back();
        const FlaInstance& at_rest = *last.instances.front();
        EXPECT_EQ(at_rest.x, 0) << what;
        EXPECT_EQ(at_rest.y, 0) << what;
        EXPECT_EQ(at_rest.matrix->scale_x, 65536) << what;
        EXPECT_EQ(at_rest.color_transform_kind, 0) << what;
        EXPECT_EQ(last.script->lines, std::vector<std::wstring>{L"stop();"}) << what;
    }
}

} // namespace
