#pragma once
// "Flow Out": the letter drifts by a pixel offset while it scales and fades.
// One shared exit clip plays it for every unit.
#include "animation/clip_exit_effect.h"
#include "animation/speed_exit.h"

class FlowOutEffect : public exit_fx_class<FlowOutEffect, SpeedExit<ClipExitEffect, 2000>> {
public:
    FlowOutEffect();

    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;

    std::int32_t flow_x = -50; // pixels
    std::int32_t flow_y = -50; // pixels
    double flow_sx = 3.0;
    double flow_sy = 3.0;

private:
    // The drift in twips.
    std::int32_t EndX() const;
    std::int32_t EndY() const;
};
