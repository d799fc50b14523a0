// "Drop Shadow": each glyph over a shifted copy painted in the shadow colour.
#include "exit_test_support.h"

#include "effects/exit/drop_shadow_effect.h"

namespace {

using exittest::Lines;

const PlaceObject2Tag* PlacementAt(const DefineSpriteTag& sprite, std::uint16_t depth)
{
    for (const SwfTag* tag : sprite.Tags())
        if (tag->TagCode() == 26 && static_cast<const PlaceObject2Tag*>(tag)->depth == depth)
            return static_cast<const PlaceObject2Tag*>(tag);
    return nullptr;
}

TEST(DropShadow, ShadowBelowEachLetterInTheShadowColour)
{
    FontFixture fonts;
    Font font;
    font.SetSize(20);
    exittest::ItemMovie movie;
    DropShadowEffect shadow;
    shadow.shadow_color = 0x0000FF; // pure red
    shadow.shadow_x = -2;
    const std::uint16_t id = movie.Build(shadow, exittest::Facts(font, L"ab"));
    ASSERT_NE(id, 0);
    // Whole text at once: one frame, then the 12 frames of the hold.
    EXPECT_EQ(shadow.in_frames, 13u);
    EXPECT_EQ(movie.Finish(id),
        (Lines{"0: place d1 c50 t60,300 a256", "0: place d2 c50 t100,200", "0: place d3 c51 t260,300 a256",
            "0: place d4 c51 t300,200", "13: do [Stop]"}));
    const DefineSpriteTag* sprite = fxtest::FindSprite(movie.tags, id);
    ASSERT_NE(sprite, nullptr);
    const PlaceObject2Tag* tinted = PlacementAt(*sprite, 3);
    ASSERT_NE(tinted, nullptr);
    ASSERT_NE(tinted->cxformWithAlpha, nullptr);
    const SwfCxformWithAlpha& c = *tinted->cxformWithAlpha;
    EXPECT_EQ(c.redAdd, 256);
    EXPECT_EQ(c.greenAdd, 0);
    EXPECT_EQ(c.blueAdd, 0);
    EXPECT_EQ(c.redMult, 0);
    EXPECT_EQ(c.greenMult, 0);
    EXPECT_EQ(c.blueMult, 0);
    EXPECT_EQ(c.alphaMult, 256);
    EXPECT_EQ(c.alphaAdd, 0);
    // Only the letters are recorded: an exit or the loop acts on them.
    EXPECT_EQ(shadow.FindSwfUnit(1), nullptr);
    ASSERT_NE(shadow.FindSwfUnit(4), nullptr);
    EXPECT_EQ(shadow.FindSwfUnit(4)->character, 51u);
}

TEST(DropShadow, DefaultsAndFlaLayers)
{
    DropShadowEffect shadow;
    EXPECT_EQ(shadow.apply, text_fx::kAll);
    EXPECT_EQ(shadow.apply_delay, 0u);
    EXPECT_EQ(shadow.shadow_color, 8421504u);
    EXPECT_EQ(shadow.out_fx, nullptr);
    std::unique_ptr<text_fx> copy(shadow.Clone());
    EXPECT_EQ(copy->out_fx, nullptr);

    FontFixture fonts;
    Font font;
    font.SetSize(20);
    exittest::ItemDocument doc;
    const std::uint16_t id = doc.Build(shadow, exittest::Facts(font, L"ab"));
    const std::vector<Lines> layers = doc.Layers(id);
    // Shadow layer, letter layer per unit, then the actions; grey 128 is the
    // add term 129.
    ASSERT_EQ(layers.size(), 5u);
    EXPECT_EQ(layers[0], Lines{"d13 | c50 @200,300 ct3:256"});
    EXPECT_EQ(layers[1], Lines{"d13 | c50 @100,200"});
    EXPECT_EQ(layers[3], Lines{"d13 | c51 @300,200"});
    FlaSymbol* symbol = exittest::FindSymbol(doc.document, id);
    ASSERT_NE(symbol, nullptr);
    const FlaInstance& tinted = *symbol->timeline->layers[0]->keyframes[0]->instances[0];
    EXPECT_EQ(tinted.color_transform->red_add, 129);
    EXPECT_EQ(tinted.color_transform->red_multiplier, 0);
}

} // namespace
