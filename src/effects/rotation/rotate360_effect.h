#pragma once
// "360": each letter tumbles once around in place, in four equal quarters:
// it grows to 2.5 times its size while folding over one diagonal into a
// mirror image and darkening to a quarter of its brightness, grows on to
// 4 times turned upside down at full brightness, shrinks to 2.5 times
// folding over the other diagonal, dark again, and comes back to its size,
// orientation and brightness. No letter clip: the unit's glyph is placed
// straight into the item and moved frame by frame; the document leaves the
// frames between its five keyframes to the tweens.
#include "animation/speed_clip_effect.h"

class Rotate360Effect : public fx_class<Rotate360Effect, SpeedClipEffect> {
public:
    Rotate360Effect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    // The glyph is the unit: one track from its start frame.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;
};
