#pragma once
// Frame, id and depth arithmetic of the effect builds. Counts are computed in
// 64 bit and saturate instead of wrapping, so an absurd duration or delay can
// never come back as a small number; the SWF and FLA formats store frames,
// character ids, depths and keyframe spans in 16 bits, and a build that would
// pass that limit fails instead of writing a wrapped value.
#include <cstdint>
#include <limits>

namespace fxlimits {

// The largest frame number, character id, depth or span the formats hold.
constexpr std::uint32_t kMax16 = 65535;

constexpr std::uint32_t Saturate32(std::uint64_t value)
{
    return value > std::numeric_limits<std::uint32_t>::max() ? std::numeric_limits<std::uint32_t>::max()
                                                             : static_cast<std::uint32_t>(value);
}

constexpr std::uint32_t Add(std::uint32_t a, std::uint32_t b) { return Saturate32(static_cast<std::uint64_t>(a) + b); }

constexpr std::uint32_t Mul(std::uint32_t a, std::uint32_t b) { return Saturate32(static_cast<std::uint64_t>(a) * b); }

// a − b, 0 when b is larger.
constexpr std::uint32_t Sub(std::uint32_t a, std::uint32_t b) { return a > b ? a - b : 0; }

// A stored duration below zero counts as no time at all.
constexpr std::uint32_t NonNegative(std::int32_t ms) { return ms < 0 ? 0 : static_cast<std::uint32_t>(ms); }

constexpr bool Fits16(std::uint64_t value) { return value <= kMax16; }

} // namespace fxlimits
