#pragma once
// "Spinner": every line of the text turns half a revolution about an
// upright axis through its own centre, all lines at once: it starts
// mirrored, as if seen from behind, and faint, narrows to a sliver while
// becoming opaque, flips to face the viewer and widens back to its width.
#include <cstdint>

#include "animation/whole_text_effect.h"

class SpinnerEffect : public fx_class<SpinnerEffect, WholeTextEffect> {
public:
    std::int32_t speed = 0; // ms, the half turn

    SpinnerEffect();
    const FxParamTable* Params() const override;
    // The flip takes a frame of its own after both halves: every line
    // stands at full width one frame after the speed.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;

protected:
    ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const override;
};
