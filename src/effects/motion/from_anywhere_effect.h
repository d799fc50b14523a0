#pragma once
// "From Anywhere": each letter swoops in from one of six directions,
// enlarged, skewed and turned, fading in as it comes close, then settles
// into its place. The clip holds the six variants one after another and
// starts each letter in one of them at random.
#include "animation/speed_clip_effect.h"

class FromAnywhereEffect : public fx_class<FromAnywhereEffect, SpeedClipEffect> {
public:
    std::int32_t distance = 100; // pixels

    FromAnywhereEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"FromAnywhere_FX"; }
};
