#pragma once
// "Spin Thru": each letter grows from a tenth of its size while it fades
// in; as it arrives a copy of it comes into view behind it, spins almost a
// full turn while it grows to the end scale and fades out, and goes. Each
// phase lasts the speed.
#include "animation/speed_clip_effect.h"

class SpinThruEffect : public fx_class<SpinThruEffect, SpeedClipEffect> {
public:
    float end_scale = 5.0f; // the spinning copy's last scale; 1.0 is the letter's size

    SpinThruEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"SpinThru_FX"; }
};
