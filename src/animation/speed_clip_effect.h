#pragma once
// An entry effect whose per-letter clip is a table of tracks and whose
// speed is its first (often its only) parameter. Families differ in the
// key filter of the speed field, so the row takes it.
#include <cstdint>

#include "animation/clip_track_effect.h"

class SpeedClipEffect : public ClipTrackEffect {
public:
    std::int32_t speed = 0; // ms

protected:
    SpeedClipEffect() { uses_letter_clip = 1; }
    // The speed row, saved as "speed"; key filter 6 takes digits and one point.
    static FxParamRow SpeedRow(double default_ms, std::uint8_t key_filter = 6)
    {
        return FxSpeedRow("speed", default_ms, FxField<&SpeedClipEffect::speed>(), key_filter);
    }
    // The table of an effect whose speed is all it has: the speed's default,
    // the apply delay of a new effect and the speed field's key filter.
    template <int DefaultMs, std::uint32_t DelayMs, std::uint8_t KeyFilter = 6>
    static const FxParamTable* SpeedParams();
    // F: the speed in frames of the build under way.
    std::uint32_t F() const { return MsToFrames(speed); }
    // A sum of milliseconds, truncated, within 0 … 4294967295.
    static std::uint32_t Ms(double value);
    // k × speed in ms, within the same range.
    std::uint32_t SpeedTimes(std::uint32_t k) const;
};

template <int DefaultMs, std::uint32_t DelayMs, std::uint8_t KeyFilter>
const FxParamTable* SpeedClipEffect::SpeedParams()
{
    static const FxParamRow rows[] = {SpeedRow(DefaultMs, KeyFilter)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = DelayMs, .default_apply = text_fx::kLetter};
    return &table;
}
