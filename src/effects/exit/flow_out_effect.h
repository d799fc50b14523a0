#pragma once
// "Flow Out": the letter drifts by a pixel offset while it scales and fades.
// One shared exit clip plays it for every unit.
#include "animation/clip_exit_effect.h"

class FlowOutEffect : public exit_fx_class<FlowOutEffect, ClipExitEffect> {
public:
    FlowOutEffect();

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;
    std::vector<FxSymbol> Symbols() override;

    std::int32_t speed = 2000;
    std::int32_t flow_x = -50; // pixels
    std::int32_t flow_y = -50; // pixels
    double flow_sx = 3.0;
    double flow_sy = 3.0;

private:
    // The drift in twips.
    std::int32_t EndX() const;
    std::int32_t EndY() const;
};
