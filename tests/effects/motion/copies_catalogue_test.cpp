// The effects that show a letter more than once, in the catalogue: every
// display name is found and cloned, and every effect writes its defaults to
// XML and reads its element back.
#include "../../animation/fx_file_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/motion/motion_catalogue.h"

namespace {

const std::string kHead = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
const std::string kExit = "<text_fx name=\"[None]\" version_major=\"1\" version_minor=\"0\" >\n</text_fx>\n";

// An effect's element with its own attributes, the exit "[None]" inside.
std::string Element(const std::string& name, const std::string& attributes)
{
    return "<text_fx name=\"" + name + "\" version_major=\"1\" version_minor=\"0\" " + attributes + " >\n" + kExit
        + "</text_fx>\n";
}

struct Case {
    const char* name;
    const char* defaults; // the attributes a new effect writes
    const char* changed; // other values, read and written back unchanged
};

const Case kCases[] = {
    {"Come Together", "apply=\"line\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"2750\""},
    {"Come Together Step", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"line\" apply_delay=\"40\" display=\"middle_in\" speed=\"1\""},
    {"Zipper", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"100\" display=\"right_to_left\" speed=\"0\""},
};

class CopiesCatalogueTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        RegisterMotionEffects(registry());
        registry().RegisterAll();
    }

    std::string Written(text_fx& effect)
    {
        const std::string file = scratch.File("out.fx");
        EXPECT_TRUE(WritePresetFile(effect, FxScratch::AsPath(file), true));
        EXPECT_TRUE(XmllintAccepts(file)) << ReadWhole(file);
        std::string text = ReadWhole(file);
        // The element alone, between the pseudo-root's lines.
        if (text.rfind(kHead, 0) == 0)
            text.erase(0, kHead.size());
        const std::string tail = "\n</xml>\n";
        if (text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0)
            text.erase(text.size() - tail.size());
        return text;
    }

    FxScratch scratch;
};

TEST_F(CopiesCatalogueTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    const auto& entries = registry().Entries();
    for (const Case& c : kCases) {
        const std::wstring name(c.name, c.name + std::char_traits<char>::length(c.name));
        std::int32_t index = -1;
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i]->name == name)
                index = static_cast<std::int32_t>(i);
        ASSERT_GE(index, 0) << c.name;
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone.get(), prototype) << c.name;
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_TRUE(clone->uses_letter_clip) << c.name;
        ASSERT_NE(clone->out_fx, nullptr) << c.name;
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults)) << c.name;
    }
}

TEST_F(CopiesCatalogueTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        const std::string element = Element(c.name, c.changed);
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(Written(*effect), element) << c.name;
        // An element without its own attributes leaves them as they were.
        std::unique_ptr<text_fx> bare(ReadEffectText(scratch, Element(c.name, ""), false));
        ASSERT_NE(bare, nullptr) << c.name;
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults)) << c.name;
    }
}

} // namespace
