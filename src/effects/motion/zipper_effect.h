#pragma once
// "Zipper": two faint copies of each letter, a fifth of its width, slide in
// from two font sizes up and down to the left, widening and growing to half
// opacity, and close like the halves of a zip into one opaque letter.
#include "animation/speed_clip_effect.h"

class ZipperEffect : public fx_class<ZipperEffect, SpeedClipEffect> {
public:
    ZipperEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F() + 1; }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Zipper_FX"; }
};
