#pragma once
// "Tilted Stretch": each letter is thrown out of its place twice and snaps
// back: up and to the right, stretched ten by seven times, tilted and
// faded to 40 %, slowing as it goes, then back into its place, speeding
// up, in a third of the time; then the same towards the lower left, tilted
// the other way; and it ends at rest in its place.
#include "animation/speed_clip_effect.h"

class TiltedStretchEffect : public fx_class<TiltedStretchEffect, SpeedClipEffect> {
public:
    TiltedStretchEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"TiltedStretch_FX"; }
};
