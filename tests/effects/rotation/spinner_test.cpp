// "Spinner" builds the whole item: every line turns about its own centre
// in the item's own sprite and symbol (12 fps, letters 10 points wide, so
// a line "ab" is 400 twips).
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "../support/fx_build_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "core/font.h"
#include "effects/rotation/spinner_effect.h"
#include "fla/fla_document.h"
#include "fla/fla_timeline.h"

namespace {

using V = std::vector<std::string>;
using fxtest::Narrow;

struct Movie {
    FontFixture fonts;
    Font font;
    fxtest::ItemMovie movie;
    std::uint16_t item = 0;
    V item_lines;

    Movie(SpinnerEffect& fx, const wchar_t* text, std::uint32_t halign = 1, std::uint32_t hold = 1000)
        : movie(12.0f)
    {
        font.SetSize(24);
        fx.SetOutFx(new text_fx);
        FxItemFacts facts = fxtest::ItemFacts(font, text, hold);
        facts.halign = halign;
        item = movie.Build(fx, facts);
        EXPECT_NE(item, 0) << Narrow(fx.build_error);
        item_lines = movie.Finish(item);
    }
    const DefineSpriteTag& Item() const { return *fxtest::FindSprite(movie.tags, item); }
};

TEST(Spinner, EveryLineTurnsHalfARevolution)
{
    // 2000 ms: f 24, h 12, r 12.
    SpinnerEffect fx;
    EXPECT_EQ(fx.UnitMs(), 2000u);
    Movie movie(fx, L"ab");
    EXPECT_EQ(fxtest::FrameLines(movie.item_lines, 0), V{"place d1 c2 t0,0 s-65535,65536 r0,0 a26"})
        << "mirrored and faint";
    EXPECT_EQ(fxtest::FrameLines(movie.item_lines, 12), V{"move d1 t0,0 s-654,65536 r0,0 a256"});
    EXPECT_EQ(fxtest::FrameLines(movie.item_lines, 13), V{"move d1 t0,0 s655,65536"}) << "the flip";
    const V last = fxtest::FrameLines(movie.item_lines, 25);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.front(), "move d1 t0,0 s65536,65536");
    EXPECT_EQ(fxtest::ShownAt(movie.Item(), 25).at(1).alpha, 256);
    // The exit pass finds the line through the first unit.
    ASSERT_NE(fx.FindSwfUnit(1), nullptr);
    EXPECT_EQ(fx.FindSwfUnit(1)->character, 2u);
    EXPECT_EQ(fx.FindSwfUnit(1)->x, 0);
}

TEST(Spinner, LinesTurnAboutTheirOwnCentres)
{
    // Three lines at depths 1, 3 and 5, all from frame 0; left-aligned
    // lines stand half their width to the right, right-aligned ones to the left.
    const struct {
        std::uint32_t halign;
        std::int32_t x;
    } cases[] = {{0, 200}, {1, 0}, {2, -200}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.halign);
        SpinnerEffect fx;
        Movie movie(fx, L"ab\rab\rab", c.halign);
        const std::string x = std::to_string(c.x);
        EXPECT_EQ(fxtest::FrameLines(movie.item_lines, 0),
            (V{"place d1 c2 t" + x + ",0 s-65535,65536 r0,0 a26", "place d3 c3 t" + x + ",0 s-65535,65536 r0,0 a26",
                "place d5 c4 t" + x + ",0 s-65535,65536 r0,0 a26"}));
        for (const std::uint16_t depth : {1, 3, 5}) {
            ASSERT_NE(fx.FindSwfUnit(depth), nullptr) << depth;
            EXPECT_EQ(fx.FindSwfUnit(depth)->x, c.x);
        }
    }
}

TEST(Spinner, ShortSpeedsEndOpaqueAtFullWidth)
{
    // One frame and none: the line still ends upright, opaque and full width.
    for (const std::int32_t speed : {0, 84}) {
        SCOPED_TRACE(speed);
        SpinnerEffect fx;
        fx.speed = speed;
        Movie movie(fx, L"ab", 1, 0);
        const int last = fxtest::LastFrame(movie.item_lines);
        const auto shown = fxtest::ShownAt(movie.Item(), last).at(1);
        EXPECT_EQ(shown.sx, 65536);
        EXPECT_EQ(shown.alpha, 256);
    }
    {
        // A hold of 0 ms: the item stops with the line at full width.
        SpinnerEffect fx;
        Movie movie(fx, L"ab", 1, 0);
        const int stop = fxtest::StopFrame(movie.Item());
        ASSERT_NE(stop, -1);
        EXPECT_EQ(fxtest::ShownAt(movie.Item(), stop).at(1).sx, 65536);
    }
}

TEST(Spinner, TheDocumentHoldsOneLayerPerLine)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    fxtest::ItemDocument document;
    SpinnerEffect fx;
    fx.SetOutFx(new text_fx);
    FxItemFacts facts = fxtest::ItemFacts(font, L"ab", 1000);
    facts.halign = 1;
    const std::uint16_t symbol = document.Build(fx, facts);
    ASSERT_NE(symbol, 0) << Narrow(fx.build_error);
    const auto layers = document.Layers(symbol);
    ASSERT_GE(layers.size(), 1u);
    // Spans 12, 1 and 11, then the hold of 12 frames and one; the line
    // starts transparent, its glyphs half the font size down. Every key
    // places the line's one symbol, whatever number the document gave it.
    const std::regex id(" \\| c[0-9]+ ");
    V keys;
    std::set<std::string> ids;
    for (const std::string& key : layers[0]) {
        std::smatch found;
        ASSERT_TRUE(std::regex_search(key, found, id)) << key;
        ids.insert(found.str());
        keys.push_back(std::regex_replace(key, id, " | cLine "));
    }
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_EQ(keys,
        (V{"d11 tween kind6 | cLine @0,240 m-65535,65536,0,0 ct4:0", "d0 | cLine @0,240 m-654,65536,0,0",
            "d10 tween kind6 | cLine @0,240 m655,65536,0,0", "d12 | cLine @0,240"}));
}

} // namespace

namespace {

TEST(Spinner, ALineDepthPastTheLimitFailsTheBuild)
{
    // Line i stands at depth 2i + 1: 32768 lines end at depth 65535, a
    // 32769th would need 65537.
    for (const std::size_t lines : {32768u, 32769u}) {
        SCOPED_TRACE(lines);
        std::wstring text(2 * lines - 1, L'\r');
        for (std::size_t i = 0; i < lines; ++i)
            text[2 * i] = L'a';
        FontFixture fonts;
        Font font;
        font.SetSize(24);
        fxtest::ItemMovie movie(12.0f);
        SpinnerEffect fx;
        fx.speed = 0;
        // An exit that takes no time, whatever the number of units.
        auto* out = new text_fx;
        out->apply_delay = 0;
        fx.SetOutFx(out);
        const std::uint16_t item = movie.Build(fx, fxtest::ItemFacts(font, text.c_str()));
        if (lines == 32768u) {
            EXPECT_NE(item, 0) << Narrow(fx.build_error);
            EXPECT_NE(fx.FindSwfUnit(65535), nullptr);
        } else {
            EXPECT_EQ(item, 0);
            EXPECT_FALSE(fx.build_error.empty());
        }
    }
}

} // namespace
