/*
 * Feeds the shared swing effect its parameter rows and the two outer poses of its cycle, which
 * mirror each other about the letter's place.
 */
#include "effects/motion/flag_effect.h"

FlagEffect::FlagEffect()
{
    SetName(L"Flag", true);
    InitDefaults();
}

const FxParamTable* FlagEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(500),
        CountRow(),
        TravelRow("x_distance", L"X Travel:", FxField<&FlagEffect::x_distance>(), 100),
        [] {
            FxParamRow y = TravelRow("y_distance", L"Y Travel:", FxField<&FlagEffect::y_distance>(), 50);
            y.same_row = true;
            return y;
        }(),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

swing::Cycle FlagEffect::SwingCycle() const
{
    // Pixels become twips: the default distances 100 and 50 give 2000 and 1000, so the poses lie
    // at (-2000, -1000) and (2000, 1000).
    const std::int32_t x = 20 * x_distance;
    const std::int32_t y = 20 * y_distance;
    return {.out1 = {.x = -x, .y = -y, .scale_y = 0.1}, .out2 = {.x = x, .y = y, .scale_y = 0.1}};
}
