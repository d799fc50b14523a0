#pragma once
// "Criss Cross": each letter flies in along a diagonal, slowing as it
// arrives, three fainter copies trailing behind it. The clip holds one
// section per direction (from above right, below right, above left, below
// left) and starts each letter in one of them at random.
#include "animation/speed_clip_effect.h"

class CrissCrossEffect : public fx_class<CrissCrossEffect, SpeedClipEffect> {
public:
    std::int32_t distance = 100; // pixels; the start lies distance + 5 above or below and half of it aside

    CrissCrossEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"CrissCross_FX"; }
};
