// The effects that show a letter more than once, in the catalogue: every
// display name is found and cloned, and every effect writes its defaults to
// XML and reads its element back.
#include "../../animation/fx_file_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/motion/motion_catalogue.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Runs the effects that draw extra copies of a letter through the registry and through XML. The
// table pairs a display name with its default attributes and a changed set, both in the order the
// effect writes them, because results are compared as whole strings. The first test clones from
// the registry and writes the clone, the second reads elements and writes them again, and the
// third feeds values outside the allowed range. Every changed value differs from its default, so
// an attribute that is lost on the way cannot pass unnoticed.
const Case kCases[] = {
    {"Come Together", "apply=\"line\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"2750\""},
    {"Come Together Step", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"line\" apply_delay=\"40\" display=\"middle_in\" speed=\"1\""},
    {"Zipper", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"100\" display=\"right_to_left\" speed=\"0\""},
    {"Lift Shadow",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" shadow_x=\"5\" shadow_y=\"5\" "
        "shadow_color=\"8421504\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"750\" shadow_x=\"-3\" shadow_y=\"12\" "
        "shadow_color=\"255\""},
    {"Dimension", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"line\" apply_delay=\"0\" display=\"random\" speed=\"650\""},
    {"Fall Split Off", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"50\"",
        "apply=\"word\" apply_delay=\"250\" display=\"middle_out\" speed=\"900\" distance=\"-20\""},
    {"Fall Split Thru", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"50\"",
        "apply=\"all\" apply_delay=\"10\" display=\"right_to_left\" speed=\"1200\" distance=\"0\""},
    {"Multi Fly In", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"word\" apply_delay=\"100\" display=\"middle_in_lr\" speed=\"83\""},
    {"Shadow Trail",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" max_shadows=\"5\" "
        "shadow_x=\"-100\" shadow_y=\"0\"",
        "apply=\"line\" apply_delay=\"300\" display=\"random\" speed=\"1500\" max_shadows=\"2\" shadow_x=\"40\" "
        "shadow_y=\"-25\""},
    {"Shadow Trail Scaled",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" max_shadows=\"5\" "
        "shadow_x=\"-100\" shadow_y=\"0\"",
        "apply=\"word\" apply_delay=\"0\" display=\"middle_out_rl\" speed=\"800\" max_shadows=\"0\" shadow_x=\"0\" "
        "shadow_y=\"30\""},
    {"Shocked Left", "apply=\"line\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"letter\" apply_delay=\"200\" display=\"random\" speed=\"1000\""},
    {"Shocked Right", "apply=\"line\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"word\" apply_delay=\"50\" display=\"middle_in\" speed=\"333\""},
    {"Side Split Left", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"50\"",
        "apply=\"word\" apply_delay=\"400\" display=\"middle_out\" speed=\"83\" distance=\"-60\""},
    {"Side Split Right",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"50\"",
        "apply=\"line\" apply_delay=\"600\" display=\"right_to_left\" speed=\"2000\" distance=\"7\""},
    {"Sprint From Left",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" bend_speed=\"300\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"1234\" bend_speed=\"0\""},
    {"Sprint From Right",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" bend_speed=\"300\"",
        "apply=\"all\" apply_delay=\"0\" display=\"random\" speed=\"0\" bend_speed=\"450\""},
    {"Sprint To Middle",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" bend_speed=\"300\"",
        "apply=\"line\" apply_delay=\"20\" display=\"middle_out\" speed=\"500\" bend_speed=\"166\""},
    {"Sprint To Middle Hang",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" bend_speed=\"300\"",
        "apply=\"word\" apply_delay=\"700\" display=\"middle_in_rl\" speed=\"900\" bend_speed=\"600\""},
};

using CopiesCatalogueTest = fxtest::FamilyFileTest<RegisterMotionEffects>;

// Looks up the index by name, fetches both the registered object and a clone of it, then compares
// the two and writes the clone. Writing the clone and not the prototype means that a parameter
// missed while cloning fails here as well, unless it already holds the default.
TEST_F(CopiesCatalogueTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    // Fixes the size of the table, so a row dropped by accident fails instead of quietly shrinking
    // the test. Adding or removing an effect means changing this number too.
    ASSERT_EQ(std::size(kCases), 18u);
    for (const Case& c : kCases) {
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        // A name that is not in the registry gives a negative index. The test stops there, before
        // the index is used, and rows after it are not checked.
        ASSERT_GE(index, 0) << c.name;
        // This pointer still belongs to the registry and serves only for comparison, while the
        // clone requested with true is freed by its unique_ptr at the end of each pass.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone.get(), prototype) << c.name;
        // The alias has to match the display name that was looked up, which ties the index found
        // to the right entry.
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_TRUE(clone->uses_letter_clip) << c.name;
        ASSERT_NE(clone->out_fx, nullptr) << c.name;
        // Cloning has to go one level down: the clone needs an exit effect of its own, or editing
        // one effect's exit would alter the other's.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults)) << c.name;
    }
}

// Each row is read twice, once with its changed attributes and once with none, into separate
// effects, so values from the first read cannot leak into the second.
TEST_F(CopiesCatalogueTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        const std::string element = Element(c.name, c.changed);
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        ASSERT_NE(effect, nullptr) << c.name;
        // Zeros must survive as real values. "Shadow Trail Scaled" is read with max_shadows 0, and
        // a reader that took 0 for a missing attribute would write back the default of 5.
        EXPECT_EQ(Written(*effect), element) << c.name;
        // An element without its own attributes leaves them as they were.
        std::unique_ptr<text_fx> bare(ReadEffectText(scratch, Element(c.name, ""), false));
        ASSERT_NE(bare, nullptr) << c.name;
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults)) << c.name;
    }
}

// Colours read back as every effect reads them: white saved as 4294967295
// comes back as it was; counts below zero come back as none.
TEST_F(CopiesCatalogueTest, ValuesAreHeldWithinTheirRows)
{
    // The read text holds only the attributes under test, while the written text lists all of
    // them. In the "Shadow Trail" row max_shadows goes from -3 to 0 and shadow_x from -900000 to
    // -100000, and shadow_y, which is not given, stays at 0.
    const struct {
        const char* name;
        const char* read;
        const char* written;
    } cases[] = {
        {"Lift Shadow", "shadow_color=\"4294967295\"",
            "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" shadow_x=\"5\" "
            "shadow_y=\"5\" shadow_color=\"4294967295\""},
        {"Shadow Trail", "max_shadows=\"-3\" shadow_x=\"-900000\"",
            "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" max_shadows=\"0\" "
            "shadow_x=\"-100000\" shadow_y=\"0\""},
    };
    for (const auto& c : cases) {
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, Element(c.name, c.read), false));
        ASSERT_NE(effect, nullptr) << c.name;
        // Comparing the full element also shows that holding one value within its range leaves the
        // effect's other attributes at their defaults.
        EXPECT_EQ(Written(*effect), Element(c.name, c.written)) << c.name;
    }
}

} // namespace
