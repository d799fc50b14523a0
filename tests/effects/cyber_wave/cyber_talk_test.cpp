// "Cyber Talk" (12 fps): the dot, the eight glyphs of dots, the effect clip
// that fades a random glyph out and in before the letter does the same, and
// the document's symbols.
#include <set>
#include <string>
#include <vector>

#include <algorithm>

#include "../bounce/bounce_test_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_fla_export.h"
#include "../support/fx_player_support.h"
#include "effects/catalogue/effect_families.h"
#include "effects/cyber_wave/cyber_talk_effect.h"
#include "fla/fla_document.h"
#include "swf/define_shape_tag.h"
#include "swf/do_action_tag.h"

namespace {

using namespace bouncetest;
using V = std::vector<std::string>;

// One item at 20 points built into a movie read back: the dot takes id 1,
// the glyph clip 2, the letter clip 3, the effect clip 4.
struct CyberTalkMovie {
    FontFixture fonts;
    Font font;
    ItemMovie movie;
    std::uint16_t item = 0;

    CyberTalkMovie(CyberTalkEffect& fx, std::int32_t fade, const wchar_t* text = L"ab")
    {
        font.SetSize(20);
        fx.speed = fade;
        fx.SetOutFx(new text_fx);
        item = movie.Build(fx, fxtest::ItemFacts(font, text, 1000, 0));
        EXPECT_NE(item, 0) << fxtest::Narrow(fx.build_error);
        movie.Finish(item);
    }
};

TEST(CyberTalk, TheGlyphsAreEightFramesOfDots)
{
    CyberTalkEffect fx;
    CyberTalkMovie m(fx, 500);
    // The dot: a white square 40 twips wide on its centre.
    for (const auto& tag : m.movie.tags)
        if (tag->TagCode() == 2) {
            const auto& dot = static_cast<const DefineShapeTag&>(*tag);
            EXPECT_EQ(dot.GetId(), 1);
            ASSERT_NE(dot.bounds, nullptr);
            EXPECT_EQ(
                (std::vector<std::int32_t>{dot.bounds->xmin, dot.bounds->ymin, dot.bounds->xmax, dot.bounds->ymax}),
                (std::vector<std::int32_t>{-20, -20, 20, 20}));
        }
    const DefineSpriteTag* glyphs = fxtest::FindSprite(m.movie.tags, 2);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(glyphs->frame_count(), 8);
    fxtest::ExpectEveryListDecodes(*glyphs);
    const V dump = fxtest::DumpSprite(*glyphs);
    // Pattern 1 (0000 0110 0110 0000): its dots from depth 1, then the
    // Stop; pattern 2 (0000 0100 0110 0000) takes their place.
    EXPECT_EQ(fxtest::FrameLines(dump, 0),
        (V{"place d1 c1 t0,0", "place d2 c1 t60,0", "place d3 c1 t0,60", "place d4 c1 t60,60", "do [Stop]"}));
    EXPECT_EQ(fxtest::FrameLines(dump, 1),
        (V{"remove d1", "remove d2", "remove d3", "remove d4", "place d1 c1 t0,0", "place d2 c1 t0,60",
            "place d3 c1 t60,60", "do [Stop]"}));
    // Pattern 5 (1111 0010 0011 0000) after pattern 4's one dot.
    EXPECT_EQ(fxtest::FrameLines(dump, 4),
        (V{"remove d1", "place d1 c1 t-60,-60", "place d2 c1 t0,-60", "place d3 c1 t60,-60", "place d4 c1 t120,-60",
            "place d5 c1 t60,0", "place d6 c1 t60,60", "place d7 c1 t120,60", "do [Stop]"}));
    // Every dot on the grid's four places.
    std::set<std::string> places;
    for (const std::string& line : dump) {
        const auto t = line.find(" t");
        if (t != std::string::npos)
            places.insert(line.substr(t + 2));
    }
    for (const std::string& place : places) {
        const auto comma = place.find(',');
        for (const int v : {std::stoi(place.substr(0, comma)), std::stoi(place.substr(comma + 1))})
            EXPECT_TRUE(v == -60 || v == 0 || v == 60 || v == 120) << place;
    }
    // Eight patterns of 4, 3, 3, 1, 7, 6, 6 and 5 dots.
    std::vector<int> counts(8, 0);
    for (const std::string& line : dump)
        if (line.find(": place") != std::string::npos)
            ++counts[std::stoi(line)];
    EXPECT_EQ(counts, (std::vector<int>{4, 3, 3, 1, 7, 6, 6, 5}));
}

TEST(CyberTalk, ARandomGlyphFadesBeforeTheLetterDoes)
{
    // 500 ms: F 6, 26 frames; the unit lasts MsToFrames(2000) + 1.
    CyberTalkEffect fx;
    CyberTalkMovie m(fx, 500, L"abcd");
    EXPECT_EQ(fx.UnitFrames(), 25u);
    EXPECT_EQ(fx.UnitMs(), 2000u);
    const DefineSpriteTag* clip = fxtest::FindSprite(m.movie.tags, 4);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frame_count(), 26);
    fxtest::ExpectEveryListDecodes(*clip);
    const V dump = fxtest::DumpSprite(*clip);
    // The jump reaches all eight glyphs: GotoFrame2 counts from 1.
    EXPECT_EQ(fxtest::FrameLines(dump, 0),
        (V{"do [SetTarget \"cyberltr\"] [Push 8] [RandomNumber] [Push 1] [Add2] [GotoFrame2] [SetTarget \"\"]",
            "place d1 c2 'cyberltr' t0,0 s65536,65536"}));
    // GotoFrame2 with the play flag.
    for (const SwfTag* tag : clip->Tags())
        if (tag->TagCode() == 12) {
            const auto bytes = fxtest::ActionBytes(*static_cast<const DoActionTag*>(tag));
            const std::vector<std::uint8_t> play = {0x9F, 0x01, 0x00, 0x01};
            EXPECT_NE(std::search(bytes.begin(), bytes.end(), play.begin(), play.end()), bytes.end());
            break;
        }
    EXPECT_EQ(fxtest::FrameLines(dump, 6), V{"move d1 a0"});
    EXPECT_EQ(fxtest::FrameLines(dump, 12), V{"move d1 a256"});
    // Frame 13: the glyph goes, the letter takes the clip's letter and shows.
    EXPECT_EQ(fxtest::FrameLines(dump, 13),
        (V{"remove d1", "do [Push \"ltr:dummyletter\", \"dummyletter\"] [GetVariable] [SetVariable]",
            "place d2 c3 'ltr'"}));
    EXPECT_EQ(fxtest::FrameLines(dump, 19), V{"move d2 a0"});
    EXPECT_EQ(fxtest::FrameLines(dump, 25), (V{"move d2 a256", "do [Stop]"}));
    // Each unit sets its clip's own letter.
    const V item = m.movie.Sprite(m.item);
    EXPECT_NE(std::find_if(item.begin(), item.end(),
                  [](const std::string& line) { return line.find("\"ltr_3:dummyletter\"") != std::string::npos; }),
        item.end());
}

TEST(CyberTalk, WithoutFadesTheLetterComesOnTheSecondFrame)
{
    CyberTalkEffect fx;
    CyberTalkMovie m(fx, 0);
    const DefineSpriteTag* clip = fxtest::FindSprite(m.movie.tags, 4);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->frame_count(), 2);
    const V frame1 = fxtest::FrameLines(fxtest::DumpSprite(*clip), 1);
    ASSERT_EQ(frame1.size(), 4u);
    EXPECT_EQ(frame1[0], "remove d1");
    EXPECT_EQ(frame1[2].rfind("place d2 c3 'ltr'", 0), 0u) << frame1[2];
    EXPECT_EQ(frame1[3], "do [Stop]");
}

TEST(CyberTalk, FadesPastTheFrameLimitFailTheBuild)
{
    // 1500000 ms: F 18000, a clip of 72002 frames.
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    CyberTalkEffect fx;
    fx.speed = 1500000;
    fx.SetOutFx(new text_fx);
    ItemMovie movie;
    EXPECT_EQ(movie.Build(fx, fxtest::ItemFacts(font, L"ab", 1000, 0)), 0);
    EXPECT_FALSE(fx.build_error.empty());
}

TEST(CyberTalk, TheGlowColourChangesNothingBuilt)
{
    CyberTalkEffect white, red;
    red.glow_color = 0x0000FF;
    CyberTalkMovie a(white, 500), b(red, 500);
    for (std::uint16_t id : {2, 4})
        EXPECT_EQ(a.movie.Sprite(id), b.movie.Sprite(id)) << id;
}

TEST(CyberTalk, TheDocumentFadesToATenth)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    CyberTalkEffect fx;
    fx.SetOutFx(new text_fx);
    fxtest::ItemDocument document;
    ASSERT_NE(document.Build(fx, fxtest::ItemFacts(font, L"ab")), 0) << fxtest::Narrow(fx.build_error);
    const FlaSymbol* dot = document.Symbol(L"CyberTalk_Dot0");
    const FlaSymbol* glyphs = document.Symbol(L"CyberTalk_Symbol0");
    ASSERT_NE(dot, nullptr);
    ASSERT_NE(glyphs, nullptr);
    EXPECT_EQ(dot->kind, 2);
    const std::string d = std::to_string(dot->Id()), g = std::to_string(glyphs->Id());
    // One layer of eight one-frame keys, each its pattern's dots and a stop.
    const auto glyph_layers = document.Layers(L"CyberTalk_Symbol0");
    ASSERT_EQ(glyph_layers.size(), 1u);
    ASSERT_EQ(glyph_layers[0].size(), 8u);
    EXPECT_EQ(
        glyph_layers[0][0], "d0 | c" + d + " @0,0 | c" + d + " @60,0 | c" + d + " @0,60 | c" + d + " @60,60 {stop();}");
    EXPECT_EQ(glyph_layers[0][3], "d0 | c" + d + " @0,120 {stop();}");
    EXPECT_EQ(document.Layers(L"CyberTalk_FX0"),
        (std::vector<V>{
            {"d5 tween | c" + g + " 'cyberltr' @0,0 {tellTarget( \"cyberltr\") {} {\tgotoAndPlay( random(8)+1);} {}}",
                "d5 tween | c" + g + " @0,0 ct3:26", "d0 | c" + g + " @0,0"},
            {"d12", "d5 tween | c40 'ltr' @0,0 {ltr.dummyletter = dummyletter;}", "d5 tween | c40 @0,0 ct3:26",
                "d0 | c40 @0,0 {stop();}"}}));
}

// Two items exported by both generations of writers: each item's symbols
// carry its index, and olefile lists the file.
using CyberTalkExport = fxtest::FlaExportTest;

TEST_F(CyberTalkExport, ProjectsExportInBothGenerations)
{
    const std::vector<fxtest::PlayedItem> items = {
        {.text = "Hip", .x = 10, .y = 10, .fx = fxtest::NamedFx("Cyber Talk")},
        {.text = "Hip", .x = 10, .y = 50, .fx = fxtest::NamedFx("Cyber Talk")},
    };
    text_data doc;
    ASSERT_NO_FATAL_FAILURE(ReadProject("talk", 400, 120, 20, items, doc));
    ExpectBothGenerations(doc, "talk", [](const FlaDocument& fla) {
        for (const wchar_t* name : {L"CyberTalk_Dot0", L"CyberTalk_Symbol0", L"CyberTalk_FX0", L"CyberTalk_FX1"})
            EXPECT_NE(fxtest::SymbolNamed(fla, name), nullptr) << fxtest::Narrow(name);
    });
}

} // namespace
