#include "effects/bounce/moving_bounce_effects.h"

#include <cstdint>
#include <iterator>

#include "animation/fx_limits.h"
#include "ui/edit_text.h"

using namespace fxclip;

// ---- "Bounce Stretch"

BounceStretchEffect::BounceStretchEffect()
{
    SetName(L"Bounce Stretch", true);
    InitDefaults();
}

const FxParamTable* BounceStretchEffect::Params() const
{
    static const FxParamRow rows[] = {
        SpeedRow(1000),
        {.attribute = "distance",
            .field = FxField<&BounceStretchEffect::distance>(),
            .default_value = 50,
            .label = L"Drop Distance:",
            .label_width = 80,
            .field_width = 40,
            .key_filter = kFilterDigits},
    };
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

std::uint32_t BounceStretchEffect::UnitFrames() const
{
    const std::uint32_t f = F();
    return fxlimits::Mul(2, fxlimits::Add(f, f & ~1u));
}

FxClipTracks BounceStretchEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int64_t h = f >> 1;
    const std::int32_t d = 20 * distance;
    FxTrack t = Letter(letter_clip_id, At(0, d, 0.5, 0.5, 0.0));
    t.segments = {
        Run(h, 100, kMove | kScale | kAlpha, At(0, -d, 0.6, 0.6)),
        Run(h, -100, kMove | kScale, At(0, static_cast<std::int32_t>(T(d * 0.9)), 0.7, 0.7)),
        Run(h, 100, kMove | kScale, At(0, static_cast<std::int32_t>(T(-d * 0.8)), 0.8, 0.8)),
        Run(h, -100, kMove | kScale, At(0, 0, 0.9, 0.9)),
        Run(f, 100, kMove | kScale | kRotate, At(Em(), 0, 5.0, 2.0, 1.0, 0, 60)),
        Run(f, -100, kMove | kScale | kRotate, At(0, 0)),
    };
    // The slant runs as motion tweens of their own kind.
    t.segments[4].fla_tween_kind = 6;
    t.segments[5].fla_tween_kind = 6;
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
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
    return fxlimits::Add(s / 2, SpeedTimes(4));
}

FxClipTracks JiggleEffect::Tracks(Form) const
{
    const std::int64_t f = F();
    const std::int32_t em = Em();
    const double e = em;
    constexpr std::uint32_t kAll = kMove | kScale | kRotate | kAlpha;
    auto wobble = [](double v) { return static_cast<std::int32_t>(T(v)); };
    FxTrack t = Letter(letter_clip_id, At(-em, em >> 1, 0.25, 0.25, 0.0, 35, 35));
    t.segments = {
        RunNoEase(2 * f, 0, kAll, At(-em, -(em >> 1), 3.0, 1.5, 1.0, -6, -60)),
        RunNoEase(f, 0, kAll, At(wobble(e * 0.3), wobble(e * 0.3), 0.65, 0.65, 0.4, 20, 20)),
        RunNoEase(f, 0, kAll, At(wobble(e * -0.2), 0, 1.2, 1.2, 1.0, -20, -20)),
        RunNoEase(f, 0, kAll, At(wobble(e * 0.1), 0, 0.8, 0.8, 0.7, 10, 10)),
        RunNoEase(f, 0, kAll, At(0, 0)),
    };
    for (auto& segment : t.segments)
        segment.fla_tween_kind = 6;
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}

// ---- "Triangle Bounce"

TriangleBounceEffect::TriangleBounceEffect()
{
    SetName(L"Triangle Bounce", true);
    InitDefaults();
}

FxClipTracks TriangleBounceEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int32_t em = Em();
    const auto one_and_half = static_cast<std::int32_t>(T(em * 1.5));
    constexpr std::uint32_t kFlags = kMove | kScale | kAlpha;
    auto side = [](std::int32_t x) { return At(x, 0, 0.5, 0.5, 0.5); };
    auto top = [](std::int32_t y) { return At(0, y); };
    FxTrack t = Letter(letter_clip_id, side(-3 * em));
    // The clip's first frame shows nothing; the zigzag starts half seen.
    if (form == Form::kSwf)
        t.place_alpha = 0.0;
    t.segments = {
        RunNoEase(f, 0, kFlags, top(-3 * em)),
        RunNoEase(f, 0, kFlags, side(3 * em)),
        RunNoEase(f, 0, kFlags, top(-2 * em)),
        RunNoEase(f, 0, kFlags, side(-2 * em)),
        RunNoEase(f, 0, kFlags, top(-one_and_half)),
        RunNoEase(f, 0, kFlags, side(one_and_half)),
        RunNoEase(f, 0, kFlags, top(-em)),
        RunNoEase(f, 0, kFlags, side(-em)),
        RunNoEase(f, 0, kFlags, top(0)),
    };
    FxClipTracks clip;
    clip.tracks.push_back(t);
    return clip;
}
