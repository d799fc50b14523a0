#pragma once

#include <cstdint>

#include "swf/swf_units.h"

// Angles in degrees as the movie records need them: the angle goes to
// radians by × 0.017453292519943295 and is narrowed to single precision, and
// sine and cosine are taken in single precision. Rising angles turn
// clockwise on the screen (y grows downward).
namespace swfangle {

constexpr double kRadiansPerDegree = 0.017453292519943295;

float Sin(double degrees);
float Cos(double degrees);

// The terms of a matrix that turns the x axis by angle0 and the y axis by
// angle1 and scales them by sx and sy: scale x = cos(angle0) × sx,
// rotate/skew 0 = sin(angle0) × sx, rotate/skew 1 = −sin(angle1) × sy,
// scale y = cos(angle1) × sy. With both angles 0 nothing turns and the
// scales stand as given.
struct TurnedScale {
    double scale_x = 1.0;
    double scale_y = 1.0;
    double rotate_skew0 = 0.0;
    double rotate_skew1 = 0.0;
    bool turned = false;

    swfunits::Fixed16 ScaleX() const { return swfunits::ToFixed16(scale_x); }
    swfunits::Fixed16 ScaleY() const { return swfunits::ToFixed16(scale_y); }
    swfunits::Fixed16 RotateSkew0() const { return swfunits::ToFixed16(rotate_skew0); }
    swfunits::Fixed16 RotateSkew1() const { return swfunits::ToFixed16(rotate_skew1); }
};
TurnedScale Turn(double sx, double sy, double angle0, double angle1);

// The point at angle degrees on a circle of radius twips about the origin,
// 0 degrees straight up: x = trunc(R × sin), y = trunc(−R × cos), each
// product taken in single precision and truncated toward zero.
struct CirclePoint {
    swfunits::Twips x = 0;
    swfunits::Twips y = 0;
};
CirclePoint PointOnCircle(std::int32_t radius, double degrees);

} // namespace swfangle
