/*
 * Supplies the settings and the two end states of the swing; the base class turns them into
 * keyframes and works out the length.
 */
#include "effects/motion/surfin_effect.h"

SurfinEffect::SurfinEffect()
{
    SetName(L"Surfin", true);
    InitDefaults();
}

const FxParamTable* SurfinEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(500),
        CountRow(),
        // Numbered as "Flag"'s "Y Travel:", though no "X Travel:" comes before it.
        [] {
            FxParamRow y = TravelRow("y_distance", L"Y Travel:", FxField<&SurfinEffect::y_distance>(), 50);
            y.control_id = 6007;
            return y;
        }(),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

swing::Cycle SurfinEffect::SwingCycle() const
{
    // Twips, 20 to a pixel: the default 50 gives 1000, so the first stroke rises to -1000 and the
    // third sinks to 1000.
    const std::int32_t y = 20 * y_distance;
    return {.out1 = {.y = -y, .scale_x = 2.0, .scale_y = 2.0}, .out2 = {.y = y, .scale_x = 2.0, .scale_y = 2.0}};
}
