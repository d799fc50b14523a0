#pragma once
// Effects that place the unit's glyph straight into the item, several
// times, without a per-letter clip.
// "Bounce Split": the unit drops from a set distance, squashes and springs
// back; as it lands a half-transparent copy leaps up, widening, and falls
// back flattening and fading out.
// "Blow In Out": a six-times enlarged, transparent copy flies in from the
// point opposite the unit across the centre of the text, shrinking and
// fading in onto the unit's place, and flies back out; the unit itself
// appears where it belongs when the copy arrives.
#include "animation/clip_track_effect.h"

class BounceSplitEffect : public fx_class<BounceSplitEffect, ClipTrackEffect> {
public:
    std::int32_t drop_speed = 0; // ms
    std::int32_t drop_distance = 0; // pixels

    BounceSplitEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    // The falling glyph is the unit; the copy has a depth and layer of its own.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;
};

class BlowInOutEffect : public fx_class<BlowInOutEffect, ClipTrackEffect> {
public:
    std::int32_t blow_speed = 0; // ms

    BlowInOutEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    // The glyph that stays is the unit; the copy has a depth and layer of its own.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;
};
