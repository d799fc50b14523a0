#pragma once
// "Bump": each letter waits a little to the left of its place, is pushed
// two pixels past it and settles back.
#include "animation/speed_clip_effect.h"

class BumpEffect : public fx_class<BumpEffect, SpeedClipEffect> {
public:
    BumpEffect();
    const FxParamTable* Params() const override { return SpeedParams<500, 200, 0>(); }
    std::uint32_t UnitFrames() const override;
    // 1.7 × speed, the wait and the push counted at 0.7 each.
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Bump_FX"; }
};
