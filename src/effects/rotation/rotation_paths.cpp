/*
 * Turns a step number, or an angle worked out by the caller, into a letter's state on a circle.
 * The offset from the centre is combined with the centre's own offset, so positions come out
 * relative to the resting place.
 */
#include "effects/rotation/rotation_paths.h"

#include "core/app_services.h"
#include "swf/swf_angles.h"

namespace rotationpath {

FxState WhirlStep(std::int64_t i, std::int64_t n, bool clockwise, std::int32_t radius)
{
    const double t = static_cast<double>(i);
    const double d = static_cast<double>(n);
    const double e = EaseInQuad(t, 0, clockwise ? 360.0 : -360.0, d);
    double p = clockwise ? e + 270 : e - 270;
    // Clockwise, p runs from 270 to 630, so one subtraction is enough: at 472.5 it becomes 112.5.
    if (clockwise && p > 360)
        p -= 360;
    if (!clockwise && p < 0)
        p += 360;
    const swfangle::CirclePoint point = swfangle::PointOnCircle(radius, p);
    // The circle's centre lies one radius to the side the direction gives.
    const std::int32_t x = clockwise ? radius + point.x : point.x - radius;
    return {.x = x, .y = point.y, .angle0 = e, .angle1 = e, .alpha = EaseInQuad(t, 0, 1, d)};
}

FxState WideTurnStep(double p, double e, double alpha, double scale_x, double scale_y, std::int32_t radius)
{
    // Only one turn is taken off, so p must not exceed 720 on entry.
    if (p > 360)
        p -= 360;
    const swfangle::CirclePoint point = swfangle::PointOnCircle(radius, p);
    return {.x = radius + point.x,
        .y = point.y,
        .scale_x = scale_x,
        .scale_y = scale_y,
        .angle0 = e,
        .angle1 = e,
        .alpha = alpha};
}

} // namespace rotationpath
