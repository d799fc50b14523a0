#include "effects/motion/bump_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// How far past its place the push carries the letter, in twips.
constexpr std::int32_t kOvershoot = 40;

} // namespace

BumpEffect::BumpEffect()
{
    SetName(L"Bump", true);
    InitDefaults();
}

std::uint32_t BumpEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    return fxlimits::Add(f, static_cast<std::uint32_t>(T(f * 0.7)));
}

std::uint32_t BumpEffect::UnitMs() const
{
    const double s = fxlimits::NonNegative(speed);
    return Ms((s * 0.7) + (s * 0.7) + s * 0.3);
}

FxTable BumpEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t a = T(f * 0.7);
    // 60 % of the font size to the left.
    const auto d = static_cast<std::int32_t>(T(PointSize() * 20 * 0.6));
    FxTrack track{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = -d},
        .steps = {{.kind = FxStep::Kind::kHold, .frames = a}},
    };
    // Without frames for the wait there is no push either: the letter
    // settles from where it waits, as at every longer speed it would.
    if (a > 0)
        track.steps.push_back({.frames = a, .flags = kMove, .to = {.x = kOvershoot}, .tween_kind = 0});
    track.steps.push_back({.frames = f - a, .flags = kMove, .tween_kind = 0});
    return {.tracks = {track}};
}
