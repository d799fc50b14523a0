// "Spooky": a movie places each glyph at its start frame; a document sends
// a swarm of squares over every line and holds the line's letters back by
// the room the line leaves on the stage. A stage 550 pixels wide (11000
// twips) at 12 fps; letters 10 points wide at 24 points (half an em 240).
#include <gtest/gtest.h>

#include <algorithm>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_build_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_fla_layers.h"
#include "../support/fx_movie_replay.h"
#include "core/app_services.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/spooky_effect.h"
#include "fla/fla_shape.h"
#include "ui/edit_text.h"

namespace {

using Lines = std::vector<std::string>;

// Twenty letters: a line 200 pixels (4000 twips) wide.
constexpr const wchar_t* kWide = L"abcdefghijklmnopqrst";

struct Document {
    FontFixture fonts;
    Font font;
    fxtest::ItemDocument doc;
    std::uint16_t id = 0;
    std::vector<Lines> layers;

    Document(SpookyEffect& fx, const wchar_t* text)
    {
        font.SetSize(24);
        FxItemFacts facts = fxtest::ItemFacts(font, text, 1000);
        id = doc.Build(fx, facts);
        EXPECT_NE(id, 0) << fxtest::Narrow(fx.build_error);
        layers = doc.Layers(id);
    }
    std::uint16_t SymbolId(const wchar_t* name) const
    {
        const FlaSymbol* symbol = doc.Symbol(name);
        return symbol ? symbol->Id() : 0;
    }
    // The item's layers that hold the squares.
    std::vector<Lines> SquareLayers() const
    {
        const std::string squares = " | c" + std::to_string(SymbolId(L"Spooky_SquareAnim0")) + " ";
        std::vector<Lines> found;
        for (const Lines& layer : layers)
            if (!layer.empty() && layer[0].find(squares) != std::string::npos)
                found.push_back(layer);
        return found;
    }
};

TEST(Spooky, TheMovieShowsTheGlyphsAtTheirFrames)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    SpookyEffect fx;
    EXPECT_EQ(fx.uses_letter_clip, 0);
    EXPECT_EQ(fx.out_fx, nullptr);
    fxtest::ItemMovie movie;
    const std::uint16_t id = movie.Build(fx, fxtest::ItemFacts(font, L"ab"));
    ASSERT_NE(id, 0) << fxtest::Narrow(fx.build_error);
    const Lines lines = movie.Finish(id);
    // No Spooky character: the item sprite is the only one, and the glyphs
    // stand in place from their frames (200 ms apart), unchanged.
    EXPECT_EQ(movie.ids, 1);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 17), "0: place d1 c50 t");
    EXPECT_EQ(lines[1].substr(0, 17), "2: place d2 c51 t");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find("move"), std::string::npos) << line;
}

TEST(Spooky, TheSquaresArriveAtTheLinesEnd)
{
    SpookyEffect fx;
    Document d(fx, kWide);
    // The square, its copy scaled to the font (480 / 1150 of 65536), and
    // the swarm.
    const FlaSymbol* square = d.doc.Symbol(L"Spooky_Square0");
    ASSERT_NE(square, nullptr);
    const FlaShape* shape = square->timeline->layers.at(0)->keyframes.at(0)->shape.get();
    ASSERT_NE(shape, nullptr);
    ASSERT_NE(shape->predefined, nullptr);
    AppResourceHandle handle = nullptr;
    ASSERT_TRUE(GetAppResource(FourCC("xDAF"), 1006, &handle));
    EXPECT_EQ(*shape->predefined, handle->bytes);
    ReleaseAppResource(handle);
    const FlaSymbol* scaled = d.doc.Symbol(L"Spooky_SquareScaled0");
    ASSERT_NE(scaled, nullptr);
    const FlaInstance& inside = *scaled->timeline->layers.at(0)->keyframes.at(0)->instances.at(0);
    EXPECT_EQ(inside.symbol_id, square->Id());
    EXPECT_EQ(inside.matrix->scale_x, 27354);
    EXPECT_EQ(inside.matrix->scale_y, 27354);

    // The lead square sets off from 0 and reaches the stage's width after
    // 12 x (11000 / 4000) = 24 frames, then drifts 2000 on in a second
    // (12 frames), easing, and fades out.
    const std::vector<Lines> swarm = d.doc.Layers(L"Spooky_SquareAnim0");
    ASSERT_EQ(swarm.size(), 18u);
    const std::string c = " | c" + std::to_string(scaled->Id());
    EXPECT_EQ(swarm[0],
        (Lines{"d24 tween" + c + " @0,0 ct3:179", "d12 tween ease80" + c + " @11000,0 ct3:179",
            "d0" + c + " @13000,0 ct3:0"}));
    // The slowest squares travel 36 frames: the swarm stops after
    // 36 + 12 + 3 = 51.
    EXPECT_EQ(swarm.back(), (Lines{"d50", "d0 {stop();}"}));

    // The line of 4000 twips leaves 7000: it waits 12 x (7000 / 4000) =
    // 12 frames. Its squares start one stage width left of its right end.
    const std::vector<Lines> squares = d.SquareLayers();
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0].size(), 1u);
    EXPECT_EQ(squares[0][0], "d51 | c" + std::to_string(d.SymbolId(L"Spooky_SquareAnim0")) + " @-6900,240");
    // 800 ms is 10 frames: the zoom keyframe spans 5, from the line's delay.
    EXPECT_EQ(d.layers.at(0).at(0), "d11");
    EXPECT_EQ(d.layers.at(0).at(1), "d4 tween kind2 | c50 @100,240 m6554,6554,0,0 ct4:0");
    EXPECT_EQ(d.layers.at(1), squares[0]);
}

TEST(Spooky, EveryLineHasItsSquaresAndLengthensTheEntry)
{
    // Two lines of 400 twips: each waits 12 x (10600 / 4000) = 24 frames.
    SpookyEffect fx;
    Document d(fx, L"ab\rcd");
    const std::vector<Lines> squares = d.SquareLayers();
    ASSERT_EQ(squares.size(), 2u);
    for (const Lines& layer : squares)
        EXPECT_NE(layer[0].find(",240"), std::string::npos) << layer[0];
    const std::uint32_t plain = fx.TextFrames(L"ab\rcd", false) + fx.MsToFrames(1000);
    ASSERT_EQ(d.layers.back().size(), 2u);
    EXPECT_EQ(d.layers.back()[0], "d" + std::to_string(plain + 48 - 1));
    // The last letter rests to the lengthened entry.
    const Lines& last = d.layers.at(d.layers.size() - 2);
    std::int64_t span = 0;
    for (const std::string& key : last)
        span += std::stoll(key.substr(1)) + 1;
    EXPECT_EQ(span, plain + 48 + 1);
}

TEST(Spooky, ALineWiderThanTheStageWaitsForNothing)
{
    FontFixture fonts;
    Font font;
    font.SetSize(24);
    fxtest::ItemDocument doc;
    doc.document.SetSize(2000, 8000, FlaDocument::kTwips);
    SpookyEffect fx;
    const std::uint16_t id = doc.Build(fx, fxtest::ItemFacts(font, kWide, 1000));
    ASSERT_NE(id, 0) << fxtest::Narrow(fx.build_error);
    const auto layers = doc.Layers(id);
    // The first letter is placed at once, with no empty keyframe.
    EXPECT_EQ(layers.at(0).at(0).substr(0, 16), "d4 tween kind2 |");
    const std::uint32_t plain = fx.TextFrames(kWide, false) + fx.MsToFrames(1000);
    EXPECT_EQ(layers.back().at(0), "d" + std::to_string(plain - 1));
}

TEST(Spooky, NoSpeedLeavesTheLettersAtRest)
{
    SpookyEffect fx;
    fx.speed = 0;
    Document d(fx, L"ab");
    for (const Lines& layer : d.layers)
        for (const std::string& key : layer) {
            EXPECT_EQ(key.find("kind2"), std::string::npos) << key;
            EXPECT_NE(key.rfind("d65535", 0), 0u) << key;
        }
    EXPECT_EQ(d.layers.at(0).at(1).find("m6554"), std::string::npos) << d.layers.at(0).at(1);
}

class SpookyFileTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> { };

// Spooky keeps what the panel set, like every effect; an element without
// attributes reads as the defaults, and "abc" is no time at all.
TEST_F(SpookyFileTest, SavesAndReadsItsSettings)
{
    text_fx* prototype = fxtest::EntryNamed(registry(), L"Spooky");
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<text_fx> fresh(prototype->Clone());
    EXPECT_EQ(fresh->out_fx, nullptr);
    const std::string defaults = fxtest::Element(
        "Spooky", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"800\"", false);
    EXPECT_EQ(Written(*fresh), defaults);
    const std::string changed
        = fxtest::Element("Spooky", "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"1500\"");
    std::unique_ptr<text_fx> read(ReadEffectText(scratch, changed, false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(Written(*read), changed);
    std::unique_ptr<text_fx> bare(ReadEffectText(scratch, fxtest::Element("Spooky", "", false), false));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Written(*bare), defaults);
    std::unique_ptr<text_fx> odd(ReadEffectText(scratch, fxtest::Element("Spooky", "speed=\"abc\""), false));
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(static_cast<SpookyEffect&>(*odd).speed, 0);
}

using SpookyPanelTest = FxPanelTest;

// The speed row after the apply and display rows, 60 and 100 wide, taking
// any key; the exit rows 20 below. Closing the panel keeps its values.
TEST_F(SpookyPanelTest, TheSpeedRowAndWhatThePanelKeeps)
{
    SpookyEffect fx;
    Show(fx);
    ASSERT_EQ(fx.panel->param_controls.size(), 2u);
    toolbox::Rect r;
    fx.panel->param_controls[0]->GetBounds(r);
    EXPECT_EQ(fx.panel->param_controls[0]->GetCommandID(), 6000);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 58);
    EXPECT_EQ(r.right - r.left, 60);
    auto* field = dynamic_cast<EditText*>(fx.panel->param_controls[1].get());
    ASSERT_NE(field, nullptr);
    field->GetBounds(r);
    EXPECT_EQ(r.left, 78);
    EXPECT_EQ(r.right - r.left, 100);
    EXPECT_EQ(field->GetFilterMode(), 0);
    EXPECT_EQ(field->GetText(), L"0.80");
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    EXPECT_EQ(group.top, 94);
    field->SetText(L"1.25", false);
    EXPECT_TRUE(fx.DestroyControls());
    EXPECT_EQ(fx.speed, 1250);
}

} // namespace
