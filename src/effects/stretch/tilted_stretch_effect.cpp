#include "effects/stretch/tilted_stretch_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

struct Throw {
    bool back; // a return of a third of the time; a throw of the whole time otherwise
    std::int32_t easing;
    std::uint8_t rotation; // the document's turn
    FxState to;
};

// The throws go a fixed distance whatever the size of the letters.
constexpr Throw kThrows[] = {
    {false, 100, 2,
        {.x = 2000, .y = -400, .scale_x = 10.0, .scale_y = 7.0, .angle0 = -15.0, .angle1 = -15.0, .alpha = 0.4}},
    {true, -100, 1, {}},
    {false, 100, 1,
        {.x = -2000, .y = 400, .scale_x = 10.0, .scale_y = 7.0, .angle0 = 15.0, .angle1 = 15.0, .alpha = 0.4}},
    {true, -100, 2, {}},
};

// One throw and its return.
std::uint32_t ThrowAndReturn(std::uint32_t value) { return fxlimits::Add(value, value / 3); }

} // namespace

TiltedStretchEffect::TiltedStretchEffect()
{
    SetName(L"Tilted Stretch", true);
    InitDefaults();
}

std::uint32_t TiltedStretchEffect::UnitFrames() const { return fxlimits::Mul(2, ThrowAndReturn(F())); }

std::uint32_t TiltedStretchEffect::UnitMs() const { return fxlimits::Mul(2, ThrowAndReturn(SpeedTimes(1))); }

FxTable TiltedStretchEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    // The start is the letter at rest, placed without a matrix or a colour
    // transform. The document's tweens are of kind 6.
    FxTrack letter = PlainLetterTrack(letter_clip_id);
    for (const Throw& t : kThrows)
        letter.steps.push_back({.frames = t.back ? f / 3 : f,
            .easing = t.easing,
            .flags = kMove | kScale | kRotate | kAlpha,
            .to = t.to,
            .tween_kind = 6,
            .rotation = t.rotation});
    return {.tracks = {letter}};
}
