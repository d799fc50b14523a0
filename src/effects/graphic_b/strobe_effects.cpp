/*
 * Drives both effects from one table: the kind given to the constructor picks a row of kKinds, and
 * the methods read name, flashes and flags from that row. Tracks turns each flash into one step of
 * the letter's track, while UnitFrames and UnitMs derive the length from the number of flashes, so
 * a changed flash list carries through to all three.
 */
#include "effects/graphic_b/strobe_effects.h"

#include <span>

#include "animation/fx_limits.h"

using namespace fxtable;

namespace {

// Where a flash step ends.
struct Flash {
    double scale_x, scale_y, alpha;
};

constexpr Flash kStrobeFlashes[] = {
    {2.5, 1.0, 0.0},
    {6.5, 1.0, 1.0},
    {19.5, 3.8, 0.0},
    {7.5, 1.0, 1.0},
    {4.0, 1.0, 0.0},
    {25.0, 25.0, 1.0},
    {6.5, 6.5, 0.0},
    {6.0, 6.0, 1.0},
    {5.5, 5.5, 0.0},
    {5.0, 5.0, 1.0},
    {4.5, 4.5, 0.0},
    {4.0, 4.0, 1.0},
    {3.5, 3.5, 0.0},
    {3.0, 3.0, 1.0},
    {2.5, 2.5, 0.0},
    {2.0, 2.0, 1.0},
    {1.5, 1.5, 0.0},
    {1.0, 1.0, 1.0},
};

constexpr Flash kBlink[] = {
    {1.0, 1.0, 0.0},
    {1.0, 1.0, 1.0},
};

// What tells the two apart.
struct StrobeRow {
    const wchar_t* name;
    const wchar_t* symbol_prefix;
    std::span<const Flash> flashes;
    std::uint32_t flags;
    // The clip stops on its last frame; otherwise it plays again.
    bool stops;
    // The document's tween kind; 0 leaves the keyframe's default.
    std::uint8_t tween_kind;
};

// Indexed by StrobeBase::Kind, so the rows must keep the order of that enum.
const StrobeRow kKinds[] = {
    {L"Strobe", L"Strobe_FX", kStrobeFlashes, kScale | kAlpha, true, 2},
    {L"Strobe 2", L"Strobe2_FX", kBlink, kAlpha, false, 0},
};

} // namespace

StrobeBase::StrobeBase(Kind kind)
    : kind_(kind)
{
    SetName(kKinds[kind_].name, true);
    InitDefaults();
}

const wchar_t* StrobeBase::SymbolPrefix() const { return kKinds[kind_].symbol_prefix; }

std::uint32_t StrobeBase::UnitFrames() const
{
    const auto steps = static_cast<std::uint32_t>(kKinds[kind_].flashes.size());
    // Must agree with the step length in Tracks: at F() = 12, Strobe's 18 flashes take 18 * 13 =
    // 234 frames and Strobe 2's two take 26.
    return fxlimits::Mul(steps, fxlimits::Add(F(), 1));
}

std::uint32_t StrobeBase::UnitMs() const
{
    return SpeedTimes(static_cast<std::uint32_t>(kKinds[kind_].flashes.size()));
}

FxTable StrobeBase::Tracks(Form) const
{
    const StrobeRow& row = kKinds[kind_];
    // Widened before the 1 is added, so the sum cannot wrap.
    const std::int64_t span = static_cast<std::int64_t>(F()) + 1;
    FxTrack letter = PlainLetterTrack(letter_clip_id);
    for (const Flash& f : row.flashes)
        letter.steps.push_back({.frames = span,
            .flags = row.flags,
            .to = {.scale_x = f.scale_x, .scale_y = f.scale_y, .alpha = f.alpha},
            .tween_kind = row.tween_kind});
    return {.tracks = {std::move(letter)}, .stop = row.stops ? FxTable::Stop::kAtEnd : FxTable::Stop::kNone};
}
