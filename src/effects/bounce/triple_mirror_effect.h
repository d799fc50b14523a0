#pragma once
// "Triple Mirror": the unit fades in at its place while two copies, starting
// on it at 70 % alpha, slide apart by one em to either side and fade out. It
// places the unit's glyph three times straight into the item.
#include "animation/clip_track_effect.h"
#include "animation/fx_limits.h"

class TripleMirrorEffect : public fx_class<TripleMirrorEffect, ClipTrackEffect> {
public:
    std::int32_t speed = 0; // ms

    TripleMirrorEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(speed); }
    std::uint32_t UnitMs() const override { return fxlimits::NonNegative(speed); }
    // The unit itself and its two copies, at three depths and on three layers.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;
};
