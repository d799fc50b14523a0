// The scripts of "Matrix" as action records and as text, on a stage 300
// pixels high and 550 wide at 24 points (H 300, W 550, N 48) with the
// defaults (D 3, L 15, C 10): each record listing written by hand from the
// rules a line becomes records by, with its branch offsets counted by hand
// from the records' sizes; the independent decoder reads every list.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "../support/fx_movie_replay.h"
#include "effects/graphic_b/matrix_scripts.h"
#include "swf/actions.h"
#include "swf/do_action_tag.h"

namespace {

using matrixscripts::Script;
using V = std::vector<std::string>;

const matrixscripts::Numbers kNumbers{.s = 24, .h = 300, .w = 550, .n = 48, .d = 3, .l = 15, .c = 10};

// The records of a list, space-separated: "Pool(a,b)", "Push(c0,i15,d0,f1)"
// (constant, integer, double, float, 's' for a string), "If(+12)",
// "Jump(-20)", "GotoFrame(1)", "SetTarget('')", and the names of the
// actions without payload.
std::string Records(const DoActionTag& tag)
{
    std::ostringstream out;
    for (const auto& action : tag.Actions()) {
        if (out.tellp() > 0)
            out << ' ';
        const std::uint8_t code = action->ActionCode();
        switch (code) {
        case 0x88: {
            out << "Pool(";
            const auto& entries = static_cast<const ActionConstantPool&>(*action).entries;
            for (std::size_t i = 0; i < entries.size(); ++i)
                out << (i ? "," : "") << fxtest::Narrow(entries[i]);
            out << ')';
            break;
        }
        case 0x96: {
            out << "Push(";
            bool first = true;
            for (const ActionPushValue& v : static_cast<const ActionPush&>(*action).Values()) {
                out << (first ? "" : ",");
                first = false;
                switch (v.type) {
                case 0: out << "'" << fxtest::Narrow(v.text) << "'"; break;
                case 1: out << 'f' << v.floatValue; break;
                case 6: out << 'd' << v.doubleValue; break;
                case 7: out << 'i' << v.integer; break;
                case 8: out << 'c' << int(v.u8); break;
                default: out << '?'; break;
                }
            }
            out << ')';
            break;
        }
        case 0x9D:
        case 0x99: {
            const std::int16_t offset = static_cast<const ActionBranch&>(*action).offset;
            out << (code == 0x9D ? "If(" : "Jump(") << (offset >= 0 ? "+" : "") << offset << ')';
            break;
        }
        case 0x81: out << "GotoFrame(" << static_cast<const ActionGotoFrame&>(*action).frame << ')'; break;
        case 0x8B:
            out << "SetTarget('" << fxtest::Narrow(static_cast<const ActionSetTarget&>(*action).target) << "')";
            break;
        default: {
            const wchar_t* name = SwfSimpleActionName(code);
            out << (name ? fxtest::Narrow(name) : "?");
        }
        }
    }
    return out.str();
}

std::string Join(const V& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += (all.empty() ? "" : " ") + line;
    return all;
}

// The first lines of a column's first frame (pool: c0 bincount, c1 maxdist,
// c2 removecount, c3 maxltr, c4 index, c5 chs, c6 String, c7 i); the string
// loop skips 27 + 10 + 5 bytes and jumps back over 21 more.
const V kPassStart = {
    "Push(c0,c0) GetVariable Increment SetVariable", // bincount++;
    "Push(c1,i600) SetVariable", // maxdist = 600;
    "Push(c2,d0) SetVariable", // removecount = 0;
    "Push(c3,i15) RandomNumber Push(i1) Add2 SetVariable", // maxltr = random(15) + 1;
    "Push(c4,c3) GetVariable SetVariable", // index=maxltr;
    "Push(c5,d0,c6) NewObject SetVariable", // chs = new String("");
    "Push(c7,d0) SetVariable Push(c7) GetVariable Push(i48) Less2 NOT If(+42)", // for (i=0;i<48;i++) {
    "Push(c5,c5) GetVariable Push(i33,i62) RandomNumber ToNumber Add2 ASCIIToChar Add2 SetVariable",
    "Push(c7,c7) GetVariable Increment SetVariable Jump(-63)", // }
};

TEST(MatrixScripts, ScriptAStartsAPass)
{
    // Pool 8 "ltr:dummyletter", 9 "dummyletter", 10 "fader", 11 "y".
    const V pass = {
        "Push(c0) GetVariable Push(i3) Equals2 NOT If(+25)", // if (bincount == 3) {
        "Push(c1,i276) SetVariable", // maxdist = 300-24;
        "Push(c8,c9) GetVariable SetVariable", // ltr.dummyletter = dummyletter;
        "Jump(+19)", // } else
        "Push(i3,c0) GetVariable Less2 NOT If(+1)", // if (bincount > 3) {
        "Stop",
    };
    // The stacking loop: a body of 228 bytes.
    const V stack = {
        "Push(c7,d0) SetVariable Push(c7) GetVariable Push(c3) GetVariable Less2 NOT If(+243)",
        "Push(c10,c10,c7) GetVariable Add2 Push(i16384,i14000,c7) GetVariable Subtract Add2 CloneSprite",
        "Push(c11,c10,i1) GetProperty SetVariable", // y = getProperty( "fader", _y);
        // setProperty( "fader"+i, _y, -(i*24)-12);
        "Push(c10,c7) GetVariable Add2 Push(f1,d0,c7) GetVariable Push(i24) Multiply Subtract Push(i12) Subtract "
        "SetProperty",
        "Push(d0,c7) GetVariable Less2 NOT If(+41)", // if (i>0) {
        "Push(c10,c7) GetVariable Add2 Push(f6,i50,c7) GetVariable Push(i5) Multiply Subtract SetProperty",
        "Jump(+72)", // } else {
        "Push(i70,i100) RandomNumber Less2 NOT If(+28)", // if (random(100) > 70) {
        "Push(c10,c7) GetVariable Add2 Push(f6,i100) SetProperty",
        "Jump(+23)", // } else {
        "Push(c10,c7) GetVariable Add2 Push(f6,i50) SetProperty",
        "Push(c7,c7) GetVariable Increment SetVariable Jump(-262)",
    };
    auto tag = matrixscripts::Actions(Script::kA, kNumbers);
    ASSERT_NE(tag, nullptr);
    V all = {"Pool(bincount,maxdist,removecount,maxltr,index,chs,String,i,ltr:dummyletter,dummyletter,fader,y)"};
    all.insert(all.end(), kPassStart.begin(), kPassStart.end());
    all.insert(all.end(), pass.begin(), pass.end());
    all.insert(all.end(), stack.begin(), stack.end());
    EXPECT_EQ(Records(*tag), Join(all));
}

// A step (pool: c0 tmpremove, c1 removecount, c2 i, c3 maxltr, c4 y, c5
// fader, c6 tmp, c7 index, c8 chs, c9 charAt, c10 dummyletter, c11 ../:tmp,
// c12 maxdist): a loop body of 155 bytes.
const V kStep = {
    "Push(c0,c1) GetVariable SetVariable", // tmpremove = removecount;
    "Push(c2,c3) GetVariable Push(i1) Subtract SetVariable Push(c2) GetVariable Push(c1) GetVariable Less2 NOT NOT "
    "If(+170)",
    "Push(c4,c5,c2) GetVariable Add2 Push(i1) GetProperty SetVariable", // y = getProperty( "fader" + i, _y);
    "Push(c4,c4) GetVariable Push(i24) Add2 SetVariable", // y += 24;
    "Push(c5,c2) GetVariable Add2 Push(f1,c4) GetVariable SetProperty",
    "Push(c6,c7) GetVariable Push(c2) GetVariable Subtract Push(i1,c8) GetVariable Push(c9) CallMethod SetVariable",
    "Push(c5,c2) GetVariable Add2 SetTarget2", // tellTarget( "fader" + i) {
    "Push(c10,c11) GetVariable SetVariable", // dummyletter = _parent.tmp;
    "SetTarget('')",
    "Push(c12) GetVariable Push(c4) GetVariable Less2 NOT If(+20)", // if (y>maxdist) {
    "Push(c5,c2) GetVariable Add2 RemoveSprite",
    "Push(c0,c0) GetVariable Increment SetVariable", // tmpremove++;
    "Push(c2,c2) GetVariable Decrement SetVariable Jump(-190)",
};

TEST(MatrixScripts, ScriptsBAndEStepTheColumn)
{
    // B's pass-D block: pool 13 bincount, 14 ltr; then the end of a step.
    const V letter = {
        "Push(c13) GetVariable Push(i3) Equals2 NOT If(+106)", // if (bincount == 3) {
        "Push(c4,c14,i1) GetProperty SetVariable", // y = getProperty("ltr", _y);
        "Push(c4,c4) GetVariable Push(i24) Add2 SetVariable", // y += 24;
        "Push(i300,c4) GetVariable Less2 NOT If(+11)", // if (y>300) {
        "Push(c4,i300) SetVariable", // y = 300;
        "Push(c0) GetVariable Push(c3) GetVariable Less2 NOT NOT If(+11)", // if (tmpremove >= maxltr) {
        "Push(c4,i300) SetVariable", // y = 300;
        "Push(c14,f1,c4) GetVariable SetProperty", // setProperty("ltr", _y, y);
    };
    const V end = {
        "Push(c1,c0) GetVariable SetVariable", // removecount = tmpremove;
        "Push(c1) GetVariable Push(c3) GetVariable Less2 NOT NOT If(+6)", // if ( removecount >= maxltr) {
        "GotoFrame(0) Play", // gotoAndPlay(1);
        "Push(c7,c7) GetVariable Increment SetVariable", // index++;
    };
    const std::string pool_e
        = "Pool(tmpremove,removecount,i,maxltr,y,fader,tmp,index,chs,charAt,dummyletter,../:tmp,maxdist";
    auto b = matrixscripts::Actions(Script::kB, kNumbers);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(Records(*b), Join({pool_e + ",bincount,ltr)", Join(kStep), Join(letter), Join(end)}));
    auto e = matrixscripts::Actions(Script::kE, kNumbers);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(Records(*e), Join({pool_e + ")", Join(kStep), Join(end)}));
}

TEST(MatrixScripts, ScriptsCAndFLoopBackToTheStep)
{
    for (Script script : {Script::kC, Script::kF}) {
        auto tag = matrixscripts::Actions(script, kNumbers);
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(Records(*tag), "GotoFrame(1) Play");
        EXPECT_EQ(matrixscripts::Text(script, kNumbers), std::vector<std::wstring>{L"gotoAndPlay(2);"});
    }
}

TEST(MatrixScripts, ScriptGCopiesTheColumn)
{
    // The loop skips a body of 167 bytes (30 + 21 × 5 + 32), the increment
    // (10) and the Jump (5); the Jump goes back over those and the 21 bytes
    // of the condition.
    auto tag = matrixscripts::Actions(Script::kG, kNumbers);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(Records(*tag),
        Join({"Pool(i,ltr,mscale,y)", "Push(c0,d0) SetVariable Push(c0) GetVariable Push(i10) Less2 NOT If(+182)",
            "Push(c1,c1,c0) GetVariable Add2 Push(i16384,i14000,c0) GetVariable Subtract Add2 CloneSprite",
            "Push(c2,i50) RandomNumber Push(i20) Add2 SetVariable",
            "Push(c1,c0) GetVariable Add2 Push(f2,c2) GetVariable SetProperty",
            "Push(c1,c0) GetVariable Add2 Push(f3,c2) GetVariable SetProperty",
            "Push(c3,c1,c0) GetVariable Add2 Push(i1) GetProperty SetVariable",
            "Push(c3,c3) GetVariable Push(c3) GetVariable Push(c2) GetVariable Push(i100) Divide Multiply Add2 "
            "SetVariable",
            "Push(c1,c0) GetVariable Add2 Push(f1,c3) GetVariable SetProperty",
            "Push(c0,c0) GetVariable Increment SetVariable Jump(-203)"}));
    EXPECT_EQ(fxtest::BranchOffsets(*tag), (std::vector<std::int16_t>{182, -203}));
}

TEST(MatrixScripts, ScriptDStopsOnlyWhenAsked)
{
    // The stop lines stand between the string loop and the choice of x;
    // no branch crosses them.
    const std::string stop = "Push(i3,c0) GetVariable Less2 NOT If(+1) Stop";
    auto with = matrixscripts::Actions(Script::kD, kNumbers);
    matrixscripts::Numbers going_on = kNumbers;
    going_on.stop_background = false;
    auto without = matrixscripts::Actions(Script::kD, going_on);
    ASSERT_NE(with, nullptr);
    ASSERT_NE(without, nullptr);
    const std::string a = Records(*with), b = Records(*without);
    const std::size_t at = a.find(stop);
    ASSERT_NE(at, std::string::npos) << a;
    EXPECT_EQ(a.substr(0, at) + a.substr(at + stop.size() + 1), b);
    // x = random(550)-275; starty = random(150); after the stop lines.
    EXPECT_EQ(a.find("Push(c8,i550) RandomNumber Push(i275) Subtract SetVariable Push(c9,i150) RandomNumber "
                     "SetVariable"),
        at + stop.size() + 1);
    // The loop, the two ifs and the else of the grey lowest character.
    EXPECT_EQ(fxtest::BranchOffsets(*with), (std::vector<std::int16_t>{42, -63, 1, 431, 41, 232, 188, 23, -450}));
    EXPECT_EQ(fxtest::BranchOffsets(*without), (std::vector<std::int16_t>{42, -63, 431, 41, 232, 188, 23, -450}));

    const auto text = matrixscripts::Text(Script::kD, kNumbers);
    const auto shorter = matrixscripts::Text(Script::kD, going_on);
    ASSERT_EQ(text.size(), shorter.size() + 3);
    EXPECT_EQ(text[9], L"if (bincount > 3) {");
    EXPECT_EQ(text[10], L"\tstop();");
    EXPECT_EQ(text[11], L"}");
    EXPECT_EQ(shorter[9], L"x = random(550)-275;");
    EXPECT_EQ(shorter[10], L"starty = random(150);");
}

TEST(MatrixScripts, TheTextHoldsTheBuildsNumbers)
{
    const auto a = matrixscripts::Text(Script::kA, kNumbers);
    ASSERT_EQ(a.size(), 32u);
    EXPECT_EQ(a[1], L"maxdist = 600;");
    EXPECT_EQ(a[3], L"maxltr = random(15) + 1;");
    EXPECT_EQ(a[6], L"for (i=0;i<48;i++) {");
    EXPECT_EQ(a[10], L"\tmaxdist = 300-24;");
    EXPECT_EQ(a[19], L"\tsetProperty( \"fader\"+i, _y, -(i*24)-12);");
    EXPECT_EQ(a[31], L"}");
    const auto b = matrixscripts::Text(Script::kB, kNumbers);
    ASSERT_EQ(b.size(), 30u);
    EXPECT_EQ(b[6], L"\ttellTarget( \"fader\" + i) {");
    EXPECT_EQ(b[17], L"\tif (y>300) {");
    // The letter lands with the last step of a column shorter than its fall.
    EXPECT_EQ(b[20], L"\tif (tmpremove >= maxltr) {");
    EXPECT_EQ(b[21], L"\t\ty = 300;");
    EXPECT_EQ(b[29], L"index++;");
    const auto e = matrixscripts::Text(Script::kE, kNumbers);
    ASSERT_EQ(e.size(), 19u);
    EXPECT_EQ(e[14], L"removecount = tmpremove;");
    const auto d = matrixscripts::Text(Script::kD, kNumbers);
    ASSERT_EQ(d.size(), 38u);
    EXPECT_EQ(d[17], L"\tsetProperty( \"fader\"+i, _y, -(i*24)-12-starty);");
    EXPECT_EQ(d[26], L"\t\t\tcx = { ra: '0', rb: '0', ga: '0', gb: '0', ba: '0', bb: '0', aa: '100', ab: '0'};");
    const auto g = matrixscripts::Text(Script::kG, kNumbers);
    ASSERT_EQ(g.size(), 9u);
    EXPECT_EQ(g[0], L"for (i=0;i<10;i++) {");
    EXPECT_EQ(g[6], L"y += y * (mscale / 100.0);");
}

// Every list decodes with the independent decoder as our reader reads it.
TEST(MatrixScripts, EveryListDecodes)
{
    std::vector<std::vector<std::uint8_t>> lists;
    for (Script script : {Script::kA, Script::kB, Script::kC, Script::kD, Script::kE, Script::kF, Script::kG}) {
        SCOPED_TRACE(static_cast<int>(script));
        auto tag = matrixscripts::Actions(script, kNumbers);
        ASSERT_NE(tag, nullptr);
        lists.push_back(fxtest::ActionBytes(*tag));
    }
    // One run of the decoder; "== N" in the listing is the script A + N.
    std::string listing;
    EXPECT_EQ(fxtest::DecodeActionLists(lists, listing), 0) << listing;
}

} // namespace
