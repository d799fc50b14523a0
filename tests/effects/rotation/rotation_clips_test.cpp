// The clips of the rotation effects that show letter clips: timing, clip length and Stop, spot states of the worked
// examples (12 fps, 24 points), short speeds that leave runs without frames, and values past what the movie can hold.
#include <functional>
#include <set>

#include "../bounce/bounce_test_support.h"
#include "../support/fx_clip_makers.h"
#include "effects/rotation/double_dip_effect.h"
#include "effects/rotation/drop_flip_effect.h"
#include "effects/rotation/flying_roll_effect.h"
#include "effects/rotation/h_spinner_effect.h"
#include "effects/rotation/kick_in_effect.h"
#include "effects/rotation/multi_skew_effect.h"
#include "effects/rotation/quarter_turn_effect.h"
#include "effects/rotation/revert_effects.h"
#include "effects/rotation/skew_effect.h"
#include "effects/rotation/small_roll_effect.h"
#include "effects/rotation/spiral_effect.h"
#include "effects/rotation/turn_up_effect.h"
#include "effects/rotation/twist_effects.h"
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
        {Make<DropFlipEffect>, 24, 2000, 25, 24},
        {Make<KickInEffect>, 24, 2000, 25, 24},
        {Make<SmallRollEffect>, 12, 1000, 13, 12},
        {Make<TurnUpEffect>, 12, 1000, 13, 12},
        // 4f + 2h: f 12, h 6; at 1100 ms f 13, h 6, one less than 5f.
        {Make<FlyingRollEffect>, 60, 5000, 61, 60},
        {At<FlyingRollEffect>(1100), 64, 5500, 65, 64},
        // Fixed phases, whatever the speed.
        {Make<HSpinnerEffect>, 34, 3000, 34, 33},
        {At<HSpinnerEffect>(2500), 34, 3000, 34, 33},
        // Eight legs of 5 frames and the two turn-overs.
        {Make<SpiralEffect>, 42, 3200, 43, 42},
        // f 12, d 6: both halves, the wait and the flip frame.
        {Make<RevertEffect>, 31, 2500, 32, 31},
        {Make<Revert2Effect>, 31, 2500, 32, 31},
        {MakeWith<RevertEffect>([](RevertEffect& fx) { fx.revert_delay = 0; }), 25, 2000, 26, 25},
        {MakeWith<Revert2Effect>([](Revert2Effect& fx) { fx.revert_delay = -500; }), 25, 2000, 26, 25},
        // n 12, q 3. At 1125 ms n is 14 and q 3, so the clip runs to 34,
        // while the unit counts 2250 ms (27 frames) and twice 281 ms (3).
        {Make<TwistEffect>, 30, 2500, 31, 30},
        {Make<SwirlEffect>, 30, 2500, 31, 30},
        {At<TwistEffect>(1125), 33, 2812, 35, 34},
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
        std::int32_t x = 0, y = 0;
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
        // Upside down (cos 180° = −1: −65536 + 0.5 truncates to −65535),
        // four times as wide, invisible and 100 pixels up; landed wide and
        // squashed in frame 16 (2.2 × 65536 = 144179.2, 0.55 × 65536 =
        // 36044.8); at its size in 24.
        {Make<DropFlipEffect>, 0, 262144, -65535, 0, 0, 0, 0, -2000},
        {Make<DropFlipEffect>, 16, 144179, 36045, 0, 0, 256},
        {Make<DropFlipEffect>, 24, 65536, 65536, 0, 0, 256},
        // Ballooned: 6 × cos 60° = 3; 4 × cos 55° = 2.2943 (150360.3);
        // 6 × sin −60° = −5.1962 (−340534.5 + 0.5); 4 × sin 55° = 3.2766
        // (214735.9); alpha 0.2 × 256 = 51.2.
        {Make<KickInEffect>, 8, 196608, 150360, -340534, 214736, 51},
        {Make<KickInEffect>, 24, 65536, 65536, 0, 0, 256},
        // One font size left, a quarter below: 4 × cos −120° = −2, cos −120°
        // = −0.5, 4 × sin −120° = −3.4641, −sin −120° = 0.8660.
        {Make<SmallRollEffect>, 0, -131071, -32767, -227022, 56756, 0, -480, 120},
        {Make<SmallRollEffect>, 12, 65536, 65536, 0, 0, 256},
        // Half the font size below, upside down; at frame 6 of 12 the ease
        // out has covered three quarters: 60 twips below, turned to 45°
        // (cos and sin 0.7071: 46341), alpha 0.75 (192.5).
        {Make<TurnUpEffect>, 0, -65535, -65535, 0, 0, 0, 0, 240},
        {Make<TurnUpEffect>, 6, 46341, 46341, 46341, -46340, 192, 0, 60},
        {Make<TurnUpEffect>, 12, 65536, 65536, 0, 0, 256},
        // The fade-in keeps its place; the wait writes nothing; flown to
        // (1600, 800) at 16 × 7, turned −45° and 25°, alpha 0.7 in 42.
        {Make<FlyingRollEffect>, 0, 262144, 65536, 0, 0, 0, -400, 400},
        {Make<FlyingRollEffect>, 6, 65536, 65536, 0, 0, 102, -400, 400},
        {Make<FlyingRollEffect>, 30, 65536, 65536, 0, 0, 102, -400, 400},
        {Make<FlyingRollEffect>, 42, 741455, 415770, -741454, -193876, 179, 1600, 800},
        {Make<FlyingRollEffect>, 60, 65536, 65536, 0, 0, 256},
        // Upside down at full height, then at 0.01 of it (−655.36 + 0.5),
        // upright at the end.
        {Make<HSpinnerEffect>, 0, 65536, -65535, 0, 0, 256},
        {Make<HSpinnerEffect>, 3, 65536, -654, 0, 0, 256},
        {Make<HSpinnerEffect>, 33, 65536, 65536, 0, 0, 256},
        // Three quarters wide at 600 twips up (0.5 high, alpha 0.8); turned
        // over at the top (0.06 high: 3932.16), through the place upside
        // down at a quarter alpha, turned back at the bottom.
        {Make<SpiralEffect>, 5, 49152, 32768, 0, 0, 205, 0, -600},
        {Make<SpiralEffect>, 11, -49151, -3931, 0, 0, 154, 0, -1000},
        {Make<SpiralEffect>, 21, -49151, -32767, 0, 0, 64},
        {Make<SpiralEffect>, 26, -49151, -49151, 0, 0, 102, 0, 600},
        {Make<SpiralEffect>, 32, 49152, 3932, 0, 0, 154, 0, 1000},
        {Make<SpiralEffect>, 37, 49152, 32768, 0, 0, 205, 0, 600},
        {Make<SpiralEffect>, 42, 65536, 65536, 0, 0, 256},
        // Mirrored; narrowed to 1/24 still mirrored (−2730.67 + 0.5); the
        // flip (2730.67 + 0.5); at its size.
        {Make<RevertEffect>, 0, -65535, 65536, 0, 0, 256},
        {Make<RevertEffect>, 6, -65535, 65536, 0, 0, 256},
        {Make<RevertEffect>, 18, -2730, 65536, 0, 0, 256},
        {Make<RevertEffect>, 19, 2731, 65536, 0, 0, 256},
        {Make<RevertEffect>, 31, 65536, 65536, 0, 0, 256},
        {Make<Revert2Effect>, 0, 65536, -65535, 0, 0, 256},
        {Make<Revert2Effect>, 19, 65536, 2731, 0, 0, 256},
        {Make<Revert2Effect>, 31, 65536, 65536, 0, 0, 256},
        // Seven times the size at the half turn: −7 × 65536 + 0.5 truncates
        // to −458751; alpha 0.2.
        {Make<TwistEffect>, 12, 458752, -458751, 0, 0, 51},
        {Make<TwistEffect>, 30, 65536, 65536, 0, 0, 256},
        {Make<SwirlEffect>, 12, -458751, 458752, 0, 0, 51},
        {Make<SwirlEffect>, 30, 65536, 65536, 0, 0, 256},
    };
    for (const auto& spot : spots) {
        auto fx = spot.make();
        SwfBuild build(*fx, 12, 24);
        SCOPED_TRACE(fxtest::Narrow(fx->name) + " frame " + std::to_string(spot.frame));
        const auto shown = ShownAt(*build.clip, spot.frame);
        ASSERT_EQ(shown.size(), 1u);
        const Shown& s = shown.at(1);
        EXPECT_EQ(s.x, spot.x);
        EXPECT_EQ(s.y, spot.y);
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

std::vector<std::int32_t> Plus(std::vector<std::int32_t> a, const std::vector<std::int32_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Speeds that leave runs with 0, 1 or 2 frames: both builds succeed, the
// clip ends in its resting state with the Stop in its last frame, and the
// symbol's first keyframe names the letter, its last one stops.
TEST(RotationClips, ShortSpeedsEndAtRest)
{
    struct Case {
        std::function<Maker(std::int32_t)> at;
        std::int32_t sx, r0; // the state the clip rests in
        std::vector<std::int32_t> more_speeds = {};
    } const cases[] = {
        {At<QuarterTurnEffect>, 57926, -57925},
        {At<DoubleQuarterTurnEffect>, 57926, 57926},
        {At<DoubleDipEffect>, 65536, 0},
        {At<SkewEffect>, 65536, 0},
        {At<MultiSkewEffect>, 65536, 0},
        {At<DropFlipEffect>, 65536, 0},
        {At<KickInEffect>, 65536, 0},
        {At<SmallRollEffect>, 65536, 0},
        {At<TurnUpEffect>, 65536, 0},
        {At<FlyingRollEffect>, 65536, 0},
        {At<HSpinnerEffect>, 65536, 0},
        {At<SpiralEffect>, 65536, 0},
        {At<RevertEffect>, 65536, 0},
        {At<Revert2Effect>, 65536, 0},
        // Under four frames a swing (250 ms: 3) there is no time to shrink
        // and grow back.
        {At<TwistEffect>, 65536, 0, {250}},
        {At<SwirlEffect>, 65536, 0, {250}},
    };
    // 12 fps: 0, 83 and 167 ms give 0, 1 and 2 frames.
    for (const Case& c : cases)
        for (std::int32_t speed : Plus({0, 83, 167}, c.more_speeds)) {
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
            // The letter's layer is the last (an empty one may stand before it).
            const auto& keys = symbol.symbol->timeline->layers.back()->keyframes;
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
    for (const Maker& make : {At<QuarterTurnEffect>(2147483647), At<DoubleQuarterTurnEffect>(2147483647),
             At<DoubleDipEffect>(2147483647), At<SkewEffect>(2147483647), At<MultiSkewEffect>(2147483647),
             At<MultiSkewEffect>(1000000), At<DropFlipEffect>(2147483647), At<FlyingRollEffect>(2147483647),
             At<FlyingRollEffect>(1200000), At<SpiralEffect>(1000000), At<TwistEffect>(2147483647),
             At<SwirlEffect>(3000000), At<RevertEffect>(2147483647),
             // A turn delay past the limit, the speed as it comes.
             MakeWith<Revert2Effect>([](Revert2Effect& fx) { fx.revert_delay = 2147483647; })}) {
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
