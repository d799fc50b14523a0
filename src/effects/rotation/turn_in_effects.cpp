/*
 * Builds the timeline of a letter that slides in mirrored, closes to a sliver and opens again
 * facing front. The two effects differ in their name and in side_, which Tracks turns into a
 * signed start offset. Tracks lays out the steps for the movie or the document, while UnitFrames
 * and UnitMs work out the length on their own. A step added or resized in Tracks therefore has to
 * be carried over to both.
 */
#include "effects/rotation/turn_in_effects.h"

#include <algorithm>
#include <climits>
#include <optional>

#include "animation/fx_limits.h"
#include "animation/fx_padded_clip.h"

using namespace fxtable;

TurnInFromLeftEffect::TurnInFromLeftEffect()
{
    SetName(L"Turn In From Left", true);
    InitDefaults();
}

TurnInFromRightEffect::TurnInFromRightEffect()
{
    side_ = 1;
    SetName(L"Turn In From Right", true);
    InitDefaults();
}

const FxParamTable* TurnInBase::Params() const { return SpeedParams<1000, 500, 0>(); }

std::uint32_t TurnInBase::UnitFrames() const
{
    const std::uint32_t n = F();
    // Both halves round down, as h does in Tracks: 25 frames give 25 + 2 * 12 + 1 = 50, and a
    // single frame gives 1 + 0 + 1 = 2.
    return fxlimits::Add(fxlimits::Add(n, fxlimits::Mul(2, n >> 1)), 1);
}

std::uint32_t TurnInBase::UnitMs() const
{
    // One millisecond more than the frames' worth, as the timing has it.
    const std::uint32_t ms = fxlimits::NonNegative(speed);
    return fxlimits::Add(fxlimits::Add(ms, fxlimits::Mul(2, ms >> 1)), 1);
}

std::vector<FxSymbol> TurnInBase::Symbols()
{
    return {FxSymbol::StyleLetter(&letter_clip_id),
        fxsymbols::PaddedClip(*this, &effect_clip_id, std::wstring(SymbolPrefix()) + L"%u",
            [this](Form form) { return Tracks(form); }, {.empty_first_layer = true})};
}

FxTable TurnInBase::Tracks(Form form) const
{
    const std::int64_t n = F();
    const std::int64_t h = n >> 1;
    const bool fla = form == Form::kFla;
    // One stage width away: the movie's width, or the document's.
    const auto w = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(static_cast<std::int64_t>(side_) * StageWidth(), INT32_MIN, INT32_MAX));
    // The change from angle 180 to 0 falls between narrow and front, where the letter is a
    // hundredth of its width, so the mirroring is not seen to flip.
    const FxState back{.angle0 = 180, .alpha = 0.5};
    const FxState narrow{.scale_x = 0.01, .angle0 = 180, .alpha = 0.5};
    const FxState front{.scale_x = 0.01};
    const std::uint32_t turn = kScale | kRotate;
    FxTrack letter{
        .depth = 1,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = {.x = w, .angle0 = 180, .alpha = 0.0},
        .fla_colour = FxFlaColour::kPlain,
    };
    // The slide eases out; the document's keyframe keeps its default kind.
    letter.steps.push_back({.frames = n, .easing = 80, .flags = kMove | turn | kAlpha, .to = back, .tween_kind = 0});
    // With no frames to narrow and widen in, the front frame shows the
    // letter at rest.
    if (h > 0)
        letter.steps.push_back({.frames = h, .flags = turn, .to = narrow});
    // The document holds one frame and takes the front sliver from the widening's own .from. The
    // movie jumps to the sliver instead, so its widening simply carries on from there.
    if (fla)
        letter.steps.push_back({.kind = FxStep::Kind::kHold, .frames = 1});
    else
        letter.steps.push_back(
            {.kind = FxStep::Kind::kJump, .to = h > 0 ? front : FxState{}, .colour = FxColour::kAlpha});
    if (h > 0)
        letter.steps.push_back(
            {.frames = h, .flags = turn, .to = {}, .from = fla ? std::optional(front) : std::nullopt});
    return {.tracks = {letter}};
}
