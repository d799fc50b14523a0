#include "effects/motion/leapfrog_effect.h"

#include <cmath>

#include "animation/fx_limits.h"
#include "core/app_services.h"

using namespace fxtable;

LeapfrogEffect::LeapfrogEffect()
{
    SetName(L"Leapfrog", true);
    InitDefaults();
}

const FxParamTable* LeapfrogEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000, 0),
        FxRadiusRow(FxField<&LeapfrogEffect::radius>()),
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 400, .default_apply = kLetter};
    return &table;
}

std::uint32_t LeapfrogEffect::UnitFrames() const
{
    const std::uint64_t m = F();
    return fxlimits::Saturate32(m + (m & ~1ull));
}

std::uint32_t LeapfrogEffect::UnitMs() const
{
    const std::uint64_t ms = fxlimits::NonNegative(speed);
    return fxlimits::Saturate32(ms + (ms & ~1ull));
}

std::vector<LeapfrogEffect::LoopPoint> LeapfrogEffect::Loop(std::int64_t m, std::int32_t r)
{
    std::vector<LoopPoint> points;
    for (std::int64_t i = 1; i <= m; ++i) {
        const auto t = static_cast<double>(i);
        const auto d = static_cast<double>(m);
        // Round the circle from the place (270 degrees) over the top and
        // back, folded once past a full turn.
        double a = EaseInQuad(t, 0, 355, d) + 270;
        if (a > 360)
            a -= 360;
        const double b = EaseInQuad(t, 0, 405, d) - 45;
        // Single precision, as the points have always been worked out.
        const auto rad = static_cast<float>(a * 0.017453292519943295);
        const auto y = static_cast<std::int32_t>(static_cast<float>(-r) * std::cos(rad));
        const auto x = static_cast<std::int32_t>(static_cast<float>(r) * std::sin(rad)) + r;
        points.push_back({.x = x, .y = y, .turn = b});
    }
    return points;
}

FxTable LeapfrogEffect::Tracks(Form) const
{
    const std::int64_t m = F();
    const std::int64_t h = m >> 1;
    FxTrack t = {
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 5, .scale_y = 5, .angle0 = -165, .angle1 = -165, .alpha = 0},
        .steps = {{.frames = h,
            .easing = 100,
            .flags = kMove | kScale | kRotate | kAlpha,
            .to = {.angle0 = -45, .angle1 = -45},
            .tween_kind = 6}},
    };
    for (const LoopPoint& p : Loop(m, 20 * radius))
        t.steps.push_back(
            {.kind = FxStep::Kind::kJump, .to = {.x = p.x, .y = p.y, .angle0 = p.turn, .angle1 = p.turn}});
    // The slide home moves only: it keeps the loop's last turn as its start
    // angles, which a full turn leaves upright.
    t.steps.push_back({.frames = h, .easing = 50, .flags = kMove, .to = {}, .tween_kind = 0});
    return {.tracks = {t}};
}
