#include "effects/motion/square_zig_zag_effect.h"

#include "animation/fx_limits.h"
#include "ui/edit_text.h"

using namespace fxtable;

namespace {

// The square's directions in the order the letter visits them, clockwise
// on screen from above its place (y grows downward).
struct Direction {
    std::int32_t x, y;
};
constexpr Direction kDirections[] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// The k-th point of the path: a near point for even k, a far one for odd k.
FxState Waypoint(std::size_t k, std::int32_t d)
{
    const Direction& dir = kDirections[k / 2];
    if (k % 2 == 0)
        return {.x = dir.x * (d / 2), .y = dir.y * (d / 2), .scale_x = 0.75, .scale_y = 0.75, .alpha = 0.9};
    return {.x = dir.x * d, .y = dir.y * d, .scale_x = 0.25, .scale_y = 0.25, .alpha = 0.5};
}

} // namespace

SquareZigZagEffect::SquareZigZagEffect()
{
    SetName(L"Square Zig Zag", true);
    InitDefaults();
}

const FxParamTable* SquareZigZagEffect::Params() const
{
    // The distance is held where its twips and the sums of the path stay
    // far inside 32 bits.
    static const FxParamRow rows[] = {
        SpeedRow(500),
        FxDistanceRow(FxField<&SquareZigZagEffect::distance>(), 30, 40, kFilterDigits),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 300, .default_apply = kLetter};
    return &table;
}

std::uint32_t SquareZigZagEffect::UnitFrames() const { return fxlimits::Mul(16, F()); }

FxTable SquareZigZagEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int32_t d = 20 * distance;
    FxTrack track{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = Waypoint(0, d),
    };
    // Every keyframe of the path names its instance; the last leg ends at
    // rest, full size and opaque.
    constexpr std::size_t kLegs = 2 * std::size(kDirections);
    for (std::size_t k = 1; k <= kLegs; ++k)
        track.steps.push_back({.frames = n,
            .flags = kMove | kScale | kAlpha,
            .to = k < kLegs ? Waypoint(k, d) : FxState{},
            .named = true});
    return {.tracks = {track}};
}
