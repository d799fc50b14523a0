#pragma once
// "Hyper Stretch": each letter comes out of an invisible band twenty times
// its width and a quarter of its height, contracting to three tenths of its
// width at full height and opacity in the first 70 % of its time, then
// widening to its normal width. It stays on its place.
#include "animation/speed_clip_effect.h"

class HyperStretchEffect : public fx_class<HyperStretchEffect, SpeedClipEffect> {
public:
    HyperStretchEffect();
    const FxParamTable* Params() const override { return SpeedParams<500, 200, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"HyperStretch_FX"; }
};
