/*
 * Turns one unit's recorded placement into a one-track table and adds it after the entry, in the
 * lent sprite for SWF or on the unit's own layer for FLA. The subclass gives the steps through
 * ExitTrack; the code here adds what depends on the unit, such as its name, character and start
 * frame. A call without its unit, placement or target does nothing, while a table that cannot be
 * written fails the build.
 */
#include "animation/unit_exit_effect.h"

#include <algorithm>

#include "animation/fx_letter.h"

namespace {

const wchar_t kTooLong[] = L"An item lasts more than 65535 frames.";

// The frames a track's steps take.
std::int64_t Span(const FxTrack& track)
{
    std::int64_t span = 0;
    // A jump takes one frame whatever its count says, and a negative run takes none: a jump, a run
    // of 10 and a run of -3 span 11 frames.
    for (const FxStep& step : track.steps)
        span += step.kind == FxStep::Kind::kJump ? 1 : std::max<std::int64_t>(step.frames, 0);
    return span;
}

} // namespace

FxState UnitExitEffect::Recorded(const PlacedUnit& state)
{
    return {.x = state.x,
        .y = state.y,
        .scale_x = state.scale_x,
        .scale_y = state.scale_y,
        .angle0 = static_cast<double>(state.angle0),
        .angle1 = static_cast<double>(state.angle1)};
}

FxState UnitExitEffect::Position(const PlacedUnit& state) { return {.x = state.x, .y = state.y}; }

void UnitExitEffect::PlaceOutUnitSwf(
    std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t*, std::uint16_t*)
{
    if (!unit || !placed || !sprite)
        return;
    FxTrack track = ExitTrack(*placed, FxForm::kSwf);
    track.depth = unit->depth;
    track.character = static_cast<std::uint16_t>(placed->character);
    track.name = fxletter::UnitName(index);
    track.start_frame = unit->start;
    track.moves_with_placement = true;
    track.rest_rule = false;
    track.place_colour = FxColour::kNone;
    // A fresh copy of the letter clip takes the unit's letter; a glyph
    // moves where the entry left it.
    if (uses_letter_clip) {
        track.place = FxTrack::Place::kReplace;
        track.letter = FxTrack::Letter::kUnit;
        track.letter_at = FxTrack::LetterAt::kBeforePlacement;
        track.letter_char = unit->character & 0xFFFF;
    } else {
        track.place = FxTrack::Place::kNone;
    }
    // ExitTrack only says that the unit goes; the frame is worked out here. A unit that starts at
    // 20 and has 11 frames of steps is removed at 31.
    if (track.remove_frame >= 0)
        track.remove_frame = unit->start + Span(track);
    const FxTable table{.tracks = {track}, .stop = FxTable::Stop::kNone};
    if (!table.BuildSwf(*sprite))
        FailBuild(kTooLong);
}

void UnitExitEffect::PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed)
{
    // The hold comes last in this test, so it runs only for a unit with a layer, and before the
    // exit is appended behind it.
    if (!unit || !placed || !unit->layer || !HoldUnitLayerFla(*unit))
        return;
    FxTrack track = ExitTrack(*placed, FxForm::kFla);
    track.character = static_cast<std::uint16_t>(placed->character);
    track.name = fxletter::UnitName(index);
    track.start_frame = 0;
    track.fla_hold = false;
    if (uses_letter_clip) {
        track.letter = FxTrack::Letter::kUnit;
        track.letter_char = unit->character & 0xFFFF;
    }
    // The last state keeps its one frame; the unit is gone the frame after.
    if (track.remove_frame >= 0)
        track.remove_frame = Span(track) + 1;
    const FxTable table{.tracks = {track}, .stop = FxTable::Stop::kNone};
    if (!table.AppendFla(*unit->layer))
        FailBuild(kTooLong);
}
