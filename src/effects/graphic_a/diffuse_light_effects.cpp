#include "effects/graphic_a/diffuse_light_effects.h"

using namespace fxtable;

// What sets the twins apart.
struct DiffuseLightVariant {
    const wchar_t* name;
    const wchar_t* clip_name; // the effect clip's library name
    const wchar_t* light_name;
    // Where letter and light start; the letter also starts clear.
    FxState start;
    // The tween kind of the letter's first keyframe (0: the default) and
    // of the light's.
    std::uint8_t letter_kind;
    std::uint8_t light_kind;
};

namespace {

const DiffuseLightVariant kDiffuseLight{
    .name = L"Diffuse Light",
    .clip_name = L"DiffuseLight_FX%u",
    .light_name = L"DiffuseLight_Light%u",
    .start = {},
    .letter_kind = 0,
    .light_kind = 2,
};

// Twice the size, the x axis turned by 45 degrees.
const DiffuseLightVariant kDiffuseLight2{
    .name = L"Diffuse Light 2",
    .clip_name = L"DiffuseLight2_FX%u",
    .light_name = L"DiffuseLight2_Light%u",
    .start = {.scale_x = 2.0, .scale_y = 2.0, .angle0 = 45.0},
    .letter_kind = 6,
    .light_kind = 6,
};

bool Twisted(const FxState& s) { return s.scale_x != 1.0 || s.angle0 != 0.0; }

} // namespace

DiffuseLightBase::DiffuseLightBase(const DiffuseLightVariant& variant)
    : variant_(variant)
{
    SetName(variant.name, true);
    symbol_prefix = variant.clip_name;
}

DiffuseLightEffect::DiffuseLightEffect()
    : fx_class(kDiffuseLight)
{
    InitDefaults();
}

DiffuseLight2Effect::DiffuseLight2Effect()
    : fx_class(kDiffuseLight2)
{
    InitDefaults();
}

const FxParamTable* DiffuseLightBase::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 2000, FxField<&SpeedClipEffect::speed>(), 0),
        FxColorRow("light_color", FxField<&DiffuseLightBase::light_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> DiffuseLightBase::Symbols()
{
    return {
        fxdisc::Symbol(*this, &light_id, variant_.light_name, [this](Form form) { return Light(form); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = variant_.clip_name, .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc DiffuseLightBase::Light(Form form) const
{
    // The document draws a larger disc with a larger gradient.
    const double s = Em();
    const auto radius = static_cast<std::int32_t>(T(form == Form::kSwf ? 1.5 * s : 4 * s));
    const FxRgb colour = FxRgb::Of(light_color);
    return {.radius = radius,
        .gradient_size = form == Form::kSwf ? 2 * radius : radius,
        .stops = {{.ratio = 0, .colour = colour}, {.ratio = 255, .colour = colour, .alpha = 0}}};
}

FxTable DiffuseLightBase::Tracks(Form) const
{
    const std::int64_t u = F();
    const std::int64_t a = T(0.75 * static_cast<double>(u));
    const std::int64_t b = u - a;
    const FxState start = variant_.start;
    const bool twisted = Twisted(start);
    // The letter fades in (and straightens) over the first three quarters.
    FxState clear = start;
    clear.alpha = 0.0;
    const FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = clear,
        .steps = {{.frames = a,
            .flags = twisted ? kScale | kRotate | kAlpha : kAlpha,
            .to = {},
            .tween_kind = variant_.letter_kind}},
        .place_matrix = twisted ? FxMatrix::kAsNeeded : FxMatrix::kNone,
    };
    // The light above it shrinks to half meanwhile, then to a tenth while
    // it fades; it goes with the Stop.
    const FxTrack light{
        .depth = 2,
        .character = light_id,
        .layer_name = L"Light",
        .start = start,
        .steps = {{.frames = a,
                      .flags = twisted ? kScale | kRotate : kScale,
                      .to = {.scale_x = 0.5, .scale_y = 0.5},
                      .tween_kind = variant_.light_kind},
            {.frames = b - 1, .flags = kScale | kAlpha, .to = {.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0}}},
        .remove_frame = std::max<std::int64_t>(u, 1),
        .place_matrix = twisted ? FxMatrix::kAsNeeded : FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .rest_rule = false,
    };
    return {.tracks = {letter, light}};
}
