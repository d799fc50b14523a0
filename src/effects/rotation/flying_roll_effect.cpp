/*
 * Builds the flight as one letter track of five phases, whose lengths come from F() and its
 * rounded-down half. The frame total, the millisecond total and the steps in Tracks each spell out
 * the same sum, so a changed phase has to be changed in all three.
 */
#include "effects/rotation/flying_roll_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

FlyingRollEffect::FlyingRollEffect()
{
    SetName(L"Flying Roll", true);
    InitDefaults();
}

const FxParamTable* FlyingRollEffect::Params() const { return SpeedParams<1000, 200, 0>(); }

std::uint32_t FlyingRollEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    // The half is rounded before it is doubled, as in the steps: for f = 25 they take 12 + 50 + 25
    // + 12 + 25 = 124 frames, not 125.
    return fxlimits::Add(fxlimits::Mul(4, f), fxlimits::Mul(2, f >> 1));
}

std::uint32_t FlyingRollEffect::UnitMs() const
{
    const std::uint32_t ms = fxlimits::NonNegative(speed);
    return fxlimits::Add(fxlimits::Mul(4, ms), fxlimits::Mul(2, ms >> 1));
}

FxTable FlyingRollEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t h = f >> 1;
    // It waits 20 pixels left of and below its place; the movie starts
    // there stretched across, the document stretched both ways.
    const FxState start{.x = -400,
        .y = 400,
        .scale_x = form == Form::kSwf ? 4.0 : 10.0,
        .scale_y = form == Form::kSwf ? 1.0 : 4.0,
        .alpha = 0.0};
    const FxState waits{.x = -400, .y = 400, .alpha = 0.4};
    // In twips, 80 pixels right and 40 down. The step that straightens the letter carries no
    // kMove, so both states must keep the same position.
    const FxState flown{
        .x = 1600, .y = 800, .scale_x = 16.0, .scale_y = 7.0, .angle0 = -45, .angle1 = 25, .alpha = 0.7};
    const FxState upright{.x = 1600, .y = 800, .scale_x = 11.0, .scale_y = 11.0, .alpha = 0.9};
    return {
        .tracks = {LetterTrack(letter_clip_id, start,
            {
                {.frames = h, .easing = -80, .flags = kScale | kAlpha, .to = waits},
                {.kind = FxStep::Kind::kHold, .frames = 2 * f},
                {.frames = f, .easing = -80, .flags = kMove | kScale | kRotate | kAlpha, .to = flown, .tween_kind = 6},
                {.frames = h, .easing = -80, .flags = kScale | kRotate | kAlpha, .to = upright, .tween_kind = 6},
                {.frames = f, .easing = 80, .flags = kMove | kScale | kAlpha, .to = {}},
            })}};
}
