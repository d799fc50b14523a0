/*
 * Builds the scripts that run the falling columns. Each script is a list of lines that pair a
 * source text for the document with the action records for the movie, so Text and Actions draw
 * both forms from the same Lines. In a column the first frame's script starts a pass and stacks
 * the characters, the second moves them one step, and the third jumps back to the second; when the
 * last character has gone, the step jumps to the first frame for the next pass. The frames share
 * the column's timeline variables, such as bincount, maxltr, index and removecount, so a name
 * changed in one script must change in the others.
 */
#include "effects/graphic_b/matrix_scripts.h"

#include <charconv>

#include "animation/fx_action_list.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

namespace matrixscripts {

namespace {

// A number as decimal text, whatever the process's locale.
std::wstring Num(std::int64_t value)
{
    // The longest 64-bit value, the lowest negative one, takes 20 characters, so 24 are always
    // enough and the conversion's error code needs no test.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    // to_chars writes no terminating null, so the end of the string comes from result.ptr. Digits
    // and the minus sign widen to wchar_t unchanged.
    return std::wstring(buffer, result.ptr);
}

// Every name a script pushes, in the order its pool holds them.
const std::vector<std::wstring>& Pool(Script script)
{
    // The names stand in the order in which the records first use them. A name that a line newly
    // pushes with "@" belongs in the pool of each script that contains the line: the lines of
    // Step, for example, serve both kB and kE.
    static const std::vector<std::wstring> a = {L"bincount", L"maxdist", L"removecount", L"maxltr", L"index", L"chs",
        L"String", L"i", L"ltr:dummyletter", L"dummyletter", L"fader", L"y"};
    static const std::vector<std::wstring> b = {L"tmpremove", L"removecount", L"i", L"maxltr", L"y", L"fader", L"tmp",
        L"index", L"chs", L"charAt", L"dummyletter", L"../:tmp", L"maxdist", L"bincount", L"ltr"};
    static const std::vector<std::wstring> d = {L"bincount", L"maxdist", L"removecount", L"maxltr", L"index", L"chs",
        L"String", L"i", L"x", L"starty", L"fader", L"y", L"bclr", L"Color", L"cx", L"Object", L"ra", L"0", L"rb",
        L"ga", L"gb", L"ba", L"bb", L"aa", L"100", L"ab", L"setTransform"};
    static const std::vector<std::wstring> e = {L"tmpremove", L"removecount", L"i", L"maxltr", L"y", L"fader", L"tmp",
        L"index", L"chs", L"charAt", L"dummyletter", L"../:tmp", L"maxdist"};
    static const std::vector<std::wstring> g = {L"i", L"ltr", L"mscale", L"y"};
    static const std::vector<std::wstring> none;
    switch (script) {
    case Script::kA: return a;
    case Script::kB: return b;
    case Script::kD: return d;
    case Script::kE: return e;
    case Script::kG: return g;
    case Script::kC:
    case Script::kF: break;
    }
    // The jump back pushes no names. The empty pool is static like the others, so the returned
    // reference stays valid.
    return none;
}

// The first lines of a column's first frame: the pass, how far the
// characters fall, a column length and a random string of n characters.
std::vector<Line> PassStart(const Numbers& k)
{
    // bincount is 0 when the column loads, so the first pass counts as 1. The length is drawn anew
    // for each pass: a limit of 15 gives 1 to 15 characters. The string takes codes 33 to 94, as
    // random(62) yields 0 to 61. index starts at maxltr so that index-i is at least 1 even for the
    // highest character, i = maxltr-1.
    return {
        {L"bincount++;", LR"(Push(@"bincount", @"bincount") GetVariable Increment SetVariable)"},
        {L"maxdist = " + Num(2 * k.h) + L";", L"Push(@\"maxdist\", " + Num(2 * k.h) + L") SetVariable"},
        {L"removecount = 0;", LR"(Push(@"removecount", 0.0) SetVariable)"},
        {L"maxltr = random(" + Num(k.l) + L") + 1;",
            L"Push(@\"maxltr\", " + Num(k.l) + L") RandomNumber Push(1) Add2 SetVariable"},
        {L"index=maxltr;", LR"(Push(@"index", @"maxltr") GetVariable SetVariable)"},
        {L"chs = new String(\"\");", LR"(Push(@"chs", 0.0, @"String") NewObject SetVariable)"},
        {L"for (i=0;i<" + Num(k.n) + L";i++) {",
            L"Push(@\"i\", 0.0) SetVariable chars: Push(@\"i\") GetVariable Push(" + Num(k.n)
                + L") Less2 NOT If chars_end"},
        {L"\tchs += chr(33+Number(random(62)));",
            LR"(Push(@"chs", @"chs") GetVariable Push(33, 62) RandomNumber ToNumber Add2 ASCIIToChar Add2 SetVariable)"},
        {L"}", LR"(Push(@"i", @"i") GetVariable Increment SetVariable Jump chars chars_end:)"},
    };
}

// "fader" + i as a target.
constexpr const wchar_t* kFaderI = LR"(Push(@"fader", @"i") GetVariable Add2)";

// The loop that stacks a column's characters upwards from half an em above
// the clip's origin; a background column also places it across the stage
// and lights its lowest character grey now and then.
std::vector<Line> Stack(const Numbers& k, bool background)
{
    // Character 0 is the lowest and has the highest depth, 14000. CloneSprite counts depths from
    // 16384, which is why the records add that number while the source text does not. The half em
    // is a whole number: a size of 15 gives 7.
    const std::wstring half = Num(k.s / 2);
    std::vector<Line> lines = {
        {L"for (i=0; i<maxltr; i++) {",
            LR"(Push(@"i", 0.0) SetVariable stack: Push(@"i") GetVariable Push(@"maxltr") GetVariable Less2 NOT
                If stack_end)"},
        {L"\tduplicateMovieClip( \"fader\", \"fader\" + i, 14000-i);",
            LR"(Push(@"fader", @"fader", @"i") GetVariable Add2 Push(16384, 14000, @"i") GetVariable Subtract Add2
                CloneSprite)"},
        {L"\ty = getProperty( \"fader\", _y);", LR"(Push(@"y", @"fader", 1) GetProperty SetVariable)"},
    };
    if (background) {
        // The records have no negation here, so they subtract from 0. At size 20 with starty 50,
        // character 2 stands at 0 - 40 - 10 - 50 = -100. starty lifts the whole column, so that
        // the columns do not come in level with each other.
        lines.push_back({L"\tsetProperty( \"fader\"+i, _y, -(i*" + Num(k.s) + L")-" + half + L"-starty);",
            std::wstring(kFaderI) + L" Push(1.0f, 0.0, @\"i\") GetVariable Push(" + Num(k.s)
                + L") Multiply Subtract Push(" + half
                + L") Subtract Push(@\"starty\") GetVariable Subtract SetProperty"});
        // x is drawn once per pass, before the loop, so the characters of a column stay in one
        // vertical line.
        lines.push_back({L"\tsetProperty(\"fader\"+i, _x, x);",
            std::wstring(kFaderI) + LR"( Push(0.0f, @"x") GetVariable SetProperty)"});
    } else {
        // At size 20, characters 0, 1 and 2 stand at -10, -30 and -50. Step relies on this spacing
        // of one em.
        lines.push_back({L"\tsetProperty( \"fader\"+i, _y, -(i*" + Num(k.s) + L")-" + half + L");",
            std::wstring(kFaderI) + L" Push(1.0f, 0.0, @\"i\") GetVariable Push(" + Num(k.s)
                + L") Multiply Subtract Push(" + half + L") Subtract SetProperty"});
    }
    // The trail fades upwards: character 1 gets an alpha of 45, character 9 gets 5 and character
    // 10 gets 0. The lowest character is bright when random(100) gives 71 to 99, that is 29 times
    // in 100. A closing brace before an else carries the jump over the else branch as well as the
    // label where that branch begins, so the two lines must stay together.
    lines.insert(lines.end(),
        {
            {L"\tif (i>0) {", LR"(Push(0.0, @"i") GetVariable Less2 NOT If lowest)"},
            {L"\t\tsetProperty(\"fader\"+i, _alpha, 50-(i*5));",
                std::wstring(kFaderI) + LR"( Push(6.0f, 50, @"i") GetVariable Push(5) Multiply Subtract SetProperty)"},
            {L"\t}", L"Jump stacked lowest:"},
            {L"\telse {", L""},
            {L"\t\tif (random(100) > 70) {", LR"(Push(70, 100) RandomNumber Less2 NOT If dim)"},
        });
    // Multipliers of 0 remove the character's own colour and offsets of 200 put the grey in its
    // place. The colour is set on the copy, not on the template "fader", so later copies start in
    // the code colour again. The 8 before InitObject is the number of name and value pairs and
    // must follow any change to them.
    if (background) {
        // The bright lowest character of a background column shows light grey.
        lines.insert(lines.end(),
            {
                {L"\t\t\tbclr = new Color(\"fader\"+i);",
                    LR"(Push(@"bclr", @"fader", @"i") GetVariable Add2 Push(1, @"Color") NewObject SetVariable)"},
                {L"\t\t\tcx = new Object();", LR"(Push(@"cx", 0.0, @"Object") NewObject SetVariable)"},
                {L"\t\t\tcx = { ra: '0', rb: '0', ga: '0', gb: '0', ba: '0', bb: '0', aa: '100', ab: '0'};",
                    LR"(Push(@"cx", @"ra", @"0", @"rb", @"0", @"ga", @"0", @"gb", @"0", @"ba", @"0", @"bb", @"0",
                        @"aa", @"100", @"ab", @"0", 8) InitObject SetVariable)"},
                {L"\t\t\tcx.rb = 200;", LR"(Push(@"cx") GetVariable Push(@"rb", 200) SetMember)"},
                {L"\t\t\tcx.gb = 200;", LR"(Push(@"cx") GetVariable Push(@"gb", 200) SetMember)"},
                {L"\t\t\tcx.bb = 200;", LR"(Push(@"cx") GetVariable Push(@"bb", 200) SetMember)"},
                {L"\t\t\tbclr.setTransform( cx);",
                    LR"(Push(@"cx") GetVariable Push(1, @"bclr") GetVariable Push(@"setTransform") CallMethod Pop)"},
            });
    }
    // These lines close the branches opened above for both kinds of column: full alpha for the
    // bright character, 50 for the dim one. The last line ends the loop that the first line of the
    // stack opened.
    lines.insert(lines.end(),
        {
            {L"\t\t\tsetProperty(\"fader\"+i, _alpha, 100);", std::wstring(kFaderI) + L" Push(6.0f, 100) SetProperty"},
            {L"\t\t}", L"Jump dimmed dim:"},
            {L"\t\telse {", L""},
            {L"\t\t\tsetProperty(\"fader\"+i, _alpha, 50);", std::wstring(kFaderI) + L" Push(6.0f, 50) SetProperty"},
            {L"\t\t}", L"dimmed:"},
            {L"\t}", L"stacked:"},
            {L"}", LR"(Push(@"i", @"i") GetVariable Increment SetVariable Jump stack stack_end:)"},
        });
    return lines;
}

// A step of a column: every character still falling moves down an em,
// takes its character from the string and goes once it has passed maxdist.
std::vector<Line> Step(const Numbers& k)
{
    // The loop tests removecount, so removals are counted in tmpremove and the limit stays put
    // during a step. The lowest characters go first, which keeps those left at removecount and
    // above. At size 20 and maxdist 800, character 0 starts at -10 and goes at step 41, at 810. As
    // index grows by one while the characters fall one em, each place on the way keeps its
    // character: what character 0 shows now, character 1 shows there a step later. SetTarget ""
    // must follow the assignment, or the next lines would act on the character's clip.
    return {
        {L"tmpremove = removecount;", LR"(Push(@"tmpremove", @"removecount") GetVariable SetVariable)"},
        {L"for (i=maxltr-1; i>=removecount; i--) {", LR"(Push(@"i", @"maxltr") GetVariable Push(1) Subtract SetVariable
                fall: Push(@"i") GetVariable Push(@"removecount") GetVariable Less2 NOT NOT If fall_end)"},
        {L"\ty = getProperty( \"fader\" + i, _y);",
            LR"(Push(@"y", @"fader", @"i") GetVariable Add2 Push(1) GetProperty SetVariable)"},
        {L"\ty += " + Num(k.s) + L";", L"Push(@\"y\", @\"y\") GetVariable Push(" + Num(k.s) + L") Add2 SetVariable"},
        {L"\tsetProperty( \"fader\" + i, _y, y);",
            std::wstring(kFaderI) + LR"( Push(1.0f, @"y") GetVariable SetProperty)"},
        {L"\ttmp = chs.charAt(index-i);",
            LR"(Push(@"tmp", @"index") GetVariable Push(@"i") GetVariable Subtract Push(1, @"chs") GetVariable
                Push(@"charAt") CallMethod SetVariable)"},
        {L"\ttellTarget( \"fader\" + i) {", std::wstring(kFaderI) + L" SetTarget2"},
        {L"\t\tdummyletter = _parent.tmp;", LR"(Push(@"dummyletter", @"../:tmp") GetVariable SetVariable)"},
        {L"\t}", LR"(SetTarget "")"},
        {L"\tif (y>maxdist) {", LR"(Push(@"maxdist") GetVariable Push(@"y") GetVariable Less2 NOT If kept)"},
        {L"\t\tremoveMovieClip(\"fader\"+i);", std::wstring(kFaderI) + L" RemoveSprite"},
        {L"\t\ttmpremove++;", LR"(Push(@"tmpremove", @"tmpremove") GetVariable Increment SetVariable)"},
        {L"\t}", L"kept:"},
        {L"}", LR"(Push(@"i", @"i") GetVariable Decrement SetVariable Jump fall fall_end:)"},
    };
}

// The end of a step: the pass starts again once every character has gone.
std::vector<Line> StepEnd()
{
    // "a >= b" is written as "not a < b", and the second NOT turns it into the condition for
    // skipping the block. GotoFrame counts frames from 0, so gotoAndPlay(1) becomes GotoFrame(0).
    // index++ still runs after the jump is asked for; the new pass sets index afresh.
    return {
        {L"removecount = tmpremove;", LR"(Push(@"removecount", @"tmpremove") GetVariable SetVariable)"},
        {L"if ( removecount >= maxltr) {",
            LR"(Push(@"removecount") GetVariable Push(@"maxltr") GetVariable Less2 NOT NOT If going)"},
        {L"\tgotoAndPlay(1);", L"GotoFrame(0) Play"},
        {L"}", L"going:"},
        {L"index++;", LR"(Push(@"index", @"index") GetVariable Increment SetVariable)"},
    };
}

std::vector<Line> Join(std::vector<Line> a, const std::vector<Line>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// With k.d = 3, passes 1 and 2 fall the full two stage heights, pass 3 ends at h - s, and pass 4
// stops the clip. The test must come after PassStart, which raises bincount and sets the maxdist
// that is replaced here. Stop halts the playhead but not the script, so the stack is still built
// in the pass that stops.
std::vector<Line> ScriptA(const Numbers& k)
{
    // In pass D the characters go an em above the letter's place and the
    // letter takes its character; after it, the clip stops.
    const std::vector<Line> pass = {
        {L"if (bincount == " + Num(k.d) + L") {",
            L"Push(@\"bincount\") GetVariable Push(" + Num(k.d) + L") Equals2 NOT If later"},
        {L"\tmaxdist = " + Num(k.h) + L"-" + Num(k.s) + L";",
            L"Push(@\"maxdist\", " + Num(k.h - k.s) + L") SetVariable"},
        {L"\tltr.dummyletter = dummyletter;", LR"(Push(@"ltr:dummyletter", @"dummyletter") GetVariable SetVariable)"},
        {L"}", L"Jump passed later:"},
        {L"else if (bincount > " + Num(k.d) + L") {",
            L"Push(" + Num(k.d) + L", @\"bincount\") GetVariable Less2 NOT If passed"},
        {L"stop();", L"Stop"},
        {L"}", L"passed:"},
    };
    return Join(Join(PassStart(k), pass), Stack(k, false));
}

// "ltr" starts at the clip's origin and comes down to h. At h = 400 and size 30, a column of one
// character starts at -15 and passes the limit of 370 at step 13, when the letter has reached 390;
// the test of tmpremove then puts it at 400. A longer column leaves time for step 14, where 420 is
// cut back to 400.
std::vector<Line> ScriptB(const Numbers& k)
{
    // In pass D the letter falls an em a step until it rests at H. A short
    // column can be gone a step before the letter gets there, and the next
    // pass stops the clip: the letter then lands with the column's last step.
    const std::vector<Line> letter = {
        {L"if (bincount == " + Num(k.d) + L") {",
            L"Push(@\"bincount\") GetVariable Push(" + Num(k.d) + L") Equals2 NOT If landed"},
        {L"\ty = getProperty(\"ltr\", _y);", LR"(Push(@"y", @"ltr", 1) GetProperty SetVariable)"},
        {L"\ty += " + Num(k.s) + L";", L"Push(@\"y\", @\"y\") GetVariable Push(" + Num(k.s) + L") Add2 SetVariable"},
        {L"\tif (y>" + Num(k.h) + L") {", L"Push(" + Num(k.h) + L", @\"y\") GetVariable Less2 NOT If below"},
        {L"\t\ty = " + Num(k.h) + L";", L"Push(@\"y\", " + Num(k.h) + L") SetVariable"},
        {L"\t}", L"below:"},
        {L"\tif (tmpremove >= maxltr) {",
            LR"(Push(@"tmpremove") GetVariable Push(@"maxltr") GetVariable Less2 NOT NOT If falling)"},
        {L"\t\ty = " + Num(k.h) + L";", L"Push(@\"y\", " + Num(k.h) + L") SetVariable"},
        {L"\t}", L"falling:"},
        {L"\tsetProperty(\"ltr\", _y, y);", LR"(Push(@"ltr", 1.0f, @"y") GetVariable SetProperty)"},
        {L"}", L"landed:"},
    };
    // The letter's lines need the tmpremove that Step has just counted, and they must run before
    // StepEnd starts the next pass.
    return Join(Join(Step(k), letter), StepEnd());
}

std::vector<Line> ScriptD(const Numbers& k)
{
    std::vector<Line> lines = PassStart(k);
    // Without the switch the test is left out of the script altogether, and the column goes on
    // falling pass after pass. Unlike the letter's column, this one keeps the full fall in every
    // pass.
    if (k.stop_background)
        lines.insert(lines.end(),
            {
                {L"if (bincount > " + Num(k.d) + L") {",
                    L"Push(" + Num(k.d) + L", @\"bincount\") GetVariable Less2 NOT If going_on"},
                {L"\tstop();", L"Stop"},
                {L"}", L"going_on:"},
            });
    // A width of 550 gives x from -275 to 274, around the clip's origin; a height of 400 gives
    // starty from 0 to 199. Both must be set before the stack, which reads them.
    lines.insert(lines.end(),
        {
            {L"x = random(" + Num(k.w) + L")-" + Num(k.w / 2) + L";",
                L"Push(@\"x\", " + Num(k.w) + L") RandomNumber Push(" + Num(k.w / 2) + L") Subtract SetVariable"},
            {L"starty = random(" + Num(k.h / 2) + L");",
                L"Push(@\"starty\", " + Num(k.h / 2) + L") RandomNumber SetVariable"},
        });
    return Join(lines, Stack(k, true));
}

// The template "ltr" stays beside its copies, so a count of 10 gives eleven columns and a count of
// 0 leaves one. The scale applies to all that a copy holds, its x offset and its fall included: at
// 50 %, an x of -200 shows at -100.
std::vector<Line> ScriptG(const Numbers& k)
{
    // C copies of the column, each at a random scale of 20 % to 69 %.
    return {
        {L"for (i=0;i<" + Num(k.c) + L";i++) {",
            L"Push(@\"i\", 0.0) SetVariable copies: Push(@\"i\") GetVariable Push(" + Num(k.c)
                + L") Less2 NOT If copies_end"},
        {L"\tduplicateMovieClip(\"ltr\", \"ltr\"+i, 14000-i);",
            LR"(Push(@"ltr", @"ltr", @"i") GetVariable Add2 Push(16384, 14000, @"i") GetVariable Subtract Add2
                CloneSprite)"},
        {L"\tmscale = random(50) + 20;", LR"(Push(@"mscale", 50) RandomNumber Push(20) Add2 SetVariable)"},
        {L"\tsetProperty(\"ltr\"+i, _xscale, mscale);",
            LR"(Push(@"ltr", @"i") GetVariable Add2 Push(2.0f, @"mscale") GetVariable SetProperty)"},
        {L"\tsetProperty(\"ltr\"+i, _yscale, mscale);",
            LR"(Push(@"ltr", @"i") GetVariable Add2 Push(3.0f, @"mscale") GetVariable SetProperty)"},
        {L"y = getProperty(\"ltr\"+i, _y);",
            LR"(Push(@"y", @"ltr", @"i") GetVariable Add2 Push(1) GetProperty SetVariable)"},
        {L"y += y * (mscale / 100.0);",
            LR"(Push(@"y", @"y") GetVariable Push(@"y") GetVariable Push(@"mscale") GetVariable Push(100) Divide
                Multiply Add2 SetVariable)"},
        {L"setProperty(\"ltr\"+i, _y, y);",
            LR"(Push(@"ltr", @"i") GetVariable Add2 Push(1.0f, @"y") GetVariable SetProperty)"},
        {L"}", LR"(Push(@"i", @"i") GetVariable Increment SetVariable Jump copies copies_end:)"},
    };
}

} // namespace

std::vector<Line> Lines(Script script, const Numbers& numbers)
{
    switch (script) {
    case Script::kA: return ScriptA(numbers);
    case Script::kB: return ScriptB(numbers);
    case Script::kD: return ScriptD(numbers);
    // A background column has no letter, so its step is that of kB without the letter's lines.
    case Script::kE: return Join(Step(numbers), StepEnd());
    case Script::kG: return ScriptG(numbers);
    case Script::kC:
    case Script::kF: break;
    }
    // Back to the step, again and again.
    return {{L"gotoAndPlay(2);", L"GotoFrame(1) Play"}};
}

std::vector<std::wstring> Text(Script script, const Numbers& numbers)
{
    std::vector<std::wstring> text;
    for (const Line& line : Lines(script, numbers))
        text.push_back(line.text);
    return text;
}

std::unique_ptr<DoActionTag> Actions(Script script, const Numbers& numbers)
{
    FxActionList list;
    // The constants go in before the first line is assembled, as the records refer to these names.
    for (const std::wstring& name : Pool(script))
        list.Constant(name);
    // All lines go into one list because a jump and its label often stand in different lines.
    // Label names must therefore be unique within a script, across all the parts joined into it.
    for (const Line& line : Lines(script, numbers)) {
        // The one record the list's text has no word for.
        if (line.records.rfind(L"GotoFrame(", 0) == 0) {
            // The number starts at position 10, just after "GotoFrame(". In "GotoFrame(1) Play"
            // the bracket closes at 11, so "1" is the frame, counted from 0, and " Play" is left
            // to be assembled. The record is recognised only at the start of a line's records.
            const std::size_t close = line.records.find(L')');
            list.Do<ActionGotoFrame>(static_cast<std::uint16_t>(std::stoi(line.records.substr(10, close - 10))));
            list.Assemble(line.records.substr(close + 1));
            continue;
        }
        list.Assemble(line.records);
    }
    return list.Finish();
}

} // namespace matrixscripts
