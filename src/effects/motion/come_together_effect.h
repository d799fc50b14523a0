#pragma once
// "Come Together": two half-transparent copies of each letter slide in from
// a stage width to either side, slowing down, and become one opaque letter
// where they meet.
#include "animation/speed_clip_effect.h"

class ComeTogetherEffect : public fx_class<ComeTogetherEffect, SpeedClipEffect> {
public:
    ComeTogetherEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F() + 1; }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ComeTogether_FX"; }
};
