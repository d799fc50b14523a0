#pragma once
// "Diagonal Stretch": each letter slides in diagonally from 50 pixels above
// and to the left of its place, stretching to ten times its width and half
// its height, turning by -15 degrees and fading to 40 %, then returns in
// place to its normal size, angle and opacity.
#include "animation/speed_clip_effect.h"

class DiagStretchEffect : public fx_class<DiagStretchEffect, SpeedClipEffect> {
public:
    DiagStretchEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"DiagStretch_FX"; }
};
