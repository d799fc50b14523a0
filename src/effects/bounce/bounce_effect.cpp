#include "effects/bounce/bounce_effect.h"

using namespace fxclip;

namespace {

// The fall and its squash, which "Bounce" and "Drop" share: from above the
// stage, stretched and transparent, down to the unit's place, flat, back.
FxTrack FallAndSquash(std::uint16_t letter, std::int64_t f, std::int32_t stage_height, std::int32_t em)
{
    const std::int64_t g = T(f * 0.2);
    FxTrack t = Letter(letter, At(0, -stage_height, 1.0, 1.75, 0.0));
    t.segments = {
        Run(f - 2 * g, -80, kMove | kScale | kAlpha, At(0, 0)),
        Run(g, 40, kMove | kScale, At(0, em >> 1, 3.25, 0.05)),
        Run(g, 0, kMove | kScale, At(0, 0)),
    };
    return t;
}

} // namespace

BounceEffect::BounceEffect()
{
    SetName(L"Bounce", true);
    InitDefaults();
}

std::uint32_t BounceEffect::UnitFrames() const
{
    const std::int64_t f = F();
    const std::int64_t f2 = T(f * 0.6);
    return static_cast<std::uint32_t>(f + (f2 - T(f2 * 0.2)) * 4);
}

std::uint32_t BounceEffect::UnitMs() const { return SpeedTimes(3); }

FxClipTracks BounceEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t f2 = T(f * 0.6);
    const std::int64_t g2 = T(f2 * 0.2);
    const std::int64_t n = f2 - 2 * g2;
    const std::int32_t em = Em();
    FxTrack t = FallAndSquash(letter_clip_id, f, StageHeight(), em);
    t.segments.insert(t.segments.end(),
        {
            Run(n, 80, kMove | kScale, At(0, -2 * em, 1.0, 1.2)),
            Run(n, -80, kMove | kScale, At(0, 0)),
            Run(g2, 40, kMove | kScale, At(0, em >> 1, 2.0, 0.1)),
            Run(g2, 0, kMove | kScale, At(0, 0)),
            Run(n, 80, kMove | kScale, At(0, -em, 1.0, 1.1)),
            Run(n, -80, kMove | kScale, At(0, 0)),
            Run(g2, 40, kMove | kScale, At(0, em >> 1, 2.0, 0.2)),
            Run(g2, 0, kMove | kScale, At(0, 0)),
        });
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}

DropEffect::DropEffect()
{
    SetName(L"Drop", true);
    InitDefaults();
}

FxClipTracks DropEffect::Tracks(Form) const
{
    FxClipTracks clip;
    clip.tracks.push_back(FallAndSquash(letter_clip_id, F(), StageHeight(), Em()));
    return clip;
}
