/*
 * Expands a small table of hops into a rise and a return for each entry, after one opening fall.
 * UnitFrames and Tracks walk the same table, so a hop added there changes both, while UnitMs
 * spells its shares out and has to be edited by hand.
 */
#include "effects/bounce/hard_bounce_effect.h"

using namespace fxtable;

namespace {

// Each hop: its share of F and its height in ems.
struct Hop {
    // Applies to the rise and again to the return, so a hop lasts twice this share.
    double share;
    double height;
};
constexpr Hop kHops[] = {{0.8, -2.0}, {0.6, -1.5}, {0.4, -1.0}, {0.3, -0.8}, {0.3, -0.5}, {0.2, -0.2}};

} // namespace

HardBounceEffect::HardBounceEffect()
{
    SetName(L"Hard Bounce", true);
    InitDefaults();
}

std::uint32_t HardBounceEffect::UnitFrames() const
{
    const std::int64_t f = F();
    std::int64_t frames = f;
    // Rounded per half hop, just as Tracks does, so the totals agree. For f = 30 the halves are
    // 24, 18, 12, 9, 9 and 6, giving 30 + 2 * 78 = 186.
    for (const Hop& hop : kHops)
        frames += 2 * T(f * hop.share);
    return static_cast<std::uint32_t>(frames);
}

std::uint32_t HardBounceEffect::UnitMs() const
{
    const double s = speed;
    // The factors add up to 5.6, so a speed of 1500 gives 8400 ms.
    return Ms(
        s * 0.8 + s * 0.8 + s + (s * 0.6 + s * 0.6) + (s * 0.4 + s * 0.4) + (s * 0.3 + s * 0.3) + (s * 0.2 + s * 0.2));
}

FxTable HardBounceEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const double e = Em();
    FxTrack t = {
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.y = -StageHeight(), .alpha = 0.0},
        .steps = {{.frames = f, .easing = -80, .flags = kMove | kAlpha}},
    };
    // Only the fall's keyframe sets the tween kind.
    for (const Hop& hop : kHops) {
        // Negative heights lie above the unit's place; the return step has no target and so lands
        // on it.
        const auto top = static_cast<std::int32_t>(T(e * hop.height));
        t.steps.push_back(
            {.frames = T(f * hop.share), .easing = 80, .flags = kMove, .to = {.y = top}, .tween_kind = 0});
        t.steps.push_back({.frames = T(f * hop.share), .easing = -80, .flags = kMove, .tween_kind = 0});
    }
    return {.tracks = {t}};
}
