// The family in the catalogue: every display name is found and cloned, and
// every effect writes its defaults to XML and reads its element back.
#include "../../animation/fx_file_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/bounce/bounce_catalogue.h"
#include "effects/bounce/scaling_bounce_effects.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Each row holds the display name, the attributes a new effect writes, and other values to read in
// and write out again. Both sets are compared as whole strings, so the order of the attributes and
// the form of the numbers count: a scale of 3 is written "3", not "3.00". The changed sets include
// edge values such as a speed of 0, a distance of -30 and a scale of -0.5. Not every effect has a
// plain speed: Bounce Split writes drop_speed, and Scramble has none at all.
const Case kCases[] = {
    {"Bounce", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1500\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"2750\""},
    {"Drop", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1500\"",
        "apply=\"line\" apply_delay=\"40\" display=\"middle_in\" speed=\"1\""},
    {"Hard Bounce", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1500\"",
        "apply=\"all\" apply_delay=\"100\" display=\"right_to_left\" speed=\"0\""},
    {"Bouncy", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"800\"",
        "apply=\"paragraph\" apply_delay=\"900\" display=\"middle_out_rl\" speed=\"801\""},
    {"Pop Out", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1500\"",
        "apply=\"letter\" apply_delay=\"1\" display=\"middle_in_lr\" speed=\"3000\""},
    {"Double Bounce", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"word\" apply_delay=\"250\" display=\"middle_out\" speed=\"600\""},
    {"Bounce Stretch", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" distance=\"50\"",
        "apply=\"word\" apply_delay=\"200\" display=\"left_to_right\" speed=\"917\" distance=\"-30\""},
    {"Jiggle", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"400\"",
        "apply=\"line\" apply_delay=\"300\" display=\"middle_in_rl\" speed=\"450\""},
    {"Triangle Bounce", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"all\" apply_delay=\"500\" display=\"middle_out_lr\" speed=\"520\""},
    {"Bounce Split",
        "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" drop_speed=\"2000\" drop_distance=\"100\"",
        "apply=\"word\" apply_delay=\"150\" display=\"random\" drop_speed=\"1000\" drop_distance=\"7\""},
    {"Blow In Out", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" blow_speed=\"500\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_out\" blow_speed=\"650\""},
    {"Scramble", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\"",
        "apply=\"word\" apply_delay=\"20\" display=\"random\""},
    {"Fade In", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" fade_speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" fade_speed=\"1250\""},
    {"X Fade In", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"900\""},
    {"Blur", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"1100\""},
    {"Flow In",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" flow_x=\"-50\" flow_y=\"-50\" "
        "flow_sx=\"3\" flow_sy=\"3\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"800\" flow_x=\"20\" flow_y=\"-5\" "
        "flow_sx=\"2.25\" flow_sy=\"-0.5\""},
    {"Pulse", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"333\""},
    {"Pulse Out", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"1500\""},
    {"Zoom In", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"2000\""},
    {"Split", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"700\""},
    {"Split Tall", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" stretch=\"8\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"1000\" stretch=\"2.5\""},
    {"Split Wide", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" stretch=\"8\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"600\" stretch=\"12\""},
    {"Vibe", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"999\""},
    {"Vibrations", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"1200\""},
    {"Triple Mirror", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"750\""},
};

using BounceCatalogueTest = fxtest::FamilyFileTest<RegisterBounceEffects>;

// Looks each effect up by its display name, then compares the registry's own object with a clone
// of it. The clone must be a separate object that carries the same name and settings and writes
// the default attributes.
TEST_F(BounceCatalogueTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    // This counts the rows of the table, not the entries of the registry, so a newly registered
    // effect needs a row above and a higher number here. The check keeps a dropped row from
    // passing unnoticed.
    ASSERT_EQ(std::size(kCases), 25u);
    for (const Case& c : kCases) {
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        // Fatal, because a negative index means the name was not found and must not reach
        // EffectAt.
        ASSERT_GE(index, 0) << c.name;
        // With false, EffectAt hands out the registry's own object, which is only borrowed here
        // and must not be deleted. With true it makes a new one, which the caller owns, hence the
        // unique_ptr on the next line.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone.get(), prototype) << c.name;
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_EQ(clone->uses_letter_clip, prototype->uses_letter_clip) << c.name;
        ASSERT_NE(clone->out_fx, nullptr) << c.name;
        // The exit effect has to be copied along with its owner. If both pointed to the same one,
        // a change to the clone's exit would also alter the prototype and every later clone.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        // Comparing the whole element also catches an attribute that is extra, missing or out of
        // order, which checks of single fields would let through.
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults)) << c.name;
    }
}

// Reads an element with changed values and expects the very same text back, so a value that is
// lost, rounded or swapped with another on either way shows up as a difference.
TEST_F(BounceCatalogueTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        const std::string element = Element(c.name, c.changed);
        // The effect's class follows from the name in the element, and the caller owns the result.
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(Written(*effect), element) << c.name;
        // An element without its own attributes leaves them as they were.
        std::unique_ptr<text_fx> bare(ReadEffectText(scratch, Element(c.name, ""), false));
        ASSERT_NE(bare, nullptr) << c.name;
        // Missing attributes must leave the defaults, not zeros: a Flow In element without any
        // still writes flow_x="-50" and flow_sx="3".
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults)) << c.name;
    }
}

// The height is a setting that lives only in memory: Clone must carry it over, while the file must
// neither hold it nor bring it back.
TEST_F(BounceCatalogueTest, InternalParametersAreCopiedButNeverSaved)
{
    DoubleBounceEffect effect;
    // Any value other than the default of 100 will do; with 100 itself, a clone that forgot to
    // copy the field would still pass.
    effect.bounce_height = 40;
    std::unique_ptr<text_fx> clone(effect.Clone());
    EXPECT_EQ(static_cast<DoubleBounceEffect&>(*clone).bounce_height, 40);
    const std::string written = Written(effect);
    // Searches the whole text, so the height would be found under any attribute name containing
    // that word. None of this effect's saved attributes, which are apply, apply_delay, display and
    // speed, contains it.
    EXPECT_EQ(written.find("height"), std::string::npos) << written;
    std::unique_ptr<text_fx> read(ReadEffectText(scratch, written, false));
    ASSERT_NE(read, nullptr);
    // The 40 was not in the file, so the effect read back has the default again. The cast holds
    // because the element names Double Bounce, which is read as this same class.
    EXPECT_EQ(static_cast<DoubleBounceEffect&>(*read).bounce_height, 100);
}

} // namespace
