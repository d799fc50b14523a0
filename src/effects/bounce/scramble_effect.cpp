/*
 * Builds Scramble from nested clips whose scripts do the animating at run time. UnitTable places
 * one scramble clip per unit under a name of its own, sets its first letters and attaches the load
 * and enter-frame actions; those change the letter in "ltr" and clone "ltrfade", whose inner
 * letter carries the fader's actions. The scripts find the clips and variables by these names, so
 * a rename must be made in the tables and the scripts alike. Each behaviour is written twice, as
 * assembled actions for the SWF and as script lines for the FLA, and both must be changed
 * together.
 */
#include "effects/bounce/scramble_effect.h"

#include "animation/fx_action_list.h"
#include "animation/fx_letter.h"
#include "animation/letter_action.h"
#include "swf/do_action_tag.h"

namespace {

// Clip event flags.
constexpr std::uint32_t kLoad = 1;
constexpr std::uint32_t kEnterFrame = 2;

// The result assembles a new tag at each call and hands it to the caller. It holds its own copy of
// the text, so the argument need not outlive this call.
FxActions Assembled(std::wstring text)
{
    return [text] { return FxActionList().Assemble(text).Finish(); };
}

// The fader's letter: on load it takes the scramble clip's letter; every
// frame it grows by 6 % and fades by 8 %, until it stops and removes its
// clip.
const wchar_t kFaderLoad[] = LR"(
    Push("sx", 100) SetVariable  Push("sy", 100) SetVariable  Push("alpha", 100) SetVariable
    Push("../ltr:dummyletter", "../../ltr:dummyletter") GetVariable SetVariable
    Push("step", 1) SetVariable)";

// The double NOT keeps the truth of 0 < alpha, so the jump to visible is taken while alpha is
// positive. From 100 in steps of 8, alpha is 4 after 12 frames, with the scale at 172, and -4 at
// the 13th, when the clip stops and removes itself. CallMethod takes the name, the object and the
// argument count 0 pushed first; Pop drops its result. Properties 2, 3 and 6 are _xscale, _yscale
// and _alpha, as the script form below shows.
const wchar_t kFaderEnterFrame[] = LR"(
    Constants("sx", "sy", "alpha", "_parent", "stop", "removeMovieClip", "..")
    Push(@"sx", @"sx") GetVariable Push(6) Add2 SetVariable
    Push(@"sy", @"sy") GetVariable Push(6) Add2 SetVariable
    Push(@"alpha", @"alpha") GetVariable Push(8) Subtract SetVariable
    Push(0.0, @"alpha") GetVariable Less2 NOT NOT If visible
    Push(0.0, @"_parent") GetVariable Push(@"stop") CallMethod Pop
    Push(0.0, @"_parent") GetVariable Push(@"removeMovieClip") CallMethod Pop
    Jump end
  visible:
    Push(@"..", 2.0f, @"sx") GetVariable SetProperty
    Push(@"..", 3.0f, @"sy") GetVariable SetProperty
    Push(@"..", 6.0f, @"alpha") GetVariable SetProperty
  end:)";

const wchar_t* const kFaderScript[] = {L"onClipEvent(load) {", L"sx = 100;", L"sy = 100;", L"alpha = 100;",
    L"_parent.ltr.dummyletter = _parent._parent.ltr.dummyletter;", L"step = 1;", L"}", L"onClipEvent(enterFrame) {",
    L"\tsx += 6;", L"\tsy += 6;", L"\talpha -= 8;", L"\tif (alpha <= 0) {", L"\t\t_parent.stop();",
    L"\t\t_parent.removeMovieClip();", L"\t}", L"\telse {", L"\t\tsetProperty(\"..\", _xscale, sx);",
    L"\t\tsetProperty(\"..\", _yscale, sy);", L"\t\tsetProperty(\"..\", _alpha, alpha);", L"\t}", L"}"};

// A unit's load event: steps = random(20), the timers, waitFor = 50.
const wchar_t kUnitLoad[] = LR"(
    Push(@"steps", 20) RandomNumber SetVariable  Push(@"startTimer") GetTime SetVariable
    Push(@"checkTimer", @"startTimer") GetVariable SetVariable  Push(@"waitFor", 50) SetVariable)";

// The unit's script, in the FLA form; NAME stands for its instance name.
const wchar_t* const kUnitScript[]
    = {L"onClipEvent(load) {", L"\tsteps = random(20);", L"\tstartTimer = getTimer();", L"\tcheckTimer = startTimer;",
        L"\twaitFor = 50;", L"}", L"onClipEvent(enterFrame) {", L"\tif(getTimer() - checkTimer > waitFor) {",
        L"\t\tif(steps >= 0) {", L"\t\t\tltr.dummyletter = chr(48 + random(74));", L"\t\t\tif (0 == steps) {",
        L"\t\t\t\tltr.dummyletter = _parent.NAME.ltr.final;", L"\t\t\t\ttellTarget(\"../NAME\") {",
        L"\t\t\t\t\tsetProperty(\"\", _alpha, 100);", L"\t\t\t\t}", L"\t\t\t}", L"\t\t\tk++;",
        L"\t\t\tduplicateMovieClip('ltrfade', 'ltrfade' + k, 14000-k);", L"\t\t\tsteps--;", L"\t\t}",
        L"\t\tcheckTimer = getTimer();", L"\t}", L"}"};

// Replaces each NAME in the line. The search resumes behind the inserted name, since a name that
// itself contains NAME would otherwise be found again without end.
std::wstring Named(std::wstring line, const std::wstring& name)
{
    for (std::size_t at = line.find(L"NAME"); at != std::wstring::npos; at = line.find(L"NAME", at + name.size()))
        line.replace(at, 4, name);
    return line;
}

} // namespace

ScrambleEffect::ScrambleEffect()
{
    uses_letter_clip = 1;
    // The random letters are drawn from these (and a few signs).
    extra_chars = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    SetName(L"Scramble", true);
    InitDefaults();
}

// No parameters of its own: only the defaults of the shared fields.
const FxParamTable* ScrambleEffect::Params() const
{
    static const FxParamTable table{.rows = {}, .default_apply_delay = 500, .default_apply = kLetter};
    return &table;
}

// The load event draws steps from 0 to 19, and a change happens while it is 0 or above, so a unit
// changes 1 to 20 times; a start at 3 gives four changes. At 33 ms a frame, the first check finds
// 33 and waits, the second finds 66 and acts. The letter code 48 + random(74) lies in 48 to 121,
// '0' to 'y'. CloneSprite takes the depth with 16384 added, where the script form passes 14000 -
// k; as k grows, newer ghosts lie beneath older ones. Named covers the whole text, so the
// Constants entry and its uses stay equal.
std::unique_ptr<DoActionTag> ScrambleEffect::UnitEnterFrameActions(const std::wstring& name)
{
    // Nothing until more than waitFor ms have passed since the last check;
    // then, while steps is 0 or above, a new random letter (on the last
    // change the final one, at full alpha) and a fading copy of the one it
    // leaves.
    return FxActionList()
        .Assemble(Named(LR"(
    Constants("waitFor", "checkTimer", "steps", "ltr:dummyletter", "../NAME/ltr:final", "", "k", "ltrfade")
    Push(@"waitFor") GetVariable GetTime Push(@"checkTimer") GetVariable Subtract Less2 NOT If done
    Push(@"steps") GetVariable Push(0.0) Less2 NOT NOT If checked
    Push(@"ltr:dummyletter", 48, 74) RandomNumber Add2 ASCIIToChar SetVariable
    Push(0.0, @"steps") GetVariable Equals2 NOT If fade
    Push(@"ltr:dummyletter", @"../NAME/ltr:final") GetVariable SetVariable
    SetTarget "../NAME" Push(@"", 6.0f, 100) SetProperty SetTarget ""
  fade:
    Push(@"k", @"k") GetVariable Increment SetVariable
    Push(@"ltrfade", @"ltrfade", @"k") GetVariable Add2 Push(16384, 14000, @"k") GetVariable Subtract Add2 CloneSprite
    Push(@"steps", @"steps") GetVariable Decrement SetVariable
  checked:
    Push(@"checkTimer") GetTime SetVariable
  done:)",
            name))
        .Finish();
}

// The order matters: the fader places the letter and the scramble clip places both, so each symbol
// follows those it uses. The tables are lambdas that read the ids when called, not when this list
// is made, and they capture this, so the effect must outlive the list.
std::vector<FxSymbol> ScrambleEffect::Symbols()
{
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &fader_clip_id,
            .fla_name = L"Scramble_FXFader%u",
            .table =
                [this](Form) {
                    // The actions sit on the letter inside the fader, so ".." in them is the fader
                    // clip, which they scale, fade and remove, and "../../ltr" is the visible
                    // letter of the scramble clip around it.
                    return FxTable{.tracks = {{
                                       .character = letter_clip_id,
                                       .name = L"ltr",
                                       .place_matrix = FxMatrix::kNone,
                                       .clip_actions
                                       = {{kLoad, Assembled(kFaderLoad)}, {kEnterFrame, Assembled(kFaderEnterFrame)}},
                                       .fla_instance_script = {std::begin(kFaderScript), std::end(kFaderScript)},
                                   }},
                        .stop = FxTable::Stop::kNone};
                }},
        {.id = &scramble_clip_id, .fla_name = L"Scramble_FX%u", .table = [this](Form form) { return Tracks(form); }},
    };
}

// The fader's instance is the template that the enter-frame actions clone; its clones carry the
// same inner letter with its actions.
FxTable ScrambleEffect::Tracks(Form) const
{
    return {.tracks = {{.depth = 1, .character = letter_clip_id, .name = L"ltr"},
                {.depth = 2, .character = fader_clip_id, .name = L"ltrfade"}},
        .stop = FxTable::Stop::kNone};
}

FxTable ScrambleEffect::UnitTable(
    Form, std::uint32_t index, std::uint16_t, std::uint32_t start, std::int32_t x, std::int32_t y) const
{
    const std::wstring name = fxletter::UnitName(index);
    // Copied here because the lambda below runs on its own later, when current_char may already
    // belong to another unit.
    const std::uint32_t c = current_char;
    std::vector<std::wstring> script;
    for (const wchar_t* line : kUnitScript)
        script.push_back(Named(line, name));
    // The unit keeps its own letter as "final", shows a random one and
    // starts half transparent.
    auto first = [name, c]() -> std::unique_ptr<DoActionTag> {
        auto tag = std::make_unique<DoActionTag>();
        // Written to the tag first, so the unit's own letter is stored ahead of the random one and
        // the alpha of 50. The script lines of the FLA form keep the same order.
        AddLetterAssignment(*tag, name + L"/ltr:final", c);
        FxActionList rest;
        rest.Assemble(Named(LR"(Push("NAME/ltr:dummyletter", 48, 74) RandomNumber Add2 ASCIIToChar SetVariable
            Push("NAME") GetVariable Push(6.0f, 50) SetProperty)",
            name));
        // If the remaining actions cannot be added, the tag is dropped and null returned, so no
        // half-filled tag gets out.
        return rest.FinishInto(*tag) ? std::move(tag) : nullptr;
    };
    return {
        .tracks = {{
            .character = scramble_clip_id,
            .name = name,
            .start_frame = start,
            .start = {.x = x, .y = y},
            .end = {.actions = first,
                .script = {fxletter::SetVariableLine(name + L".ltr", L"final", c),
                    name + L".ltr.dummyletter = chr(48 + random(74));", L"setProperty(" + name + L", _alpha, 50);"}},
            .place_colour = FxColour::kNone,
            .actions_before_placement = true,
            .clip_actions
            = {{kLoad, Assembled(kUnitLoad)}, {kEnterFrame, [name] { return UnitEnterFrameActions(name); }}},
            .fla_instance_script = script,
        }}};
}
