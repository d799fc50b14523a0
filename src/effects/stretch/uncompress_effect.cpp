/*
 * Builds a single letter track that starts at scale_x 8 and alpha 0; scale_y is left at its
 * default, so only width and opacity change.
 */
#include "effects/stretch/uncompress_effect.h"

using namespace fxtable;

UncompressEffect::UncompressEffect()
{
    SetName(L"Uncompress", true);
    InitDefaults();
}

FxTable UncompressEffect::Tracks(Form) const
{
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = 8.0, .alpha = 0.0},
                .steps = {{.frames = F(), .flags = kScale | kAlpha}},
            }}};
}
