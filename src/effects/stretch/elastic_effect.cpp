/*
 * Builds a letter's springs as one track of eight tweens. The speed in frames and its whole third
 * set the length of each tween, and pull sets how far the springs reach. UnitFrames has to add up
 * to the same total as the steps in Tracks, so a step added or resized there needs the same change
 * in UnitFrames and UnitMs.
 */
#include "effects/stretch/elastic_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

ElasticEffect::ElasticEffect()
{
    SetName(L"Elastic", true);
    InitDefaults();
}

const FxParamTable* ElasticEffect::Params() const
{
    // The pull is a value of its own that every copy carries, though nobody
    // can change it.
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        {.field = FxField<&ElasticEffect::pull>(), .default_value = 100},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t ElasticEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    // Each third is truncated before it is multiplied, as the steps in Tracks are: f = 20 gives
    // thirds of 6 and 2 * (20 + 18) = 76 frames, not 80.
    return fxlimits::Mul(2, fxlimits::Add(f, fxlimits::Mul(3, f / 3)));
}

std::uint32_t ElasticEffect::UnitMs() const
{
    const std::uint32_t ms = SpeedTimes(1);
    return fxlimits::Mul(2, fxlimits::Add(ms, fxlimits::Mul(3, ms / 3)));
}

FxTable ElasticEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t g = f / 3;
    const std::int32_t full = 20 * pull; // twips
    // The shift drops an odd pixel before the change to twips: a pull of 100 gives 1000, one of 25
    // gives 240.
    const std::int32_t half = 20 * (pull >> 1);
    constexpr std::uint32_t kSpring = kMove | kScale | kAlpha;
    // The long springs leave the alpha alone: the letter is opaque by then.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.scale_x = 15.0, .scale_y = 0.75, .alpha = 0.0},
                .steps = {
                    {.frames = g, .flags = kSpring, .to = {.scale_x = 2.0, .scale_y = 2.0}},
                    {.frames = g, .flags = kSpring, .to = {.x = half, .alpha = 0.0}},
                    {.frames = g, .flags = kSpring},
                    {.frames = f, .flags = kMove | kScale, .to = {.x = full, .scale_x = 3.0, .scale_y = 3.0}},
                    {.frames = f, .easing = -80, .flags = kMove | kScale, .to = {.scale_x = 1.5, .scale_y = 1.5}},
                    {.frames = g, .flags = kSpring, .to = {.x = half, .scale_x = 1.5, .scale_y = 1.5, .alpha = 0.0}},
                    {.frames = g, .flags = kSpring, .to = {.scale_x = 1.5, .scale_y = 1.5}},
                    {.frames = g, .flags = kScale},
                },
            }}};
}
