#pragma once
// "Elevator": every line of the text arrives as two half-transparent copies
// sliding in from a stage width to either side, accelerating until they
// meet at the item's origin; then both shrink to a fifth while they fade
// out, and go. All lines run together from the item's first frame. It has
// no exit effect.
#include <cstdint>

#include "animation/whole_text_effect.h"

class ElevatorEffect : public fx_class<ElevatorEffect, WholeTextEffect> {
public:
    std::int32_t speed = 0; // ms, the whole animation of a line

    ElevatorEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;

protected:
    ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const override;
};
