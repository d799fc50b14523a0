// "Drop Shadow": each glyph over a shifted copy painted in the shadow colour.
#include "exit_test_support.h"

#include "../../animation/project_test_support.h"
#include "animation/effect_registry.h"
#include "animation/movie_builder.h"
#include "animation/text_data.h"
#include "animation/text_item.h"
#include "core/text_encoding.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "effects/catalogue/effect_families.h"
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

// A file written by hand, or by a program that let any effect carry an
// exit, may nest one under "Drop Shadow". The exit would take the letters
// and leave their grey shadows on the stage, so it is read as the panel
// shows the effect: without an exit.
TEST(DropShadow, AnExitNestedInAProjectFileIsNotTaken)
{
    EffectRegistry& registry = EffectRegistry::Get();
    registry.Reset();
    UseEffectFamilies(registry);
    registry.RegisterAll();
    ASSERT_GT(registry.Exits().size(), 20u);
    qltest::Scratch dir;
    auto at = [&](const std::string& name) { return Path(Utf8ToWide((dir / name).string())); };

    // The project as the program writes it, with a shadow of its own.
    text_data doc;
    auto* item = new text_item();
    item->SetText(L"Grüße");
    item->SetDuration(500);
    auto* shadow = new DropShadowEffect();
    shadow->shadow_x = 3;
    shadow->shadow_y = -4;
    item->SetFx(shadow);
    doc.InsertItem(item, 0);
    auto write = [&](const text_data& d, const std::string& name) {
        XmlWriter writer;
        EXPECT_TRUE(writer.Open(at(name), XmlWriterOptions(), true));
        writer << L"<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n";
        d.WriteXml(writer);
        writer << L"</quillet>\n";
        EXPECT_TRUE(writer.Close());
        return qltest::ReadText(dir / name);
    };
    const std::string plain = write(doc, "ohne Ausgang.qlt");
    const std::string shadow_end = "</text_fx>\n</text_item>";
    ASSERT_NE(plain.find(shadow_end), std::string::npos);
    auto read = [&](const std::string& name, text_data& d) {
        XmlDocument file;
        XmlElement root, quillet, element;
        XmlChildren top, children;
        ASSERT_TRUE(file.Open(at(name)));
        ASSERT_TRUE(file.GetRoot(root) && root.GetChildren(top) && top.At(0, quillet));
        ASSERT_TRUE(quillet.GetChildren(children) && children.At(0, element));
        d.ReadXml(element);
    };
    auto build = [&](text_data& d, const std::string& name) {
        SwfBuildResult result;
        EXPECT_TRUE(BuildSwfMovie(d, at(name), -1, false, &result)) << WideToUtf8Lossy(result.error);
        return qltest::ReadAll(dir / name);
    };
    text_data plain_doc;
    read("ohne Ausgang.qlt", plain_doc);
    const qltest::Bytes plain_movie = build(plain_doc, "ohne Ausgang.swf");
    ASSERT_FALSE(plain_movie.empty());

    for (text_fx* exit : registry.Exits()) {
        SCOPED_TRACE(WideToUtf8Lossy(exit->name));
        // The exit's element as the program writes one, nested in the shadow's.
        std::unique_ptr<text_fx> copy(exit->Clone());
        XmlWriter writer;
        ASSERT_TRUE(writer.Open(at("Ausgang.xml"), XmlWriterOptions(), true));
        copy->WriteXml(writer);
        ASSERT_TRUE(writer.Close());
        std::string element = qltest::ReadText(dir / "Ausgang.xml");
        element = element.substr(element.find("<text_fx "));
        element = element.substr(0, element.rfind("</text_fx>") + 10);
        std::string nested = plain;
        nested.insert(nested.find(shadow_end), element + "\n");
        qltest::WriteAll(dir / "mit Ausgang.qlt", nested);

        text_data with_exit;
        read("mit Ausgang.qlt", with_exit);
        ASSERT_EQ(with_exit.ItemCount(), 1);
        ASSERT_NE(with_exit.ItemAt(0)->Fx(), nullptr);
        EXPECT_EQ(with_exit.ItemAt(0)->Fx()->name, L"Drop Shadow");
        EXPECT_EQ(with_exit.ItemAt(0)->Fx()->out_fx, nullptr);
        // The movie is the one without the exit, and a save drops it.
        EXPECT_EQ(build(with_exit, "mit Ausgang.swf"), plain_movie);
        EXPECT_EQ(write(with_exit, "wieder.qlt"), plain);
        std::unique_ptr<text_fx> clone(with_exit.ItemAt(0)->Fx()->Clone());
        EXPECT_EQ(clone->out_fx, nullptr);
    }
    registry.Reset();
}

} // namespace
