#include "effects/motion/sway_effect.h"

SwayEffect::SwayEffect()
{
    SetName(L"Sway", true);
    InitDefaults();
}

const FxParamTable* SwayEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(500), CountRow()};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

swing::Cycle SwayEffect::SwingCycle() const
{
    // The lean follows the font size: one em across and one em up or down.
    const std::int32_t s = Em();
    return {.out1 = {.x = s, .y = -s, .scale_y = 1.1, .angle1 = 20.0},
        .out2 = {.x = -s, .y = s, .scale_y = 1.1, .angle1 = -20.0}};
}
