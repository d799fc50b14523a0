#include "effects/graphic_b/white_streak_effect.h"

using namespace fxtable;

WhiteStreakEffect::WhiteStreakEffect()
{
    SetName(L"White Streak", true);
    InitDefaults();
}

const FxParamTable* WhiteStreakEffect::Params() const
{
    static const FxParamRow rows[] = {
        FxSpeedRow("fade_speed", 800, FxField<&SpeedClipEffect::speed>()),
        FxColorRow("glow_color", FxField<&WhiteStreakEffect::glow_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 100, .default_apply = kLetter};
    return &table;
}

std::vector<FxSymbol> WhiteStreakEffect::Symbols()
{
    // The glow comes before the letter clip.
    return {
        fxdisc::Symbol(*this, &glow_id, L"WhiteStreak_Glow%u", [this](Form form) { return Glow(form); }),
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &effect_clip_id, .fla_name = L"WhiteStreak_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

FxRadialDisc WhiteStreakEffect::Glow(Form form) const
{
    // One and a half ems; the document draws twice the radius with the
    // same gradient.
    const std::int32_t r = static_cast<std::int32_t>(T(20 * PointSize() * 1.5));
    const std::int32_t r2 = static_cast<std::int32_t>(T(40 * PointSize() * 1.5));
    const FxRgb colour = FxRgb::Of(glow_color);
    return {.radius = form == Form::kSwf ? r : r2,
        .gradient_size = form == Form::kSwf ? 2 * r : r2,
        .stops = {{.ratio = 0, .colour = colour}, {.ratio = 255, .alpha = 0}}};
}

FxTable WhiteStreakEffect::Tracks(Form form) const
{
    const std::int64_t u = F();
    const bool swf = form == Form::kSwf;
    // The streak straightens and fades in; the movie then sets the plain
    // letter in the last frame, the document tweens all the way with kind 6.
    FxTrack letter = LetterTrack(letter_clip_id, {.scale_x = 0.8, .scale_y = 3.0, .angle1 = -70.0, .alpha = 0.0});
    if (swf) {
        letter.steps
            = {{.frames = u - 1, .easing = 80, .flags = kScale | kRotate | kAlpha}, {.kind = FxStep::Kind::kJump}};
    } else {
        letter.steps = {{.frames = u, .tween_kind = 6}};
    }
    // The glow above it rises and falls in alpha alone; the movie takes it
    // away once it has died, never before the frame after its placement.
    FxTrack glow{
        .depth = 2,
        .character = glow_id,
        .layer_name = L"Glow",
        .start = {.alpha = 0.0},
        .place_matrix = FxMatrix::kNone,
        .rest_rule = false,
        .fla_hold = false,
    };
    if (swf) {
        const std::int64_t g = ((u - 1) >> 1) - 1;
        glow.steps = {
            {.frames = g, .flags = kAlpha, .to = {.alpha = 1.0}}, {.frames = g, .flags = kAlpha, .to = {.alpha = 0.0}}};
        glow.remove_frame = std::max<std::int64_t>(2 * g + 1, 1);
    } else {
        const std::int64_t h = u >> 1;
        glow.steps = {{.frames = h, .to = {.alpha = 1.0}, .tween_kind = 0},
            {.frames = h - 1, .to = {.alpha = 0.0}, .tween_kind = 0}};
    }
    // The Stop follows the letter's tags in its frame, before the glow's.
    return {.tracks = {std::move(letter), std::move(glow)}, .stop = FxTable::Stop::kWithFirstTrack};
}
