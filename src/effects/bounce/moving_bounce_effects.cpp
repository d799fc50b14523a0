/*
 * Describes three longer paths as lists of target states, each step starting where the previous
 * one ended unless it names its own start. Distances come from the em or from a pixel setting, and
 * step lengths are whole or half runs of f. The frame counts are written separately from the
 * lists, so adding, removing or resizing a step means changing UnitFrames too.
 */
#include "effects/bounce/moving_bounce_effects.h"

#include <cstdint>
#include <iterator>

#include "animation/fx_coordinates.h"
#include "animation/fx_limits.h"
#include "ui/edit_text.h"

using namespace fxtable;

// ---- "Bounce Stretch"

BounceStretchEffect::BounceStretchEffect()
{
    SetName(L"Bounce Stretch", true);
    InitDefaults();
}

const FxParamTable* BounceStretchEffect::Params() const
{
    // The distance is stored in pixels and becomes twips only in Tracks.
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.attribute = "distance",
            .field = FxField<&BounceStretchEffect::distance>(),
            .default_value = 50,
            .label = L"Drop Distance:",
            .label_width = 80,
            .field_width = 40,
            .key_filter = kFilterDigits,
            .typed_min = -kFxTypedPixels,
            .typed_max = kFxTypedPixels},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t BounceStretchEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    // Four half runs and two full ones. Clearing the lowest bit matches the halving in Tracks,
    // which drops the odd frame: for f = 25 the half is 12, so 4 * 12 + 2 * 25 = 98, and here 2 *
    // (25 + 24) = 98.
    return fxlimits::Mul(2, fxlimits::Add(f, f & ~1u));
}

FxTable BounceStretchEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t h = f >> 1;
    // With 50 pixels d is 1000, and the heights run 1000, -1000, 900, -800, 0, where positive is
    // below the unit's place. Meanwhile the scale climbs by 0.1 a step from 0.5 to 0.9, and the
    // last step of all brings it to natural size. Only the first step changes alpha.
    const std::int32_t d = fxlimits::Twips(distance);
    // The slant runs as motion tweens of their own kind.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.y = d, .scale_x = 0.5, .scale_y = 0.5, .alpha = 0.0},
                .steps = {
                    {.frames = h, .easing = 100, .flags = kMove | kScale | kAlpha, .to = {.y = -d, .scale_x = 0.6, .scale_y = 0.6}},
                    {.frames = h,
                        .easing = -100,
                        .flags = kMove | kScale,
                        .to = {.y = static_cast<std::int32_t>(T(d * 0.9)), .scale_x = 0.7, .scale_y = 0.7}},
                    {.frames = h,
                        .easing = 100,
                        .flags = kMove | kScale,
                        .to = {.y = static_cast<std::int32_t>(T(-d * 0.8)), .scale_x = 0.8, .scale_y = 0.8}},
                    {.frames = h, .easing = -100, .flags = kMove | kScale, .to = {.scale_x = 0.9, .scale_y = 0.9}},
                    {.frames = f,
                        .easing = 100,
                        .flags = kMove | kScale | kRotate,
                        .to = {.x = Em(), .scale_x = 5.0, .scale_y = 2.0, .angle1 = 60},
                        .tween_kind = 6},
                    {.frames = f, .easing = -100, .flags = kMove | kScale | kRotate, .tween_kind = 6},
                },
            }}};
}

// ---- "Jiggle"

JiggleEffect::JiggleEffect()
{
    SetName(L"Jiggle", true);
    InitDefaults();
}

std::uint32_t JiggleEffect::UnitMs() const
{
    const std::uint32_t s = SpeedTimes(1);
    // The half is an integer division, so an odd speed loses half a millisecond. A speed of 400
    // gives 200 + 1600 = 1800 ms, against 2400 for six full runs.
    return fxlimits::Add(s / 2, SpeedTimes(4));
}

FxTable JiggleEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int32_t em = Em();
    const double e = em;
    // Position, scale, angles and alpha all change along the path, so the steps share one set of
    // flags.
    constexpr std::uint32_t kAll = kMove | kScale | kRotate | kAlpha;
    // Turns a fraction of the em into a whole coordinate; an em of 400 gives the offsets 120, -80
    // and 40, each smaller than the last and on alternating sides.
    auto wobble = [](double v) { return static_cast<std::int32_t>(T(v)); };
    // The first step takes two runs and the other four one each, which makes the six of
    // UnitFrames. A state that gives no alpha is opaque, so alpha goes 0, 1, 0.4, 1, 0.7, 1. The
    // upper height is negated after the shift to mirror the lower one: an em of 25 gives 12 and
    // -12, while shifting -25 would give -13.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = {.x = -em, .y = em >> 1, .scale_x = 0.25, .scale_y = 0.25, .angle0 = 35, .angle1 = 35, .alpha = 0.0},
                .steps = {
                    {.frames = 2 * f,
                        .flags = kAll,
                        .to = {.x = -em, .y = -(em >> 1), .scale_x = 3.0, .scale_y = 1.5, .angle0 = -6, .angle1 = -60},
                        .tween_kind = 6},
                    {.frames = f,
                        .flags = kAll,
                        .to = {.x = wobble(e * 0.3),
                            .y = wobble(e * 0.3),
                            .scale_x = 0.65,
                            .scale_y = 0.65,
                            .angle0 = 20,
                            .angle1 = 20,
                            .alpha = 0.4},
                        .tween_kind = 6},
                    {.frames = f,
                        .flags = kAll,
                        .to = {.x = wobble(e * -0.2), .scale_x = 1.2, .scale_y = 1.2, .angle0 = -20, .angle1 = -20},
                        .tween_kind = 6},
                    {.frames = f,
                        .flags = kAll,
                        .to = {.x = wobble(e * 0.1), .scale_x = 0.8, .scale_y = 0.8, .angle0 = 10, .angle1 = 10, .alpha = 0.7},
                        .tween_kind = 6},
                    {.frames = f, .flags = kAll, .tween_kind = 6},
                },
            }}};
}

// ---- "Triangle Bounce"

TriangleBounceEffect::TriangleBounceEffect()
{
    SetName(L"Triangle Bounce", true);
    InitDefaults();
}

FxTable TriangleBounceEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int32_t em = Em();
    // Shared by the third peak and the side after it, so both use the same rounded distance; an em
    // of 400 gives 600.
    const auto one_and_half = static_cast<std::int32_t>(T(em * 1.5));
    constexpr std::uint32_t kFlags = kMove | kScale | kAlpha;
    // Sides lie at the unit's own height and tops straight above its place, because each helper
    // leaves the other coordinate at zero.
    auto side = [](std::int32_t x) { return FxState{.x = x, .scale_x = 0.5, .scale_y = 0.5, .alpha = 0.5}; };
    auto top = [](std::int32_t y) { return FxState{.y = y}; };
    // The clip's first frame shows nothing: the zigzag starts from half
    // seen, the placement before it is transparent.
    FxState hidden = side(-3 * em);
    // Only alpha differs from the first step's from state, so the unit appears at half strength
    // without a jump in place or size.
    hidden.alpha = 0.0;
    // Sides alternate left and right while the distance shrinks from 3 em to 2, 1.5 and 1. Nine
    // equal steps match the 9 * F() of UnitFrames, and top(0) is the rest state, so the path ends
    // on the unit's place at full size.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .layer_name = L"Letter",
                .start = hidden,
                .steps = {
                    {.frames = f, .flags = kFlags, .to = top(-3 * em), .from = side(-3 * em)},
                    {.frames = f, .flags = kFlags, .to = side(3 * em)},
                    {.frames = f, .flags = kFlags, .to = top(-2 * em)},
                    {.frames = f, .flags = kFlags, .to = side(-2 * em)},
                    {.frames = f, .flags = kFlags, .to = top(-one_and_half)},
                    {.frames = f, .flags = kFlags, .to = side(one_and_half)},
                    {.frames = f, .flags = kFlags, .to = top(-em)},
                    {.frames = f, .flags = kFlags, .to = side(-em)},
                    {.frames = f, .flags = kFlags, .to = top(0)},
                },
            }}};
}
