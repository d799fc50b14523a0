#pragma once
// "Alpha Wave": each letter pulses for as long as it stays on the stage.
// Drawn twice as wide and half as high, it grows tall and thin while it
// shifts left by half an em and fades to 10 %, then flattens to twice the
// width and a quarter of the height at full alpha, and starts over.
#include "animation/speed_clip_effect.h"

class AlphaWaveEffect : public fx_class<AlphaWaveEffect, SpeedClipEffect> {
public:
    AlphaWaveEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"AlphaWave_FX"; }
};
