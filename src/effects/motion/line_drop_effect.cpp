#include "effects/motion/line_drop_effect.h"

#include "animation/fx_line_clip.h"

using namespace fxtable;

LineDropEffect::LineDropEffect()
{
    SetName(L"Line Drop", true);
    InitDefaults();
}

const FxParamTable* LineDropEffect::Params() const
{
    // The distance row stands before the colour on the panel, but its
    // controls were numbered after the colour's.
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        {.attribute = "drop_distance",
            .field = FxField<&LineDropEffect::drop_distance>(),
            .default_value = 100,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"Distance:",
            .label_width = 50,
            .field_width = 40,
            .control_id = 6005},
        {.attribute = "line_color",
            .field = FxField<&LineDropEffect::line_color>(),
            .kind = FxParamKind::kColor,
            .default_value = 0xFFFFFF,
            .min_value = 0,
            .max_value = 0xFFFFFFFF,
            .label = L"Color:",
            .label_width = 40,
            .field_width = 32,
            .same_row = true,
            .control_id = 6003},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::int32_t LineDropEffect::LineLength() const { return static_cast<std::int32_t>(T(Em() * 1.5)); }

std::vector<FxSymbol> LineDropEffect::Symbols()
{
    return {
        {.kind = FxSymbol::Kind::kOwn,
            .id = &line_id,
            .own_swf = [this](SwfFileWriter* writer,
                           std::uint16_t* ids) { return fxlineclip::DefineSwf(*this, Line(), writer, ids); },
            .own_fla
            = [this](FlaDocument* document, const std::wstring&) { return fxlineclip::DefineFla(Line(), document); }},
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"LineDrop_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

// A line of the chosen colour, one and a half font heights long.
FxLineClip LineDropEffect::Line() const
{
    return {.swf_width = LineLength(), .fla_length = LineLength(), .stroke = 40, .colour = line_color};
}

FxTable LineDropEffect::Tracks(Form form) const
{
    const std::int64_t m = F();
    const std::int64_t h = m >> 1;
    const std::int64_t r = m - h;
    const std::int32_t height = Em();
    const std::int32_t length = LineLength();
    const std::int32_t drop = 20 * drop_distance;
    const bool swf = form == Form::kSwf;
    // Hidden until the line has slid in: the movie keeps it folded where it
    // will unfold to, the document where it unfolds from.
    const FxState hidden
        = swf ? FxState{.y = height - drop, .scale_y = 0.1, .alpha = 0.0} : FxState{.y = -drop, .alpha = 0.0};
    const FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = hidden,
        .steps = {{.kind = FxStep::Kind::kHold, .frames = h},
            {.frames = r,
                .flags = kMove | kScale | kAlpha,
                .to = {.y = height - drop},
                .from = FxState{.y = -drop, .scale_y = 0.1},
                .named = true},
            {.frames = m, .flags = kMove, .to = {}, .tween_kind = 0}},
    };
    // The line goes once it has slid out; where it has no frames it stays
    // clear until then.
    FxTrack line{
        .depth = 2,
        .character = line_id,
        .start = {.x = length, .y = -drop, .alpha = 0.0},
        .steps = {{.frames = h, .flags = kMove | kAlpha, .to = {.y = -drop}, .tween_kind = 0},
            {.frames = r,
                .flags = kMove | kAlpha,
                .to = {.x = static_cast<std::int32_t>(T(-height * 1.5)), .y = -drop, .alpha = 0.0},
                .tween_kind = 0}},
        .remove_frame = swf ? m + 1 : -1,
        .rest_rule = false,
        .fla_hold = false,
    };
    return {.tracks = {letter, line}};
}
