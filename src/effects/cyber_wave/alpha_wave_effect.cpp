#include "effects/cyber_wave/alpha_wave_effect.h"

using namespace fxtable;

AlphaWaveEffect::AlphaWaveEffect()
{
    SetName(L"Alpha Wave", true);
    InitDefaults();
}

FxTable AlphaWaveEffect::Tracks(Form) const
{
    const std::int64_t u = F();
    const std::int64_t a = u / 2;
    // The pulse never rests: the clip has no Stop and plays again from its
    // first frame, and a pulse of no frames stays at its start.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = 2.0, .scale_y = 0.5},
                .steps = {
                    {.frames = a,
                        .flags = kMove | kScale | kRotate | kAlpha,
                        .to = {.x = -(Em() / 2), .scale_x = 1.5, .scale_y = 3.5, .alpha = 0.1}},
                    {.frames = u - a, .flags = kMove | kScale | kAlpha, .to = {.scale_x = 2.0, .scale_y = 0.25}},
                },
                .place_colour = FxColour::kNone,
                .rest_rule = false,
            }},
        .stop = FxTable::Stop::kNone};
}
