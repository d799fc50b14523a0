#include "effects/bounce/scaling_bounce_effects.h"

#include <cstdint>
#include <iterator>

using namespace fxclip;

// ---- "Bouncy"

BouncyEffect::BouncyEffect()
{
    SetName(L"Bouncy", true);
    InitDefaults();
}

std::uint32_t BouncyEffect::UnitFrames() const
{
    const double d = F();
    return static_cast<std::uint32_t>(F() + 2 * T(d * 0.7) + 2 * T(d * 0.5) + 2 * T(d * 0.3) + T(d * 0.1));
}

std::uint32_t BouncyEffect::UnitMs() const
{
    const double s = speed;
    return Ms(s * 0.7 + s + s * 0.5 + s * 0.3 + s * 0.1);
}

FxClipTracks BouncyEffect::Tracks(Form) const
{
    const double d = F();
    // Each swell: its share of F, its size and its alpha.
    struct Swell {
        double share, scale, alpha;
    };
    constexpr Swell kSwells[] = {{0.7, 3.0, 0.2}, {0.5, 2.2, 0.4}, {0.3, 1.5, 0.6}, {0.1, 1.1, 0.8}};
    FxTrack t = Letter(letter_clip_id, At(0, 0, 4.0, 4.0, 0.2));
    t.segments.push_back(Run(F(), -80, kScale | kAlpha, At(0, 0)));
    for (const Swell& swell : kSwells) {
        t.segments.push_back(
            Run(T(d * swell.share), 80, kScale | kAlpha, At(0, 0, swell.scale, swell.scale, swell.alpha)));
        t.segments.push_back(Run(T(d * swell.share), -80, kScale | kAlpha, At(0, 0)));
    }
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}

// ---- "Pop Out"

PopOutEffect::PopOutEffect()
{
    SetName(L"Pop Out", true);
    InitDefaults();
}

FxClipTracks PopOutEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t shrink = T(f * 0.7);
    FxTrack t = Letter(letter_clip_id, At(0, 0, 0.05, 0.05, 0.0));
    t.segments = {
        Run(f - shrink, -80, kScale | kAlpha, At(0, 0, 3.0, 3.0)),
        Run(shrink, 80, kScale, At(0, 0)),
    };
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}

// ---- "Double Bounce"

DoubleBounceEffect::DoubleBounceEffect()
{
    SetName(L"Double Bounce", true);
    InitDefaults();
}

const FxParamTable* DoubleBounceEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(500),
        {.field = FxField<&DoubleBounceEffect::bounce_height>(), .default_value = 100},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

FxClipTracks DoubleBounceEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t half = f >> 1;
    const std::int32_t p = bounce_height;
    FxTrack t = Letter(letter_clip_id, At(0, -20 * p, 2.5, 2.5));
    t.segments = {
        Run(form == Form::kSwf ? f : half, -80, kMove | kScale, At(0, 0)),
        Run(form == Form::kSwf ? half : f, 80, kMove | kScale, At(0, (p / 2) * -20, 2.0, 2.0)),
        Run(half, 80, kMove | kScale, At(0, 0)),
    };
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}
