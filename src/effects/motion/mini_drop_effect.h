#pragma once
// "Mini Drop": each letter falls a short way from above its place while it
// fades in, drifts right and tilts, then snaps upright into its place.
#include "animation/speed_clip_effect.h"

class MiniDropEffect : public fx_class<MiniDropEffect, SpeedClipEffect> {
public:
    MiniDropEffect();
    const FxParamTable* Params() const override { return SpeedParams<200, 200, 0>(); }
    // The fall takes one frame more than the speed gives; the time counted
    // for the letter is twice the speed. The two measures differ on purpose.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"MiniDrop_FX"; }
};
