// The clips of the rotation effects that show letter clips ("Quarter
// Turn", "Double Quarter Turn", "Double Dip", "Skew", "Multi Skew"):
// timing, clip length and Stop, spot states of the worked examples (12 fps,
// 24 points), short speeds that leave runs without frames, and values past
// what the movie can hold.
#include <functional>
#include <set>

#include "../bounce/bounce_test_support.h"
#include "../support/fx_clip_makers.h"
#include "effects/rotation/double_dip_effect.h"
#include "effects/rotation/multi_skew_effect.h"
#include "effects/rotation/quarter_turn_effect.h"
#include "effects/rotation/skew_effect.h"
#include "swf/control_tags.h"

namespace {

using namespace bouncetest;
using fxtest::clips::Make;
using fxtest::clips::Maker;
using fxtest::clips::MakeWith;

// An effect at a speed (or fade speed) of its own.
template <class E> Maker At(std::int32_t speed)
{
    return MakeWith<E>([speed](E& fx) { fx.speed = speed; });
}

std::string What(const ClipTrackEffect& fx)
{
    return fxtest::Narrow(fx.name) + " at " + std::to_string(static_cast<const SpeedClipEffect&>(fx).speed) + " ms";
}

// The placement of depth 1 in a frame of a clip; null where there is none.
const PlaceObject2Tag* PlacementIn(const DefineSpriteTag& clip, int at)
{
    int frame = 0;
    for (const SwfTag* tag : clip.Tags()) {
        if (tag->TagCode() == 1 && ++frame > at)
            break;
        if (frame == at && tag->TagCode() == 26 && static_cast<const PlaceObject2Tag*>(tag)->depth == 1)
            return static_cast<const PlaceObject2Tag*>(tag);
    }
    return nullptr;
}

TEST(RotationClips, TimingClipLengthAndStop)
{
    struct Case {
        Maker make;
        std::uint32_t unit_frames, unit_ms;
        std::uint16_t clip_frames;
        int stop;
    } const cases[] = {
        {Make<QuarterTurnEffect>, 12, 1000, 13, 12},
        {Make<DoubleQuarterTurnEffect>, 24, 2000, 25, 24},
        {Make<DoubleDipEffect>, 50, 4000, 51, 50},
        {Make<SkewEffect>, 24, 2000, 25, 24},
        {Make<MultiSkewEffect>, 41, 3000, 42, 41},
        // 1100 ms: 13 frames a phase.
        {At<DoubleDipEffect>(1100), 65, 5500, 66, 65},
        {At<MultiSkewEffect>(1100), 83, 6600, 84, 83},
        // A negative speed counts as none.
        {At<DoubleQuarterTurnEffect>(-500), 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        auto fx = c.make();
        SwfBuild build(*fx, 12, 24);
        SCOPED_TRACE(What(*fx));
        EXPECT_EQ(fx->UnitFrames(), c.unit_frames);
        EXPECT_EQ(fx->UnitMs(), c.unit_ms);
        EXPECT_EQ(build.clip->frame_count(), c.clip_frames);
        EXPECT_EQ(StopFrame(*build.clip), c.stop);
        const auto* first = PlacementIn(*build.clip, 0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->characterId, kLetterClip);
        EXPECT_EQ(first->name, L"ltr");
    }
}

TEST(RotationClips, SpotStatesOfTheWorkedExamples)
{
    // Terms by hand: 1.25 × sin 45° × 65536 = 57926.1; the turned-back tilt
    // −57926.1 + 0.5 truncates to −57925; 0.8 × 65536 = 52428.8; −80 × 65536
    // + 0.5 = −5242879.5 truncates to −5242879.
    struct Spot {
        Maker make;
        int frame;
        std::int32_t sx, sy, r0, r1, alpha;
    } const spots[] = {
        {Make<QuarterTurnEffect>, 0, 57926, 65536, 57926, 0, 256},
        {Make<QuarterTurnEffect>, 6, 81920, 65536, 0, 0, 256},
        {Make<QuarterTurnEffect>, 12, 57926, 65536, -57925, 0, 256},
        {Make<DoubleQuarterTurnEffect>, 0, 57926, 65536, 57926, 0, 256},
        {Make<DoubleQuarterTurnEffect>, 12, 57926, 65536, -57925, 0, 256},
        {Make<DoubleQuarterTurnEffect>, 24, 57926, 65536, 57926, 0, 256},
        // Half transparent at its size, then three times as large, opaque
        // and upright; half a turn later half as large: −0.5 × 65536 + 0.5.
        {Make<DoubleDipEffect>, 0, 65536, 65536, 0, 0, 128},
        {Make<DoubleDipEffect>, 10, 196608, 196608, 0, 0, 256},
        {Make<DoubleDipEffect>, 20, -32767, -32767, 0, 0, 256},
        {Make<DoubleDipEffect>, 30, -196607, -196607, 0, 0, 256},
        {Make<DoubleDipEffect>, 40, 32768, 32768, 0, 0, 256},
        {Make<DoubleDipEffect>, 50, 65536, 65536, 0, 0, 256},
        // The invisible streak; the letter at rest in the last frame.
        {Make<SkewEffect>, 0, 52429, -5242879, 0, 0, 0},
        {Make<SkewEffect>, 24, 65536, 65536, 0, 0, 256},
        // The jumps: 3 × cos 45° × 65536 = 139022.85; turned back, −139022.85
        // + 0.5 truncates to −139022; 2.5 × cos 30° × 65536 = 141889.6 and
        // 2.5 × sin 30° = 1.25 (81920); between them the letter shrinks to
        // three quarters of its size, upright.
        {Make<MultiSkewEffect>, 0, 139023, 131072, 139023, 0, 256},
        {Make<MultiSkewEffect>, 6, 49152, 49152, 0, 0, 256},
        {Make<MultiSkewEffect>, 7, 139023, 131072, -139022, 0, 256},
        {Make<MultiSkewEffect>, 13, 49152, 49152, 0, 0, 256},
        {Make<MultiSkewEffect>, 14, 131072, 139023, 0, 139023, 256},
        {Make<MultiSkewEffect>, 21, 131072, 139023, 0, -139022, 256},
        {Make<MultiSkewEffect>, 28, 141890, 81920, -81919, 141890, 256},
        {Make<MultiSkewEffect>, 35, 141890, 81920, 81920, -141889, 256},
        {Make<MultiSkewEffect>, 41, 65536, 65536, 0, 0, 256},
    };
    for (const auto& spot : spots) {
        auto fx = spot.make();
        SwfBuild build(*fx, 12, 24);
        SCOPED_TRACE(fxtest::Narrow(fx->name) + " frame " + std::to_string(spot.frame));
        const auto shown = ShownAt(*build.clip, spot.frame);
        ASSERT_EQ(shown.size(), 1u);
        const Shown& s = shown.at(1);
        EXPECT_EQ(s.x, 0);
        EXPECT_EQ(s.y, 0);
        EXPECT_EQ(s.sx, spot.sx);
        EXPECT_EQ(s.sy, spot.sy);
        EXPECT_EQ(s.r0, spot.r0);
        EXPECT_EQ(s.r1, spot.r1);
        EXPECT_EQ(s.alpha, spot.alpha);
    }
}

TEST(RotationClips, SkewSweepsTheWayTheSwitchSays)
{
    // 180 − 180 / 23 degrees in frame 1: the y axis just past its half turn
    // one way or the other; the last frame is a bare move with the Stop.
    for (bool cw : {false, true}) {
        SkewEffect fx;
        fx.cw = cw;
        SwfBuild build(fx, 12, 24);
        SCOPED_TRACE(cw ? "clockwise" : "against the clock");
        const Shown frame1 = ShownAt(*build.clip, 1).at(1);
        if (cw)
            EXPECT_GT(frame1.r1, 0);
        else
            EXPECT_LT(frame1.r1, 0);
        EXPECT_EQ(frame1.r0, 0);
        const auto lines = fxtest::FrameLines(fxtest::DumpSprite(*build.clip), 24);
        EXPECT_EQ(lines, (std::vector<std::string>{"move d1 t0,0", "do [Stop]"}));
        // The sweep fills frames 1 to 23.
        for (int frame = 1; frame <= 23; ++frame)
            EXPECT_NE(PlacementIn(*build.clip, frame), nullptr) << frame;
    }
}

TEST(RotationClips, MultiSkewJumpsInOneFrameWithoutAColourTransform)
{
    MultiSkewEffect fx;
    SwfBuild build(fx, 12, 24);
    // Frame 6 ends the first shrink, frame 7 is already the next jump.
    EXPECT_EQ(ShownAt(*build.clip, 6).at(1).sx, 49152);
    EXPECT_EQ(ShownAt(*build.clip, 7).at(1).sx, 139023);
    int frame = 0;
    for (const SwfTag* tag : build.clip->Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 26) {
            EXPECT_EQ(static_cast<const PlaceObject2Tag*>(tag)->cxformWithAlpha, nullptr) << "frame " << frame;
        }
    }
}

// Speeds that leave runs with 0, 1 or 2 frames: both builds succeed, the
// clip ends in its resting state with the Stop in its last frame, and the
// symbol's first keyframe names the letter, its last one stops.
TEST(RotationClips, ShortSpeedsEndAtRest)
{
    struct Case {
        std::function<Maker(std::int32_t)> at;
        std::int32_t sx, r0; // the state the clip rests in
    } const cases[] = {
        {At<QuarterTurnEffect>, 57926, -57925},
        {At<DoubleQuarterTurnEffect>, 57926, 57926},
        {At<DoubleDipEffect>, 65536, 0},
        {At<SkewEffect>, 65536, 0},
        {At<MultiSkewEffect>, 65536, 0},
    };
    // 12 fps: 0, 83 and 167 ms give 0, 1 and 2 frames.
    for (const Case& c : cases)
        for (std::int32_t speed : {0, 83, 167}) {
            auto fx = c.at(speed)();
            SCOPED_TRACE(What(*fx));
            SwfBuild build(*fx, 12, 24);
            const int last = build.clip->frame_count() - 1;
            EXPECT_EQ(StopFrame(*build.clip), last);
            const auto shown = ShownAt(*build.clip, last);
            ASSERT_EQ(shown.size(), 1u);
            const Shown& rest = shown.at(1);
            EXPECT_EQ(rest.x, 0);
            EXPECT_EQ(rest.y, 0);
            EXPECT_EQ(rest.sx, c.sx);
            EXPECT_EQ(rest.sy, 65536);
            EXPECT_EQ(rest.r0, c.r0);
            EXPECT_EQ(rest.r1, 0);
            EXPECT_EQ(rest.alpha, 256);
            // No frame moves the letter twice.
            int frame = 0;
            std::set<int> moved;
            for (const SwfTag* tag : build.clip->Tags()) {
                if (tag->TagCode() == 1)
                    ++frame;
                else if (tag->TagCode() == 26) {
                    EXPECT_TRUE(moved.insert(frame).second) << "frame " << frame;
                }
            }

            auto again = c.at(speed)();
            FlaBuild symbol(*again, 12, 24);
            ASSERT_NE(symbol.symbol, nullptr);
            const auto& keys = symbol.symbol->timeline->layers.at(0)->keyframes;
            ASSERT_FALSE(keys.empty());
            std::int64_t frames = 0;
            for (const auto& key : keys)
                frames += key->duration + 1;
            // The symbol lasts as long as the clip, but for "Skew" without
            // frames: its movie keeps the frame of its closing move, its
            // document has nothing to tween and rests at once.
            const bool skew_without_frames = again->name == L"Skew" && speed == 0;
            EXPECT_EQ(frames, skew_without_frames ? 1 : last + 1);
            ASSERT_FALSE(keys.front()->instances.empty());
            EXPECT_EQ(keys.front()->instances.front()->name, L"ltr");
            EXPECT_NE(fxtest::DumpKeyframe(*keys.back()).find("{stop();}"), std::string::npos);
        }
}

TEST(RotationClips, ScaleFactorsAreTakenAsTheyCome)
{
    // 0 shrinks the letter to nothing and back; a negative factor mirrors
    // it; a huge one saturates in the 16.16 terms instead of wrapping.
    struct Case {
        double factor;
        std::int32_t sx_at_10;
    } const cases[] = {{0.0, 0}, {-2.0, -131071}, {1.0, 65536}, {1e300, 2147483647}, {-1e300, -2147483647 - 1}};
    for (const Case& c : cases) {
        DoubleDipEffect fx;
        fx.scale_factor = c.factor;
        SwfBuild build(fx, 12, 24);
        SCOPED_TRACE(c.factor);
        const Shown s = ShownAt(*build.clip, 10).at(1);
        EXPECT_EQ(s.sx, c.sx_at_10);
        EXPECT_EQ(s.sy, c.sx_at_10);
        EXPECT_EQ(ShownAt(*build.clip, 50).at(1).sx, 65536);
    }
}

// A speed whose clip would pass 65535 frames fails the item's build before
// any sprite is written, in the movie and in the document alike.
TEST(RotationClips, ASpeedPastTheFrameLimitFailsTheBuild)
{
    for (const Maker& make :
        {At<QuarterTurnEffect>(2147483647), At<DoubleQuarterTurnEffect>(2147483647), At<DoubleDipEffect>(2147483647),
            At<SkewEffect>(2147483647), At<MultiSkewEffect>(2147483647), At<MultiSkewEffect>(1000000)}) {
        auto fx = make();
        SCOPED_TRACE(What(*fx));
        FontFixture fonts;
        Font font;
        font.SetSize(24);
        ItemMovie movie;
        fx->SetOutFx(new text_fx);
        EXPECT_EQ(movie.Build(*fx, fxtest::ItemFacts(font, L"ab", 0, 0)), 0);
        EXPECT_FALSE(fx->build_error.empty());
        movie.writer.AddTag(std::make_unique<ShowFrameTag>());
        movie.writer.AddTag(std::make_unique<EndTag>());
        ASSERT_GT(movie.writer.End(), 0u);
        for (const auto& tag : fxtest::ReadMovieTags(movie.dir.path / "item.swf"))
            EXPECT_NE(tag->TagCode(), 39) << "a sprite was written";

        auto again = make();
        fxtest::ItemDocument document;
        again->SetOutFx(new text_fx);
        EXPECT_EQ(document.Build(*again, fxtest::ItemFacts(font, L"ab")), 0);
        EXPECT_FALSE(again->build_error.empty());
    }
}

} // namespace
