#pragma once
// "Multi Fly In": each letter flies into its place six times, one flight
// after the other, each time from another direction, large, skewed or
// turned and transparent at the start. The first copy stays; each later one
// is taken away in the frame after it arrives.
#include "animation/speed_clip_effect.h"

class MultiFlyInEffect : public fx_class<MultiFlyInEffect, SpeedClipEffect> {
public:
    MultiFlyInEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(6); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"MultiFlyIn_FX"; }
};
