#include "effects/motion/come_in_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

ComeInEffect::ComeInEffect()
{
    SetName(L"Come In", true);
    InitDefaults();
}

std::uint32_t ComeInEffect::UnitFrames() const { return fxlimits::Add(F(), 1); }

FxTable ComeInEffect::Tracks(Form) const
{
    const std::int32_t h = Em();
    // The slant runs as a motion tween of its own kind; the document gives
    // the start its alpha setting rather than a colour transform.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = h,
                    .y = static_cast<std::int32_t>(T(-h * 0.5)),
                    .scale_x = 0.8,
                    .scale_y = 0.8,
                    .angle1 = -80,
                    .alpha = 0.5},
                .steps = {{.frames = UnitFrames(), .flags = kMove | kScale | kRotate | kAlpha, .tween_kind = 6}},
                .fla_colour = FxFlaColour::kPlain,
            }}};
}
