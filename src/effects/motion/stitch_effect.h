#pragma once
// "Stitch": each letter goes through its line like a needle through cloth:
// in from five font sizes above, narrow and fading in, down below its
// place, up above it, down again, and up into its place at full width.
#include "animation/speed_clip_effect.h"

class StitchEffect : public fx_class<StitchEffect, SpeedClipEffect> {
public:
    StitchEffect();
    const FxParamTable* Params() const override { return SpeedParams<400, 400, 0>(); }
    // Four strokes of the speed each, counted in the frames of one stroke.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(4); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Stitch_FX"; }
};
