#pragma once
// "Ripple": each letter slides in from the left in four equal steps while
// it bobs up and down: up on the first step, back to the line, down on the
// third, back to the line. At the crest and the trough it is ten times as
// wide and at 40 % alpha.
#include "animation/speed_clip_effect.h"

class RippleEffect : public fx_class<RippleEffect, SpeedClipEffect> {
public:
    std::int32_t hdist = 0; // pixels, the step along x
    std::int32_t vdist = 0; // pixels, the swing along y

    RippleEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Ripple_FX"; }
};
