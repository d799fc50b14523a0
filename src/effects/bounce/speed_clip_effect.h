#pragma once
// The effects of this family whose per-letter clip is a table of tracks
// and whose one visible parameter is their speed.
#include <cstdint>

#include "animation/clip_track_effect.h"
#include "effects/bounce/param_effect.h"

class SpeedClipEffect : public ParamEffect<ClipTrackEffect> {
public:
    std::int32_t speed = 0;  // ms

    ParamTable Table() override { return {{{EffectParam::kMilliseconds, L"speed", &speed}}, {SpeedRow()}}; }

protected:
    SpeedClipEffect() { uses_letter_clip = 1; }
    // F: the speed in frames of the build under way.
    std::uint32_t F() const { return MsToFrames(speed); }
    // A sum of milliseconds, truncated, within 0 … 4294967295.
    static std::uint32_t Ms(double value);
    // k × speed in ms, within the same range.
    std::uint32_t SpeedTimes(std::uint32_t k) const;
};
