#include "effects/stretch/pull_back_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

PullBackEffect::PullBackEffect()
{
    SetName(L"Pull Back", true);
    InitDefaults();
}

std::uint32_t PullBackEffect::UnitFrames() const { return fxlimits::Mul(4, F()); }

FxTable PullBackEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int64_t l1 = n / 3;
    const std::int64_t l2 = (n - l1) / 2;
    const std::int32_t em = Em();
    // The overshoot reaches one and a half ems left in the movie but two
    // and a half in the document, whose keyframes have always shown it so.
    const std::int32_t overshoot = static_cast<std::int32_t>(T((form == Form::kFla ? -2.5 : -1.5) * em));
    // The document's first tween is of kind 6 and sets the alpha on the
    // instance.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = 2 * em,
                    .y = 2 * em,
                    .scale_x = 2.0,
                    .scale_y = 6.0,
                    .angle0 = 25.0,
                    .angle1 = 100.0,
                    .alpha = 0.0},
                .steps = {
                    {.frames = l1,
                        .easing = -100,
                        .flags = kMove | kScale | kRotate | kAlpha,
                        .to = {.scale_x = 0.2},
                        .tween_kind = 6},
                    {.frames = l2,
                        .easing = 100,
                        .flags = kMove | kScale | kAlpha,
                        .to = {.x = overshoot, .scale_x = 4.0, .alpha = 0.4}},
                    {.frames = n - l1 - l2, .easing = -100, .flags = kMove | kScale | kAlpha},
                },
                .fla_colour = FxFlaColour::kPlain,
            }}};
}
