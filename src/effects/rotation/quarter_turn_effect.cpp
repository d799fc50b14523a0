/*
 * Builds the movement tables for a letter clip that swings between two mirrored slants. The base
 * class does all the work from swings_, which the double effect's constructor raises to two. Frame
 * count, duration, steps and the recorded resting state each read that one field, so a change to
 * the swings must be carried through all four.
 */
#include "effects/rotation/quarter_turn_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// The letter 1.25 times as wide, its x axis turned by angle degrees.
constexpr FxState Slanted(double angle) { return {.scale_x = 1.25, .angle0 = angle}; }

} // namespace

QuarterTurnEffect::QuarterTurnEffect()
{
    SetName(L"Quarter Turn", true);
    InitDefaults();
}

DoubleQuarterTurnEffect::DoubleQuarterTurnEffect()
{
    swings_ = 2;
    SetName(L"Double Quarter Turn", true);
    InitDefaults();
}

const FxParamTable* QuarterTurnBase::Params() const { return SpeedParams<1000, 200, 0>(); }

std::uint32_t QuarterTurnBase::UnitFrames() const { return fxlimits::Mul(swings_, F()); }

std::uint32_t QuarterTurnBase::UnitMs() const { return SpeedTimes(swings_); }

FxTable QuarterTurnBase::Tracks(Form) const
{
    const std::int64_t f = F();
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = Slanted(45),
        .steps = {{.frames = f, .flags = kScale | kRotate, .to = Slanted(-45), .tween_kind = 6}},
    };
    // The second swing starts where the first ended, at -45. With F() at 12 the two steps fill the
    // 24 frames UnitFrames reports.
    if (swings_ == 2)
        letter.steps.push_back({.frames = f, .flags = kScale | kRotate, .to = Slanted(45), .tween_kind = 6});
    return {.tracks = {letter}};
}

FxUnitExtras QuarterTurnBase::UnitExtras(Form, std::uint32_t, std::int32_t) const
{
    // The clip comes to rest slanted: up after one swing, down after two.
    return {.scale_x = 1.25, .angle0 = swings_ == 2 ? 45 : -45};
}
