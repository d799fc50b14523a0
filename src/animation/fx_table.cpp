/*
 * Works out when a table's tracks end and provides ready-made tracks for common letter movements
 * and a random jump. LastFrame gives the end of one track, and StopFrame takes the latest over the
 * table, from which the stop and end frames in the header follow. The ready-made tracks are plain
 * values that a caller can still adjust before the table is written.
 */
#include "animation/fx_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "swf/actions.h"
#include "swf/do_action_tag.h"

std::int64_t FxTable::LastFrame(const FxTrack& track)
{
    const std::int64_t start = std::max<std::int64_t>(track.start_frame, 0);
    // next is the first frame not yet used. The placement normally fills the start frame: start 5
    // with a tween of 10, a jump and a hold of 4 gives 6 + 15 = 21, so the last frame is 20. When
    // the first run shares the placement's frame, it is 19.
    std::int64_t next = track.moves_with_placement ? start : start + 1;
    for (const FxStep& step : track.steps)
        next += step.kind == FxStep::Kind::kJump ? 1 : std::max<std::int64_t>(step.frames, 0);
    // A track that moves with its placement but has no frames would otherwise end one frame before
    // it starts.
    return std::max(next - 1, start);
}

std::int64_t FxTable::StopFrame() const
{
    std::int64_t stop = 0;
    for (const FxTrack& track : tracks) {
        stop = std::max(stop, LastFrame(track));
        // A removal after the last step extends the table, while the default of -1 has no effect
        // because stop starts at 0.
        stop = std::max(stop, track.remove_frame);
    }
    return stop;
}

std::vector<std::wstring> FxTable::FirstFrameCopies() const
{
    std::vector<std::wstring> names;
    // Copies with a letter path of their own, without a name, or placed after frame 0 are left
    // out.
    for (const FxTrack& track : tracks)
        if (track.letter == FxTrack::Letter::kCopy && track.letter_path.empty() && !track.name.empty()
            && track.start_frame <= 0)
            names.push_back(track.name);
    return names;
}

namespace fxtable {

std::int64_t T(double v) { return static_cast<std::int64_t>(std::trunc(v)); }

FxTrack LetterTrack(std::uint16_t letter_clip, const FxState& start, std::vector<FxStep> steps)
{
    return {.depth = 1,
        .character = letter_clip,
        .name = L"ltr",
        .layer_name = L"Letter",
        .start = start,
        .steps = std::move(steps)};
}

FxTrack PlainLetterTrack(std::uint16_t letter_clip)
{
    FxTrack letter = LetterTrack(letter_clip);
    letter.place_matrix = FxMatrix::kNone;
    letter.place_colour = FxColour::kNone;
    return letter;
}

FxTrack FadingLetterTrack(std::uint16_t letter_clip, std::vector<FxStep> steps)
{
    FxTrack letter = LetterTrack(letter_clip, {.alpha = 0.0}, std::move(steps));
    // place_colour keeps its default, kWhenFading, so the placement still writes the alpha of 0.
    letter.place_matrix = FxMatrix::kNone;
    return letter;
}

FxTrack SplitCopyTrack(std::uint16_t letter_clip, std::int64_t start_frame, const FxStep& run,
    std::int64_t remove_frame, std::uint16_t depth, const wchar_t* name, const wchar_t* layer)
{
    return {.depth = depth,
        .character = letter_clip,
        .name = name,
        .layer_name = layer,
        .start_frame = start_frame,
        .steps = {run},
        .remove_frame = remove_frame,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        .letter = FxTrack::Letter::kCopy,
        .letter_at = FxTrack::LetterAt::kBeforePlacement,
        .fla_colour = FxFlaColour::kTransformFirst,
        .fla_hold = false};
}

FxTrack RandomSectionJump(std::int32_t sections, std::int64_t length)
{
    FxTrack jump;
    jump.fla_hold = false;
    // The numbers are captured by value because the actions are made later, when the table is
    // written; each call makes a new tag.
    jump.end.actions = [sections, length] {
        auto action = std::make_unique<DoActionTag>();
        auto push = [&action](std::int64_t value) {
            auto number = std::make_unique<ActionPush>();
            number->AddInteger(static_cast<std::int32_t>(value), 0xFFFFFFFF);
            action->AddAction(std::move(number));
        };
        // The order follows the stack: random replaces the section count, then the product and sum
        // are formed. With 3 sections of 40 frames the targets are 1, 41 and 81, counted from 1.
        push(sections);
        action->AddAction(std::make_unique<ActionRandomNumber>());
        push(length);
        action->AddAction(std::make_unique<ActionMultiply>());
        push(1);
        action->AddAction(std::make_unique<ActionAdd2>());
        action->AddAction(std::make_unique<ActionGotoFrame2>(1));
        return action;
    };
    wchar_t line[96];
    std::swprintf(line, 96, L"gotoAndPlay((random(%d)*%lld)+1);", sections, static_cast<long long>(length));
    jump.end.script = {line};
    return jump;
}

} // namespace fxtable
