#pragma once

#include <cstdint>

// The units of movie records: 16.16 fixed point (matrix scale and
// rotate/skew terms), 8.8 fixed point (colour-transform terms) and the twip
// (1/20 pixel). Each has one conversion from a double, and each conversion
// saturates: a value that does not fit gives the nearest one that does, and
// a NaN gives 0, so no caller can reach an undefined cast.
namespace swfunits {

using Fixed16 = std::int32_t;
using Fixed8 = std::int16_t;
using Twips = std::int32_t;

constexpr double kFixed16One = 65536.0;
constexpr double kFixed8One = 256.0;
constexpr Twips kTwipsPerPixel = 20;

// trunc(value × 65536 + 0.5): truncation toward zero after adding 0.5, so a
// negative term comes out one unit nearer zero than rounding would give.
Fixed16 ToFixed16(double value);

// trunc(value × 256 + 0.5), within the 16 bits of the field.
Fixed8 ToFixed8(double value);

// A twip count truncated toward zero.
Twips ToTwips(double twips);

// Whole pixels as twips.
Twips PixelsToTwips(std::int64_t pixels);

} // namespace swfunits
