#pragma once
// "Big Hop In": each letter hops in from below left, transparent at half
// size, stretching to twenty times its width as it rises and fades in, drops
// into its place shrinking and fading to 30 %, then grows to its normal size
// and full opacity.
#include "animation/speed_clip_effect.h"

class BigHopInEffect : public fx_class<BigHopInEffect, SpeedClipEffect> {
public:
    BigHopInEffect();
    const FxParamTable* Params() const override { return SpeedParams<2000, 500>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"BigHopIn_FX"; }
};
