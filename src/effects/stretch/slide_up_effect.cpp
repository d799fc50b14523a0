#include "effects/stretch/slide_up_effect.h"

using namespace fxtable;

SlideUpEffect::SlideUpEffect()
{
    SetName(L"Slide Up", true);
    InitDefaults();
}

const FxParamTable* SlideUpEffect::Params() const
{
    // Any key may be typed into the speed.
    static const FxParamRow rows[] = {FxSpeedRow("fade_speed", 500, FxField<&SlideUpEffect::fade_speed>(), 0)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

FxTable SlideUpEffect::UnitTable(
    Form form, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y) const
{
    const bool swf = form == Form::kSwf;
    // A tenth of its height, never moving; only the document fades it in.
    const FxTrack grows{
        .character = glyph,
        .start_frame = start,
        .start = {.x = x, .y = y, .scale_y = 0.1, .alpha = swf ? 1.0 : 0.0},
        .steps = {{.frames = UnitFrames(), .flags = kScale, .to = {.x = x, .y = y}}},
        .place_matrix = FxMatrix::kScale,
        .place_colour = FxColour::kNone,
    };
    return {.tracks = {grows}};
}
