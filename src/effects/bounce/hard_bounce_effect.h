#pragma once
// "Hard Bounce": the unit falls from above the stage while fading in and
// bounces six times, each hop lower, without a squash.
#include "animation/speed_clip_effect.h"

class HardBounceEffect : public fx_class<HardBounceEffect, SpeedClipEffect> {
public:
    HardBounceEffect();
    const FxParamTable* Params() const override { return SpeedParams<1500, 200>(); }
    std::uint32_t UnitFrames() const override;
    // Counts one pair of the lowest hops fewer than the clip has, so the
    // timeline starts a following item before this one has quite settled.
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"HardBounce_FX"; }
};
