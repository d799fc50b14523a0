#pragma once
// "Drop Flip": each letter falls from the drop distance above its place,
// fading in from nothing and flipping from upside down to upright as it
// falls; it lands wide and squashed and springs back to its size in the
// time that is left. The fall takes 70 % of the speed.
#include "animation/speed_clip_effect.h"

class DropFlipEffect : public fx_class<DropFlipEffect, SpeedClipEffect> {
public:
    std::int32_t distance = 100; // pixels

    DropFlipEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"DropFlip_FX"; }
};
