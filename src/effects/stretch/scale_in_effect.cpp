/*
 * Builds a single letter track whose one step, lasting F() frames, names no target and so runs to
 * the default state, full size and opaque.
 */
#include "effects/stretch/scale_in_effect.h"

using namespace fxtable;

ScaleInEffect::ScaleInEffect()
{
    SetName(L"Scale In", true);
    InitDefaults();
}

FxTable ScaleInEffect::Tracks(Form) const
{
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = 0.01, .scale_y = 0.01, .alpha = 0.0},
                .steps = {{.frames = F(), .flags = kScale | kAlpha}},
            }}};
}
