/*
 * Builds the frame tables of two endless letter effects whose randomness is left to the player's
 * own scripts. Both place the same six hidden, tinted copies of the letter. The first wraps them
 * in an inner clip that picks one copy on each loop, while the effect clip hands the letter down
 * to them; the second clones a random copy under a running number "tmp" and crossfades each clone
 * into the next. Each script exists twice, as action text for the movie and as ActionScript lines
 * for the document, so a change to one form has to be made in the other too.
 */
#include "effects/graphic_b/psychedelic_effects.h"

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "animation/fx_action_list.h"
#include "animation/fx_limits.h"
#include "animation/fx_padded_clip.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

using namespace fxtable;

namespace {

// The script of a frame, written the way the actions read.
FxActions Script(std::wstring text)
{
    // The text is captured by value because callers pass temporaries joined from several pieces;
    // it is assembled only when the returned function is called.
    return [text] { return FxActionList().Assemble(text).Finish(); };
}

// Psychedelic 1's swap script: every copy hidden, then one at random shown
// faint, stretched and turned.
constexpr const wchar_t* kSwapScript = LR"(
    Push(@"i", 1) SetVariable
  loop:
    Push(6, @"i") GetVariable Less2 NOT NOT If done
    Push(@"ltr", @"i") GetVariable StringAdd Push(6.0f, 0.0) SetProperty
    Push(@"i", @"i") GetVariable Increment SetVariable
    Jump loop
  done:
    Push(@"rltr", 6) RandomNumber ToNumber Push(1) Add2 SetVariable
    Push(@"ltr", @"rltr") GetVariable StringAdd Push(6.0f, 30) RandomNumber ToNumber Push(70) Add2 SetProperty
    Push(@"ltr", @"rltr") GetVariable StringAdd Push(2.0f, 100) RandomNumber ToNumber Push(25) Add2 SetProperty
    Push(@"ltr", @"rltr") GetVariable StringAdd Push(3.0f, 100) RandomNumber ToNumber Push(25) Add2 SetProperty
    Push(@"ltr", @"rltr") GetVariable StringAdd Push(10.0f, 360) RandomNumber ToNumber SetProperty
)";

// The document's twin of kSwapScript. With random(n) giving 0 to n - 1, the chosen copy gets an
// alpha of 70 to 99, each scale 25 to 124 percent and a rotation of 0 to 359 degrees. Hiding all
// six first is what clears the copy shown on the previous loop.
const std::vector<std::wstring> kSwapLines = {
    L"for (i=1;i<=6;i++) {",
    L"setProperty(\"ltr\" add i, _alpha, 0);",
    L"}",
    L"rltr = Number(random(6))+1;",
    L"setProperty(\"ltr\" add rltr, _alpha, Number(random(30))+70);",
    L"setProperty(\"ltr\" add rltr, _xscale, Number(random(100))+25);",
    L"setProperty(\"ltr\" add rltr, _yscale, Number(random(100))+25);",
    L"setProperty(\"ltr\" add rltr, _rotation, Number(random(360)));",
};

// Psychedelic 2's duplicate of a random copy, named "dupltr" and tmp, at
// depth 16384 + tmp, with the letter of the hidden "ltr".
constexpr const wchar_t* kDuplicate = LR"(
    Push(@"rltr", 6) RandomNumber ToNumber Push(1) Add2 SetVariable
    Push(@"ltr", @"rltr") GetVariable StringAdd Push(@"dupltr", @"tmp") GetVariable StringAdd
        Push(16384, @"tmp") GetVariable Add2 CloneSprite
    Push(@"dupltr", @"tmp") GetVariable StringAdd Push(@":dummyletter") StringAdd
        Push(@"ltr:dummyletter") GetVariable SetVariable
)";

// A property of the current duplicate.
std::wstring SetDup(const wchar_t* property, const wchar_t* value)
{
    // Property and value are pasted into the text as they stand, so both must already be valid
    // operands: 6.0f is alpha, 0.0f is x and 1.0f is y. SetDup(L"6.0f", L"0.0") ends in
    // "Push(6.0f, 0.0) SetProperty". The newline keeps the next piece apart when several are
    // joined.
    return std::wstring(LR"(Push(@"dupltr", @"tmp") GetVariable StringAdd Push()") + property + L", " + value
        + L") SetProperty\n";
}

// Works on whatever duplicate "tmp" names at that moment, so it has to come after the clone. The
// two scales are drawn separately, which stretches the letter unevenly.
constexpr const wchar_t* kRandomScales = LR"(
    Push(@"dupltr", @"tmp") GetVariable StringAdd Push(2.0f, 100) RandomNumber ToNumber Push(25) Add2 SetProperty
    Push(@"dupltr", @"tmp") GetVariable StringAdd Push(3.0f, 100) RandomNumber ToNumber Push(25) Add2 SetProperty
    Push(@"dupltr", @"tmp") GetVariable StringAdd Push(10.0f, 360) RandomNumber ToNumber SetProperty
)";

// The format must hold exactly one %lld, matching the long long passed on.
std::wstring Line(const wchar_t* format, long long value)
{
    // Room for 255 characters and the terminator; the setProperty lines formatted here are far
    // shorter.
    wchar_t line[256];
    std::swprintf(line, 256, format, value);
    return line;
}

// The document's twin of kDuplicate. It gives the depth as plain tmp, while the action form adds
// the 16384 itself, because duplicateMovieClip counts its depths from there.
const std::vector<std::wstring> kDuplicateLines = {
    L"rltr = Number(random(6))+1;",
    L"duplicateMovieClip(\"ltr\" add rltr, \"dupltr\" add tmp, tmp);",
    L"set(\"dupltr\" add tmp add \".dummyletter\", ltr.dummyletter);",
};
const std::vector<std::wstring> kScaleLines = {
    L"setProperty(\"dupltr\" add tmp, _xscale, Number(random(100))+25);",
    L"setProperty(\"dupltr\" add tmp, _yscale, Number(random(100))+25);",
    L"setProperty(\"dupltr\" add tmp, _rotation, Number(random(360)));",
};

void Append(std::vector<std::wstring>& lines, const std::vector<std::wstring>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
}

// A frame of Psychedelic 2's script track: SWF actions or FLA lines.
FxStep Frame(FxActions actions, std::vector<std::wstring> lines = {})
{
    // Each step lasts exactly one frame, so a step's index in the script track is also its frame
    // number; the layout of Psychedelic 2 relies on that. A null function stands for a frame
    // without actions.
    return {.kind = FxStep::Kind::kHold, .frames = 1, .actions = std::move(actions), .script = std::move(lines)};
}

} // namespace

void PsychedelicEffect::AddHiddenCopies(FxTable& table, std::uint16_t depth) const
{
    // Names count from 1 while k counts from 0: from depth 2, "ltr1" stands at 2 and "ltr6" at 7.
    // The scripts build these names from random(6) + 1, so the number of colours must stay equal
    // to the sixes written in them.
    for (std::size_t k = 0; k < std::size(kCopyColors); ++k)
        table.tracks.push_back({
            .depth = static_cast<std::uint16_t>(depth + k),
            .character = letter_clip_id,
            .name = L"ltr" + std::to_wstring(k + 1),
            .place_matrix = FxMatrix::kNone,
            .place_colour = FxColour::kSolidHidden,
            .solid_colour = kCopyColors[k],
            .fla_colour = FxFlaColour::kSolidHidden,
            .fla_extra_word = 2,
        });
}

Psychedelic1Effect::Psychedelic1Effect()
{
    SetName(L"Psychedelic 1", true);
    InitDefaults();
}

const FxParamTable* Psychedelic1Effect::Params() const { return SpeedParams<500, 500, 0>(); }

FxTable Psychedelic1Effect::SwapClip(Form form) const
{
    // Every layer spans the clip's U + 1 frames; the script stands with
    // the sixth copy.
    FxTable table{.stop = FxTable::Stop::kNone, .end_frame = UnitFrames()};
    // The copies go in before the script so that the sixth copy is the track just ahead of it,
    // whose layer it shares.
    AddHiddenCopies(table, 1);
    FxTrack script{.fla_shares_layer = true};
    if (form == Form::kSwf)
        script.end.actions = Script(kSwapScript);
    else
        script.end.script = kSwapLines;
    table.tracks.push_back(script);
    return table;
}

FxTable Psychedelic1Effect::Tracks(Form form) const
{
    // The instance is called "ltr" and its children "ltr1" to "ltr6", hence paths such as
    // "ltr/ltr1" in the actions below.
    FxTrack swap{
        .character = swap_clip_id,
        .name = L"ltr",
        .layer_name = L"Letter",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kNone,
    };
    if (form == Form::kSwf) {
        // Each copy takes the letter the unit gave the swap clip.
        swap.end.actions = [] {
            FxActionList list;
            // The constants are listed in the order the assignments first use them: the target of
            // copy 1, the shared source, then the targets of copies 2 to 6.
            list.Constant(L"ltr/ltr1:dummyletter").Constant(L"ltr:dummyletter");
            for (int k = 2; k <= 6; ++k)
                list.Constant(L"ltr/ltr" + std::to_wstring(k) + L":dummyletter");
            for (int k = 1; k <= 6; ++k)
                list.Assemble(L"Push(@\"ltr/ltr" + std::to_wstring(k)
                    + L":dummyletter\", @\"ltr:dummyletter\") GetVariable SetVariable");
            return list.Finish();
        };
    } else {
        // The copies are the swap clip's children, reached by dots.
        for (int k = 1; k <= 6; ++k)
            swap.end.script.push_back(L"ltr.ltr" + std::to_wstring(k) + L".dummyletter = ltr.dummyletter;");
    }
    return {.tracks = {swap}, .stop = FxTable::Stop::kNone, .end_frame = UnitFrames()};
}

std::vector<FxSymbol> Psychedelic1Effect::Symbols()
{
    // Neither clip stops: each plays its U + 1 frames and loops.
    const fxsymbols::ClipPadding loop{.min_frames = static_cast<std::int64_t>(UnitFrames()) + 1};
    // Each clip follows the one it places: letter, swap clip, effect clip. The table functions
    // read letter_clip_id and swap_clip_id when they are called, not here, so the ids must be
    // filled in by then; they also hold this, so the effect has to outlive the list.
    return {
        FxSymbol::StyleLetter(&letter_clip_id),
        fxsymbols::PaddedClip(
            *this, &swap_clip_id, L"Psychedelic1Swap_FX%u", [this](Form form) { return SwapClip(form); }, loop),
        fxsymbols::PaddedClip(
            *this, &effect_clip_id, L"Psychedelic1_FX%u", [this](Form form) { return Tracks(form); }, loop),
    };
}

Psychedelic2Effect::Psychedelic2Effect()
{
    SetName(L"Psychedelic 2", true);
    InitDefaults();
}

const FxParamTable* Psychedelic2Effect::Params() const { return SpeedParams<1000, 500, 0>(); }

FxTable Psychedelic2Effect::Tracks(Form form) const
{
    // Without frames to fade in the clip runs as with one: the fade step
    // stays finite and the jump goes back to the labelled frame.
    const std::int64_t u = std::max<std::int64_t>(UnitFrames(), 1);
    // Frame 0 holds the placements, frame 1 makes the first duplicate, frames 2 to u + 1 fade it
    // in, frames u + 2 to 2u + 1 crossfade and frame 2u + 2 cleans up and jumps. With u = 4 that
    // is 11 frames, numbered 0 to 10, with the loop target at 5.
    const std::int64_t frames = 2 * u + 3;
    FxTable table{.stop = FxTable::Stop::kNone, .end_frame = frames - 1};
    FxTrack letter{
        .character = letter_clip_id,
        .name = L"ltr",
        .place_matrix = FxMatrix::kNone,
        .place_colour = FxColour::kHidden,
        .fla_colour = FxFlaColour::kHidden,
    };
    // The letter stays hidden but cannot be left out: every duplicate reads its dummyletter from
    // this "ltr".
    table.tracks.push_back(letter);
    AddHiddenCopies(table, 2);
    FxTrack script{.fla_hold = false};
    if (frames > fxlimits::kMax16 + 1) {
        // Too long for the formats: the table fails on its frame limit
        // before any frame is worked out.
        script.steps = {{.kind = FxStep::Kind::kHold, .frames = frames}};
        table.tracks.push_back(script);
        return table;
    }
    // Alpha in percent per frame; u = 4 gives steps of 25. The sums below are clamped to 0 and 100
    // because repeated adding can overshoot through rounding.
    const double d = 100.0 / static_cast<double>(u);
    script.steps.push_back(Frame(nullptr)); // frame 0: the placements alone
    if (form == Form::kSwf) {
        script.steps.push_back(Frame(Script(LR"(Push(@"tmp", 1) SetVariable)" + std::wstring(kDuplicate)
            + SetDup(L"6.0f", L"0.0") + SetDup(L"0.0f", L"0.0") + SetDup(L"1.0f", L"0.0") + kRandomScales)));
        double a = 0;
        // Stops one short of u, since the frame after these sets the full 100 itself: with u = 4,
        // frames 2 to 4 show 25, 50 and 75.
        for (std::int64_t k = 1; k < u; ++k) {
            a = std::min(100.0, a + d);
            script.steps.push_back(Frame(Script(LR"(Push("dupltr", "tmp") GetVariable StringAdd Push(6.0f, )"
                + std::to_wstring(T(a)) + L") SetProperty")));
        }
        // Frame u + 1, where every pass begins. The current duplicate must be set to 100 before
        // tmp goes up, as afterwards the same expression names the new one. The higher number also
        // gives the new duplicate its own name and depth, so both can be on stage during the
        // crossfade.
        script.steps.push_back(Frame(Script(LR"(
            Push(@"dupltr", @"tmp") GetVariable StringAdd Push(6.0f, 100) SetProperty
            Push(@"tmp", @"tmp") GetVariable ToNumber Push(1) Add2 SetVariable)"
            + std::wstring(kDuplicate) + SetDup(L"0.0f", L"0.0") + SetDup(L"1.0f", L"0.0") + SetDup(L"6.0f", L"0.0")
            + kRandomScales)));
        double in = 0, out = 100;
        // tmp is the duplicate coming in and tmp - 1 the one going out. With u = 4 the pairs are
        // 25/75, 50/50, 75/25 and 100/0.
        for (std::int64_t k = 1; k <= u; ++k) {
            in = std::min(100.0, in + d);
            out = std::max(0.0, out - d);
            script.steps.push_back(Frame(Script(LR"(
                Push(@"dupltr", @"tmp") GetVariable StringAdd Push(6.0f, )"
                + std::to_wstring(T(in)) + LR"() SetProperty
                Push(@"dupltr", @"tmp") GetVariable Push(1) Subtract StringAdd Push(6.0f, )"
                + std::to_wstring(T(out)) + L") SetProperty")));
        }
        script.end.actions = [u] {
            FxActionList list;
            list.Assemble(LR"(
                Push(@"dupltr", @"tmp") GetVariable Push(1) Subtract StringAdd Push(6.0f, 0.0) SetProperty
                Push(@"dupltr", @"tmp") GetVariable Push(1) Subtract StringAdd RemoveSprite)");
            // Frame numbers count from zero here, so u + 1 is the step that starts a pass. The
            // length check above keeps it within half of fxlimits::kMax16, so the cast loses
            // nothing. Goto and Play together match the document's gotoAndPlay.
            list.Do<ActionGotoFrame>(static_cast<std::uint16_t>(u + 1));
            list.Do<ActionPlay>();
            return list.Finish();
        };
        table.tracks.push_back(script);
        // The label follows the labelled frame's actions.
        FxTrack label{.start_frame = u + 1, .fla_hold = false};
        // The movie jumps by number, not by this name, so if the layout shifts, the label's start
        // frame and the goto must move together.
        label.end.label = L"loopback";
        table.tracks.push_back(label);
        return table;
    }
    std::vector<std::wstring> first = {L"tmp = 1;"};
    Append(first, kDuplicateLines);
    Append(first,
        {L"setProperty(\"dupltr\" add tmp, _alpha, 0);", L"setProperty(\"dupltr\" add tmp, _x, 0);",
            L"setProperty(\"dupltr\" add tmp, _y, 0);"});
    Append(first, kScaleLines);
    script.steps.push_back(Frame(nullptr, first));
    // The fade-in's last value stands on the labelled keyframe, before the
    // next duplicate.
    double a = 0;
    // Runs up to and including u, unlike the movie's loop: the last round writes the final alpha
    // and also starts the next duplicate, so both land on frame u + 1.
    for (std::int64_t k = 1; k <= u; ++k) {
        a = std::min(100.0, a + d);
        std::vector<std::wstring> lines = {Line(L"setProperty(\"dupltr\" add tmp, _alpha, %lld);", T(a))};
        if (k == u) {
            // Only after the alpha line above, which still has to reach the old duplicate.
            lines.push_back(L"tmp = Number(tmp)+1;");
            Append(lines, kDuplicateLines);
            Append(lines,
                {L"setProperty(\"dupltr\" add tmp, _x, 0);", L"setProperty(\"dupltr\" add tmp, _y, 0);",
                    L"setProperty(\"dupltr\" add tmp, _alpha, 0);"});
            Append(lines, kScaleLines);
        }
        script.steps.push_back(Frame(nullptr, lines));
        if (k == u)
            script.steps.back().label = L"loopback";
    }
    double in = 0, out = 100;
    for (std::int64_t k = 1; k <= u; ++k) {
        in = std::min(100.0, in + d);
        out = std::max(0.0, out - d);
        script.steps.push_back(Frame(nullptr,
            {Line(L"setProperty(\"dupltr\" add tmp, _alpha, %lld);", T(in)),
                Line(L"setProperty(\"dupltr\" add (tmp-1), _alpha, %lld);", T(out))}));
    }
    // Once the old duplicate is removed only tmp is left, fully faded in, which is the state the
    // labelled frame expects whether it is reached from the first fade or from this jump.
    script.end.script = {L"setProperty(\"dupltr\" add (tmp-1), _alpha, 0);",
        L"removeMovieClip(\"dupltr\" add (tmp-1));", L"gotoAndPlay(\"loopback\");"};
    table.tracks.push_back(script);
    return table;
}
