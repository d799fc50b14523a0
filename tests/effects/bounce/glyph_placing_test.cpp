// The effects that place the unit's glyph straight into the item: their
// placements in the item sprite and the layers of the item symbol.
#include "bounce_test_support.h"
#include "effects/bounce/glyph_placing_effects.h"
#include "effects/bounce/triple_mirror_effect.h"

namespace {

using namespace bouncetest;
using Lines = std::vector<std::string>;

TEST(GlyphPlacingEffects, BounceSplitDropsAndItsCopyLeapsAtTheDefaults)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    ItemMovie movie;
    BounceSplitEffect fx;
    EXPECT_EQ(fx.apply_delay, 100u);
    const std::uint16_t id = fx.BuildItemSwf(Facts(font, L"ab"), nullptr, &movie.writer, &movie.ids, &movie.depths);
    ASSERT_NE(id, 0) << fxtest::Narrow(fx.build_error);
    // F 24, G 4, q 11: "a" falls from 2000 twips above for 16 frames,
    // squashes for 4 and recovers for 4; its copy appears where it lands,
    // rises for 12 frames, falls for 11 and goes on frame 48.
    EXPECT_EQ(fx.UnitFrames(), 48u);
    const Lines lines = movie.Finish(id);
    EXPECT_TRUE(Has(lines, "0: place d1 c50 t100,-1800 s65536,114688")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "16: move d1 t100,200 s65536,65536"));
    EXPECT_TRUE(Has(lines, "20: move d1 t100,400 s212992,3277"));
    EXPECT_TRUE(Has(lines, "24: move d1 t100,200 s65536,65536"));
    EXPECT_TRUE(Has(lines, "24: place d2 c50 t100,200 a128"));
    EXPECT_TRUE(Has(lines, "36: move d2 t100,-1800 s131072,39322"));
    EXPECT_TRUE(Has(lines, "47: move d2 t100,200 s262144,26214 a0"));
    EXPECT_TRUE(Has(lines, "48: remove d2"));
    // "b" starts one delay step (100 ms, 1 frame) later on depths 3 and 4.
    EXPECT_TRUE(Has(lines, "1: place d3 c51 t300,-1800 s65536,114688"));
    EXPECT_TRUE(Has(lines, "49: remove d4"));
    ASSERT_EQ(fx.swf_units.size(), 2u);
    EXPECT_EQ(fx.swf_units.begin()->first, 1);
}

TEST(GlyphPlacingEffects, BounceSplitAtTheShortestSpeeds)
{
    struct Case {
        std::int32_t drop_speed;
        Lines sprite; // the item sprite's tags of the unit
    } const cases[] = {
        // No frames: the glyph rests in place; its copy goes one frame later.
        {0, {"0: place d1 c50 t100,200", "0: place d2 c50 t100,200 a128", "1: remove d2"}},
        // F = 1: q = 0 (F / 2 − 1 is negative), so the copy neither rises
        // nor falls and goes on the frame after it appears.
        {83,
            {"0: place d1 c50 t100,-1800 s65536,114688", "1: move d1 t100,200 s65536,65536",
                "1: place d2 c50 t100,200 a128", "2: remove d2"}},
    };
    for (const auto& c : cases) {
        FontFixture fonts;
        Font font;
        font.SetSize(20);
        ItemMovie movie;
        BounceSplitEffect fx;
        fx.drop_speed = c.drop_speed;
        const std::uint16_t id = fx.BuildItemSwf(Facts(font, L"a"), nullptr, &movie.writer, &movie.ids, &movie.depths);
        ASSERT_NE(id, 0) << c.drop_speed;
        Lines lines;
        for (const std::string& line : movie.Finish(id))
            if (line.find(" d1") != std::string::npos || line.find(" d2") != std::string::npos)
                lines.push_back(line);
        EXPECT_EQ(lines, c.sprite) << c.drop_speed;
    }
}

TEST(GlyphPlacingEffects, BlowInOutFliesFromTheOppositePoint)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    ItemMovie movie;
    BlowInOutEffect fx;
    fx.apply_delay = 0;
    const std::uint16_t id = fx.BuildItemSwf(Facts(font, L"ab"), nullptr, &movie.writer, &movie.ids, &movie.depths);
    ASSERT_NE(id, 0);
    // Unit centres 100 and 300 on the line at 200; the text's box runs
    // from the line's start (0) to 300 across and from 0 down to 200, so
    // its centre is (150, 100): "a" at (100, 200) flies in from
    // (200 − 150, 400 − 100) = (50, 300), "b" from (450, 300).
    const Lines lines = movie.Finish(id);
    EXPECT_TRUE(Has(lines, "0: place d1 c50 t50,300 a0")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "6: move d1 t100,200 s65536,65536 a256"));
    EXPECT_TRUE(Has(lines, "11: move d1 t50,300 s393216,393216 a0"));
    EXPECT_TRUE(Has(lines, "12: remove d1"));
    EXPECT_TRUE(Has(lines, "6: place d2 c50 t100,200"));
    EXPECT_TRUE(Has(lines, "0: place d3 c51 t450,300 a0"));
    ASSERT_EQ(fx.swf_units.size(), 2u);
    EXPECT_EQ(fx.swf_units.begin()->first, 2);
}

TEST(GlyphPlacingEffects, LayersOfTheItemSymbol)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    FxItemFacts facts = Facts(font, L"ab");
    {
        FlaDocument5 document;
        document.SetFrameRate(12);
        BounceSplitEffect fx;
        ASSERT_NE(fx.BuildItemFla(facts, nullptr, &document), 0);
        const FlaTimeline& timeline = *document.symbols.back()->timeline;
        // Two layers per unit and the actions; in_frames = 1 + 48 + 12.
        ASSERT_EQ(timeline.layers.size(), 5u);
        EXPECT_EQ(DescribeLayer(*timeline.layers[0]),
            (Lines{"16 tween2 ease-80 [100,-1800 s65536,114688]", "4 tween2 ease40 [100,200]",
                "4 tween2 [100,400 s212992,3277]", "38 [100,200]"}));
        EXPECT_EQ(DescribeLayer(*timeline.layers[1]),
            (Lines{"24", "12 tween2 ease100 [100,200 a128]", "11 tween2 ease-100 [100,-1800 s131072,39322 a128]",
                "1 [100,200 s262144,26214 a0]"}));
        EXPECT_EQ(DescribeLayer(*timeline.layers[2]).front(), "1");
        EXPECT_EQ(fx.fla_units.count(timeline.layers[0].get()), 1u);
    }
    {
        FlaDocument5 document;
        document.SetFrameRate(12);
        BlowInOutEffect fx;
        fx.apply_delay = 0;
        ASSERT_NE(fx.BuildItemFla(facts, nullptr, &document), 0);
        const FlaTimeline& timeline = *document.symbols.back()->timeline;
        EXPECT_EQ(DescribeLayer(*timeline.layers[0]),
            (Lines{"6 tween2 ease-80 [50,300 s393216,393216 a0]", "5 tween2 ease80 [100,200]",
                "1 [50,300 s393216,393216 a0]"}));
        // in_frames = 12 + 12 (the item's second)
        EXPECT_EQ(DescribeLayer(*timeline.layers[1]), (Lines{"6", "19 [100,200]"}));
        EXPECT_EQ(fx.fla_units.count(timeline.layers[1].get()), 1u);
    }
}

} // namespace

namespace {

TEST(TripleMirror, CopiesSlideOneEmApartAndFade)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    ItemMovie movie;
    TripleMirrorEffect fx;
    fx.apply_delay = 0;
    const std::uint16_t id = fx.BuildItemSwf(Facts(font, L"a"), nullptr, &movie.writer, &movie.ids, &movie.depths);
    ASSERT_NE(id, 0);
    EXPECT_EQ(fx.UnitFrames(), 6u);
    // One em is 480 twips: dx = 80 a frame. The unit stands at (100, 240).
    const Lines lines = movie.Finish(id);
    EXPECT_TRUE(Has(lines, "0: place d1 c50 t100,240 a0")) << ::testing::PrintToString(lines);
    EXPECT_TRUE(Has(lines, "0: place d2 c50 t100,240 a179"));
    EXPECT_TRUE(Has(lines, "0: place d3 c50 t100,240 a179"));
    EXPECT_TRUE(Has(lines, "3: move d1 a128"));
    EXPECT_TRUE(Has(lines, "3: move d2 t-140,240 a90"));
    EXPECT_TRUE(Has(lines, "3: move d3 t340,240 a90"));
    EXPECT_TRUE(Has(lines, "6: move d1 a256"));
    EXPECT_TRUE(Has(lines, "6: move d2 t-380,240 a0"));
    EXPECT_TRUE(Has(lines, "6: remove d2"));
    EXPECT_TRUE(Has(lines, "6: remove d3"));

    // Size 10 and n = 7: dx = trunc(200 / 7) = 28.
    font.SetSize(10);
    fx.speed = 583;
    ItemMovie seven;
    const std::uint16_t id7 = fx.BuildItemSwf(Facts(font, L"a"), nullptr, &seven.writer, &seven.ids, &seven.depths);
    const Lines lines7 = seven.Finish(id7);
    EXPECT_EQ(fx.UnitFrames(), 7u);
    EXPECT_TRUE(Has(lines7, "7: move d3 t296,100 a0")) << ::testing::PrintToString(lines7);

    // No frames at all: the glyph alone, at rest (no division by 0).
    fx.speed = 0;
    ItemMovie none;
    const std::uint16_t id0 = fx.BuildItemSwf(Facts(font, L"a"), nullptr, &none.writer, &none.depths, &none.depths);
    const Lines lines0 = none.Finish(id0);
    EXPECT_TRUE(Has(lines0, "0: place d1 c50 t100,100 a256")) << ::testing::PrintToString(lines0);
}

TEST(TripleMirror, ThreeLayersPerUnit)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    FlaDocument5 document;
    document.SetFrameRate(12);
    TripleMirrorEffect fx;
    ASSERT_NE(fx.BuildItemFla(Facts(font, L"ab"), nullptr, &document), 0);
    const FlaTimeline& timeline = *document.symbols.back()->timeline;
    ASSERT_EQ(timeline.layers.size(), 7u);
    // "b" starts 6 frames late; in_frames = 6 + 6 + 12 = 24.
    EXPECT_EQ(DescribeLayer(*timeline.layers[3]), (Lines{"6", "5 tween4 [300,240 a179]", "1 [-180,240 a0]"}));
    EXPECT_EQ(DescribeLayer(*timeline.layers[4]), (Lines{"6", "5 tween4 [300,240 a179]", "1 [780,240 a0]"}));
    EXPECT_EQ(DescribeLayer(*timeline.layers[5]), (Lines{"6", "6 tween4 [300,240 a0]", "13 [300,240]"}));
    EXPECT_EQ(fx.fla_units.count(timeline.layers[5].get()), 1u);
}

} // namespace
