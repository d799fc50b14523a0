/*
 * Brings a letter in with a single tween over the whole unit; its step names no target, so it ends
 * at the default state, upright, opaque and unscaled.
 */
#include "effects/stretch/low_scale_effect.h"

using namespace fxtable;

LowScaleEffect::LowScaleEffect()
{
    SetName(L"Low Scale", true);
    InitDefaults();
}

FxTable LowScaleEffect::Tracks(Form) const
{
    // The document's tween is of kind 6.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = 10.2, .angle0 = 5.0, .angle1 = 90.0, .alpha = 0.0},
                .steps = {{.frames = F(), .flags = kScale | kRotate | kAlpha, .tween_kind = 6}},
            }}};
}
