/*
 * Makes a field of falling letter copies, driven by scripts in a three-frame loop. Frame one
 * clones a hidden template into dupltr1, dupltr2 and so on, frame two moves each copy down, and
 * frame three sends those past the bottom back to the top and returns to frame two. Each script
 * exists twice, as assembled actions for the movie and as source lines for the document, so a
 * change to one belongs in the other too. The scripts share the variables maxltr and tmp and the
 * clip names ltr, ltr2 and dupltr, which must match the track names in Tracks. The spins flag
 * picks the variant with separate axis scales and random angles.
 */
#include "effects/graphic_a/letter_field_effects.h"

#include <algorithm>
#include <cwchar>

#include "animation/fx_action_list.h"
#include "animation/fx_padded_clip.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// Fills the %d of a line in order.
std::wstring Line(const wchar_t* format, std::int64_t a = 0, std::int64_t b = 0)
{
    // The numbers are cast to int because %d reads an int. A format with fewer than two %d ignores
    // the spare arguments, and the finished line must fit in 256 characters with its terminator.
    wchar_t line[256];
    std::swprintf(line, 256, format, static_cast<int>(a), static_cast<int>(b));
    return line;
}

// The pool declared in its order, then the text, in which S, 2S and h
// stand as $S, $2S and $H.
void Assemble(FxActionList& list, std::initializer_list<const wchar_t*> pool, const std::wstring& text,
    std::int64_t s = 0, std::int64_t h = 0)
{
    // The constants go in before the text is assembled. Each caller lists them in the order in
    // which its text first uses them.
    for (const wchar_t* entry : pool)
        list.Constant(entry);
    std::wstring filled = text;
    const std::pair<const wchar_t*, std::int64_t> values[] = {{L"$2S", 2 * s}, {L"$S", s}, {L"$H", h}};
    // The search starts again from the front after each replacement and ends because the numbers
    // put in contain no key. With s = 24, $S becomes 24 and $2S becomes 48. Other marks, such as
    // $MAX, must be filled in by the caller first.
    for (const auto& [key, value] : values)
        for (std::size_t at = filled.find(key); at != std::wstring::npos; at = filled.find(key))
            filled.replace(at, std::wcslen(key), std::to_wstring(value));
    list.Assemble(filled);
}

// Uses a fresh list for each script, so no constants carry over from one to the next. Finish
// closes the list, which is why a script that needs more actions after its text calls Assemble
// itself.
std::unique_ptr<DoActionTag> Assembled(
    std::initializer_list<const wchar_t*> pool, const std::wstring& text, std::int64_t s = 0, std::int64_t h = 0)
{
    FxActionList list;
    Assemble(list, pool, text, s, h);
    return list.Finish();
}

// The scripts' size lines: one random size for both axes, or each its own.
const wchar_t* const kSizeLines[] = {L"temp_var = (Number(random(125))+25);",
    L"setProperty(\"dupltr\" add tmp, _xscale, temp_var);", L"setProperty(\"dupltr\" add tmp, _yscale, temp_var);"};
// random(120) gives 0 to 119, so each axis gets its own scale from 10 to 129 percent and the
// copies come out stretched or squashed.
const wchar_t* const kSpinSizeLines[] = {L"setProperty(\"dupltr\" add tmp, _xscale, (Number(random(120))+10));",
    L"setProperty(\"dupltr\" add tmp, _yscale, (Number(random(120))+10));"};

} // namespace

LetterFieldEffect::LetterFieldEffect()
{
    uses_letter_clip = 1;
    SetName(L"Letter Field", true);
    InitDefaults();
}

const FxParamTable* LetterFieldEffect::Params() const
{
    // The rows are static and shared by all instances; each one names a member, not an object's
    // value.
    static const FxParamRow rows[] = {
        {.attribute = "fade_speed",
            .field = FxField<&LetterFieldEffect::fade_speed>(),
            .kind = FxParamKind::kMs,
            .default_value = 800,
            .min_value = 0,
            .label = L"Speed:",
            .label_width = 40,
            .field_width = 40,
            .key_filter = 6},
        FxColorRow("field_color", FxField<&LetterFieldEffect::field_color>(), 0x00FF00, true),
        // Every copy is looped over on every frame of every letter: a file
        // cannot ask for more than a thousand.
        {.attribute = "max_field",
            .field = FxField<&LetterFieldEffect::max_field>(),
            .kind = FxParamKind::kInt,
            .default_value = 8,
            .min_value = 0,
            .max_value = 1000,
            .label = L"Max Letters:",
            .label_width = 60,
            .field_width = 40,
            .key_filter = 4},
    };
    // The panel shows the count before the colour.
    static const std::uint8_t panel_order[] = {0, 2, 1};
    // The numbers in panel_order are indexes into rows, so moving a row means changing them as
    // well.
    static const FxParamTable table{
        .rows = rows, .panel_order = panel_order, .default_apply_delay = 100, .default_apply = text_fx::kLetter};
    return &table;
}

// A negative speed counts as zero; cast without the clamp, -1 would turn into more than four
// billion milliseconds.
std::uint32_t LetterFieldEffect::UnitMs() const { return static_cast<std::uint32_t>(std::max(fade_speed, 0)); }

std::vector<FxSymbol> LetterFieldEffect::Symbols()
{
    // Each symbol is placed by the one after it: the letter in the fade clip, the fade clip in the
    // effect clip. The callbacks hold this, so the effect must outlive their use.
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        {.id = &fade_clip_id, .fla_name = fade_format, .table = [this](Form form) { return FadeTracks(form); }},
        // The clip lasts the fade's frames, though its loop only ever plays its first three.
        fxsymbols::PaddedClip(*this, &effect_clip_id, clip_format, [this](Form form) { return Tracks(form); },
            {.min_frames = UnitFrames()}),
    };
}

FxTable LetterFieldEffect::FadeTracks(Form) const
{
    // The fade has a clip of its own so that it can run its full length while the clip around it
    // keeps looping over two frames.
    return {.tracks = {{
                .character = letter_clip_id,
                .name = L"ltr",
                .start = {.alpha = 0.0},
                .steps = {{.frames = UnitFrames(), .flags = kAlpha, .tween_kind = 0}},
                .place_matrix = FxMatrix::kNone,
                .place_colour = FxColour::kAlpha,
            }}};
}

FxTable LetterFieldEffect::Tracks(Form form) const
{
    // Sets how far the letter and template layers reach. The end frame is counted from zero, so 20
    // frames end at 19, and zero frames still end at 0.
    const std::int64_t f = UnitFrames();
    FxTrack fade{
        .character = fade_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
        // The fade clip hands the character it is given on to its letter.
        .letter = FxTrack::Letter::kCopy,
        .letter_at = FxTrack::LetterAt::kBeforePlacement,
        .letter_path = L"ltr.ltr",
    };
    // The template, tinted, a stage height above the letter.
    FxTrack templ{
        .depth = 2,
        .character = letter_clip_id,
        .name = L"ltr2",
        .start = {.y = -StageHeight()},
        .place_colour = FxColour::kSolid,
        .solid_colour = field_color,
        .fla_colour = FxFlaColour::kSolid,
    };
    // A track with no character, there to carry the scripts: two holds of one frame each put
    // set-up on frame one, the fall on frame two and the respawn, as the track's end, on frame
    // three.
    FxTrack loop{.character = 0, .layer_name = L"Actions", .fla_hold = false};
    if (form == Form::kSwf) {
        loop.steps = {{.kind = FxStep::Kind::kHold, .frames = 1, .actions = [this] { return SetUpActions(); }},
            {.kind = FxStep::Kind::kHold, .frames = 1, .actions = [this] { return FallActions(); }}};
        loop.end.actions = [this] { return RespawnActions(); };
    } else {
        // RespawnScript jumps to the label doLoop by name, so the two must change together. The
        // movie has no such label and goes back by frame number.
        loop.steps = {{.kind = FxStep::Kind::kHold, .frames = 1, .script = SetUpScript()},
            {.kind = FxStep::Kind::kHold, .frames = 1, .label = L"doLoop", .script = FallScript()}};
        loop.end.script = RespawnScript();
    }
    // The letter and the template span the fade in the symbol.
    return {.tracks = {fade, templ, loop}, .stop = FxTable::Stop::kNone, .end_frame = std::max<std::int64_t>(f - 1, 0)};
}

// Hands the letter's character to the template, then clones it in a loop. tmp runs from 1 while it
// is less than maxltr, so a max_field of 8 makes dupltr1 to dupltr7, and 0 or 1 makes none. The
// numbers given to SetProperty and GetProperty are Flash's property indexes: 0 is _x, 1 _y, 2
// _xscale, 3 _yscale, 6 _alpha and 10 _rotation.
std::unique_ptr<DoActionTag> LetterFieldEffect::SetUpActions() const
{
    // A copy's x is the letter's x plus s minus random(2s); with s = 24 that is from 23 to the
    // left to 24 to the right.
    const auto s = static_cast<std::int64_t>(T(PointSize()));
    // Track positions are in twips, 20 to a pixel, but _y is in pixels: a stage height of 8000
    // gives h = 400, and the copies start at -400.
    const std::int64_t h = StageHeight() / 20;
    std::wstring text = LR"(
        Push(@"ltr2:dummyletter", @"ltr:dummyletter") GetVariable SetVariable
        Push(@"maxltr", $MAX) SetVariable
        Push(@"tmp", 1) SetVariable
      test:
        Push(@"tmp") GetVariable ToNumber Push(@"maxltr") GetVariable ToNumber Less2 NOT If end
        Push(@"ltr2", @"dupltr", @"tmp") GetVariable StringAdd Push(16384, @"tmp") GetVariable Add2 CloneSprite
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(@":dummyletter") StringAdd
            Push(@"ltr:dummyletter") GetVariable SetVariable
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(0.0f, @"ltr", 0.0) GetProperty ToNumber Push($S) Add2
            Push($2S) RandomNumber Subtract SetProperty
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(6.0f, 70) RandomNumber ToNumber Push(10) Add2 SetProperty
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(1.0f, -$H) SetProperty)";
    // Spin draws a random number for each axis. Otherwise a single draw goes through temp_var to
    // both axes, so the copy keeps its proportions at 26 to 150 percent.
    text += spins ? LR"(
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(2.0f, 120) RandomNumber ToNumber Push(10) Add2 SetProperty
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(3.0f, 120) RandomNumber ToNumber Push(10) Add2 SetProperty)"
                  : LR"(
        Push(@"temp_var", 125) RandomNumber ToNumber Push(26) Add2 SetVariable
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(2.0f, @"temp_var") GetVariable SetProperty
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(3.0f, @"temp_var") GetVariable SetProperty)";
    // Closes the loop opened in the first piece of text; the labels test and end are split between
    // the pieces, so their order matters.
    text += LR"(
        Push(@"tmp", @"tmp") GetVariable ToNumber Push(1) Add2 SetVariable
        Jump test
      end:)";
    const std::wstring max = std::to_wstring(max_field);
    // The mark must be in the text, since replace throws when find has found nothing. The 4 is the
    // length of $MAX.
    text.replace(text.find(L"$MAX"), 4, max);
    if (spins)
        return Assembled(
            {L"ltr2:dummyletter", L"ltr:dummyletter", L"maxltr", L"tmp", L"ltr2", L"dupltr", L":dummyletter", L"ltr"},
            text, s, h);
    // Only this variant's text uses temp_var, so its pool has one entry more.
    return Assembled({L"ltr2:dummyletter", L"ltr:dummyletter", L"maxltr", L"tmp", L"ltr2", L"dupltr", L":dummyletter",
                         L"ltr", L"temp_var"},
        text, s, h);
}

// Larger copies fall faster, which gives the field depth: one at 100 percent moves 12 pixels a
// pass, one at 50 percent 6. A pass comes once per turn of the two-frame loop.
std::unique_ptr<DoActionTag> LetterFieldEffect::FallActions() const
{
    // Every copy falls by 0.12 of its x scale in percent.
    std::wstring text = LR"(
        Push(@"tmp", 1) SetVariable
      test:
        Push(@"tmp") GetVariable ToNumber Push(@"maxltr") GetVariable ToNumber Less2 NOT If end
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(1.0f, @"dupltr", @"tmp") GetVariable StringAdd Push(1)
            GetProperty Push(0.12, @"dupltr", @"tmp") GetVariable StringAdd Push(2) GetProperty Multiply Add2
            SetProperty)";
    // The angle is set, not added to: each pass gives the copy a new one from 0 to 359 degrees,
    // whatever it had before.
    if (spins)
        text += LR"(
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(10.0f, 360) RandomNumber ToNumber SetProperty)";
    text += LR"(
        Push(@"tmp", @"tmp") GetVariable ToNumber Push(1) Add2 SetVariable
        Jump test
      end:)";
    // The text has no size marks, so s and h stay at their defaults.
    return Assembled({L"tmp", L"maxltr", L"dupltr"}, text);
}

// Tests h < _y for each copy and skips to next when that is false, so a copy exactly at h still
// falls once more. With h = 400, a copy at 100 percent goes from -400 past 400 in 67 passes.
std::unique_ptr<DoActionTag> LetterFieldEffect::RespawnActions() const
{
    const auto s = static_cast<std::int64_t>(T(PointSize()));
    const std::int64_t h = StageHeight() / 20;
    // Every copy below h starts again from the top with new values.
    std::wstring text = LR"(
        Push(@"tmp", 1) SetVariable
      test:
        Push(@"tmp") GetVariable ToNumber Push(@"maxltr") GetVariable ToNumber Less2 NOT If end
        Push($H, @"dupltr", @"tmp") GetVariable StringAdd Push(1) GetProperty Less2 NOT If next
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(6.0f, 70) RandomNumber ToNumber Push($ALPHA) Add2
            SetProperty)";
    // A new size also means a new speed, as FallActions works from the x scale.
    text += spins ? LR"(
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(2.0f, 120) RandomNumber ToNumber Push(10) Add2 SetProperty
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(3.0f, 120) RandomNumber ToNumber Push(10) Add2 SetProperty)"
                  : LR"(
        Push(@"temp_var", 125) RandomNumber ToNumber Push(26) Add2 SetVariable
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(2.0f, @"temp_var") GetVariable SetProperty
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(3.0f, @"temp_var") GetVariable SetProperty)";
    // The label next stands before the counter's step, so copies that are still falling are
    // counted too; otherwise the loop would never get past them.
    text += LR"(
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(1.0f, -$H) SetProperty
        Push(@"dupltr", @"tmp") GetVariable StringAdd Push(0.0f, @"ltr", 0.0) GetProperty ToNumber Push($S) Add2
            Push($2S) RandomNumber Subtract SetProperty
      next:
        Push(@"tmp", @"tmp") GetVariable ToNumber Push(1) Add2 SetVariable
        Jump test
      end:)";
    // The respawned copies of Letter Field are a point more opaque.
    text.replace(text.find(L"$ALPHA"), 6, spins ? L"10" : L"11");
    // The list stays open here because the jump and Play follow the loop. ActionGotoFrame counts
    // from zero, so 1 is the second frame, and set-up does not run again.
    FxActionList list;
    if (spins)
        Assemble(list, {L"tmp", L"maxltr", L"dupltr", L"ltr"}, text, s, h);
    else
        Assemble(list, {L"tmp", L"maxltr", L"dupltr", L"temp_var", L"ltr"}, text, s, h);
    // Then on from the fall step.
    return list.Do<ActionGotoFrame>(1).Assemble(L"Play").Finish();
}

// The document's form of SetUpActions. Here duplicateMovieClip takes plain tmp as its depth, while
// the assembled CloneSprite needs 16384 added, which Flash does itself when it compiles the
// source.
std::vector<std::wstring> LetterFieldEffect::SetUpScript() const
{
    const auto s = static_cast<std::int64_t>(T(PointSize()));
    const std::int64_t h = StageHeight() / 20;
    std::vector<std::wstring> lines = {L"ltr2.dummyletter = ltr.dummyletter;", Line(L"maxltr = %d;", max_field),
        L"tmp = 1;", L"while (Number(tmp)<Number(maxltr)) {",
        L"\tduplicateMovieClip(\"ltr2\", \"dupltr\" add tmp, tmp);",
        L"set(\"dupltr\" add tmp add \".dummyletter\", ltr.dummyletter);",
        Line(L"setProperty(\"dupltr\" add tmp, _x, (Number((getProperty(\"ltr\", _x)))+%d)-(random(%d)));", s, 2 * s),
        L"setProperty(\"dupltr\" add tmp, _alpha, (Number(random(70))+10));",
        Line(L"setProperty(\"dupltr\" add tmp, _y, -%d);", h)};
    if (spins)
        lines.insert(lines.end(), std::begin(kSpinSizeLines), std::end(kSpinSizeLines));
    else
        lines.insert(lines.end(), std::begin(kSizeLines), std::end(kSizeLines));
    // These lines step the counter and close the while, so the size lines must go in before them.
    lines.insert(lines.end(), {L"tmp = Number(tmp)+1;", L"}"});
    return lines;
}

// The document's form of FallActions, with the same factor of 0.12 on the x scale.
std::vector<std::wstring> LetterFieldEffect::FallScript() const
{
    std::vector<std::wstring> lines = {L"tmp = 1;", L"while (Number(tmp)<Number(maxltr)) {",
        L"setProperty(\"dupltr\" add tmp, _y, getProperty(\"dupltr\" add tmp,_y) + (.12*(getProperty(\"dupltr\" add "
        L"tmp, _xscale))));"};
    if (spins)
        lines.push_back(L"setProperty(\"dupltr\" add tmp, _rotation, (Number(random(360))));");
    lines.insert(lines.end(), {L"tmp = Number(tmp)+1;", L"}"});
    return lines;
}

std::vector<std::wstring> LetterFieldEffect::RespawnScript() const
{
    const auto s = static_cast<std::int64_t>(T(PointSize()));
    const std::int64_t h = StageHeight() / 20;
    // The third line opens an if inside the while; its test, _y > h, is the assembled h < _y
    // turned round.
    std::vector<std::wstring> lines = {L"tmp = 1;", L"while (Number(tmp)<Number(maxltr)) {",
        Line(L"if (getProperty(\"dupltr\" add tmp , _y) > %d) {", h),
        L"setProperty(\"dupltr\" add tmp, _alpha, (Number(random(70))+10));"};
    if (spins)
        lines.insert(lines.end(), std::begin(kSpinSizeLines), std::end(kSpinSizeLines));
    else
        lines.insert(lines.end(), std::begin(kSizeLines), std::end(kSizeLines));
    // The first brace closes the if and the second the while. The counter's step stands between
    // them so that it runs for each copy, respawned or not.
    lines.insert(lines.end(),
        {Line(L"setProperty(\"dupltr\" add tmp, _y, -%d);", h),
            Line(L"setProperty(\"dupltr\" add tmp, _x, (Number((getProperty(\"ltr\", _x)))+%d)-(random(%d)));", s,
                2 * s),
            L"}", L"tmp = Number(tmp)+1;", L"}", L"gotoAndPlay(\"doLoop\");"});
    return lines;
}

LetterFieldSpinEffect::LetterFieldSpinEffect()
{
    // The base constructor has already run with the plain settings; these lines replace its clip
    // names and display name. The scripts and symbols read spins and the formats when they are
    // built, so setting them here is early enough.
    spins = true;
    fade_format = L"LetterFieldSpin_Fade%u";
    clip_format = L"LetterFieldSpin_FX%u";
    SetName(L"Letter Field Spin", true);
    InitDefaults();
}
