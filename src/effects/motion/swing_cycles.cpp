#include "effects/motion/swing_cycles.h"

#include <algorithm>

#include "animation/fx_limits.h"

namespace swing {

namespace {

constexpr std::uint32_t kStrokeFlags = TweenRecord::kMove | TweenRecord::kScale | TweenRecord::kRotate;
constexpr std::int32_t kOut = 100; // decelerates away from rest
constexpr std::int32_t kBack = -100; // accelerates back to it
constexpr std::uint8_t kStrokeKind = 6;

} // namespace

std::uint64_t Frames(std::int32_t count, std::uint32_t frames)
{
    return count <= 0 ? 0 : 4ull * static_cast<std::uint64_t>(count) * frames;
}

void AppendCycles(FxTrack& track, std::int32_t count, std::uint32_t frames, const Cycle& cycle)
{
    if (count <= 0 || frames == 0)
        return;
    // One cycle more than the clip can hold is enough to make the table
    // refuse; more would only cost memory.
    const std::uint64_t fitting = fxlimits::kMax16 / (4ull * frames) + 1;
    const auto cycles = static_cast<std::int64_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(count), fitting));
    const FxState rest;
    const FxState strokes[4] = {cycle.out1, rest, cycle.out2, rest};
    for (std::int64_t c = 0; c < cycles; ++c)
        for (int s = 0; s < 4; ++s)
            track.steps.push_back({.frames = frames,
                .easing = s % 2 == 0 ? kOut : kBack,
                .flags = kStrokeFlags,
                .to = strokes[s],
                .tween_kind = kStrokeKind});
}

FxEnd RestEnd() { return {.tween = false, .tween_kind = 0, .ease = 100, .keeps_kind_and_ease = true}; }

} // namespace swing
