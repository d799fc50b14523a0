// "Slide Up": each letter's glyph placed straight into the item at a tenth
// of its height and stretched to its full height where it stands; the
// document also fades it in and holds it to the item's entry length.
// 12 fps, 20-point letters ("a" at (100, 200), "b" at (300, 200)).
#include <algorithm>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "effects/stretch/slide_up_effect.h"

namespace {

using Lines = std::vector<std::string>;

bool Has(const Lines& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The dumped layers of the item symbol that show a glyph: each unit's layer.
std::vector<Lines> UnitLayers(fxtest::ItemDocument& doc, std::uint16_t item)
{
    std::vector<Lines> units;
    for (const Lines& layer : doc.Layers(item))
        if (std::any_of(layer.begin(), layer.end(),
                [](const std::string& key) { return key.find("| c5") != std::string::npos; }))
            units.push_back(layer);
    return units;
}

TEST(SlideUp, GlyphsGrowInPlace)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    SlideUpEffect fx;
    EXPECT_EQ(fx.uses_letter_clip, 0);
    fxtest::ItemMovie movie;
    const std::uint16_t id = movie.Build(fx, fxtest::ItemFacts(font, L"ab"));
    ASSERT_NE(id, 0) << fxtest::Narrow(fx.build_error);
    // 500 ms: n 6; scale y 0.1 + 0.9 i / 6, the translation unchanged, no
    // alpha; "b" starts one delay (6 frames) later.
    EXPECT_EQ(fx.UnitFrames(), 6u);
    EXPECT_EQ(fx.UnitMs(), 500u);
    const Lines lines = movie.Finish(id);
    for (const char* line : {"0: place d1 c50 t100,200 s65536,6554", "1: move d1 t100,200 s65536,16384",
             "3: move d1 t100,200 s65536,36045", "6: move d1 t100,200 s65536,65536",
             "6: place d2 c51 t300,200 s65536,6554", "12: move d2 t300,200 s65536,65536"})
        EXPECT_TRUE(Has(lines, line)) << line << " in " << ::testing::PrintToString(lines);
    for (const std::string& line : lines)
        EXPECT_EQ(line.find(" a"), std::string::npos) << line;
    EXPECT_EQ(fx.swf_units.size(), 2u);

    // The document: the growing keyframe fades in; the resting one lasts
    // to the entry length (6 + 6 frames of text, 12 of duration: 24). The
    // first unit starts at once, with no empty keyframe before it.
    fxtest::ItemDocument doc;
    SlideUpEffect again;
    const std::uint16_t symbol = doc.Build(again, fxtest::ItemFacts(font, L"ab"));
    ASSERT_NE(symbol, 0) << fxtest::Narrow(again.build_error);
    const std::vector<Lines> units = UnitLayers(doc, symbol);
    ASSERT_EQ(units.size(), 2u) << ::testing::PrintToString(doc.Layers(symbol));
    EXPECT_EQ(units[0], (Lines{"d5 tween kind2 | c50 @100,200 m65536,6554,0,0 ct3:0", "d18 | c50 @100,200"}));
    EXPECT_EQ(units[1], (Lines{"d5", "d5 tween kind2 | c51 @300,200 m65536,6554,0,0 ct3:0", "d12 | c51 @300,200"}));
}

// No frames to grow in: the glyph stands at its full height at once, and
// the document keeps no keyframe of no frames.
TEST(SlideUp, ShortestSpeedRestsAtOnce)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    SlideUpEffect fx;
    fx.fade_speed = 0;
    fxtest::ItemMovie movie;
    const std::uint16_t id = movie.Build(fx, fxtest::ItemFacts(font, L"a"));
    ASSERT_NE(id, 0);
    const Lines lines = movie.Finish(id);
    EXPECT_TRUE(Has(lines, "0: place d1 c50 t100,200 s65536,65536")) << ::testing::PrintToString(lines);

    fxtest::ItemDocument doc;
    SlideUpEffect again;
    again.fade_speed = 0;
    const std::uint16_t symbol = doc.Build(again, fxtest::ItemFacts(font, L"a"));
    ASSERT_NE(symbol, 0);
    const std::vector<Lines> units = UnitLayers(doc, symbol);
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0], (Lines{"d12 | c50 @100,200"}));
}

} // namespace
