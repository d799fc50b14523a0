/*
 * Converts angles in degrees to matrix terms and to points on a circle, taking sines and cosines
 * in single precision.
 */
#include "swf/swf_angles.h"

#include <cmath>

namespace swfangle {

namespace {

float Radians(double degrees) { return static_cast<float>(degrees * kRadiansPerDegree); }

} // namespace

float Sin(double degrees) { return std::sin(Radians(degrees)); }

float Cos(double degrees) { return std::cos(Radians(degrees)); }

TurnedScale Turn(double sx, double sy, double angle0, double angle1)
{
    TurnedScale t;
    t.scale_x = sx;
    t.scale_y = sy;
    // With both scales 1 and both angles 90, the skews become 1 and -1 and the scales nearly 0.
    if (angle0 != 0 || angle1 != 0) {
        t.turned = true;
        t.rotate_skew0 = Sin(angle0) * sx;
        t.rotate_skew1 = -Sin(angle1) * sy;
        t.scale_x = Cos(angle0) * sx;
        t.scale_y = Cos(angle1) * sy;
    }
    return t;
}

CirclePoint PointOnCircle(std::int32_t radius, double degrees)
{
    const float r = Radians(degrees);
    const float x = static_cast<float>(radius) * std::sin(r);
    // Widened before negating, since the lowest 32-bit value has no positive counterpart. Angle 0
    // gives x = 0 and y = -radius before ToTwips.
    const float y = static_cast<float>(-static_cast<std::int64_t>(radius)) * std::cos(r);
    return {swfunits::ToTwips(x), swfunits::ToTwips(y)};
}

} // namespace swfangle
