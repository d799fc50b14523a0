/*
 * Computes a letter's circular sweep frame by frame and closes it with a tweened shrink to rest.
 * Each Tracks splits its frames with SweepPart, fills a path of jumps from easing curves and hands
 * it to Table, which adds the start, the stretched frame and the shrink. The big variant spends
 * the shrink's share twice, once on an extra first leg, so its length methods count that share
 * double.
 */
#include "effects/rotation/wide_turn_effects.h"

#include "animation/fx_limits.h"
#include "core/app_services.h"
#include "effects/rotation/rotation_paths.h"

using namespace fxtable;

const FxParamTable* WideTurnBase::Rows(bool filtered)
{
    // Both tables are static and point at the same radius field, so the two effects differ here
    // only in how their input is filtered, and the returned pointer stays valid.
    static const FxParamRow filtered_rows[] = {SpeedRow(2000, 6), FxRadiusRow(FxField<&WideTurnBase::radius>(), 4)};
    static const FxParamRow unfiltered_rows[] = {SpeedRow(2000, 0), FxRadiusRow(FxField<&WideTurnBase::radius>())};
    static const FxParamTable filtered_table{
        .rows = filtered_rows, .default_apply_delay = 200, .default_apply = kLetter};
    static const FxParamTable unfiltered_table{
        .rows = unfiltered_rows, .default_apply_delay = 200, .default_apply = kLetter};
    return filtered ? &filtered_table : &unfiltered_table;
}

// Truncation leaves the odd frame to the shrink: 25 frames give 17 for the sweep and 8 for the
// rest. One frame gives a sweep of 0, so the path may be empty while the shrink is not.
std::int64_t WideTurnBase::SweepPart(std::int64_t n) { return T(static_cast<double>(n) * 0.7); }

FxTable WideTurnBase::Table(std::vector<FxStep> path, const FxState& stretched, std::int64_t r) const
{
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 0.1, .scale_y = 0.1, .alpha = 0.0},
        .steps = std::move(path),
    };
    // With no frames to shrink in, the letter comes to rest in the
    // stretched frame.
    letter.steps.push_back(
        {.kind = FxStep::Kind::kJump, .to = r > 0 ? stretched : FxState{}, .colour = FxColour::kAlpha});
    // The caller passes r as n - m, which is 0 only when n is 0, because the truncated 70 % of a
    // positive n is always smaller than n.
    if (r > 0)
        letter.steps.push_back({.frames = r, .flags = kScale | kAlpha, .to = {}});
    return {.tracks = {letter}};
}

WideTurnEffect::WideTurnEffect()
{
    SetName(L"Wide Turn", true);
    InitDefaults();
}

FxTable WideTurnEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t m = SweepPart(n);
    const double d = static_cast<double>(m);
    const std::int32_t twips = radius * 20;
    std::vector<FxStep> path;
    // Counting starts at 1 because Table's start state already stands for step 0. When m is 0 the
    // loop is skipped, so the easing never gets a zero duration. The quadratic curve covers a
    // quarter of its change by half time: with m = 10, i = 5 puts the circle angle at 270 + 0.1 +
    // 355 / 4 = 358.85 degrees.
    for (std::int64_t i = 1; i <= m; ++i) {
        const double t = static_cast<double>(i);
        path.push_back({.kind = FxStep::Kind::kJump,
            .to = rotationpath::WideTurnStep(EaseInQuad(t, 0.1, 355.0, d) + 270.0, EaseInQuad(t, 0, 355.0, d),
                EaseInQuad(t, 0, 0.7, d), EaseInQuad(t, 0.1, 10.0, d), EaseInQuad(t, 0.1, 0.8, d), twips),
            .colour = FxColour::kAlpha});
    }
    return Table(std::move(path), {.scale_x = 10.0, .scale_y = 0.8, .alpha = 0.7}, n - m);
}

WideTurnBigEffect::WideTurnBigEffect()
{
    SetName(L"Wide Turn Big", true);
    InitDefaults();
}

std::uint32_t WideTurnBigEffect::UnitFrames() const
{
    const std::int64_t n = F();
    const std::int64_t m = SweepPart(n);
    return fxlimits::Add(static_cast<std::uint32_t>(m), fxlimits::Mul(2, static_cast<std::uint32_t>(n - m)));
}

std::uint32_t WideTurnBigEffect::UnitMs() const
{
    const std::int64_t s = fxlimits::NonNegative(speed);
    const std::int64_t m = SweepPart(s);
    // A speed of 2000 splits into 1400 and 600, giving 1400 + 2 * 600 = 2600 milliseconds.
    return fxlimits::Add(static_cast<std::uint32_t>(m), fxlimits::Mul(2, static_cast<std::uint32_t>(s - m)));
}

FxTable WideTurnBigEffect::Tracks(Form) const
{
    const std::int64_t n = F();
    const std::int64_t m = SweepPart(n);
    const std::int64_t r = n - m;
    const std::int32_t twips = radius * 20;
    std::vector<FxStep> path;
    // Over the top to the far side, growing and speeding up.
    for (std::int64_t i = 1; i <= r; ++i) {
        const double t = static_cast<double>(i);
        const double d = static_cast<double>(r);
        path.push_back({.kind = FxStep::Kind::kJump,
            .to = rotationpath::WideTurnStep(EaseInQuad(t, 0.1, 180.0, d) + 270.0, EaseInQuad(t, 0, 180.0, d),
                EaseInQuad(t, 0, 0.7, d), EaseInQuad(t, 0.1, 12.0, d), EaseInQuad(t, 0.1, 10.0, d), twips),
            .colour = FxColour::kAlpha});
    }
    // Back along the bottom, shrinking and slowing down.
    for (std::int64_t i = 1; i <= m; ++i) {
        const double t = static_cast<double>(i);
        const double d = static_cast<double>(m);
        // The offsets continue the first leg, whose last step has an angle of about 270 + 180 =
        // 450, a spin of 180, alpha 0.7 and scales near 12 and 10. At i = m this leg reaches 630
        // degrees, one full circle from 270, with spin 360, alpha 0.3 and scales 9 and 1.5. That
        // alpha and height equal the stretched state given to Table, so changing one means
        // changing the other.
        path.push_back({.kind = FxStep::Kind::kJump,
            .to = rotationpath::WideTurnStep(EaseInQuad(t, 0, 180.0, d) + 450.0, EaseOutQuad(t, 0, 180.0, d) + 180.0,
                0.7 - EaseOutQuad(t, 0, 0.4, d), 12.0 - EaseOutQuad(t, 0, 3.0, d), 10.0 - EaseOutQuad(t, 0, 8.5, d),
                twips),
            .colour = FxColour::kAlpha});
    }
    return Table(std::move(path), {.scale_x = 10.0, .scale_y = 1.5, .alpha = 0.3}, r);
}
