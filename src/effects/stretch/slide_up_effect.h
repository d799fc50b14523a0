#pragma once
// "Slide Up": every letter grows in height in its own place, from a tenth
// of its height to its full height, drawn with its own glyph rather than a
// letter clip. In a document it also fades in as it grows.
#include <cstdint>

#include "animation/clip_track_effect.h"

class SlideUpEffect : public fx_class<SlideUpEffect, ClipTrackEffect> {
public:
    std::uint32_t fade_speed = 0; // ms

    SlideUpEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(fade_speed); }
    std::uint32_t UnitMs() const override { return fade_speed; }
    // The glyph itself is the unit.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;
};
