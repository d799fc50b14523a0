#include "effects/graphic_a/ball_effect.h"

#include "effects/graphic_a/tint_script.h"
#include "swf/do_action_tag.h"

using namespace fxtable;
using Kind = FxStep::Kind;

BallEffect::BallEffect()
{
    SetName(L"Ball", true);
    InitDefaults();
}

const FxParamTable* BallEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(800),
        FxColorRow("ball_color", FxField<&BallEffect::ball_color>(), 0xFFFFFFFF),
    };
    static const FxParamTable table{
        .rows = rows, .default_apply_delay = 200, .default_apply = kLetter, .exit_rows_below = 20};
    return &table;
}

void BallEffect::ForgetPictures() { ball_shape_id = ball_scaled_id = ball_anim_id = 0; }

std::vector<FxSymbol> BallEffect::FormSymbols(Form form)
{
    std::vector<FxSymbol> symbols{FxSymbol::StyleLetter(&letter_clip_id)};
    if (AddScaledShape(
            symbols, form, 1000, FontScale(25), &ball_shape_id, &ball_scaled_id, L"BallShape%u", L"BallShapeScaled%u"))
        symbols.push_back(TableSymbol(&ball_anim_id, L"BallAnim%u", [this](Form f) { return BallTable(f); }));
    symbols.push_back(EffectClip());
    return symbols;
}

FxTable BallEffect::BallTable(Form) const
{
    const std::int64_t f = F();
    const std::int64_t h = f / 2;
    return {.tracks = {{
                .depth = 1,
                .character = ball_scaled_id,
                .name = L"ball",
                .start = {.scale_x = 0.25, .scale_y = 0.25},
                .steps = {{.frames = h, .flags = kScale, .to = {}},
                    {.frames = f - h, .flags = kScale, .to = {.scale_x = 0.0, .scale_y = 0.0}}},
                .place_colour = FxColour::kNone,
                // At the shortest speeds the ball keeps its first size and
                // the effect clip takes it away.
                .rest_rule = false,
            }}};
}

FxTable BallEffect::Tracks(Form form) const
{
    const bool swf = form == Form::kSwf;
    const std::int64_t f = F();
    const std::int64_t h = f / 2;
    // The letter waits unseen while the ball plays: the movie holds it at a
    // quarter of its size, the document at its own size.
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = swf ? FxState{.scale_x = 0.25, .scale_y = 0.25, .alpha = 0.0} : FxState{.alpha = 0.0},
    };
    letter.steps.push_back({.kind = Kind::kHold, .frames = swf ? f - 1 : f});
    // The pop starts half seen in the movie, fully seen in the document.
    if (h > 0)
        letter.steps.push_back({.frames = h,
            .flags = kScale | kAlpha,
            .to = {.scale_x = 1.5, .scale_y = 1.5},
            .from = FxState{.scale_x = 0.25, .scale_y = 0.25, .alpha = swf ? 0.5 : 1.0}});
    // Without the overshoot the settling run brings the alpha too.
    letter.steps.push_back({.frames = f - h, .flags = h > 0 ? kScale : kScale | kAlpha, .to = {}});
    FxTable clip{.tracks = {letter}};
    if (ball_anim_id == 0)
        return clip;
    const std::uint32_t colour = ball_color;
    clip.tracks.push_back({
        .depth = 2,
        .character = ball_anim_id,
        .name = L"ball",
        .layer_name = L"Ball",
        .steps = {{.kind = Kind::kHold,
            .frames = f + 1,
            .actions = [colour] { return tint::Actions(L"ball", colour); },
            .script = tint::ScriptLines(L"ball", colour)}},
        .remove_frame = RemovalFrame(f + 1),
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .actions_before_placement = true,
        .fla_hold = false,
    });
    return clip;
}
