/*
 * Turns millisecond amounts into unsigned values, clamping at the range ends.
 */
#include "animation/speed_clip_effect.h"

#include <cmath>

#include "animation/fx_limits.h"

std::uint32_t SpeedClipEffect::Ms(double value)
{
    // Written as a negation so that NaN also gives 0.
    if (!(value > 0))
        return 0;
    if (value >= 4294967295.0)
        return 4294967295u;
    return static_cast<std::uint32_t>(std::trunc(value));
}

std::uint32_t SpeedClipEffect::SpeedTimes(std::uint32_t k) const
{
    return fxlimits::Mul(fxlimits::NonNegative(speed), k);
}
