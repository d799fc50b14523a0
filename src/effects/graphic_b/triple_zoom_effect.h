#pragma once
// "Triple Zoom": every line of the text is shown three times at once, each
// copy growing from a tenth of its size while it turns and fades in; the
// two lower copies then drift about the line's place in four short steps,
// fade out and go, and the top copy stays, full size and turned by −5
// degrees. All lines run together from the item's first frame.
#include <cstdint>

#include "animation/whole_text_effect.h"

class TripleZoomEffect : public fx_class<TripleZoomEffect, WholeTextEffect> {
public:
    std::int32_t speed = 0; // ms, the growth; the drift takes twice as long

    TripleZoomEffect();
    const FxParamTable* Params() const override;
    // n + 4m: the growth, then four drift steps of m = n / 2.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;

protected:
    ItemTable LinesTable(FxForm form, const std::vector<Line>& lines) const override;
};
