#pragma once
// "Blur Out": each unit smears sideways and fades. An exit clip, built once
// per item, holds three copies of the letter: one drifting right, one left,
// one staying; every unit's object is swapped for an instance of it.
#include "animation/clip_exit_effect.h"

class BlurOutEffect : public exit_fx_class<BlurOutEffect, ClipExitEffect> {
public:
    BlurOutEffect();

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;

    std::int32_t speed = 1000;

private:
    // How far the side copies drift, in twips: 1 pixel for small type, else 2.
    std::int32_t Drift() const;
    FxTable Copies() const;
};
