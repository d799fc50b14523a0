#include "effects/stretch/cross_effect.h"

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

constexpr FxState kQuarter = {.scale_x = 0.25, .scale_y = 0.25};

// A copy of the letter with a name of its own, stretched and transparent,
// that shrinks to a quarter over f frames while it fades in. The copy
// takes the unit's character as it is placed.
FxTrack CrossBar(std::uint16_t depth, std::uint16_t letter, const wchar_t* name, double sx, double sy, std::int64_t f)
{
    return {
        .depth = depth,
        .character = letter,
        .name = name,
        .start = {.scale_x = sx, .scale_y = sy, .alpha = 0.0},
        .steps = {{.frames = f, .easing = -80, .flags = kScale | kAlpha, .to = kQuarter}},
        .end = {.named = true},
        .letter = FxTrack::Letter::kCopy,
        .letter_at = FxTrack::LetterAt::kBeforePlacement,
    };
}

} // namespace

CrossEffect::CrossEffect()
{
    SetName(L"Cross", true);
    InitDefaults();
}

std::uint32_t CrossEffect::UnitFrames() const { return fxlimits::Mul(2, F()); }

FxTable CrossEffect::Tracks(Form form) const
{
    const std::int64_t f = F();
    const std::int64_t f1 = f / 2;
    const std::int64_t f2 = f - f1;
    const bool fla = form == Form::kFla;
    // The letter waits a quarter of its size and transparent while the
    // cross forms; every keyframe of the document names its instance.
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.scale_x = 0.25, .scale_y = 0.25, .alpha = 0.0},
        .steps = {{.kind = FxStep::Kind::kHold, .frames = f},
            {.frames = f1, .flags = kScale | kAlpha, .to = {.scale_x = 1.5, .scale_y = 1.5}, .named = true},
            {.frames = f2, .flags = kScale, .named = true}},
        .end = {.named = true},
    };
    // Without frames there is no cross to show: the letter stands at rest
    // alone.
    if (f == 0)
        return {.tracks = {letter}};
    // The tall bar grows with the letter to three times its size and fades
    // out: in the movie evenly over the letter's last run but a frame,
    // then it goes; in the document easing out over a frame less than the
    // letter's first run, where it stays, invisible.
    FxTrack tall = CrossBar(2, letter_clip_id, L"vltr", 0.3, 8.0, f);
    tall.steps.push_back({.frames = f1, .flags = kScale, .to = {.scale_x = 1.5, .scale_y = 1.5}, .named = true});
    tall.steps.push_back({.frames = (fla ? f1 : f2) - 1,
        .easing = fla ? 80 : 0,
        .flags = kScale | kAlpha,
        .to = {.scale_x = 3.0, .scale_y = 3.0, .alpha = 0.0},
        .named = true});
    // The flat bar goes once the cross has formed.
    FxTrack flat = CrossBar(3, letter_clip_id, L"hltr", 8.0, 0.3, f);
    if (fla) {
        tall.fla_hold = false;
        flat.fla_hold = false;
    } else {
        tall.remove_frame = 2 * f;
        flat.remove_frame = f + 1;
    }
    return {.tracks = {letter, tall, flat}};
}
