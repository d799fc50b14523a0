#pragma once
// "Wall Bang": each letter is thrown against an invisible wall and bounces
// back into its place: in from the right, stretched, slanted and fading
// in, against the wall left of and above its place, back right and below
// it, down into its place squashed, and back to its own shape.
#include "animation/speed_clip_effect.h"

class WallBangEffect : public fx_class<WallBangEffect, SpeedClipEffect> {
public:
    WallBangEffect();
    const FxParamTable* Params() const override { return SpeedParams<500, 500, 0>(); }
    // Four strokes of the speed each.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(4); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"WallBang_FX"; }
};
