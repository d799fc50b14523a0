/*
 * Shows random characters flipping in a unit until a counter runs out, then shows the unit's real
 * character. Tracks lays out two letter clips and a script track of three frames: the first draws
 * and counts, the second goes back, the third restores the character and stops. The movie gets
 * assembled actions and the FLA gets script text, so a change to the loop has to be made in both.
 * The scripts reach the clips by the instance names ltr and ltr2 and share the counter ltrcnt.
 */
#include "effects/graphic_a/airport_effect.h"

#include <algorithm>
#include <cwchar>

#include "animation/fx_action_list.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

namespace {

// Character codes 65 to 121 ("A" to "y") are drawn; the digits are there
// for the texts themselves.
const wchar_t kFlapCharacters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz0123456789";

// Runs on the ltr2 instance in the FLA, so _parent is the clip whose timeline counts in ltrcnt.
const wchar_t* const kLoadScript[] = {L"onClipEvent(load) {", L"_parent.ltrcnt = 0;", L"}"};

std::unique_ptr<DoActionTag> Assembled(const wchar_t* text) { return FxActionList().Assemble(text).Finish(); }

} // namespace

AirportEffect::AirportEffect()
{
    uses_letter_clip = 1;
    // The flips can show characters that the text itself doesn't contain, so they are listed here
    // in addition to it.
    extra_chars = kFlapCharacters;
    SetName(L"Airport", true);
    InitDefaults();
}

const FxParamTable* AirportEffect::Params() const
{
    static const FxParamRow rows[] = {FxMsRow("flip", FxField<&AirportEffect::flip>(), 1000, L"Flip:", 40)};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = text_fx::kLetter};
    return &table;
}

// A negative time is raised to 0 before the cast, which would otherwise turn -5 into 4294967291.
std::uint32_t AirportEffect::UnitMs() const { return static_cast<std::uint32_t>(std::max(flip, 0)); }

std::unique_ptr<DoActionTag> AirportEffect::FlipActions(std::uint32_t frames)
{
    FxActionList list;
    list.Constant(L"ltr:dummyletter").Constant(L"ltr2:dummyletter").Constant(L"ltrcnt");
    // RandomNumber takes the 57 and leaves 0 to 56, and adding 65 gives a code from 65 to 121. The
    // variable name pushed first stays below on the stack until SetVariable uses it.
    list.Assemble(LR"(
        Push(@"ltr:dummyletter", 65, 57) RandomNumber ToNumber Add2 ASCIIToChar SetVariable
        Push(@"ltr2:dummyletter", 65, 57) RandomNumber ToNumber Add2 ASCIIToChar SetVariable
        Push(@"ltrcnt", @"ltrcnt") GetVariable ToNumber Push(1) Add2 SetVariable)");
    // The limit lies under the counter, so Less2 tests frames < ltrcnt, and NOT makes the jump
    // happen while the limit isn't passed. With 24 frames, counts 1 to 24 go on flipping and 25
    // falls through to the exit. The limit is capped because it is pushed as a signed integer.
    list.Push({FxPushValue::Integer(static_cast<std::int32_t>(std::min<std::uint32_t>(frames, INT32_MAX))),
        FxPushValue::Constant(L"ltrcnt")});
    list.Assemble(L"GetVariable ToNumber Less2 NOT If flipping");
    // Frames count from 0 here, so 2 is the frame that restores the character. The label closes
    // the jump assembled in the call before, so both must go into the same list.
    list.Do<ActionGotoFrame>(2).Assemble(L"Play flipping:");
    return list.Finish();
}

FxTable AirportEffect::Tracks(Form form) const
{
    const std::uint32_t f = MsToFrames(flip);
    // The second letter, at alpha 0.6, is removed at frame 2, so only the ltr clip is left to show
    // the final character.
    FxTrack behind{
        .character = letter_clip_id,
        .name = L"ltr2",
        .layer_name = L"Letter2",
        .start = {.alpha = 0.6},
        .remove_frame = 2,
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kAlpha,
        .fla_hold = false,
        .fla_instance_script = {std::begin(kLoadScript), std::end(kLoadScript)},
    };
    FxTrack letter{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    // The loop: frame 0 draws and counts, frame 1 goes back to it, frame 2
    // shows the unit's own character and stops.
    FxTrack actions{.character = 0, .layer_name = L"Actions", .fla_hold = false};
    if (form == Form::kSwf) {
        // The lambda holds its own copy of f, so it can still run after Tracks has returned.
        actions.steps = {{.kind = FxStep::Kind::kHold, .frames = 1, .actions = [f] { return FlipActions(f); }},
            {.kind = FxStep::Kind::kHold, .frames = 1, .actions = [] { return Assembled(L"PreviousFrame Play"); }}};
        actions.end.actions
            = [] { return Assembled(LR"(Push("ltr:dummyletter", "dummyletter") GetVariable SetVariable Stop)"); };
    } else {
        wchar_t test[64];
        // The test matches the movie's: leave once the counter exceeds f. The text needs at most
        // 33 characters with its terminator, even for a ten-digit number.
        std::swprintf(test, 64, L"if (Number(ltrcnt)>%u) {", f);
        actions.steps = {{.kind = FxStep::Kind::kHold,
                             .frames = 1,
                             .script = {L"ltr.dummyletter = chr(65+Number(random(57)));",
                                 L"ltr2.dummyletter = chr(65+Number(random(57)));", L"ltrcnt = Number(ltrcnt)+1;", test,
                                 L"\tgotoAndPlay (\"Finish\");", L"}"}},
            {.kind = FxStep::Kind::kHold, .frames = 1, .script = {L"prevFrame();", L"play();"}}};
        // The label has to match the gotoAndPlay target in the first frame's script.
        actions.end.label = L"Finish";
        actions.end.script = {L"ltr.dummyletter = dummyletter;", L"stop();"};
    }
    // No stop is requested from the table, because the last frame's own script stops the clip.
    return {.tracks = {behind, letter, actions}, .stop = FxTable::Stop::kNone};
}

std::uint16_t AirportEffect::PlaceUnitSwf(text_item* item, std::uint32_t index, std::uint16_t glyph,
    std::uint32_t start, std::int32_t x, std::int32_t y, SwfFileWriter* writer)
{
    return PlaceLetterSwf(item, index, glyph, start, x, y, writer, true);
}

FlaLayer* AirportEffect::PlaceUnitFla(text_item* item, std::uint32_t index, std::uint16_t glyph, std::uint32_t start,
    std::int32_t x, std::int32_t y, FlaTimeline* timeline)
{
    return PlaceLetterFla(item, index, glyph, start, x, y, timeline, true);
}
