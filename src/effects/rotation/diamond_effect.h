#pragma once
// "Diamond Twist": a half-transparent copy of each letter stands still at
// its place while the letter runs once round a diamond whose corners lie
// one font size above, right of, below and left of it, twisting as it
// goes: mirrored left to right at the right corner, upside down at the
// bottom, mirrored again at the left, upright at the top; then it drops
// straight into its place and the copy goes.
#include "animation/speed_clip_effect.h"

class DiamondEffect : public fx_class<DiamondEffect, SpeedClipEffect> {
public:
    DiamondEffect();
    const FxParamTable* Params() const override;
    // Five legs of the speed each, and the frame that stops.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(5); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Diamond_FX"; }
};
