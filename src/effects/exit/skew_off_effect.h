#pragma once
// "Skew Off": the letter narrows while its upright axis swings through half
// a turn and stretches tall, and it fades. One shared exit clip plays it for
// every unit.
#include "animation/clip_exit_effect.h"

class SkewOffEffect : public exit_fx_class<SkewOffEffect, ClipExitEffect> {
public:
    SkewOffEffect();

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;

    std::int32_t speed = 2000;
    double out_stretch = 80.0;
    bool clockwise = false;
};
