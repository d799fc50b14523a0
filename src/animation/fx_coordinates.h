#pragma once
// Coordinates of the effect builds, computed in 64 bit: an effect's
// distances come from project files and may be anything 32 bits hold.
#include <cstdint>

namespace fxlimits {

// A coordinate in twips computed wide and held to one twip past the
// farthest a movie can store (30 bits and a sign): a place too far for a
// movie stays too far (the movie's writer then refuses it with its message)
// instead of wrapping round to a near one. The range is symmetric, and a
// held value plus or minus a place on the stage still fits in 32 bits.
inline constexpr std::int64_t kFarTwips = (std::int64_t{1} << 30) + 1;

constexpr std::int32_t Coordinate(std::int64_t twips)
{
    return static_cast<std::int32_t>(twips > kFarTwips ? kFarTwips : twips < -kFarTwips ? -kFarTwips : twips);
}

// An effect's distance in whole pixels as twips, held the same way.
constexpr std::int32_t Twips(std::int64_t pixels)
{
    const std::int64_t held = pixels > kFarTwips ? kFarTwips : pixels < -kFarTwips ? -kFarTwips : pixels;
    return Coordinate(held * 20);
}

} // namespace fxlimits
