#pragma once
// The effects of this family whose per-letter clip is a table of tracks
// and whose one visible parameter is their speed.
#include <cstdint>

#include "animation/clip_track_effect.h"

class SpeedClipEffect : public ClipTrackEffect {
public:
    std::int32_t speed = 0; // ms

protected:
    SpeedClipEffect() { uses_letter_clip = 1; }
    // The speed row, saved as "speed".
    static FxParamRow SpeedRow(double default_ms)
    {
        return FxSpeedRow("speed", default_ms, FxField<&SpeedClipEffect::speed>());
    }
    // The table of an effect whose speed is all it has: the speed's default
    // and the apply delay of a new effect.
    template <int DefaultMs, std::uint32_t DelayMs> static const FxParamTable* SpeedParams();
    // F: the speed in frames of the build under way.
    std::uint32_t F() const { return MsToFrames(speed); }
    // A sum of milliseconds, truncated, within 0 … 4294967295.
    static std::uint32_t Ms(double value);
    // k × speed in ms, within the same range.
    std::uint32_t SpeedTimes(std::uint32_t k) const;
};

template <int DefaultMs, std::uint32_t DelayMs> const FxParamTable* SpeedClipEffect::SpeedParams()
{
    static const FxParamRow rows[] = {SpeedRow(DefaultMs)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = DelayMs, .default_apply = text_fx::kLetter};
    return &table;
}
