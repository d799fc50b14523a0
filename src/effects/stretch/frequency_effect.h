#pragma once
// "Frequency": each letter stands on its place and pulses in height through
// a fixed pattern of 33 heights, one even tween of the speed each, and
// springs back to its normal height; its width, place and opacity never
// change. The scale multiplies every height.
#include "animation/speed_clip_effect.h"

class FrequencyEffect : public fx_class<FrequencyEffect, SpeedClipEffect> {
public:
    double frequency_scale = 0;

    FrequencyEffect();
    const FxParamTable* Params() const override;
    // The 33 heights and the way back, a speed each.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(34); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Frequency_FX"; }
};
