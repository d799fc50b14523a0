#pragma once
// "Multi Skew": each letter, always opaque, jumps six times to a large,
// slanted or turned version of itself and each time shrinks back at even
// speed to three quarters of its size while straightening; the six jumps
// turn the x axis one way, then the other, the y axis one way, then the
// other, and both axes one way, then the other. After the sixth the letter
// grows back to its size.
#include "animation/speed_clip_effect.h"

class MultiSkewEffect : public fx_class<MultiSkewEffect, SpeedClipEffect> {
public:
    MultiSkewEffect();
    const FxParamTable* Params() const override;
    // Six shrinks of the speed each, and a jump frame before each but the first.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(6); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"MultiSkew_FX"; }
};
