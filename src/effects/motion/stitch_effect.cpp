/*
 * Describes the whole movement as one track of four equal strokes, whose length F() also sets the
 * reported frame count. Distances are multiples of the em, so the path grows with the font size.
 */
#include "effects/motion/stitch_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

StitchEffect::StitchEffect()
{
    SetName(L"Stitch", true);
    InitDefaults();
}

std::uint32_t StitchEffect::UnitFrames() const { return fxlimits::Mul(4, F()); }

FxTable StitchEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    // With an em of 100, y runs from -500 to 100, -100, 100 and then 0. The last stroke gives no
    // target, so it ends in the default state, which also restores the width.
    const std::int32_t s = Em();
    // The fade ends with the first stroke; the others carry no colour. Only
    // the last stroke's keyframe names its tween kind.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.y = -5 * s, .scale_x = 0.2, .alpha = 0.0},
                .steps = {
                    {.frames = n, .flags = kMove | kScale | kAlpha, .to = {.y = s, .scale_x = 0.2}, .tween_kind = 0},
                    {.frames = n, .flags = kMove | kScale, .to = {.y = -s, .scale_x = 0.2}, .tween_kind = 0},
                    {.frames = n, .flags = kMove | kScale, .to = {.y = s, .scale_x = 0.2}, .tween_kind = 0},
                    {.frames = n, .flags = kMove | kScale, .tween_kind = 2},
                },
                .fla_colour = FxFlaColour::kPlain,
            }}};
}
