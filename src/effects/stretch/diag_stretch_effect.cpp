#include "effects/stretch/diag_stretch_effect.h"

using namespace fxtable;

DiagStretchEffect::DiagStretchEffect()
{
    SetName(L"Diagonal Stretch", true);
    InitDefaults();
}

FxTable DiagStretchEffect::Tracks(Form) const
{
    const std::int64_t u = F();
    const std::int64_t l1 = u / 2;
    // The start is a fixed 1000 twips away whatever the font size, placed
    // with its translation alone and no colour transform. The document's
    // tweens are of kind 6, the first turning counter-clockwise, the second
    // clockwise back.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = -1000, .y = -1000},
                .steps = {
                    {.frames = l1,
                        .flags = kMove | kScale | kRotate | kAlpha,
                        .to = {.scale_x = 10.0, .scale_y = 0.5, .angle0 = -15, .angle1 = -15, .alpha = 0.4},
                        .tween_kind = 6,
                        .rotation = 2},
                    {.frames = u - l1, .flags = kScale | kRotate | kAlpha, .tween_kind = 6, .rotation = 1},
                },
                .place_colour = FxColour::kNone,
            }}};
}
