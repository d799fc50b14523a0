#pragma once
// "Skew Off": the letter narrows while its upright axis swings through half
// a turn and stretches tall, and it fades. One shared exit clip plays it for
// every unit.
#include "animation/clip_exit_effect.h"
#include "animation/speed_exit.h"

class SkewOffEffect : public exit_fx_class<SkewOffEffect, SpeedExit<ClipExitEffect, 2000>> {
public:
    SkewOffEffect();

    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;

    double out_stretch = 80.0;
    bool clockwise = false;
};
