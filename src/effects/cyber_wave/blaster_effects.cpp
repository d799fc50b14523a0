#include "effects/cyber_wave/blaster_effects.h"

#include <cmath>

using namespace fxtable;

namespace {

// What tells the two apart.
struct BlasterRow {
    const wchar_t* name;
    const wchar_t* symbol_prefix;
    const wchar_t* blast_name;
    // Added to the scale factor for the blast's radius, in ems.
    double radius_extra;
    // The blast's scale at the end of its first phase.
    double blast_scale;
    // The document's last blast keyframe: that scale, or half the factor.
    bool document_ends_at_half_factor;
};

const BlasterRow kKinds[] = {
    {L"Blaster", L"Blaster_FX", L"Blaster_Blast%u", 0.0, 2.0, false},
    {L"Blaster 2", L"Blaster2_FX", L"Blaster2_Blast%u", 2.0, 0.5, true},
};

} // namespace

BlasterBase::BlasterBase(Kind kind)
    : kind_(kind)
{
    SetName(kKinds[kind_].name, true);
    symbol_prefix = kKinds[kind_].symbol_prefix;
    InitDefaults();
}

const FxParamTable* BlasterBase::Params() const
{
    // The factor takes any key; it is held where the letter's matrix terms
    // stay within 16.16, and a negative one mirrors the letter.
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        FxColorRow("blast_color", FxField<&BlasterBase::blast_color>(), 0x00FF8C8C),
        {.attribute = "scale_factor",
            .field = FxField<&BlasterBase::scale_factor>(),
            .kind = FxParamKind::kDouble,
            .default_value = 3.0,
            .min_value = -1000,
            .max_value = 1000,
            .label = L"Scale",
            .label_width = 40,
            .field_width = 50,
            .same_row = true},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 1000, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> BlasterBase::Symbols()
{
    // The blast comes before the letter clip.
    const BlasterRow& row = kKinds[kind_];
    return {
        fxdisc::Symbol(*this, &blast_id, row.blast_name, [this](Form form) { return Blast(form); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id,
            .fla_name = std::wstring(row.symbol_prefix) + L"%u",
            .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc BlasterBase::Blast(Form form) const
{
    // The radius grows with the factor's size whatever its sign, so the
    // circle never turns inside out. The document draws twice the radius
    // with the gradient of its own radius.
    const double ems = std::fabs(scale_factor) + kKinds[kind_].radius_extra;
    const double size = PointSize();
    const std::int32_t r = static_cast<std::int32_t>(T(20 * size * ems));
    const std::int32_t r2 = static_cast<std::int32_t>(T(40 * size * ems));
    const FxRgb blast = FxRgb::Of(blast_color);
    const FxRgb darker{.red = static_cast<std::uint8_t>(T(blast.red * 0.8)),
        .green = static_cast<std::uint8_t>(T(blast.green * 0.8)),
        .blue = static_cast<std::uint8_t>(T(blast.blue * 0.8))};
    const FxRgb white{255, 255, 255};
    const bool swf = form == Form::kSwf;
    return {.radius = swf ? r : r2,
        .gradient_size = swf ? 2 * r : r2,
        .stops = {{.ratio = 100, .colour = white, .alpha = static_cast<std::uint8_t>(swf ? 190 : 200)},
            {.ratio = 130, .colour = blast, .alpha = 190}, {.ratio = 160, .colour = darker, .alpha = 100},
            {.ratio = 190, .colour = white, .alpha = 0}}};
}

FxTable BlasterBase::Tracks(Form form) const
{
    const BlasterRow& row = kKinds[kind_];
    const std::int64_t u = F();
    const std::int64_t v = u >> 1;
    const bool swf = form == Form::kSwf;
    const double sf = scale_factor;
    // The letter shrinks into place, accelerating; the document sets its
    // alpha on the instance.
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = sf, .scale_y = sf, .alpha = 0.5},
        .steps = {{.frames = u, .easing = -80, .flags = kScale | kAlpha}},
        .fla_colour = FxFlaColour::kPlain,
    };
    // The blast changes size, then fades where it stands, and goes in the
    // frame after. Blaster 2's document lets it change size while fading.
    const double scale = row.blast_scale;
    const double last = swf || !row.document_ends_at_half_factor ? scale : 0.5 * sf;
    FxTrack blast{
        .depth = 2,
        .character = blast_id,
        .layer_name = L"Blaster",
        .steps = {{.frames = v, .easing = -80, .flags = kScale, .to = {.scale_x = scale, .scale_y = scale}},
            {.frames = v - 2,
                .flags = kAlpha,
                .to = {.scale_x = last, .scale_y = last, .alpha = 0.0},
                .tween_kind = 0}},
        .remove_frame = swf ? 1 + v + std::max<std::int64_t>(v - 2, 0) : -1,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .rest_rule = false,
        .fla_colour = FxFlaColour::kPlain,
        .fla_hold = false,
    };
    // The Stop follows the letter's tags in its frame, before the blast goes.
    return {.tracks = {std::move(letter), std::move(blast)}, .stop = FxTable::Stop::kWithFirstTrack};
}
