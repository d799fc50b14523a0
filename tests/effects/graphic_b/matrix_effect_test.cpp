// "Matrix" built: its four clips in a movie 550 × 300 pixels at 12 fps and
// 24 points (ids: letter clip 1, code string 2, background code string 3,
// background 4, effect clip 5, item 6), the background placed under the
// units, its four symbols in a document, its panel and its attributes.
#include <algorithm>
#include <sstream>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_build_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "animation/text_data.h"
#include "animation/text_fx_xml.h"
#include "animation/text_item.h"
#include "effects/exit/fade_out_effect.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/matrix_effect.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using V = std::vector<std::string>;

// The records of a clip action, as the decoder-free listing shows them.
std::string Listing(const DoActionTag& tag)
{
    std::string all = fxtest::Describe(tag);
    return all.substr(all.find(' ') + 1);
}

// The item "ab" (or `text`) built into a movie of 550 × 300 pixels.
struct MatrixMovie {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie{12.0f, 11000, 6000};
    std::uint16_t item = 0;
    V lines;

    explicit MatrixMovie(MatrixEffect& fx, const wchar_t* text = L"ab", std::uint32_t duration = 1000,
        std::uint32_t size = 24, text_fx* exit = new text_fx)
    {
        font.SetSize(size);
        fx.SetOutFx(exit);
        item = movie.Build(fx, fxtest::ItemFacts(font, text, duration, 0));
        if (item)
            lines = movie.Finish(item);
    }
    const DefineSpriteTag* Sprite(std::uint16_t id) const { return fxtest::FindSprite(movie.tags, id); }
    V Dump(std::uint16_t id) const
    {
        const DefineSpriteTag* sprite = Sprite(id);
        return sprite ? fxtest::DumpSprite(*sprite) : V{};
    }
    // The first placement of a sprite.
    const PlaceObject2Tag* FirstPlacement(std::uint16_t id) const
    {
        for (const SwfTag* tag : Sprite(id)->Tags())
            if (tag->TagCode() == 26)
                return static_cast<const PlaceObject2Tag*>(tag);
        return nullptr;
    }
};

TEST(MatrixEffect, DefaultsAndExtraCharacters)
{
    MatrixEffect fx;
    EXPECT_EQ(fx.max_code_length, 15);
    EXPECT_EQ(fx.delay_passes, 3);
    EXPECT_EQ(fx.apply_delay, 100u);
    EXPECT_EQ(fx.uses_letter_clip, 1);
    const std::wstring& extra = fx.ExtraChars();
    EXPECT_EQ(extra.size(), 63u);
    EXPECT_EQ(extra.substr(0, 21), L"!#$%^&*()_+1234567890");
    EXPECT_EQ(extra.substr(21, 16), L"-=`[]\\;':\",./<>?");
    EXPECT_EQ(extra.substr(37), L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(extra.find(L'@'), std::wstring::npos);
}

// The scripts move every character one em a frame, so the unit lasts as
// many frames as the longest fall can take on the item's stage at its size,
// at any rate, and as many milliseconds as those frames last at the
// document's rate. A pass ends in the frame its highest character, from
// (length − 1) ems and half an em above the clip's origin, passes two stage
// heights; the last one when it passes an em above the letter's place, by
// when the letter has fallen the stage height onto it. Counted for a
// one-letter item of a document, outside any build.
TEST(MatrixEffect, TheUnitLastsTheLongestFall)
{
    FontFixture fonts;
    const struct {
        std::int32_t width, height, size;
        double fps;
        std::int32_t length, passes;
        std::uint32_t frames, ms;
        const char* why;
    } cases[] = {
        // −14 + 28 k passes 480 at k = 18, passes 212 at 9, the letter
        // lands after 240 / 28 rounded up, 9: 2 × 18 + 9, the frame Ruffle
        // shows it landing on.
        {400, 240, 28, 12, 1, 3, 45, 3750, "one character a column"},
        // From −406: 480 passed at 32, 212 at 23: 2 × 32 + 23.
        {400, 240, 28, 12, 15, 3, 87, 7250, "the defaults"},
        {400, 240, 28, 24, 15, 3, 87, 3625, "twice the rate: the same frames"},
        {400, 240, 28, 25, 15, 3, 87, 3480, "25 frames a second"},
        // From −348: 600 passed at 40, 276 at 27 (26 reaches it), the
        // letter after 13: 2 × 40 + 27; 107 frames are 8916.7 ms.
        {550, 300, 24, 12, 15, 3, 107, 8917, "a taller stage, a smaller size"},
        {400, 240, 28, 12, 15, 1, 23, 1917, "the letter in the first pass"},
        {400, 240, 28, 12, 15, 0, 0, 0, "no pass brings the letter"},
        {400, 240, 28, 12, 0, 3, 45, 3750, "a length of 0 draws one character"},
        // An em taller than the stage: from −150, 480 passed at 3, −60 and
        // the letter's 240 at once: 2 × 3 + 1.
        {400, 240, 300, 12, 1, 3, 7, 584, "an em taller than the stage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        text_data doc;
        ASSERT_TRUE(doc.SetSize(c.width, c.height));
        ASSERT_TRUE(doc.SetFps(c.fps));
        auto* item = new text_item();
        doc.InsertItem(item, 0);
        item->SetText(L"Q");
        ASSERT_TRUE(item->SetFontSize(c.size));
        ASSERT_TRUE(item->SetDuration(0));
        auto* fx = new MatrixEffect;
        fx->max_code_length = c.length;
        fx->delay_passes = c.passes;
        item->SetFx(fx);
        EXPECT_EQ(item->Frames(false), c.frames);
        EXPECT_EQ(item->Ms(false), c.ms);
        // Asked again, the same: counting leaves the effect as it was.
        EXPECT_EQ(item->Frames(true), c.frames);
    }
}

// A text chained after a "Matrix" text starts once the letters have come
// down, and the movie's sprite of the item lasts the frames the item counts.
TEST(MatrixEffect, TheNextTextStartsAfterTheFall)
{
    FontFixture fonts;
    text_data doc;
    ASSERT_TRUE(doc.SetSize(400, 240));
    auto* first = new text_item();
    auto* next = new text_item();
    doc.InsertItem(first, 0);
    doc.InsertItem(next, 1);
    first->SetText(L"Quill");
    ASSERT_TRUE(first->SetFontSize(28));
    ASSERT_TRUE(first->SetDuration(1000));
    first->SetFx(new MatrixEffect);
    next->SetStartAfterPrevious(true);
    doc.ChainStartTimes();
    // 4 frames of delays, 87 of the fall, 12 of the hold: the next text
    // starts on frame 103, at 8583 ms (four apply delays of 100 ms, the
    // fall's 7250 ms and the hold would say 8650, frame 104).
    EXPECT_EQ(first->Frames(true), 103u);
    EXPECT_EQ(next->start_time, 8583u);
}

TEST(MatrixEffect, ClipsInTheirOrder)
{
    MatrixEffect fx;
    MatrixMovie built(fx);
    ASSERT_NE(built.item, 0) << fxtest::Narrow(fx.build_error);
    EXPECT_EQ(built.item, 6);
    // Definitions in order: code string, background code string,
    // background, effect clip, item.
    std::vector<std::uint16_t> sprites;
    for (const auto& tag : built.movie.tags)
        if (tag->TagCode() == 39)
            sprites.push_back(static_cast<const DefineSpriteTag&>(*tag).GetId());
    EXPECT_EQ(sprites, (std::vector<std::uint16_t>{2, 3, 4, 5, 6}));

    // The code string: "fader" in the code colour, "ltr", scripts A, B, C.
    const V code = built.Dump(2);
    ASSERT_EQ(code.size(), 5u);
    EXPECT_EQ(code[0], "0: place d1 c1 'fader' a256");
    EXPECT_EQ(code[1], "0: place d2 c1 'ltr'");
    EXPECT_EQ(code[2].rfind("0: do [ConstantPool", 0), 0u);
    EXPECT_EQ(code[3].rfind("1: do [ConstantPool", 0), 0u);
    EXPECT_EQ(code[4], "2: do [GotoFrame 1] [Play]");
    EXPECT_EQ(built.Sprite(2)->frame_count(), 3);
    // Green: no red or blue, green added in full (255 / 255 × 256 + 0.5).
    const SwfCxformWithAlpha* tint = built.FirstPlacement(2)->cxformWithAlpha.get();
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->redMult, 0);
    EXPECT_EQ(tint->greenMult, 0);
    EXPECT_EQ(tint->redAdd, 0);
    EXPECT_EQ(tint->greenAdd, 256);
    EXPECT_EQ(tint->blueAdd, 0);
    EXPECT_EQ(tint->alphaMult, 256);

    // The background code string: "fader", scripts D, E, F; no "ltr".
    const V column = built.Dump(3);
    ASSERT_EQ(column.size(), 4u);
    EXPECT_EQ(column[0], "0: place d1 c1 'fader' a256");
    EXPECT_EQ(column[3], "2: do [GotoFrame 1] [Play]");
    EXPECT_EQ(built.Sprite(3)->frame_count(), 3);

    // The background: the column named "ltr", script G, a Stop two frames on.
    const V background = built.Dump(4);
    ASSERT_EQ(background.size(), 3u);
    EXPECT_EQ(background[0], "0: place d1 c3 'ltr'");
    EXPECT_EQ(background[1].rfind("0: do [ConstantPool 1: i, 2: ltr, 3: mscale, 4: y]", 0), 0u);
    EXPECT_EQ(background[2], "2: do [Stop]");
    const PlaceObject2Tag* template_column = built.FirstPlacement(4);
    ASSERT_EQ(template_column->clipActions.size(), 1u);
    EXPECT_EQ(template_column->clipActions[0]->eventFlags, 1u);
    EXPECT_EQ(Listing(*template_column->clipActions[0]->actions),
        "[Push \"bincount\", 0] [SetVariable] [Push \"fader:dummyletter\", \"\"] [SetVariable]");

    // The effect clip: the letter's column one stage height up, 108 frames
    // (the fall's 107 on a 300-pixel stage at 24 points and one more), no
    // Stop; its load action starts the count and empties both templates.
    EXPECT_EQ(built.Dump(5), V{"0: place d1 c2 'ltr' t0,-6000"});
    EXPECT_EQ(built.Sprite(5)->frame_count(), 108);
    EXPECT_EQ(fxtest::StopFrame(*built.Sprite(5)), -1);
    const PlaceObject2Tag* letter_column = built.FirstPlacement(5);
    ASSERT_EQ(letter_column->clipActions.size(), 1u);
    EXPECT_EQ(letter_column->clipActions[0]->eventFlags, 1u);
    EXPECT_EQ(Listing(*letter_column->clipActions[0]->actions),
        "[Push \"bincount\", 0] [SetVariable] [Push \"fader:dummyletter\", \"\"] [SetVariable] [Push "
        "\"ltr:dummyletter\", \"\"] [SetVariable]");
}

TEST(MatrixEffect, TheBackgroundLiesUnderTheUnits)
{
    MatrixEffect fx;
    MatrixMovie built(fx);
    ASSERT_NE(built.item, 0) << fxtest::Narrow(fx.build_error);
    // At depth 1, one stage height up, without a name; the units from 2.
    ASSERT_FALSE(built.lines.empty());
    EXPECT_EQ(built.lines[0], "0: place d1 c4 t0,-6000");
    auto placed = [&built](const std::string& prefix) {
        return std::any_of(built.lines.begin(), built.lines.end(),
            [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    };
    EXPECT_TRUE(placed("0: place d2 c5 'ltr_0'"));
    EXPECT_TRUE(placed("1: place d3 c5 'ltr_1'"));
    // The entry lasts the delay (1 frame), 107 frames and the second's
    // hold of 12: F 120. Under an exit that leaves the text standing, the
    // background is never taken away.
    EXPECT_GE(built.Sprite(6)->frame_count(), 121);
    for (const std::string& line : built.lines)
        EXPECT_EQ(line.find("remove d1"), std::string::npos) << line;

    // An entry of no frames (no pass brings the letter): nothing pads the
    // item.
    MatrixEffect empty;
    empty.delay_passes = 0;
    MatrixMovie none(empty, L"a", 0);
    ASSERT_NE(none.item, 0) << fxtest::Narrow(empty.build_error);
    EXPECT_EQ(none.lines[0], "0: place d1 c4 t0,-6000");
    EXPECT_EQ(fxtest::LastFrame(none.lines), 0);
}

// An exit that takes the letters away starts the frame after the hold, as
// after every letter-clip entry, not a hold later, and takes the rain with
// its last letter in the item's last frame: nothing of the item is left.
TEST(MatrixEffect, TheExitFollowsTheHoldAndTakesTheRainAlong)
{
    const struct {
        std::uint32_t duration;
        std::uint32_t exit_starts; // the first letter's exit
    } cases[] = {
        {1000, 121}, // the delay, 107 frames of fall, 12 of hold: F 120
        {0, 109},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.duration);
        MatrixEffect fx;
        MatrixMovie built(fx, L"ab", c.duration, 24, new FadeOutEffect);
        ASSERT_NE(built.item, 0) << fxtest::Narrow(fx.build_error);
        EXPECT_EQ(fx.in_frames + 1, c.exit_starts);
        auto first = [&built](const std::string& what) {
            for (const std::string& line : built.lines)
                if (line.find(what) != std::string::npos)
                    return std::stoi(line);
            return -1;
        };
        // A fresh letter replaces the first unit's clip where its exit
        // starts; the rain goes with the last unit, when the item stops.
        EXPECT_EQ(first(": remove d2"), static_cast<int>(c.exit_starts));
        const int last = static_cast<int>(fx.in_frames + fx.out_frames);
        EXPECT_EQ(first(": remove d1"), last);
        EXPECT_EQ(fxtest::StopFrame(*built.Sprite(built.item)), last);
        EXPECT_EQ(fxtest::LastFrame(built.lines), last);
    }
}

TEST(MatrixEffect, QuantitiesOfTheBuild)
{
    // A 300-pixel stage at 24 points: twelve ems high, a string of 48.
    MatrixEffect fx;
    MatrixMovie built(fx);
    const matrixscripts::Numbers k = fx.Numbers();
    EXPECT_EQ(k.s, 24);
    EXPECT_EQ(k.h, 300);
    EXPECT_EQ(k.w, 550);
    EXPECT_EQ(k.n, 48);
    // An em taller than the stage: an empty string, and still a movie.
    MatrixEffect tall;
    MatrixMovie big(tall, L"ab", 1000, 400);
    ASSERT_NE(big.item, 0) << fxtest::Narrow(tall.build_error);
    EXPECT_EQ(tall.Numbers().n, 0);
    // No size at all counts as one point in the string's length.
    MatrixEffect tiny;
    MatrixMovie zero(tiny, L"ab", 1000, 0);
    ASSERT_NE(zero.item, 0) << fxtest::Narrow(tiny.build_error);
    EXPECT_EQ(tiny.Numbers().n, 1200);
}

TEST(MatrixEffect, TheCodeColourKeepsItsLowThreeBytes)
{
    MatrixEffect fx;
    fx.code_color = 0xFF0000FFu; // red, with its top byte set
    MatrixMovie built(fx);
    ASSERT_NE(built.item, 0);
    const SwfCxformWithAlpha* tint = built.FirstPlacement(2)->cxformWithAlpha.get();
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->redAdd, 256);
    EXPECT_EQ(tint->greenAdd, 0);
    EXPECT_EQ(tint->blueAdd, 0);
    EXPECT_EQ(tint->alphaAdd, 0);
}

TEST(MatrixEffect, PassesPastTheFrameLimitFailTheBuild)
{
    MatrixEffect fx;
    fx.delay_passes = 1000;
    fx.max_code_length = 1000;
    MatrixMovie built(fx);
    EXPECT_EQ(built.item, 0);
    EXPECT_FALSE(fx.build_error.empty());
    built.movie.writer.AddTag(std::make_unique<ShowFrameTag>());
    built.movie.writer.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(built.movie.writer.End(), 0u);
    for (const auto& tag : fxtest::ReadMovieTags(built.movie.dir.path / "item.swf"))
        EXPECT_NE(tag->TagCode(), 39) << "a sprite was written";
}

// The document: the four symbols with the item's index, their layers,
// keyframes and script lines; the background's layer under the units.
TEST(MatrixEffect, Symbols)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    MatrixEffect fx;
    fx.SetOutFx(new text_fx);
    fxtest::ItemDocument document;
    document.document.SetSize(11000, 6000, FlaDocument::kTwips);
    FxItemFacts facts = fxtest::ItemFacts(font, L"ab");
    facts.index = 3;
    const std::uint16_t item = document.Build(fx, facts);
    ASSERT_NE(item, 0) << fxtest::Narrow(fx.build_error);
    const std::string cs = std::to_string(fx.code_string_id), bgcs = std::to_string(fx.background_code_string_id),
                      bg = std::to_string(fx.background_id);

    const auto code = document.Layers(L"Matrix_CodeString3");
    ASSERT_EQ(code.size(), 3u);
    EXPECT_EQ(code[0], V{"d2 | c40 'fader' @0,0 ct3:256"});
    EXPECT_EQ(code[1], V{"d2 | c40 'ltr' @0,0"});
    ASSERT_EQ(code[2].size(), 3u);
    EXPECT_EQ(code[2][0].rfind("d0 {bincount++;} {maxdist = 600;} {removecount = 0;}", 0), 0u) << code[2][0];
    EXPECT_NE(code[2][0].find("{\tmaxdist = 300-24;}"), std::string::npos);
    EXPECT_EQ(code[2][1].rfind("d0 {tmpremove = removecount;}", 0), 0u);
    EXPECT_EQ(code[2][2], "d0 {gotoAndPlay(2);}");
    EXPECT_EQ(
        document.LayerNames(L"Matrix_CodeString3"), (std::vector<std::wstring>{L"Layer 1", L"Layer 2", L"Layer 3"}));

    const auto column = document.Layers(L"Matrix_BgCodeString3");
    ASSERT_EQ(column.size(), 2u);
    EXPECT_EQ(column[0], V{"d2 | c40 'fader' @0,0 ct3:256"});
    ASSERT_EQ(column[1].size(), 3u);
    EXPECT_NE(column[1][0].find("{if (bincount > 3) {} {\tstop();} {}} {x = random(550)-275;}"), std::string::npos);
    EXPECT_EQ(column[1][2], "d0 {gotoAndPlay(2);}");

    const auto background = document.Layers(L"Matrix_Bg3");
    ASSERT_EQ(background.size(), 2u);
    ASSERT_EQ(background[0].size(), 3u);
    EXPECT_EQ(background[0][0].rfind("d0 {for (i=0;i<10;i++) {}", 0), 0u);
    EXPECT_EQ(background[0][1], "d0");
    EXPECT_EQ(background[0][2], "d0 {stop();}");
    EXPECT_EQ(background[1], V{"d2 | c" + bgcs + " 'ltr' @0,0"});
    const FlaSymbol* bg_symbol = document.Symbol(L"Matrix_Bg3");
    EXPECT_EQ(bg_symbol->timeline->layers[1]->keyframes[0]->instances[0]->script->lines,
        (std::vector<std::wstring>{L"onClipEvent(load) {", L"\tbincount = 0;", L"\tfader.dummyletter = \"\";", L"}"}));

    const auto clip = document.Layers(L"Matrix_FX3");
    EXPECT_EQ(clip, std::vector<V>{V{"d107 | c" + cs + " 'ltr' @0,-6000"}});
    EXPECT_EQ(document.LayerNames(L"Matrix_FX3"), std::vector<std::wstring>{L"Layer 1"});
    const FlaSymbol* fx_symbol = document.Symbol(L"Matrix_FX3");
    EXPECT_EQ(fx_symbol->timeline->layers[0]->keyframes[0]->instances[0]->script->lines,
        (std::vector<std::wstring>{L"onClipEvent(load) {", L"\tbincount = 0;", L"\tfader.dummyletter = \"\";",
            L"\tltr.dummyletter = \"\";", L"}"}));

    // The item: the background's layer first, spanning the entry (F 120).
    const auto layers = document.Layers(item);
    ASSERT_GE(layers.size(), 3u);
    EXPECT_EQ(layers[0], V{"d120 | c" + bg + " @0,-6000"});

    // An entry of no frames leaves the keyframe at its one frame.
    MatrixEffect empty;
    empty.delay_passes = 0;
    empty.SetOutFx(new text_fx);
    const std::uint16_t still = document.Build(empty, fxtest::ItemFacts(font, L"a", 0));
    ASSERT_NE(still, 0) << fxtest::Narrow(empty.build_error);
    EXPECT_EQ(document.Layers(still).at(0), V{"d0 | c" + std::to_string(empty.background_id) + " @0,-6000"});
}

// Rows of the panel, in creation order: id, label (null for a value
// control), left, top, width.
TEST_F(FxPanelTest, MatrixPanel)
{
    MatrixEffect fx;
    Show(fx);
    const struct {
        std::uint32_t id;
        const wchar_t* label;
        std::int16_t left, top, width;
        const wchar_t* shown;
    } rows[] = {
        {6002, L"Max Columns:", 10, 58, 80, nullptr},
        {6003, nullptr, 98, 58, 30, L"10"},
        {6000, L"Max Length:", 136, 58, 70, nullptr},
        {6001, nullptr, 214, 58, 30, L"15"},
        {6006, L"Color:", 10, 82, 35, nullptr},
        {6007, nullptr, 45, 82, 32, nullptr},
        {6004, L"Max Passes:", 85, 82, 70, nullptr},
        {6005, nullptr, 163, 82, 30, L"3"},
        {6008, L"Stop Code Strings", 10, 106, 180, nullptr},
    };
    ASSERT_EQ(fx.panel->param_controls.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].id);
        Control& control = *fx.panel->param_controls[i];
        EXPECT_EQ(control.GetCommandID(), rows[i].id);
        toolbox::Rect r;
        control.GetBounds(r);
        EXPECT_EQ(r.left, rows[i].left);
        EXPECT_EQ(r.top, rows[i].top);
        EXPECT_EQ(r.right - r.left, rows[i].width);
        EXPECT_EQ(r.bottom - r.top, 16);
        if (rows[i].label)
            EXPECT_EQ((*control.GetControlHandle())->text, rows[i].label);
        if (rows[i].shown) {
            auto* field = dynamic_cast<EditText*>(&control);
            ASSERT_NE(field, nullptr);
            EXPECT_EQ(field->GetFilterMode(), kFilterDigits);
            EXPECT_EQ(field->GetText(), rows[i].shown);
        }
    }
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    EXPECT_EQ(group.top, 130);
    EXPECT_TRUE(static_cast<CheckBox&>(*fx.panel->param_controls[8]).IsChecked());
    EXPECT_EQ(static_cast<ColorButton&>(*fx.panel->param_controls[5]).GetColor(), 0x00FF00u);

    // Typed values go back; an empty field reads 0, which the passes field
    // (1 ... 1000) refuses: its value stays.
    static_cast<EditText&>(*fx.panel->param_controls[1]).SetText(L"4", false);
    static_cast<EditText&>(*fx.panel->param_controls[3]).SetText(L"", false);
    static_cast<EditText&>(*fx.panel->param_controls[7]).SetText(L"", false);
    static_cast<CheckBox&>(*fx.panel->param_controls[8]).SetChecked(false, false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.max_code_columns, 4);
    EXPECT_EQ(fx.max_code_length, 0);
    EXPECT_EQ(fx.delay_passes, 3);
    EXPECT_FALSE(fx.stop_code_strings);
    EXPECT_TRUE(fx.DestroyControls());
}

class MatrixFileTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> {
protected:
    std::unique_ptr<text_fx> Read(const std::string& attributes)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, fxtest::Element("Matrix", attributes), false));
    }
};

const char kDefaults[] = "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" code_color=\"65280\" "
                         "max_code_length=\"15\" max_code_columns=\"10\" delay_passes=\"3\" stop_code_strings=\"true\"";

TEST_F(MatrixFileTest, FoundClonedWrittenAndRead)
{
    const std::int32_t index = fxtest::EntryIndex(registry(), L"Matrix");
    ASSERT_GE(index, 0);
    std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(Written(*clone), fxtest::Element("Matrix", kDefaults));
    const std::string changed = "apply=\"word\" apply_delay=\"250\" display=\"random\" code_color=\"255\" "
                                "max_code_length=\"7\" max_code_columns=\"0\" delay_passes=\"2\" "
                                "stop_code_strings=\"false\"";
    auto read = Read(changed);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Written(*read), fxtest::Element("Matrix", changed));
    auto bare = Read("");
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Written(*bare), fxtest::Element("Matrix", kDefaults));
}

TEST_F(MatrixFileTest, ValuesAreHeldByTheirRows)
{
    const struct {
        const char* attributes;
        std::int32_t length, passes;
        bool stops;
    } cases[] = {
        {"delay_passes=\"0\"", 15, 1, true},
        {"delay_passes=\"-3\"", 15, 1, true},
        {"max_code_length=\"-1\"", 0, 3, true},
        {"max_code_length=\"99999\"", 1000, 3, true},
        {"stop_code_strings=\"TRUE\"", 15, 3, true},
        {"stop_code_strings=\"1\"", 15, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        auto read = Read(c.attributes);
        ASSERT_NE(read, nullptr);
        const auto& fx = static_cast<const MatrixEffect&>(*read);
        EXPECT_EQ(fx.max_code_length, c.length);
        EXPECT_EQ(fx.delay_passes, c.passes);
        EXPECT_EQ(fx.stop_code_strings, c.stops);
    }
}

} // namespace
