/*
 * Converts doubles and pixel counts to the integer units of movie records, checking the range
 * before each cast or multiplication.
 */
#include "swf/swf_units.h"

#include <limits>

namespace swfunits {

namespace {

// v truncated toward zero into Int's range; NaN gives 0.
template <typename Int> Int Saturate(double v)
{
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<Int>::max());
    // NaN fails both range tests below and would reach the cast, so it is caught first.
    if (v != v)
        return 0;
    if (v <= lowest)
        return std::numeric_limits<Int>::min();
    if (v >= highest)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

} // namespace

// 1.5 gives 98304, while -1.5 gives -98303.
Fixed16 ToFixed16(double value) { return Saturate<Fixed16>(value * kFixed16One + 0.5); }

Fixed8 ToFixed8(double value) { return Saturate<Fixed8>(value * kFixed8One + 0.5); }

Twips ToTwips(double twips) { return Saturate<Twips>(twips); }

Twips PixelsToTwips(std::int64_t pixels)
{
    // The limit is 107374182 pixels, or 2147483640 twips; one pixel more gives the maximum.
    constexpr std::int64_t limit = std::numeric_limits<Twips>::max() / kTwipsPerPixel;
    if (pixels > limit)
        return std::numeric_limits<Twips>::max();
    if (pixels < -limit)
        return std::numeric_limits<Twips>::min();
    return static_cast<Twips>(pixels * kTwipsPerPixel);
}

} // namespace swfunits
