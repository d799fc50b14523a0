#pragma once
// The clip shared by the effects whose two copies of a letter meet at its
// place: "ltr" on the layer "Letter" and "ltr2", which takes the letter of
// "ltr" before it is placed. One frame after the last run "ltr" turns
// opaque and the clip stops; the Stop comes before "ltr2" is taken away.
// In the document the copy's layer simply ends with its last run.
#include <vector>

#include "animation/fx_table.h"

namespace motioncopies {

FxTable Meeting(FxForm form, std::uint16_t letter, const FxState& letter_start, std::vector<FxStep> letter_steps,
    const FxState& copy_start, std::vector<FxStep> copy_steps);

} // namespace motioncopies
