/*
 * Builds the bounce as one letter track of four equally long steps, each carrying on from where
 * the one before it ended. The frame total and the step lengths are both worked out from F(),
 * separately, so they have to change together.
 */
#include "effects/motion/wall_bang_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

WallBangEffect::WallBangEffect()
{
    SetName(L"Wall Bang", true);
    InitDefaults();
}

// One F() for each step in Tracks: at 12 frames a stroke this gives 48, and a fifth step would
// need a larger factor here.
std::uint32_t WallBangEffect::UnitFrames() const { return fxlimits::Mul(4, F()); }

FxTable WallBangEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    // The offsets scale with the font size: for s = 240 the letter goes from x = 720 to (-480,
    // -240), then (240, 120), then (0, 0).
    const std::int32_t s = Em();
    // The landing stroke writes no colour, so in the movie the letter keeps
    // the half alpha of its rebound until it springs back; the document's
    // landing keyframe is opaque.
    const double landing_alpha = form == Form::kSwf ? 0.5 : 1.0;
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = 3 * s, .scale_y = 3.0, .angle1 = 65, .alpha = 0.0},
                .steps = {
                    {.frames = n,
                        .flags = kMove | kScale | kRotate | kAlpha,
                        .to = {.x = -2 * s, .y = -s, .scale_y = 3.0, .angle1 = -65},
                        .tween_kind = 6},
                    {.frames = n,
                        .flags = kMove | kScale | kRotate | kAlpha,
                        .to = {.x = s, .y = s / 2, .scale_y = 2.0, .angle1 = 65, .alpha = 0.5},
                        .tween_kind = 6},
                    {.frames = n,
                        .flags = kMove | kScale | kRotate,
                        .to = {.scale_x = 0.5, .alpha = landing_alpha},
                        .tween_kind = 6},
                    {.frames = n, .flags = kScale | kAlpha, .tween_kind = 2},
                },
                .fla_colour = FxFlaColour::kPlain,
            }}};
}
