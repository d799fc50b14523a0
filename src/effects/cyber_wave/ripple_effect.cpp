#include "effects/cyber_wave/ripple_effect.h"

using namespace fxtable;

RippleEffect::RippleEffect()
{
    SetName(L"Ripple", true);
    InitDefaults();
}

const FxParamTable* RippleEffect::Params() const
{
    // No field filters its keys. Zero and negative distances keep their
    // meaning (bob in place, slide along the line, mirror); values are held
    // where twenty times four steps stay far inside 32 bits.
    static const FxParamRow rows[] = {
        SpeedRow(2000, 0),
        {.attribute = "hdist",
            .field = FxField<&RippleEffect::hdist>(),
            .default_value = 50,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"H Distance:",
            .label_width = 60,
            .field_width = 40},
        {.attribute = "vdist",
            .field = FxField<&RippleEffect::vdist>(),
            .default_value = 50,
            .min_value = -100000,
            .max_value = 100000,
            .label = L"V Distance:",
            .label_width = 60,
            .field_width = 40,
            .same_row = true},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxTable RippleEffect::Tracks(Form) const
{
    const std::int64_t l = F() / 4;
    const std::int32_t h = 20 * hdist;
    const std::int32_t v = 20 * vdist;
    constexpr std::uint32_t kFlags = kMove | kScale | kAlpha;
    // The placement carries the translation alone; the steps fade.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = -4 * h},
                .steps = {
                    {.frames = l, .flags = kFlags, .to = {.x = -3 * h, .y = -v, .scale_x = 10.0, .alpha = 0.4}},
                    {.frames = l, .flags = kFlags, .to = {.x = -2 * h}},
                    {.frames = l, .flags = kFlags, .to = {.x = -h, .y = v, .scale_x = 10.0, .alpha = 0.4}},
                    {.frames = l, .flags = kFlags},
                },
                .place_colour = FxColour::kNone,
            }}};
}
