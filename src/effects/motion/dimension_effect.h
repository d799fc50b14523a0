#pragma once
// "Dimension": each letter goes once around a diamond (left, down, right
// and home) while four enlarged, half-transparent shadows of it swell out,
// circle a wider diamond at the same time and shrink back into it.
#include "animation/speed_clip_effect.h"

class DimensionEffect : public fx_class<DimensionEffect, SpeedClipEffect> {
public:
    DimensionEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 6 * F() + 1; }
    std::uint32_t UnitMs() const override { return SpeedTimes(6); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Dimension_FX"; }
};
