#pragma once
// "Come In": each letter comes from one font size to the right and half a
// size above its place, small, slanted and half transparent, straight into
// its place in one run.
#include "animation/speed_clip_effect.h"

class ComeInEffect : public fx_class<ComeInEffect, SpeedClipEffect> {
public:
    ComeInEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    // One frame more than the speed gives, so even no time has a step.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ComeIn_FX"; }
};
