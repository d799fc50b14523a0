#include "effects/stretch/pump_stretch_effect.h"

using namespace fxtable;

PumpStretchEffect::PumpStretchEffect()
{
    SetName(L"Pump Stretch", true);
    InitDefaults();
}

// The unit adds the four fractions of the speed up before it truncates, so
// it may come out a frame shorter than the clip, whose moves are truncated
// one by one.
std::uint32_t PumpStretchEffect::UnitFrames() const
{
    const double m = F();
    return Ms(m * 0.8 + m + m * 0.6 + m * 0.5);
}

std::uint32_t PumpStretchEffect::UnitMs() const
{
    const double ms = speed;
    return Ms(ms * 0.8 + ms + ms * 0.6 + ms * 0.5);
}

FxTable PumpStretchEffect::Tracks(Form form) const
{
    const std::int64_t n = F();
    const double m = static_cast<double>(n);
    const std::int32_t em = Em();
    constexpr std::uint32_t kAll = kMove | kScale | kRotate | kAlpha;
    // The document starts the letter at half its height, the movie at its
    // full height; every later state agrees. The document's tweens are of
    // kind 6 and set the alpha on the instance.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_y = form == Form::kFla ? 0.5 : 1.0, .alpha = 0.5},
                .steps = {
                    {.frames = n,
                        .easing = 100,
                        .flags = kAll,
                        .to = {.x = -2 * em,
                            .y = -2 * em,
                            .scale_x = 20.0,
                            .scale_y = 2.0,
                            .angle0 = -15.0,
                            .angle1 = -20.0,
                            .alpha = 0.3},
                        .tween_kind = 6},
                    {.frames = T(m * 0.8),
                        .easing = -100,
                        .flags = kAll,
                        .to = {.x = -em, .y = em, .angle0 = -30.0, .angle1 = -30.0},
                        .tween_kind = 6},
                    {.frames = T(m * 0.6),
                        .easing = 100,
                        .flags = kAll,
                        .to = {.x = em, .y = -em, .scale_x = 2.0, .angle0 = 20.0, .angle1 = 20.0, .alpha = 0.3},
                        .tween_kind = 6},
                    {.frames = T(m * 0.5), .easing = -100, .flags = kAll, .tween_kind = 6},
                },
                .fla_colour = FxFlaColour::kPlain,
            }}};
}
