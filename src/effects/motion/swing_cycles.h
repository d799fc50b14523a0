#pragma once
// The four-stroke swing the family's swaying effects repeat: out to a first
// state, back to rest, out to a second state, back to rest, each stroke a
// run of the same frames. Strokes that leave the rest state slow down
// towards their end, those that come back start slowly; in FLA each
// keyframe carries the ease of the stroke it starts.
#include <cstdint>

#include "animation/fx_table.h"

namespace swing {

// The two states a cycle swings out to.
struct Cycle {
    FxState out1;
    FxState out2;
};

// Clip frames of `count` cycles of strokes `frames` long: 4 × count ×
// frames, in 64 bit, 0 for a negative count.
std::uint64_t Frames(std::int32_t count, std::uint32_t frames);

// Appends `count` cycles to the track. Strokes without frames add nothing
// whatever the count; a count whose frames pass what a clip can hold adds
// only the cycles that show it, so the table refuses to be written rather
// than growing without end.
void AppendCycles(FxTrack& track, std::int32_t count, std::uint32_t frames, const Cycle& cycle);

// The rest of a swinging clip's last keyframe: one frame without a tween,
// its kind 0 and ease 100, where the letter stops.
FxEnd RestEnd();

} // namespace swing
