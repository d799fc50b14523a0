// The single-letter turns of the rotation family frame by frame where their
// tags matter (12 fps, 24 points): which frames carry which terms, the
// frames a wait or a fixed phase leaves, and what the switches change.
#include <string>
#include <vector>

#include "../bounce/bounce_test_support.h"
#include "../support/fx_clip_makers.h"
#include "effects/rotation/drop_flip_effect.h"
#include "effects/rotation/flying_roll_effect.h"
#include "effects/rotation/h_spinner_effect.h"
#include "effects/rotation/kick_in_effect.h"
#include "effects/rotation/revert_effects.h"
#include "effects/rotation/spiral_effect.h"
#include "effects/rotation/twist_effects.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;
using fxtest::clips::Maker;

V Dump(ClipTrackEffect& fx, float rate = 12)
{
    SwfBuild build(fx, rate, 24);
    return fxtest::DumpSprite(*build.clip);
}

TEST(RotationTurns, DropFlipFallsForSeventyPercentOfItsFrames)
{
    // 833 ms: 10 frames, 7 of them falling; 7500 ms: 90 frames, and 90 ×
    // 0.7 is just below 63 in double precision, so 62 fall.
    const struct {
        std::int32_t speed;
        int landed;
    } cases[] = {{2000, 16}, {833, 7}, {7500, 62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        DropFlipEffect fx;
        fx.speed = c.speed;
        const V lines = Dump(fx);
        EXPECT_EQ(fxtest::FrameLines(lines, c.landed), V{"move d1 t0,0 s144179,36045 r0,0 a256"});
        EXPECT_NE(fxtest::FrameLines(lines, c.landed - 1), V{"move d1 t0,0 s144179,36045 r0,0 a256"});
        // The spring back moves nothing and fades nothing: scale terms only.
        const int last = fxtest::LastFrame(lines);
        for (int frame = c.landed + 1; frame <= last; ++frame) {
            const V frame_lines = fxtest::FrameLines(lines, frame);
            ASSERT_FALSE(frame_lines.empty()) << frame;
            const std::string& move = frame_lines.front();
            EXPECT_EQ(move.rfind("move d1 t0,0 s", 0), 0u) << move;
            EXPECT_EQ(move.find(" r"), std::string::npos) << move;
            EXPECT_EQ(move.find(" a"), std::string::npos) << move;
        }
    }
}

TEST(RotationTurns, DropFlipFallsFromItsDistance)
{
    // No distance: it flips and fades in place; a negative one rises.
    for (const std::int32_t distance : {0, -30, 100000}) {
        SCOPED_TRACE(distance);
        DropFlipEffect fx;
        fx.distance = distance;
        const V lines = Dump(fx);
        EXPECT_EQ(fxtest::FrameLines(lines, 0).front(),
            "place d1 c40 'ltr' t0," + std::to_string(-20 * distance) + " s262144,-65535 r0,0 a0");
    }
}

TEST(RotationTurns, KickInStartsAsTheLetterClipItself)
{
    KickInEffect fx;
    const V lines = Dump(fx);
    EXPECT_EQ(fxtest::FrameLines(lines, 0), V{"place d1 c40 'ltr'"});
}

TEST(RotationTurns, FlyingRollWaitsWithoutATag)
{
    FlyingRollEffect fx;
    const V lines = Dump(fx);
    for (int frame = 1; frame <= 6; ++frame) {
        const V frame_lines = fxtest::FrameLines(lines, frame);
        ASSERT_EQ(frame_lines.size(), 1u) << frame;
        EXPECT_EQ(frame_lines.front().rfind("move d1 t-400,400 s", 0), 0u) << frame_lines.front();
    }
    // Twice the speed of waiting: frames 7 to 30 are empty.
    for (int frame = 7; frame <= 30; ++frame)
        EXPECT_TRUE(fxtest::FrameLines(lines, frame).empty()) << frame;
    EXPECT_FALSE(fxtest::FrameLines(lines, 31).empty());
}

TEST(RotationTurns, SpinnerHorizontalIgnoresTheSpeedAndTheRate)
{
    HSpinnerEffect fx;
    const V at_defaults = Dump(fx);
    EXPECT_EQ(fxtest::LastFrame(at_defaults), 33);
    EXPECT_EQ(fxtest::FrameLines(at_defaults, 0), V{"place d1 c40 'ltr' t0,0 s65536,-65535 r0,0"});
    // Each flip over restarts from the other side, without a turn of its
    // own: upright, 0.01 + 0.99 / 4 high (16875.52).
    EXPECT_EQ(fxtest::FrameLines(at_defaults, 4), V{"move d1 t0,0 s65536,16876"});
    for (const std::int32_t speed : {0, 2500, 100000}) {
        HSpinnerEffect other;
        other.speed = speed;
        EXPECT_EQ(Dump(other), at_defaults) << speed;
        EXPECT_EQ(Dump(other, 24), at_defaults) << speed << " at 24 fps";
    }
}

TEST(RotationTurns, SpiralTurnsOverInOneFrameEach)
{
    SpiralEffect fx;
    const V lines = Dump(fx);
    EXPECT_EQ(fxtest::FrameLines(lines, 0), V{"place d1 c40 'ltr'"});
    // Turned over at the top (half a turn on both axes), upright at the
    // bottom; both at alpha 0.6.
    EXPECT_EQ(fxtest::FrameLines(lines, 11), V{"move d1 t0,-1000 s-49151,-3931 r0,0 a154"});
    EXPECT_EQ(fxtest::FrameLines(lines, 32), V{"move d1 t0,1000 s49152,3932 a154"});
}

TEST(RotationTurns, RevertWaitsThenFlipsInOneBareFrame)
{
    const struct {
        Maker make;
        int flip;
        const char* flipped;
    } cases[] = {
        {fxtest::clips::Make<RevertEffect>, 19, "move d1 t0,0 s2731,65536"},
        {fxtest::clips::Make<Revert2Effect>, 19, "move d1 t0,0 s65536,2731"},
        {fxtest::clips::MakeWith<RevertEffect>([](RevertEffect& fx) { fx.revert_delay = 0; }), 13,
            "move d1 t0,0 s2731,65536"},
    };
    for (const auto& c : cases) {
        auto fx = c.make();
        const int wait = c.flip - 13;
        SCOPED_TRACE(fxtest::Narrow(fx->name) + " waiting " + std::to_string(wait));
        const V lines = Dump(*fx);
        for (int frame = 1; frame <= wait; ++frame)
            EXPECT_TRUE(fxtest::FrameLines(lines, frame).empty()) << frame;
        // The narrowing keeps the mirror through its start angle.
        const V narrowing = fxtest::FrameLines(lines, wait + 1);
        ASSERT_EQ(narrowing.size(), 1u);
        EXPECT_NE(narrowing.front().find(" r0,0"), std::string::npos) << narrowing.front();
        EXPECT_EQ(fxtest::FrameLines(lines, c.flip), V{c.flipped});
        EXPECT_EQ(fxtest::LastFrame(lines), c.flip + 12);
    }
}

TEST(RotationTurns, TwistsSwingTheWayTheSwitchSays)
{
    // Frame 6 of the first swing, eased out: three quarters of the half
    // turn, 135° one way or the other; only the swinging axis turns.
    const struct {
        Maker make;
        bool x_axis;
    } cases[] = {
        {fxtest::clips::Make<TwistEffect>, false},
        {fxtest::clips::Make<SwirlEffect>, true},
    };
    for (const auto& c : cases)
        for (const bool clockwise : {true, false}) {
            auto fx = c.make();
            static_cast<TwistBase&>(*fx).clockwise = clockwise;
            SCOPED_TRACE(fxtest::Narrow(fx->name) + (clockwise ? " clockwise" : " counter-clockwise"));
            SwfBuild build(*fx, 12, 24);
            const Shown swung = ShownAt(*build.clip, 6).at(1);
            const std::int32_t turned = c.x_axis ? swung.r0 : swung.r1;
            const std::int32_t still = c.x_axis ? swung.r1 : swung.r0;
            if (clockwise == c.x_axis)
                EXPECT_GT(turned, 0);
            else
                EXPECT_LT(turned, 0);
            EXPECT_EQ(still, 0);
            // At the half turn the rotate terms are written, both 0.
            const V lines = fxtest::DumpSprite(*build.clip);
            EXPECT_EQ(fxtest::FrameLines(lines, 12),
                V{c.x_axis ? "move d1 t0,0 s-458751,458752 r0,0 a51" : "move d1 t0,0 s458752,-458751 r0,0 a51"});
            EXPECT_EQ(fxtest::FrameLines(lines, 0), V{"place d1 c40 'ltr'"});
        }
}

} // namespace
