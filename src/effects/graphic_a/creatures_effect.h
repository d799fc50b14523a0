#pragma once
// "Creatures": the letter and, in three waves, pairs of distorted copies of
// it (stretched and skewed one way and the mirror way) straighten out onto
// the letter; each copy goes once it has settled.
#include "animation/speed_clip_effect.h"

class CreaturesEffect : public fx_class<CreaturesEffect, SpeedClipEffect> {
public:
    CreaturesEffect();
    const FxParamTable* Params() const override { return SpeedParams<500, 500, 0>(); }
    std::uint32_t UnitFrames() const override { return 3 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(3); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Creatures_FX"; }
};
