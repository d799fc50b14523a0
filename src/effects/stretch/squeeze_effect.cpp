#include "effects/stretch/squeeze_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// The three squeezes, each where its step ends.
constexpr FxState kSqueezes[] = {
    {.scale_x = 1.5, .scale_y = 0.5, .alpha = 0.3},
    {.scale_x = 0.5, .scale_y = 1.5, .alpha = 0.4},
    {.scale_x = 2.5, .scale_y = 1.5, .alpha = 0.5},
};

// A squeeze's share of a time, truncated.
std::uint32_t Fifth(std::uint32_t value) { return static_cast<std::uint32_t>(T(0.2 * value)); }

} // namespace

SqueezeEffect::SqueezeEffect()
{
    SetName(L"Squeeze", true);
    InitDefaults();
}

// The squeezes' share is taken of the frames for the unit's frames and of
// the milliseconds for its time, so the two need not agree to the frame.
std::uint32_t SqueezeEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    return fxlimits::Add(f, fxlimits::Mul(3, Fifth(f)));
}

std::uint32_t SqueezeEffect::UnitMs() const
{
    const std::uint32_t ms = SpeedTimes(1);
    return fxlimits::Add(ms, fxlimits::Mul(3, Fifth(ms)));
}

FxTable SqueezeEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t q = Fifth(F());
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 1.5, .scale_y = 1.5, .alpha = 0.0},
    };
    // Below five frames the squeezes have no frames and are left out: the
    // letter relaxes straight from its start.
    if (q > 0)
        for (const FxState& squeeze : kSqueezes)
            letter.steps.push_back({.frames = q, .flags = kScale | kAlpha, .to = squeeze});
    letter.steps.push_back({.frames = f, .flags = kScale | kAlpha});
    return {.tracks = {letter}};
}
