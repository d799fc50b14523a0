/*
 * Nests three symbols to shake a letter without end: the letter clip, a looping shake clip around
 * it, and the effect clip that holds the shake clip. The effect clip passes its letter down to the
 * innermost clip and stops, while the shake clip goes on looping by itself. Both forms share this
 * structure, with assembled actions for the movie and script lines for the document.
 */
#include "effects/motion/earthquake_effect.h"

#include <algorithm>

#include "animation/fx_action_list.h"
#include "animation/fx_letter.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

using Kind = FxStep::Kind;

EarthquakeEffect::EarthquakeEffect()
{
    SetName(L"Earthquake", true);
    InitDefaults();
}

// The speed is saved but has no row in the panel.
const FxParamTable* EarthquakeEffect::Params() const
{
    static const FxParamRow rows[] = {{.attribute = "speed",
        .field = FxField<&SpeedClipEffect::speed>(),
        .kind = FxParamKind::kMs,
        .default_value = 100,
        .min_value = 0}};
    static const FxParamTable table{.rows = rows, .default_apply_delay = 200, .default_apply = kLetter};
    return &table;
}

// The loop needs one frame to shake the letter and another to jump back, so a speed of 0 still
// gives 2.
std::uint32_t EarthquakeEffect::UnitFrames() const { return std::max<std::uint32_t>(F(), 2); }

std::vector<FxSymbol> EarthquakeEffect::Symbols()
{
    // The order runs from the inside out, as each later table places the clip before it by its id.
    // The table functions capture this, so the effect must outlive the list.
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &shake_clip_id,
            .fla_name = L"EarthquakeShake_FX%u",
            .table = [this](Form form) { return ShakeTracks(form); }},
        {.id = &effect_clip_id,
            .fla_name = std::wstring(SymbolPrefix()) + L"%u",
            .table = [this](Form form) { return Tracks(form); }},
    };
}

FxTable EarthquakeEffect::ShakeTracks(Form form) const
{
    const std::int64_t f = UnitFrames();
    // A new offset and tilt each time the clip passes its first frame.
    const FxActions shake = [] {
        // Properties 0, 1 and 10 are _x, _y and _rotation. The draws give -2 to 0 for the offsets
        // and -3 to 3 for the tilt; they are set, not added, so the letter never wanders off.
        return FxActionList()
            .Assemble(LR"(Constants("ltr")
                Push(@"ltr", 0.0f, 3) RandomNumber Push(2) Subtract SetProperty
                Push(@"ltr", 1.0f, 3) RandomNumber Push(2) Subtract SetProperty
                Push(@"ltr", 10.0f, 7) RandomNumber Push(3) Subtract SetProperty)")
            .Finish();
    };
    // GotoFrame counts from 0 and leaves the clip stopped, hence the Play; gotoAndPlay(1) in the
    // document means the same frame.
    const FxActions again = [] { return FxActionList().Do<ActionGotoFrame>(0).Assemble(L"Play").Finish(); };
    FxTrack letter{.character = letter_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone};
    if (form == Form::kSwf) {
        // The hold and the end frame together make f frames: with f = 3 the shake runs on the
        // first and the jump back on the third.
        letter.steps = {{.kind = Kind::kHold, .frames = f - 1, .actions = shake}};
        letter.end.actions = again;
        return {.tracks = {letter}, .stop = FxTable::Stop::kNone};
    }
    const FxTrack script{.depth = 2,
        .steps = {{.kind = Kind::kHold,
            .frames = f - 1,
            .script = {L"setProperty(\"ltr\", _x, random(3)-2);", L"setProperty(\"ltr\", _y, random(3)-2);",
                L"setProperty(\"ltr\", _rotation, random(7)-3);"}}},
        .end = {.script = {L"gotoAndPlay(1);"}},
        .fla_hold = false};
    return {.tracks = {letter, script}, .stop = FxTable::Stop::kNone, .end_frame = f - 1};
}

FxTable EarthquakeEffect::Tracks(Form form) const
{
    // The letter that the item hands this clip goes on to the letter clip
    // inside the shake clip; then the clip stands still for good.
    FxTrack shaker{.character = shake_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone};
    if (form == Form::kSwf) {
        // Both the shake clip and the letter clip inside it are named ltr, so the path repeats the
        // name. The copy comes before the Stop in a single action list.
        shaker.end.actions = [] {
            auto actions = fxletter::CopyLetterAction(L"ltr/ltr", L"ltr");
            actions->AddAction(std::make_unique<ActionStop>());
            return actions;
        };
        return {.tracks = {shaker}, .stop = FxTable::Stop::kNone};
    }
    shaker.end = {.stop = true, .script = {fxletter::CopyLetterLine(L"ltr.ltr", L"ltr")}};
    return {.tracks = {shaker}, .stop = FxTable::Stop::kNone, .end_frame = static_cast<std::int64_t>(UnitFrames()) - 1};
}
