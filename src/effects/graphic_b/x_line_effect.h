#pragma once
// "X Line": two short white lines come to each letter, one from the left
// half an em above it, the other from the right half an em below, growing
// and fading in; they sweep across the letter, cross at its place and run
// on while they fade out. As they cross, the letter grows from a flat
// sliver to its full height and fades in. The letters are drawn with their
// own glyphs.
#include <cstdint>

#include "animation/clip_track_effect.h"
#include "animation/fx_line_clip.h"

class XLineEffect : public fx_class<XLineEffect, ClipTrackEffect> {
public:
    std::uint32_t speed = 0; // ms
    std::uint32_t line_length = 0; // pixels; always 50, never saved or shown

    XLineEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return MsToFrames(speed); }
    std::uint32_t UnitMs() const override { return speed; }
    std::vector<FxSymbol> Symbols() override;
    // The glyph is the unit; the two lines have depths and layers of their own.
    FxTable UnitTable(Form form, std::uint32_t index, std::uint16_t glyph, std::uint32_t start, std::int32_t x,
        std::int32_t y) const override;

private:
    FxLineClip Line() const;

    std::uint16_t line_clip_id = 0;
};
