#pragma once
// "Small Roll": each letter rolls into its place from one font size to the
// left and a quarter of a font size below: it starts invisible, stretched
// and turned 120 degrees against the clock, and in one accelerating
// movement turns back upright, shrinks to its size, moves into place and
// becomes opaque.
#include "animation/speed_clip_effect.h"

class SmallRollEffect : public fx_class<SmallRollEffect, SpeedClipEffect> {
public:
    SmallRollEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"SmallRoll_FX"; }
};
