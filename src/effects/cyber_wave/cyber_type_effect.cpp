#include "effects/cyber_wave/cyber_type_effect.h"

using namespace fxtable;

CyberTypeEffect::CyberTypeEffect()
{
    SetName(L"Cyber Type", true);
    InitDefaults();
}

const FxParamTable* CyberTypeEffect::Params() const
{
    // Any key may be typed into the speed.
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 1000, FxField<&SpeedClipEffect::speed>(), 0),
        FxColorRow("cyber_color", FxField<&CyberTypeEffect::cyber_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> CyberTypeEffect::Symbols()
{
    // The glow comes before the letter clip.
    return {
        fxdisc::Symbol(*this, &glow_id, L"CyberType_Glow%u", [this](Form form) { return Glow(form); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"CyberType_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc CyberTypeEffect::Glow(Form) const
{
    // Four ems; the gradient reaches the rim at half the radius, so the
    // outer half stays clear. Both forms draw the same numbers.
    const std::int32_t r = static_cast<std::int32_t>(T(80 * PointSize()));
    return {.radius = r,
        .gradient_size = r,
        .stops = {{.ratio = 0, .colour = FxRgb{255, 255, 255}}, {.ratio = 50, .colour = FxRgb::Of(cyber_color)},
            {.ratio = 255, .alpha = 0}}};
}

FxTable CyberTypeEffect::Tracks(Form form) const
{
    const std::int64_t u = F();
    const std::int64_t h = u >> 1;
    const bool swf = form == Form::kSwf;
    // The letter fades in alone; the document's keyframe carries the tween
    // flag alone.
    FxTrack letter
        = FadingLetterTrack(letter_clip_id, {{.frames = u, .flags = kAlpha, .to = {.alpha = 1.0}, .tween_kind = 0}});
    // The flash collapses and fades over the first half and a frame, and
    // goes the frame after; the document collapses it over the half.
    FxTrack glow{
        .depth = 2,
        .character = glow_id,
        .layer_name = L"Cyber Glow",
        .start = {.scale_y = 3.0},
        .steps
        = {{.frames = swf ? h + 1 : h, .flags = kScale | kAlpha, .to = {.scale_x = 0.0, .scale_y = 0.0, .alpha = 0.0}}},
        .remove_frame = swf ? h + 2 : -1,
        .place_colour = FxColour::kNone,
        .rest_rule = false,
        .fla_hold = false,
    };
    // The Stop follows the letter's tags in its frame, before the flash goes.
    return {.tracks = {std::move(letter), std::move(glow)}, .stop = FxTable::Stop::kWithFirstTrack};
}
