// "Psychedelic 1" and "Psychedelic 2" (12 fps): the hidden tinted copies,
// the scripts that show them at random for ever, and the documents' symbols.
#include <string>
#include <vector>

#include "../bounce/bounce_test_support.h"
#include "effects/graphic_b/psychedelic_effects.h"
#include "swf/actions.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_values.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;

// One item "ab" at 20 points built into a movie read back: the letter
// clip takes id 1, the effect's clips the ids after it.
struct PsychedelicMovie {
    FontFixture fonts;
    Font font;
    ItemMovie movie;
    std::uint16_t item = 0;

    PsychedelicMovie(PsychedelicEffect& fx, std::int32_t speed)
    {
        font.SetSize(20);
        fx.speed = speed;
        fx.SetOutFx(new text_fx);
        item = movie.Build(fx, fxtest::ItemFacts(font, L"ab", 1000, 0));
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        movie.Finish(item);
    }
    const DefineSpriteTag& Clip(std::uint16_t id) const
    {
        const DefineSpriteTag* clip = fxtest::FindSprite(movie.tags, id);
        EXPECT_NE(clip, nullptr) << id;
        static const DefineSpriteTag none;
        return clip ? *clip : none;
    }
};

// The actions of a sprite's frame, and each list decoding on its own.
std::vector<const DoActionTag*> ActionsIn(const DefineSpriteTag& clip, int at)
{
    std::vector<const DoActionTag*> lists;
    int frame = 0;
    for (const SwfTag* tag : clip.Tags()) {
        if (tag->TagCode() == 1)
            ++frame;
        else if (tag->TagCode() == 12 && frame == at)
            lists.push_back(static_cast<const DoActionTag*>(tag));
    }
    return lists;
}

// "mult r,g,b,a add r,g,b" of each placement's colour transform in frame 0.
V HiddenCopies(const DefineSpriteTag& clip)
{
    V copies;
    for (const SwfTag* tag : clip.Tags()) {
        if (tag->TagCode() == 1)
            break;
        if (tag->TagCode() != 26)
            continue;
        const auto& place = static_cast<const PlaceObject2Tag&>(*tag);
        const SwfCxformWithAlpha* cx = place.cxformWithAlpha.get();
        if (!cx) {
            copies.push_back("-");
            continue;
        }
        std::string line = fxtest::Narrow(place.name) + " mult " + std::to_string(cx->redMult) + ","
            + std::to_string(cx->greenMult) + "," + std::to_string(cx->blueMult) + "," + std::to_string(cx->alphaMult);
        if (cx->hasAdd)
            line += " add " + std::to_string(cx->redAdd) + "," + std::to_string(cx->greenAdd) + ","
                + std::to_string(cx->blueAdd);
        copies.push_back(line);
    }
    return copies;
}

// Red, green, blue, yellow, cyan, magenta, each byte 255 as 256.
const V kCopies = {"ltr1 mult 0,0,0,0 add 256,0,0", "ltr2 mult 0,0,0,0 add 0,256,0", "ltr3 mult 0,0,0,0 add 0,0,256",
    "ltr4 mult 0,0,0,0 add 256,256,0", "ltr5 mult 0,0,0,0 add 0,256,256", "ltr6 mult 0,0,0,0 add 256,0,256"};

bool HasStop(const DefineSpriteTag& clip)
{
    for (const SwfTag* tag : clip.Tags())
        if (tag->TagCode() == 12)
            for (const auto& a : static_cast<const DoActionTag*>(tag)->Actions())
                if (a->ActionCode() == 0x07)
                    return true;
    return false;
}

// The pushed values of a list, "f6" for a float, "d0" a double, "i30" an
// integer, "c2" a constant, in order.
V Pushed(const DoActionTag& list)
{
    V values;
    for (const auto& a : list.Actions()) {
        if (a->ActionCode() != 0x96)
            continue;
        for (const ActionPushValue& v : static_cast<const ActionPush&>(*a).Values()) {
            switch (v.type) {
            case 1: values.push_back("f" + std::to_string(static_cast<int>(v.floatValue))); break;
            case 6: values.push_back("d" + std::to_string(static_cast<int>(v.doubleValue))); break;
            case 7: values.push_back("i" + std::to_string(v.integer)); break;
            case 8: values.push_back("c" + std::to_string(v.u8)); break;
            case 9: values.push_back("c" + std::to_string(v.u16)); break;
            case 0: values.push_back("'" + fxtest::Narrow(v.text) + "'"); break;
            default: values.push_back("?"); break;
            }
        }
    }
    return values;
}

TEST(Psychedelic1, TwoLoopingClipsOfUPlusOneFrames)
{
    // 500 ms: U 6, both clips 7 frames, neither stops; 0 ms: one frame each.
    for (const auto& [speed, frames] : {std::pair{500, 7}, std::pair{0, 1}}) {
        SCOPED_TRACE(speed);
        Psychedelic1Effect fx;
        PsychedelicMovie m(fx, speed);
        EXPECT_EQ(fx.UnitFrames(), static_cast<std::uint32_t>(frames - 1));
        const DefineSpriteTag& swap = m.Clip(2);
        const DefineSpriteTag& effect = m.Clip(3);
        EXPECT_EQ(swap.frame_count(), frames);
        EXPECT_EQ(effect.frame_count(), frames);
        EXPECT_FALSE(HasStop(swap));
        EXPECT_FALSE(HasStop(effect));
        EXPECT_EQ(HiddenCopies(swap), kCopies);
        fxtest::ExpectEveryListDecodes(swap);
        fxtest::ExpectEveryListDecodes(effect);
        // The swap clip as "ltr", then the copies take its letter.
        const V first = fxtest::FrameLines(fxtest::DumpSprite(effect), 0);
        ASSERT_EQ(first.size(), 2u);
        EXPECT_EQ(first[0], "place d1 c2 'ltr'");
    }
}

TEST(Psychedelic1, TheSwapScriptHidesEveryCopyAndShowsOne)
{
    Psychedelic1Effect fx;
    PsychedelicMovie m(fx, 500);
    const auto lists = ActionsIn(m.Clip(2), 0);
    ASSERT_EQ(lists.size(), 1u);
    // The If leaves the loop over the 42 bytes of its body, the Jump goes
    // back over the 61 from the loop's head.
    EXPECT_EQ(fxtest::BranchOffsets(*lists[0]), (std::vector<std::int16_t>{42, -61}));
    // Pool "i", "ltr", "rltr"; property numbers as floats: _alpha 6,
    // _xscale 2, _yscale 3, _rotation 10.
    EXPECT_EQ(Pushed(*lists[0]),
        (V{"c0", "i1", "i6", "c0", "c1", "c0", "f6", "d0", "c0", "c0", "c2", "i6", "i1", "c1", "c2", "f6", "i30", "i70",
            "c1", "c2", "f2", "i100", "i25", "c1", "c2", "f3", "i100", "i25", "c1", "c2", "f10", "i360"}));

    // The effect clip copies "ltr:dummyletter" into each copy.
    const auto copies = ActionsIn(m.Clip(3), 0);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(fxtest::DumpSprite(m.Clip(3)).at(1),
        "0: do [ConstantPool 1: ltr/ltr1:dummyletter, 2: ltr:dummyletter, 3: ltr/ltr2:dummyletter, "
        "4: ltr/ltr3:dummyletter, 5: ltr/ltr4:dummyletter, 6: ltr/ltr5:dummyletter, 7: ltr/ltr6:dummyletter] "
        "[Push dict: 0, dict: 1] [GetVariable] [SetVariable] [Push dict: 2, dict: 1] [GetVariable] [SetVariable] [Push "
        "dict: 3, dict: 1] "
        "[GetVariable] [SetVariable] [Push dict: 4, dict: 1] [GetVariable] [SetVariable] [Push dict: 5, dict: 1] "
        "[GetVariable] "
        "[SetVariable] [Push dict: 6, dict: 1] [GetVariable] [SetVariable]");
}

TEST(Psychedelic1, TheDocumentHoldsTheCopiesAndTheScript)
{
    Psychedelic1Effect fx;
    fx.speed = 500;
    FlaBuild build(fx, 12);
    const FlaSymbol* swap = nullptr;
    for (const auto& symbol : build.document.symbols)
        if (symbol->name == L"Psychedelic1Swap_FX3")
            swap = symbol.get();
    ASSERT_NE(swap, nullptr);
    const auto& layers = swap->timeline->layers;
    ASSERT_EQ(layers.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(layers[k]->name, L"Layer " + std::to_wstring(k + 1));
        const V keys = fxtest::DumpLayer(*layers[k]);
        ASSERT_EQ(keys.size(), 1u);
        // Seven frames, the copy hidden behind an alpha of 0, mode 2.
        const std::string copy = "d6 | c40 'ltr" + std::to_string(k + 1) + "' @0,0 ct3:0 w2";
        if (k < 5)
            EXPECT_EQ(keys[0], copy);
        else
            EXPECT_EQ(keys[0],
                copy
                    + " {for (i=1;i<=6;i++) {} {setProperty(\"ltr\" add i, _alpha, 0);} {}} "
                      "{rltr = Number(random(6))+1;} {setProperty(\"ltr\" add rltr, _alpha, Number(random(30))+70);} "
                      "{setProperty(\"ltr\" add rltr, _xscale, Number(random(100))+25);} "
                      "{setProperty(\"ltr\" add rltr, _yscale, Number(random(100))+25);} "
                      "{setProperty(\"ltr\" add rltr, _rotation, Number(random(360)));}");
        const FlaColorTransform& t = *layers[k]->keyframes[0]->instances[0]->color_transform;
        const std::uint32_t colour = PsychedelicEffect::kCopyColors[k];
        EXPECT_EQ(t.red_add, (colour & 0xFF) ? 256 : 0);
        EXPECT_EQ(t.green_add, (colour & 0xFF00) ? 256 : 0);
        EXPECT_EQ(t.blue_add, (colour & 0xFF0000) ? 256 : 0);
        EXPECT_EQ(t.red_multiplier, 0);
    }
    ASSERT_NE(build.symbol, nullptr);
    EXPECT_EQ(build.symbol->name, L"Psychedelic1_FX3");
    ASSERT_EQ(build.symbol->timeline->layers.size(), 1u);
    EXPECT_EQ(build.symbol->timeline->layers[0]->name, L"Letter");
    EXPECT_EQ(fxtest::DumpLayer(*build.symbol->timeline->layers[0]),
        V{"d6 | c" + std::to_string(swap->Id())
            + " 'ltr' @0,0 {ltr.ltr1.dummyletter = ltr.dummyletter;} {ltr.ltr2.dummyletter = ltr.dummyletter;} "
              "{ltr.ltr3.dummyletter = ltr.dummyletter;} {ltr.ltr4.dummyletter = ltr.dummyletter;} "
              "{ltr.ltr5.dummyletter = ltr.dummyletter;} {ltr.ltr6.dummyletter = ltr.dummyletter;}"});
}

TEST(Psychedelic2, FadesInThenCrossfadesForEver)
{
    // U 12: the fade-in's truncated running sums on frames 2 to 12, 100 and
    // the label on 13, the crossfade on 14 to 25, the jump back to index 13
    // on 26; 27 frames. U 1: the label on 2, one crossfade frame, the jump
    // on 4 back to 2; U 0 builds as U 1.
    const struct {
        std::int32_t speed;
        int frames, label;
        std::vector<int> fade_in;
        std::vector<std::pair<int, int>> crossfade;
    } cases[] = {
        {1000, 27, 13, {8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91},
            {{8, 91}, {16, 83}, {25, 75}, {33, 66}, {41, 58}, {50, 50}, {58, 41}, {66, 33}, {75, 25}, {83, 16}, {91, 8},
                {99, 0}}},
        {83, 5, 2, {}, {{100, 0}}},
        {0, 5, 2, {}, {{100, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        Psychedelic2Effect fx;
        PsychedelicMovie m(fx, c.speed);
        const DefineSpriteTag& clip = m.Clip(2);
        EXPECT_EQ(clip.frame_count(), c.frames);
        EXPECT_FALSE(HasStop(clip));
        if (c.speed == 1000)
            fxtest::ExpectEveryListDecodes(clip);
        // The letter invisible, the copies tinted and hidden.
        V hidden = {"ltr mult 0,0,0,0"};
        hidden.insert(hidden.end(), kCopies.begin(), kCopies.end());
        EXPECT_EQ(HiddenCopies(clip), hidden);
        const V dump = fxtest::DumpSprite(clip);
        for (std::size_t k = 0; k < c.fade_in.size(); ++k) {
            const auto lists = ActionsIn(clip, static_cast<int>(k) + 2);
            ASSERT_EQ(lists.size(), 1u);
            EXPECT_EQ(Pushed(*lists[0]), (V{"'dupltr'", "'tmp'", "f6", "i" + std::to_string(c.fade_in[k])}));
        }
        // The labelled frame: the current duplicate opaque, the next one
        // made; its label after the actions.
        const V labelled = fxtest::FrameLines(dump, c.label);
        ASSERT_EQ(labelled.size(), 2u);
        EXPECT_EQ(labelled[1], "tag43");
        const V at_label = Pushed(*ActionsIn(clip, c.label)[0]);
        ASSERT_GE(at_label.size(), 4u);
        EXPECT_EQ(V(at_label.begin(), at_label.begin() + 4), (V{"c0", "c1", "f6", "i100"}));
        for (std::size_t k = 0; k < c.crossfade.size(); ++k) {
            const auto lists = ActionsIn(clip, c.label + 1 + static_cast<int>(k));
            ASSERT_EQ(lists.size(), 1u);
            EXPECT_EQ(Pushed(*lists[0]),
                (V{"c0", "c1", "f6", "i" + std::to_string(c.crossfade[k].first), "c0", "c1", "i1", "f6",
                    "i" + std::to_string(c.crossfade[k].second)}));
        }
        // The last frame hides and removes the previous duplicate and goes
        // back to the label.
        const V last = fxtest::FrameLines(dump, c.frames - 1);
        ASSERT_EQ(last.size(), 1u);
        EXPECT_NE(last[0].find("[RemoveSprite] [GotoFrame " + std::to_string(c.label) + "] [Play]"), std::string::npos)
            << last[0];
    }
}

TEST(Psychedelic2, TheFirstDuplicateStandsAt16385)
{
    Psychedelic2Effect fx;
    PsychedelicMovie m(fx, 1000);
    const V dump = fxtest::DumpSprite(m.Clip(2));
    const V first = fxtest::FrameLines(dump, 1);
    ASSERT_EQ(first.size(), 1u);
    // tmp = 1; a random copy duplicated as "dupltr" + tmp at 16384 + tmp,
    // given the letter, hidden at the origin, stretched and turned.
    EXPECT_EQ(first[0],
        "do [ConstantPool 1: tmp, 2: rltr, 3: ltr, 4: dupltr, 5: :dummyletter, 6: ltr:dummyletter] "
        "[Push dict: 0, 1] [SetVariable] [Push dict: 1, 6] [RandomNumber] [ToNumber] [Push 1] [Add2] [SetVariable] "
        "[Push dict: 2, dict: 1] [GetVariable] [StringAdd] [Push dict: 3, dict: 0] [GetVariable] [StringAdd] [Push "
        "16384, dict: 0] "
        "[GetVariable] [Add2] [CloneSprite] [Push dict: 3, dict: 0] [GetVariable] [StringAdd] [Push dict: 4] "
        "[StringAdd] [Push dict: 5] "
        "[GetVariable] [SetVariable] [Push dict: 3, dict: 0] [GetVariable] [StringAdd] [Push 6.0000, 0.0000] "
        "[SetProperty] "
        "[Push dict: 3, dict: 0] [GetVariable] [StringAdd] [Push 0.0000, 0.0000] [SetProperty] [Push dict: 3, dict: 0] "
        "[GetVariable] "
        "[StringAdd] [Push 1.0000, 0.0000] [SetProperty] [Push dict: 3, dict: 0] [GetVariable] [StringAdd] [Push "
        "2.0000, 100] "
        "[RandomNumber] [ToNumber] [Push 25] [Add2] [SetProperty] [Push dict: 3, dict: 0] [GetVariable] [StringAdd] "
        "[Push 3.0000, 100] [RandomNumber] [ToNumber] [Push 25] [Add2] [SetProperty] [Push dict: 3, dict: 0] "
        "[GetVariable] "
        "[StringAdd] [Push 10.0000, 360] [RandomNumber] [ToNumber] [SetProperty]");
    // Properties as floats, the literal 0 as a double, other numbers as integers.
    EXPECT_EQ(Pushed(*ActionsIn(m.Clip(2), 1)[0]),
        (V{"c0", "i1", "c1", "i6", "i1", "c2", "c1", "c3", "c0", "i16384", "c0", "c3", "c0", "c4", "c5", "c3", "c0",
            "f6", "d0", "c3", "c0", "f0", "d0", "c3", "c0", "f1", "d0", "c3", "c0", "f2", "i100", "i25", "c3", "c0",
            "f3", "i100", "i25", "c3", "c0", "f10", "i360"}));
}

TEST(Psychedelic2, TheDocumentCarries99OnTheLabelledFrame)
{
    Psychedelic2Effect fx;
    fx.speed = 1000;
    FlaBuild build(fx, 12);
    ASSERT_NE(build.symbol, nullptr);
    EXPECT_EQ(build.symbol->name, L"Psychedelic1_FX3");
    const auto& layers = build.symbol->timeline->layers;
    ASSERT_EQ(layers.size(), 8u);
    // Twenty-seven frames; the letter hidden by an identity transform whose
    // alpha is 0, the copies tinted, hidden and in mode 2.
    EXPECT_EQ(fxtest::DumpLayer(*layers[0]), V{"d26 | c40 'ltr' @0,0 ct3:0"});
    EXPECT_EQ(fxtest::DumpLayer(*layers[3]), V{"d26 | c40 'ltr3' @0,0 ct3:0 w2"});
    const auto& keys = layers[7]->keyframes;
    ASSERT_EQ(keys.size(), 27u);
    for (const auto& key : keys)
        EXPECT_EQ(key->duration, 0);
    EXPECT_TRUE(keys[0]->script->lines.empty());
    EXPECT_EQ(keys[1]->script->lines.size(), 10u);
    EXPECT_EQ(keys[2]->script->lines, std::vector<std::wstring>{L"setProperty(\"dupltr\" add tmp, _alpha, 8);"});
    EXPECT_EQ(keys[13]->label, L"loopback");
    ASSERT_EQ(keys[13]->script->lines.size(), 11u);
    EXPECT_EQ(keys[13]->script->lines[0], L"setProperty(\"dupltr\" add tmp, _alpha, 99);");
    EXPECT_EQ(keys[13]->script->lines[1], L"tmp = Number(tmp)+1;");
    EXPECT_EQ(keys[25]->script->lines,
        (std::vector<std::wstring>{
            L"setProperty(\"dupltr\" add tmp, _alpha, 99);", L"setProperty(\"dupltr\" add (tmp-1), _alpha, 0);"}));
    EXPECT_EQ(keys[26]->script->lines,
        (std::vector<std::wstring>{L"setProperty(\"dupltr\" add (tmp-1), _alpha, 0);",
            L"removeMovieClip(\"dupltr\" add (tmp-1));", L"gotoAndPlay(\"loopback\");"}));
}

// Every script line of the document at U 12, as the clip's frames call
// for them: the first duplicate made hidden and stretched on frame 1, the
// fade-in's truncated running sums, the labelled frame that shows the
// duplicate at 99 and makes the next one, the crossfade and the jump back.
TEST(Psychedelic2, TheDocumentScriptsHoldEveryLine)
{
    using W = std::vector<std::wstring>;
    const std::wstring dup = L"setProperty(\"dupltr\" add tmp, ";
    const std::wstring prev = L"setProperty(\"dupltr\" add (tmp-1), ";
    const W make = {L"rltr = Number(random(6))+1;", L"duplicateMovieClip(\"ltr\" add rltr, \"dupltr\" add tmp, tmp);",
        L"set(\"dupltr\" add tmp add \".dummyletter\", ltr.dummyletter);"};
    const W stretch = {dup + L"_xscale, Number(random(100))+25);", dup + L"_yscale, Number(random(100))+25);",
        dup + L"_rotation, Number(random(360)));"};
    std::vector<W> expected;
    expected.push_back({});
    W first = {L"tmp = 1;"};
    first.insert(first.end(), make.begin(), make.end());
    first.insert(first.end(), {dup + L"_alpha, 0);", dup + L"_x, 0);", dup + L"_y, 0);"});
    first.insert(first.end(), stretch.begin(), stretch.end());
    expected.push_back(first);
    for (int a : {8, 16, 25, 33, 41, 50, 58, 66, 75, 83, 91})
        expected.push_back({dup + L"_alpha, " + std::to_wstring(a) + L");"});
    W next = {dup + L"_alpha, 99);", L"tmp = Number(tmp)+1;"};
    next.insert(next.end(), make.begin(), make.end());
    next.insert(next.end(), {dup + L"_x, 0);", dup + L"_y, 0);", dup + L"_alpha, 0);"});
    next.insert(next.end(), stretch.begin(), stretch.end());
    expected.push_back(next);
    const std::pair<int, int> crossfade[] = {{8, 91}, {16, 83}, {25, 75}, {33, 66}, {41, 58}, {50, 50}, {58, 41},
        {66, 33}, {75, 25}, {83, 16}, {91, 8}, {99, 0}};
    for (const auto& [in, out] : crossfade)
        expected.push_back(
            {dup + L"_alpha, " + std::to_wstring(in) + L");", prev + L"_alpha, " + std::to_wstring(out) + L");"});
    expected.push_back(
        {prev + L"_alpha, 0);", L"removeMovieClip(\"dupltr\" add (tmp-1));", L"gotoAndPlay(\"loopback\");"});
    ASSERT_EQ(expected.size(), 27u);

    Psychedelic2Effect fx;
    fx.speed = 1000;
    FlaBuild build(fx, 12);
    ASSERT_NE(build.symbol, nullptr);
    const auto& layers = build.symbol->timeline->layers;
    ASSERT_EQ(layers.size(), 8u);
    const auto& keys = layers[7]->keyframes;
    ASSERT_EQ(keys.size(), expected.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(keys[k]->script->lines, expected[k]);
        EXPECT_EQ(keys[k]->label, k == 13 ? L"loopback" : L"");
    }
    // The letter and its six copies hidden, the copies in mode 2.
    EXPECT_EQ(fxtest::DumpLayer(*layers[0]), V{"d26 | c40 'ltr' @0,0 ct3:0"});
    for (std::size_t copy = 1; copy <= 6; ++copy)
        EXPECT_EQ(fxtest::DumpLayer(*layers[copy]), V{"d26 | c40 'ltr" + std::to_string(copy) + "' @0,0 ct3:0 w2"});
}

TEST(Psychedelic, ASpeedPastTheFrameLimitFailsTheBuild)
{
    // 6000000 ms: 72000 frames a unit.
    Psychedelic1Effect one;
    Psychedelic2Effect two;
    for (PsychedelicEffect* fx : {static_cast<PsychedelicEffect*>(&one), static_cast<PsychedelicEffect*>(&two)}) {
        SCOPED_TRACE(fxtest::Narrow(fx->name));
        FontFixture fonts;
        Font font;
        font.SetSize(20);
        fx->speed = 6000000;
        fx->SetOutFx(new text_fx);
        ItemMovie movie;
        EXPECT_EQ(movie.Build(*fx, fxtest::ItemFacts(font, L"ab", 1000, 0)), 0);
        EXPECT_FALSE(fx->build_error.empty());
    }
}

} // namespace
