#pragma once
// "Double Dip": each letter appears half transparent, swells to the scale
// factor while it becomes opaque, then dips twice: it shrinks to half its
// size turning half a turn, swells back upside down, shrinks again turning
// the second half turn, and grows back to its size. It turns about its own
// origin and never leaves its place.
#include "animation/speed_clip_effect.h"

class DoubleDipEffect : public fx_class<DoubleDipEffect, SpeedClipEffect> {
public:
    double scale_factor = 3.0;

    DoubleDipEffect();
    const FxParamTable* Params() const override;
    // Five phases of the speed each.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(5); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"DoubleDip_FX"; }
};
