#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/effect_registry.h"
#include "animation/none_effect.h"
#include "animation/none_out_effect.h"
#include "animation/remove_effect.h"
#include "animation/text_fx_xml.h"
#include "core/xml_document.h"
#include "fx_file_support.h"
#include "fx_test_effects.h"

namespace {

const std::string kHead = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
const std::string kTail = "\n</xml>\n";

class TextFxXmlTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        registry().AddBuiltIn(FxList::kEntry, &SpeedEffect::Make);
        registry().RegisterAll();
    }

    // Writes the effect as a preset file, checks it with xmllint and answers
    // its bytes.
    std::string Written(text_fx& effect, const std::string& name = "out.fx")
    {
        const std::string file = scratch.File(name);
        EXPECT_TRUE(WritePresetFile(effect, FxScratch::AsPath(file), true));
        EXPECT_TRUE(XmllintAccepts(file)) << ReadWhole(file);
        return ReadWhole(file);
    }

    // A clone of the catalogue's entry named by the element, read from it.
    std::unique_ptr<text_fx> Read(const std::string& element_text)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element_text, false));
    }

    FxScratch scratch;
};

TEST_F(TextFxXmlTest, AFreshEffectWritesExactlyItsDefaults)
{
    NoneEffect none;
    EXPECT_EQ(Written(none),
        kHead
            + "<text_fx name=\"[None]\" version_major=\"1\" version_minor=\"0\" apply=\"letter\" "
              "apply_delay=\"200\" display=\"left_to_right\" >\n"
              "<text_fx name=\"[None]\" version_major=\"1\" version_minor=\"0\" >\n"
              "</text_fx>\n"
              "</text_fx>\n"
            + kTail);

    RemoveEffect remove;
    EXPECT_EQ(Written(remove),
        kHead
            + "<text_fx name=\"Remove\" version_major=\"1\" version_minor=\"0\" apply=\"letter\" "
              "apply_delay=\"500\" display=\"left_to_right\" >\n"
              "</text_fx>\n"
            + kTail);

    // A preset writes its alias right after its name; values beyond the word
    // lists are written empty.
    SpeedEffect preset;
    preset.SetName(L"Mine", false);
    preset.is_preset = 1;
    preset.apply = 9;
    preset.display = 12;
    EXPECT_EQ(Written(preset),
        kHead
            + "<text_fx name=\"Mine\" alias=\"Fade In\" version_major=\"1\" version_minor=\"0\" apply=\"\" "
              "apply_delay=\"300\" display=\"\" speed=\"1500\" >\n"
              "<text_fx name=\"[None]\" version_major=\"1\" version_minor=\"0\" >\n"
              "</text_fx>\n"
              "</text_fx>\n"
            + kTail);
}

TEST_F(TextFxXmlTest, AttributesThatAreMissingOrUnknownKeepTheMembersValues)
{
    // The catalogue member's values are what a missing attribute keeps.
    text_fx* prototype = registry().Entries()[0];
    ASSERT_EQ(prototype->name, L"Fade In");
    struct Case {
        const char* attributes;
        uint32_t apply, apply_delay, display, speed;
    } cases[] = {
        {"", text_fx::kWord, 300, text_fx::kLeftToRight, 1500},
        {R"(apply="Letter" display="Random")", text_fx::kWord, 300, text_fx::kLeftToRight, 1500},
        {R"(apply="paragraph" display="middle_in_rl")", text_fx::kParagraph, 300, text_fx::kMiddleInRL, 1500},
        {R"(apply="all" display="random" speed="20")", text_fx::kAll, 300, text_fx::kRandom, 20},
        {R"(apply_delay="12abc")", text_fx::kWord, 12, text_fx::kLeftToRight, 1500},
        {R"(apply_delay="abc" speed="")", text_fx::kWord, 0, text_fx::kLeftToRight, 0},
        {R"(apply_delay="-250" speed="-1")", text_fx::kWord, 0, text_fx::kLeftToRight, 0},
        {R"(apply_delay="99999999999")", text_fx::kWord, 2147483647, text_fx::kLeftToRight, 1500},
    };
    for (const auto& c : cases) {
        auto effect = Read(std::string("<text_fx name=\"Fade In\" ") + c.attributes + " />");
        ASSERT_NE(effect, nullptr) << c.attributes;
        EXPECT_EQ(effect->apply, c.apply) << c.attributes;
        EXPECT_EQ(effect->apply_delay, c.apply_delay) << c.attributes;
        EXPECT_EQ(effect->display, c.display) << c.attributes;
        EXPECT_EQ(static_cast<SpeedEffect*>(effect.get())->speed, c.speed) << c.attributes;
        // No nested element: the exit effect its defaults made stays.
        ASSERT_NE(effect->out_fx, nullptr);
        EXPECT_EQ(typeid(*effect->out_fx), typeid(NoneOutEffect));
    }
}

TEST_F(TextFxXmlTest, TheNestedElementGivesTheExitEffect)
{
    // The exit "[None]" reads nothing: it keeps apply letter and 0 ms.
    auto effect = Read(R"(<text_fx name="Fade In"><text_fx name="[None]" apply="word" apply_delay="70" /></text_fx>)");
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->out_fx, nullptr);
    EXPECT_EQ(effect->out_fx->apply, text_fx::kLetter);
    EXPECT_EQ(effect->out_fx->apply_delay, 0u);

    // An exit effect that does not exist leaves the effect without one.
    effect = Read(R"(<text_fx name="Fade In"><text_fx name="Melt Away" /></text_fx>)");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->out_fx, nullptr);

    // Only one level of nesting is read: an exit effect never owns another.
    effect = Read(R"(<text_fx name="Fade In"><text_fx name="remove" apply_delay="10" display="middle_in">)"
                  R"(<text_fx name="Remove"><text_fx name="Remove" /></text_fx></text_fx></text_fx>)");
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->out_fx, nullptr);
    EXPECT_EQ(typeid(*effect->out_fx), typeid(RemoveEffect));
    EXPECT_EQ(effect->out_fx->apply_delay, 10u);
    EXPECT_EQ(effect->out_fx->display, text_fx::kMiddleIn);
    EXPECT_EQ(effect->out_fx->out_fx, nullptr);
}

// Whatever stands before the nested effect element (text, a comment, an
// element of another name) is skipped: the exit effect is the first nested
// effect element, in a preset file as in a project.
struct BeforeTheExit {
    const char* what;
    const char* before;
} const kBeforeTheExit[] = {
    {"a stray character", ">"},
    {"text that spells the element's name", "text_fx"},
    {"a comment", "<!-- exit follows -->"},
    {"an unknown element", "<junk name=\"Remove\" />"},
    {"all of them", "x<!--c--><junk/>y"},
};

TEST_F(TextFxXmlTest, TheExitEffectIsTheFirstNestedEffectElement)
{
    for (const BeforeTheExit& c : kBeforeTheExit) {
        SCOPED_TRACE(c.what);
        const std::string element = std::string("<text_fx name=\"Fade In\">") + c.before
            + "<text_fx name=\"Remove\" apply_delay=\"10\" /></text_fx>";
        auto effect = Read(element);
        ASSERT_NE(effect, nullptr);
        ASSERT_NE(effect->out_fx, nullptr);
        EXPECT_EQ(typeid(*effect->out_fx), typeid(RemoveEffect));
        EXPECT_EQ(effect->out_fx->apply_delay, 10u);

        // Saved as a preset and opened again, the exit effect stays; the
        // second save is the first one's bytes.
        effect->SetName(L"Mine", false);
        effect->is_preset = 1;
        const std::string first = Written(*effect, "first.fx");
        text_fx* loaded = registry().LoadPresets(FxScratch::AsPath(scratch.File("first.fx")));
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->out_fx, nullptr);
        EXPECT_EQ(loaded->out_fx->name, L"Remove");
        EXPECT_EQ(loaded->out_fx->apply_delay, 10u);
        EXPECT_EQ(Written(*loaded, "second.fx"), first);
        registry().Reset();
        SetUp();
    }

    // Text alone names no exit effect: the one the defaults made stays.
    auto effect = Read(R"(<text_fx name="Fade In">></text_fx>)");
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(effect->out_fx, nullptr);
    EXPECT_EQ(typeid(*effect->out_fx), typeid(NoneOutEffect));
}

TEST_F(TextFxXmlTest, AnExitElementWithoutANameKeepsTheExitThroughSaveAndReopen)
{
    // A preset file whose nested element names nothing: the preset keeps
    // the exit its defaults made, and every later save is the first one.
    WriteWhole(scratch.File("nameless.fx"),
        kHead + R"(<text_fx name="Mine" alias="Fade In" speed="250" ><text_fx apply_delay="30" /></text_fx>)" + kTail);
    text_fx* loaded = registry().LoadPresets(FxScratch::AsPath(scratch.File("nameless.fx")));
    ASSERT_NE(loaded, nullptr);
    ASSERT_NE(loaded->out_fx, nullptr);
    EXPECT_EQ(typeid(*loaded->out_fx), typeid(NoneOutEffect));
    const std::string first = Written(*loaded, "first.fx");
    registry().Reset();
    SetUp();
    text_fx* reopened = registry().LoadPresets(FxScratch::AsPath(scratch.File("first.fx")));
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(Written(*reopened, "second.fx"), first);
}

TEST_F(TextFxXmlTest, PresetFilesRoundTripWithEscapedNames)
{
    const std::wstring name = L"Tom & \"Jerry\" <1> 'x' \u00dcber";
    {
        std::unique_ptr<text_fx> made(registry().EffectAt(0, true, FxList::kEntry));
        auto* preset = static_cast<SpeedEffect*>(made.get());
        preset->SetName(name, false);
        preset->is_preset = 1;
        preset->apply = text_fx::kParagraph;
        preset->apply_delay = 1250;
        preset->display = text_fx::kMiddleOutRL;
        preset->speed = 333;
        auto* remove = new RemoveEffect;
        remove->apply = text_fx::kWord;
        remove->apply_delay = 60;
        remove->display = text_fx::kRightToLeft;
        preset->SetOutFx(remove);
        Written(*preset, "my_Tom.fx");
    }
    const std::string first = ReadWhole(scratch.File("my_Tom.fx"));

    text_fx* loaded = registry().LoadPresets(FxScratch::AsPath(scratch.File("my_Tom.fx")));
    ASSERT_NE(loaded, nullptr);
    auto* preset = static_cast<SpeedEffect*>(loaded);
    EXPECT_EQ(preset->name, name);
    EXPECT_EQ(preset->alias, L"Fade In");
    EXPECT_EQ(preset->is_preset, 1);
    EXPECT_EQ(preset->apply, text_fx::kParagraph);
    EXPECT_EQ(preset->apply_delay, 1250u);
    EXPECT_EQ(preset->display, text_fx::kMiddleOutRL);
    EXPECT_EQ(preset->speed, 333u);
    ASSERT_NE(preset->out_fx, nullptr);
    EXPECT_EQ(preset->out_fx->name, L"Remove");
    EXPECT_EQ(preset->out_fx->apply, text_fx::kWord);
    EXPECT_EQ(preset->out_fx->apply_delay, 60u);
    EXPECT_EQ(preset->out_fx->display, text_fx::kRightToLeft);

    // Written again, the file is the same to the byte.
    EXPECT_EQ(Written(*preset, "again.fx"), first);
}

TEST_F(TextFxXmlTest, PresetSavesReplaceTheirFileOnlyWhenAllowed)
{
    const std::string file = scratch.File("keep.fx");
    WriteWhole(file, "old");
    NoneEffect none;
    EXPECT_FALSE(WritePresetFile(none, FxScratch::AsPath(file), false));
    EXPECT_EQ(ReadWhole(file), "old");
    EXPECT_FALSE(WritePresetFile(none, FxScratch::AsPath(scratch.File("no/such/folder/x.fx")), true));
    EXPECT_FALSE(WritePresetFile(none, FxScratch::AsPath(scratch.root), true));
    EXPECT_TRUE(WritePresetFile(none, FxScratch::AsPath(file), true));
    EXPECT_TRUE(XmllintAccepts(file));
}

} // namespace
