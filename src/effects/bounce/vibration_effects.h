#pragma once
// Effects that surround every unit with expanding, fading copies of itself.
// "Vibe": four copies, started one after the other, grow to 6, 4.5, 3 and 2
// times the unit's size while fading out; meanwhile the unit grows in from
// 75 % and full transparency.
// "Vibrations": the unit shrinks in from three times its size while fading
// in; then four copies, at a fixed interval, stretch to four times the
// width and twice the height while fading out.
#include "animation/speed_clip_effect.h"

class VibeEffect : public fx_class<VibeEffect, SpeedClipEffect> {
public:
    VibeEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 500>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Vibe_FX"; }
};

class VibrationsEffect : public fx_class<VibrationsEffect, SpeedClipEffect> {
public:
    // Internal: always 4 copies 400 ms apart.
    std::int32_t vibration_count = 4;
    std::int32_t vibration_interval = 400; // ms

    VibrationsEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(UnitMs()); }
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Vibrations_FX"; }
};
