/*
 * Checks numeric conversions for SWF data: scaling to fixed point and twips, the terms of a turned
 * scale, points on a circle and colour multipliers. The tests walk tables of inputs with
 * worked-out results and stream the input into the failure text, so a failing row can be told
 * apart. The tables share the 32-bit limits below. Negative rows pin the rounding: a fixed-point
 * value gets a half added and is then cut toward zero, which differs from rounding to nearest.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "swf/swf_angles.h"
#include "swf/swf_units.h"
#include "swf/swf_values.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kMax32 = 2147483647;
// The literal 2147483648 does not fit a 32-bit int, so the lowest value is reached by a
// subtraction that stays in range.
constexpr std::int32_t kMin32 = -2147483647 - 1;

} // namespace

TEST(SwfUnits, Fixed16TruncatesAfterAddingAHalfAndSaturates)
{
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {1.0, 65536},
        {0.0, 0},
        {0.5, 32768},
        {-2.5, -163839}, // -163840 + 0.5, truncated toward zero
        {-1.0, -65535},
        {0.4, 26214}, // 26214.4 + 0.5
        {-0.4, -26213}, // -26214.4 + 0.5
        {32767.0, 2147418112},
        {32767.99999, kMax32}, // 2147483646.84 + 0.5 passes the top
        {32768.0, kMax32},
        {-32768.0, -2147483647}, // -2147483648 + 0.5 still fits
        {-32769.0, kMin32},
        {1e300, kMax32},
        {-1e300, kMin32},
        {kInf, kMax32},
        {-kInf, kMin32},
        {kNaN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swfunits::ToFixed16(c.value), c.expected) << c.value;
}

// The factor here is 256 and the limits are -32768 and 32767, though the result is a 32-bit
// integer. -1.0 gives -256 + 0.5 = -255.5, cut to -255.
TEST(SwfUnits, Fixed8KeepsToSixteenBits)
{
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {1.0, 256},
        {0.5, 128},
        {0.0, 0},
        {-1.0, -255},
        {127.99, 32765}, // 32765.44 + 0.5
        {127.998, 32767}, // 32767.49 + 0.5
        {128.0, 32767},
        {-128.0, -32767}, // -32768 + 0.5
        {-128.01, -32768},
        {-1e9, -32768},
        {kInf, 32767},
        {kNaN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swfunits::ToFixed8(c.value), c.expected) << c.value;
}

TEST(SwfUnits, TwipsTruncateTowardZeroAndSaturate)
{
    const struct {
        double value;
        std::int32_t expected;
    } cases[] = {
        {12.9, 12},
        {-12.9, -12},
        {0.0, 0},
        {2147483646.9, 2147483646},
        {3e9, kMax32},
        {-3e9, kMin32},
        {kNaN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(swfunits::ToTwips(c.value), c.expected) << c.value;

    // A pixel is 20 twips. 107374182 * 20 = 2147483640 still fits, while one pixel more gives
    // 2147483660 and stops at the limit, so the product must not wrap in 32 bits.
    const struct {
        std::int64_t pixels;
        std::int32_t expected;
    } pixels[] = {
        {5, 100},
        {-5, -100},
        {107374182, 2147483640},
        {107374183, kMax32},
        {-107374183, kMin32},
    };
    for (const auto& c : pixels)
        EXPECT_EQ(swfunits::PixelsToTwips(c.pixels), c.expected) << c.pixels;
}

// The first angle turns the x scale and the second the y scale: a = sx * cos(angle0), b = sx *
// sin(angle0), c = -sy * sin(angle1), d = sy * cos(angle1). For 90 degrees and scale 1, c is
// -65536 + 0.5, cut to -65535.
TEST(SwfAngles, TurnedScaleTermsInSinglePrecision)
{
    // sinf and cosf of the single-precision radians: a quarter turn leaves
    // cos a few 1e-8 from 0, half a turn leaves sin a few 1e-8 from 0; both
    // vanish in a 16.16 term.
    const struct {
        double sx, sy, angle0, angle1;
        bool turned;
        std::int32_t a, b, c, d;
    } cases[] = {
        {2.0, 0.5, 0, 0, false, 131072, 0, 0, 32768},
        {1.0, 1.0, 90, 90, true, 0, 65536, -65535, 0},
        {0.4, 0.4, 180, 180, true, -26213, 0, 0, -26213},
        {1.0, 3.0, -90, 0, true, 0, -65535, 0, 196608},
        {1.0, 1.0, 0, 90, true, 65536, 0, -65535, 0},
    };
    for (const auto& c : cases) {
        const swfangle::TurnedScale t = swfangle::Turn(c.sx, c.sy, c.angle0, c.angle1);
        EXPECT_EQ(t.turned, c.turned) << c.angle0 << "," << c.angle1;
        EXPECT_EQ(t.ScaleX(), c.a) << c.angle0 << "," << c.angle1;
        EXPECT_EQ(t.RotateSkew0(), c.b) << c.angle0 << "," << c.angle1;
        EXPECT_EQ(t.RotateSkew1(), c.c) << c.angle0 << "," << c.angle1;
        EXPECT_EQ(t.ScaleY(), c.d) << c.angle0 << "," << c.angle1;
    }
    // The sine of 30 degrees is not exactly a half in single precision.
    EXPECT_EQ(swfangle::Sin(30), std::sin(static_cast<float>(30 * 0.017453292519943295)));
}

// Degrees run clockwise from the top and y grows downward: x = radius * sin, y = -radius * cos.
TEST(SwfAngles, PointsOnACircleTruncateTowardZero)
{
    const struct {
        std::int32_t radius;
        double degrees;
        std::int32_t x, y;
    } cases[] = {
        {100, 0, 0, -100}, // straight up
        {100, 90, 100, 0},
        {100, 180, 0, 100},
        {100, 270, -100, 0},
        {20, 45, 14, -14}, // ±14.142: toward zero, not down
        {20, 225, -14, 14},
        {0, 123, 0, 0},
    };
    for (const auto& c : cases) {
        const swfangle::CirclePoint p = swfangle::PointOnCircle(c.radius, c.degrees);
        EXPECT_EQ(p.x, c.x) << c.radius << " at " << c.degrees;
        EXPECT_EQ(p.y, c.y) << c.radius << " at " << c.degrees;
    }
}

// The factor is held between 0 and 1, then scaled by 256 with a half added: 0.998 gives 255.488 +
// 0.5, cut to 255, and 0.999 gives 256.244, cut to 256.
TEST(SwfCxformWithAlpha, RgbMultiplierDarkensWithoutTouchingOpacity)
{
    const struct {
        double factor;
        std::int32_t expected;
    } cases[] = {{0.5, 128}, {1.0, 256}, {0.0, 0}, {1.5, 256}, {-0.25, 0}, {0.999, 256}, {0.998, 255}, {kNaN, 0}};
    for (const auto& c : cases) {
        // Alpha and the add terms are given other values first, to show that SetRgbMultiplier puts
        // them back to 256 and 0.
        SwfCxformWithAlpha cx;
        cx.SetAlpha(0.25);
        cx.SetAddColour(0x102030);
        cx.alphaAdd = 7;
        cx.SetRgbMultiplier(c.factor);
        EXPECT_EQ(cx.redMult, c.expected) << c.factor;
        EXPECT_EQ(cx.greenMult, c.expected) << c.factor;
        EXPECT_EQ(cx.blueMult, c.expected) << c.factor;
        EXPECT_EQ(cx.alphaMult, 256) << c.factor;
        EXPECT_EQ(cx.redAdd + cx.greenAdd + cx.blueAdd + cx.alphaAdd, 0) << c.factor;
        EXPECT_TRUE(cx.hasMult);
        EXPECT_FALSE(cx.hasAdd);
    }
}
