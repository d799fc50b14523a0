/*
 * Builds a letter's entrance from two tweens that share the unit's frames, the second ending at
 * the default state, the letter at rest.
 */
#include "effects/stretch/hyper_stretch_effect.h"

using namespace fxtable;

HyperStretchEffect::HyperStretchEffect()
{
    SetName(L"Hyper Stretch", true);
    InitDefaults();
}

FxTable HyperStretchEffect::Tracks(Form) const
{
    const std::int64_t u = F();
    // The second tween takes what truncation leaves, so no frame is lost: 24 frames split into 16
    // and 8.
    const std::int64_t l1 = T(static_cast<double>(u) * 0.7);
    // The widening leaves the alpha alone: the letter is opaque by then.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = 20.0, .scale_y = 0.25, .alpha = 0.0},
                .steps = {
                    {.frames = l1, .flags = kScale | kAlpha, .to = {.scale_x = 0.3}},
                    {.frames = u - l1, .flags = kScale},
                },
            }}};
}
