#pragma once
// "Scale In": each letter grows out of a point on its place, from a
// hundredth of its size and invisible to its normal size and opaque, in one
// even move.
#include "animation/speed_clip_effect.h"

class ScaleInEffect : public fx_class<ScaleInEffect, SpeedClipEffect> {
public:
    ScaleInEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ScaleIn_FX"; }
};
