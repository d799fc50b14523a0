/*
 * Assembles a two-track clip for either output form from step lists the caller supplies, timing
 * the copy's removal by the letter's steps.
 */
#include "effects/motion/meeting_copies.h"

#include <utility>

namespace motioncopies {

FxTable Meeting(FxForm form, std::uint16_t letter, const FxState& letter_start, std::vector<FxStep> letter_steps,
    const FxState& copy_start, std::vector<FxStep> copy_steps)
{
    // Measured on a copy of the steps, since letter_steps is moved into ltr below and can't be
    // relied on afterwards.
    const FxTrack probe{.steps = letter_steps};
    const std::int64_t meet = FxTable::LastFrame(probe);

    FxTrack ltr{
        .depth = 1,
        .character = letter,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = letter_start,
        .steps = std::move(letter_steps),
        .end = {.stop = true},
    };
    // Added after the measurement, so meet covers the caller's steps alone.
    ltr.steps.push_back({.kind = FxStep::Kind::kJump, .matrix = FxMatrix::kNone, .colour = FxColour::kAlpha});

    FxTrack copy{
        .depth = 2,
        .character = letter,
        .name = L"ltr2",
        .start = copy_start,
        .steps = std::move(copy_steps),
        .letter = FxTrack::Letter::kCopy,
        .letter_at = FxTrack::LetterAt::kBeforePlacement,
    };
    if (form == FxForm::kSwf) {
        // Counted from the letter's steps, not the copy's: copy steps running past meet would be
        // cut off here.
        copy.remove_frame = meet + 1;
    } else {
        copy.fla_hold = false;
    }
    return {.tracks = {std::move(ltr), std::move(copy)}, .stop = FxTable::Stop::kNone};
}

} // namespace motioncopies
