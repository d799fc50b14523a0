#pragma once
// "Silent": every line of the text shows at a fifth of its size, nearly
// transparent, grows to full size and opacity, then keeps growing, five
// times as wide and half again as high, while it fades away, and goes. All
// lines run together from the item's first frame; only the document runs
// the exit effect over them.
#include <cstdint>

#include "animation/whole_text_effect.h"

class SilentEffect : public fx_class<SilentEffect, WholeTextEffect> {
public:
    std::int32_t speed = 0; // ms, the whole animation of a line

    SilentEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;

protected:
    ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const override;
};
