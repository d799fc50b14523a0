/*
 * Supplies the speed and distance settings that the derived effects share, in one table built on
 * the first call.
 */
#include "effects/motion/split_copies_effect.h"

const FxParamTable* SplitCopiesEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        FxDistanceRow(FxField<&SplitCopiesEffect::distance>(), 50, 40),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}
