#include "effects/graphic_b/x_line_effect.h"

#include <algorithm>

#include "animation/fx_line_clip.h"

using namespace fxtable;

XLineEffect::XLineEffect()
{
    SetName(L"X Line", true);
    InitDefaults();
}

const FxParamTable* XLineEffect::Params() const
{
    static const FxParamRow rows[] = {
        // Any key may be typed into the speed.
        FxSpeedRow("speed", 2000, FxField<&XLineEffect::speed>(), 0),
        // The lines' length is the effect's own: no control, no attribute.
        {.field = FxField<&XLineEffect::line_length>(), .default_value = 50, .min_value = 0},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> XLineEffect::Symbols()
{
    return {{.kind = FxSymbol::Kind::kOwn,
        .id = &line_clip_id,
        .own_swf = [this](SwfFileWriter* writer,
                       std::uint16_t* ids) { return fxlineclip::DefineSwf(*this, Line(), writer, ids); },
        .own_fla
        = [this](FlaDocument* document, const std::wstring&) { return fxlineclip::DefineFla(Line(), document); }}};
}

// A white line half the effect's length long, centred on the clip's
// origin: 500 twips at the default length in the movie and in the document
// alike (the document draws its shapes in half-twips, so its edge spans
// the effect's whole length in those units).
FxLineClip XLineEffect::Line() const
{
    const std::int32_t length = static_cast<std::int32_t>(20 * line_length);
    return {.swf_width = length >> 1, .fla_length = length, .stroke = 20, .colour = 0xFFFFFF};
}

FxTable XLineEffect::UnitTable(
    Form form, std::uint32_t, std::uint16_t glyph, std::uint32_t start, std::int32_t x, std::int32_t y) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t u = UnitFrames();
    const std::int64_t t = u / 3;
    const std::int32_t hs = Em() >> 1;
    const std::int32_t hl = static_cast<std::int32_t>(20 * line_length) >> 1;
    // The letter grows from a flat sliver and fades in as the lines cross.
    FxTrack letter{
        .character = glyph,
        .start_frame = start + 2 * t,
        .start = {.x = x, .y = y, .scale_y = 0.1, .alpha = 0.0},
        .steps = {{.frames = t, .flags = kScale | kAlpha, .to = {.x = x, .y = y}}},
        .place_matrix = FxMatrix::kScale,
        .fla_colour = FxFlaColour::kTransformAlways,
        .fla_empty_split = start,
    };
    // The lines: in from either side, across the letter, on and out.
    const auto line = [&](std::int32_t side) {
        FxTrack track{
            .character = line_clip_id,
            .start_frame = start,
            .start = {.x = x - side * hl, .y = y - side * hs, .scale_x = 0.3, .alpha = 0.0},
            .steps = {{.frames = t, .flags = kMove | kScale | kAlpha, .to = {.x = x, .y = y - side * hs}},
                {.frames = t, .flags = kMove | kAlpha, .to = {.x = x, .y = y}, .tween_kind = 0},
                {.frames = t - 1,
                    .flags = kMove | kAlpha,
                    .to = {.x = x, .y = y + side * hs, .alpha = 0.0},
                    .tween_kind = 0}},
            // Taken away once they have run; never brought to rest.
            .rest_rule = false,
            .fla_colour = FxFlaColour::kTransformAlways,
            .fla_hold = false,
        };
        if (swf)
            track.remove_frame = start + std::max<std::int64_t>(3 * t, 1);
        return track;
    };
    FxTable table{.tracks = {letter, line(1), line(-1)}};
    // The letter rests to the item's entry length, counted from the end of
    // the unit's time.
    if (!swf)
        table.end_frame = std::max<std::int64_t>(std::int64_t{in_frames} - (u - 3 * t), 0);
    return table;
}
