#pragma once
// "Triple Char": each letter comes as three stacked copies that shrink from
// a large start to its normal size: the letter itself at the base scale,
// fading from half to full opacity, and two fainter ghosts 10 % and 20 %
// larger that keep their faintness. When the shrinking is over the ghosts
// go and the letter stays.
#include "animation/speed_clip_effect.h"

class TripleCharEffect : public fx_class<TripleCharEffect, SpeedClipEffect> {
public:
    // The letter's start scale; saved, though the panel never shows it.
    double base_scale = 0;

    TripleCharEffect();
    const FxParamTable* Params() const override;
    // The shrinking, and the frame the ghosts go in.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"TripleChar_FX"; }
};
