/*
 * Lays out one letter clip's whole path as a chain of steps whose lengths all derive from the
 * frame count of the speed. UnitFrames and UnitMs work out the length of that chain without
 * building it, so a step added to Tracks or taken from it must be matched in both.
 */
#include "effects/motion/jump_fall_in_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

JumpFallInEffect::JumpFallInEffect()
{
    SetName(L"Jump Fall In", true);
    InitDefaults();
}

const FxParamTable* JumpFallInEffect::Params() const
{
    static const FxParamRow rows[] = {
        // Any text may be typed into the speed.
        SpeedRow(1000, 0),
        {.field = FxField<&JumpFallInEffect::run_distance>(), .default_value = 50, .min_value = 0, .max_value = 100000},
        {.field = FxField<&JumpFallInEffect::jump_height>(), .default_value = 50, .min_value = 0, .max_value = 100000},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

std::uint32_t JumpFallInEffect::UnitFrames() const
{
    const std::uint64_t m = F();
    // Three steps of h frames, two of m and the one-frame jump: m = 12 gives 18 + 24 + 1 = 43, an
    // odd 13 gives 18 + 26 + 1 = 45. The sum is made in 64 bits because it can pass 32.
    return fxlimits::Saturate32(3 * (m >> 1) + 2 * m + 1);
}

std::uint32_t JumpFallInEffect::UnitMs() const
{
    const std::uint64_t ms = fxlimits::NonNegative(speed);
    return fxlimits::Saturate32(3 * (ms >> 1) + 2 * ms + 1);
}

FxTable JumpFallInEffect::Tracks(Form form) const
{
    const std::int64_t m = F();
    const std::int64_t h = m >> 1;
    const auto run = static_cast<std::int32_t>(20 * run_distance);
    const auto d = static_cast<std::int32_t>(T(run * 0.2));
    const auto e = static_cast<std::int32_t>(20 * jump_height);

    // The default 50 pixels make run 1000, d 200 and e 1000, so the run ends at x = -1200 and the
    // jump peaks at (-200, -1000); negative y is up.
    const FxState ran = {.x = -run - d};
    const FxState jumped = {.x = -d, .y = -e, .angle0 = 15, .angle1 = 15};
    const FxState landed = {};
    // The document shrinks the letter as it springs away; the clip keeps its size.
    const double sprung_scale = form == Form::kFla ? 0.2 : 1.0;
    const FxState sprung
        = {.x = d, .y = e, .scale_x = sprung_scale, .scale_y = sprung_scale, .angle0 = -5, .angle1 = -5, .alpha = 0};
    // No angles are given, so the jump to this state also drops the tilt of -5 degrees, and the
    // shrink home needs no kRotate.
    const FxState doubled = {.x = -2 * d, .y = -2 * e, .scale_x = 2, .scale_y = 2, .alpha = 0};

    FxTrack t = {
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = -StageWidth(), .alpha = 0},
        .steps = {
            {.frames = h, .flags = kMove | kAlpha, .to = ran, .tween_kind = 0},
            {.frames = h, .easing = 80, .flags = kMove | kRotate, .to = jumped, .tween_kind = 0},
            {.frames = m, .easing = -80, .flags = kMove | kRotate, .to = landed, .tween_kind = 0},
            {.frames = h, .flags = kMove | kRotate | kAlpha, .to = sprung, .tween_kind = 0},
        },
    };
    // The reappearance: a one-frame move to double size, then the shrink
    // home. Without frames for the shrink there is nothing to reappear
    // for: the letter simply ends at rest.
    if (m > 0)
        t.steps.push_back({.kind = FxStep::Kind::kJump, .to = doubled, .colour = FxColour::kAlpha});
    t.steps.push_back({.frames = m, .easing = 80, .flags = kMove | kScale | kAlpha, .to = landed});
    return {.tracks = {t}};
}
