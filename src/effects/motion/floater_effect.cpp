#include "effects/motion/floater_effect.h"

FloaterEffect::FloaterEffect()
{
    SetName(L"Floater", true);
    InitDefaults();
}

const FxParamTable* FloaterEffect::Params() const
{
    static const FxParamRow rows[] = {SpeedRow(500), CountRow()};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

swing::Cycle FloaterEffect::SwingCycle() const
{
    // The bob follows the font size: one em each way, tilted 25 degrees.
    const std::int32_t e = Em();
    return {.out1 = {.y = -e, .angle0 = -25.0, .angle1 = -25.0}, .out2 = {.y = e, .angle0 = 25.0, .angle1 = 25.0}};
}
