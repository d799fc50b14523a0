#include "effects/stretch/blow_in_effects.h"

using namespace fxtable;

const FxParamTable* BlowInBase::Params() const
{
    // None of the three fields filters its keys. Scales are held where a
    // matrix term of the letter stays within 16.16; a negative one mirrors.
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        {.attribute = "start_scaley",
            .field = FxField<&BlowInBase::start_scaley>(),
            .kind = FxParamKind::kDouble,
            .default_value = 20,
            .min_value = -1000,
            .max_value = 1000,
            .label = L"Start Scale X:",
            .label_width = 70,
            .field_width = 40},
        {.attribute = "start_scalex",
            .field = FxField<&BlowInBase::start_scalex>(),
            .kind = FxParamKind::kDouble,
            .default_value = 20,
            .min_value = -1000,
            .max_value = 1000,
            .label = L"Start Scale Y:",
            .label_width = 70,
            .field_width = 40,
            .same_row = true},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable BlowInBase::Blown(std::vector<FxStep> steps) const
{
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = start_scaley, .scale_y = start_scalex, .alpha = 0.0},
                .steps = std::move(steps),
            }}};
}

BlowInEffect::BlowInEffect()
{
    SetName(L"Blow In", true);
    InitDefaults();
}

FxTable BlowInEffect::Tracks(Form) const
{
    // One even shrink; the document fades with a colour transform.
    return Blown({{.frames = F(), .flags = kScale | kAlpha}});
}

BlowInBounceEffect::BlowInBounceEffect()
{
    SetName(L"Blow In Bounce", true);
    InitDefaults();
}

FxTable BlowInBounceEffect::Tracks(Form) const
{
    const std::int64_t u = F();
    // Three quarters of the time to collapse, the rest to grow back.
    const std::int64_t l1 = T(static_cast<double>(u) * 0.75);
    return Blown({
        {.frames = l1, .easing = 80, .flags = kScale | kAlpha, .to = {.scale_x = 0.01, .scale_y = 0.01, .alpha = 0.5}},
        {.frames = u - l1, .easing = 80, .flags = kScale | kAlpha},
    });
}
