#pragma once
// The frame-by-frame paths of the whirling effects: each gives the state of
// one step of a letter travelling on a circle whose rim passes through its
// resting place, worked out the same way for the movie and the document.
#include <cstdint>

#include "animation/fx_table.h"

namespace rotationpath {

// Step i of n of a whirl: one turn of spin and one lap of the circle, both
// easing in, while the letter fades in. Clockwise puts the circle to the
// right of the resting place; otherwise it lies to the left and is run the
// other way. radius is in twips.
FxState WhirlStep(std::int64_t i, std::int64_t n, bool clockwise, std::int32_t radius);

// A point of the wide turns, always on the clockwise circle to the right:
// the position angle p in degrees (brought back below 360), the spin e, the
// alpha and the two scales as the step gives them.
FxState WideTurnStep(double p, double e, double alpha, double scale_x, double scale_y, std::int32_t radius);

} // namespace rotationpath
