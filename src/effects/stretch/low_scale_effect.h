#pragma once
// "Low Scale": each letter rises from a flat, very wide, invisible start,
// ten times as wide, turned by 5 degrees and tipped over by 90, shrinking
// to its normal width, righting itself and fading in in one even move. It
// stays on its place.
#include "animation/speed_clip_effect.h"

class LowScaleEffect : public fx_class<LowScaleEffect, SpeedClipEffect> {
public:
    LowScaleEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"LowScale_FX"; }
};
