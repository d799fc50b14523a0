#include "effects/graphic_b/nova_effect.h"

using namespace fxtable;

NovaEffect::NovaEffect()
{
    SetName(L"Nova", true);
    InitDefaults();
}

const FxParamTable* NovaEffect::Params() const
{
    // Any key may be typed into the speed.
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 1000, FxField<&SpeedClipEffect::speed>(), 0),
        FxColorRow("nova_color", FxField<&NovaEffect::nova_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> NovaEffect::Symbols()
{
    // The glow comes before the letter clip; its library name is the one
    // documents have always given it.
    return {
        fxdisc::Symbol(*this, &glow_id, L"WhiteStreak_Glow%u", [this](Form form) { return Glow(form); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"Nova_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc NovaEffect::Glow(Form) const
{
    // Four ems; the gradient reaches the rim at half the radius, so the
    // outer half stays clear. Both forms draw the same numbers.
    const std::int32_t r = static_cast<std::int32_t>(T(80 * PointSize()));
    return {.radius = r,
        .gradient_size = r,
        .stops = {{.ratio = 0, .colour = FxRgb::Of(nova_color)}, {.ratio = 255, .alpha = 0}}};
}

FxTable NovaEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t h = f >> 1;
    const bool swf = form == Form::kSwf;
    // Hidden for the first half, then growing from a quarter. The movie
    // fades it in as it grows; the document shows it opaque from there.
    FxTrack letter
        = LetterTrack(letter_clip_id, {.scale_x = swf ? 0.25 : 1.0, .scale_y = swf ? 0.25 : 1.0, .alpha = 0.0},
            {{.kind = FxStep::Kind::kHold, .frames = h},
                {.frames = f - h,
                    .flags = kScale | kAlpha,
                    .from = swf ? std::nullopt : std::optional<FxState>(FxState{.scale_x = 0.25, .scale_y = 0.25})}});
    // The flat streak turned over by its y axis opens into the disc and
    // fades; the movie takes it away in the letter's last frame.
    FxTrack glow{
        .depth = 2,
        .character = glow_id,
        .layer_name = L"Nova",
        .start = {.scale_x = 7.0, .scale_y = 0.1, .angle1 = 180.0},
        .steps = {{.frames = f - 1,
            .flags = kScale | kRotate | kAlpha,
            .to = {.scale_x = 7.0, .scale_y = 7.0, .alpha = 0.0},
            .tween_kind = 6}},
        .remove_frame = swf ? std::max<std::int64_t>(f, 1) : -1,
        .place_colour = FxColour::kNone,
        .rest_rule = false,
        .fla_hold = false,
    };
    // The Stop stands with the letter's last state, before the glow goes in
    // the same frame.
    return {.tracks = {std::move(letter), std::move(glow)}, .stop = FxTable::Stop::kWithFirstTrack};
}
