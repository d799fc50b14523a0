// "X Line": the letter's glyph and two line clips placed straight into the
// item for each unit: the lines come in, cross at the letter and run out,
// and the letter grows in as they cross. 12 fps, 20-point letters ("a" at
// (100, 200), "b" at (300, 200)).
#include <algorithm>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "effects/graphic_b/x_line_effect.h"

namespace {

using Lines = std::vector<std::string>;

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(XLine, LinesCrossAsTheLetterGrows)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    XLineEffect fx;
    EXPECT_EQ(fx.uses_letter_clip, 0);
    fxtest::ItemMovie movie;
    const std::uint16_t id = movie.Build(fx, fxtest::ItemFacts(font, L"a"));
    ASSERT_NE(id, 0) << fxtest::Narrow(fx.build_error);
    // U 24, T 8; hS 200, hL 500. The line shape and its clip come first.
    // The last run's seven steps of 200 / 7 twips added up fall a hair
    // short of 400 and are truncated to 399.
    EXPECT_EQ(fx.UnitFrames(), 24u);
    EXPECT_EQ(fx.UnitMs(), 2000u);
    const Lines lines = movie.Finish(id);
    EXPECT_EQ(movie.Sprite(2), Lines{"0: place d1 c1"});
    for (const char* line : {"0: place d2 c2 t-400,0 s19661,65536 a0", "0: place d3 c2 t600,400 s19661,65536 a0",
             "8: move d2 t100,0 s65536,65536 a256", "8: move d3 t100,400 s65536,65536 a256",
             "16: place d1 c50 t100,200 s65536,6554 a0", "16: move d2 t100,200 a256", "16: move d3 t100,200 a256",
             "23: move d2 t100,399 a0", "23: move d3 t100,0 a0", "24: move d1 t100,200 s65536,65536 a256",
             "24: remove d2", "24: remove d3"})
        EXPECT_TRUE(Has(lines, line)) << line << " in " << ::testing::PrintToString(lines);
    ASSERT_EQ(fx.swf_units.size(), 1u);
    EXPECT_EQ(fx.swf_units.begin()->first, 1);
}

TEST(XLine, ShortUnits)
{
    const struct {
        std::uint32_t speed;
        Lines has;
    } cases[] = {
        // U 3: T 1; the third run has no frames, the lines go at t0 + 3
        // still seen at the letter.
        {250,
            {"2: place d1 c50 t100,200 s65536,6554 a0", "3: move d1 t100,200 s65536,65536 a256",
                "2: move d2 t100,200 a256", "3: remove d2", "3: remove d3"}},
        // U 2: T 0; the letter stands at rest at once, the lines go a frame later.
        {167, {"0: place d1 c50 t100,200 s65536,65536 a256", "1: remove d2", "1: remove d3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        FontFixture fonts;
        Font font;
        font.SetSize(20);
        XLineEffect fx;
        fx.speed = c.speed;
        fxtest::ItemMovie movie;
        const std::uint16_t id = movie.Build(fx, fxtest::ItemFacts(font, L"a"));
        ASSERT_NE(id, 0);
        const Lines lines = movie.Finish(id);
        for (const std::string& line : c.has)
            EXPECT_TRUE(Has(lines, line)) << line << " in " << ::testing::PrintToString(lines);

        fxtest::ItemDocument doc;
        XLineEffect again;
        again.speed = c.speed;
        const std::uint16_t symbol = doc.Build(again, fxtest::ItemFacts(font, L"a"));
        ASSERT_NE(symbol, 0);
        for (const Lines& layer : doc.Layers(symbol))
            for (const std::string& key : layer)
                EXPECT_NE(key.rfind("d6553", 0), 0u) << key;
        const Lines letter = doc.Layers(symbol).at(0);
        EXPECT_NE(letter.back().find("| c50 @100,200 ct3:256"), std::string::npos) << letter.back();
    }
}

TEST(XLine, DocumentLayers)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    fxtest::ItemDocument doc;
    XLineEffect fx;
    const std::uint16_t symbol = doc.Build(fx, fxtest::ItemFacts(font, L"ab"));
    ASSERT_NE(symbol, 0) << fxtest::Narrow(fx.build_error);
    // The line symbol: one edge of 1000 half-twips from -500.
    const FlaSymbol& line = *doc.document.symbols.front();
    const FlaShape& shape = *line.timeline->layers.at(0)->keyframes.at(0)->shape;
    ASSERT_EQ(shape.edges.size(), 1u);
    EXPECT_EQ(shape.edges[0]->move_x, -500);
    EXPECT_EQ(shape.edges[0]->anchor_x, 1000);
    const std::string c = std::to_string(line.Id());

    // "a" from frame 0, "b" two frames later (200 ms); the entry lasts
    // 2 + 24 frames of text and 12 of duration: 38.
    const std::vector<Lines> layers = doc.Layers(symbol);
    ASSERT_GE(layers.size(), 6u);
    EXPECT_EQ(
        layers[0], (Lines{"d15", "d7 tween kind2 | c50 @100,200 m65536,6554,0,0 ct3:0", "d14 | c50 @100,200 ct3:256"}));
    EXPECT_EQ(layers[1],
        (Lines{"d7 tween kind2 | c" + c + " @-400,0 m19661,65536,0,0 ct3:0", "d7 tween | c" + c + " @100,0 ct3:256",
            "d6 tween | c" + c + " @100,200 ct3:256", "d0 | c" + c + " @100,400 ct3:0"}));
    EXPECT_EQ(layers[2].front(), "d7 tween kind2 | c" + c + " @600,400 m19661,65536,0,0 ct3:0");
    EXPECT_EQ(layers[3],
        (Lines{"d1", "d15", "d7 tween kind2 | c51 @300,200 m65536,6554,0,0 ct3:0", "d12 | c51 @300,200 ct3:256"}));
    EXPECT_EQ(layers[4].front(), "d1");
    ASSERT_EQ(fx.fla_units.size(), 2u);
}

} // namespace
