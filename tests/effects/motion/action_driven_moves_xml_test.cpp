// The moves driven by frame actions in the catalogue: every name is found
// and cloned, writes exactly its defaults, reads its element back, and
// keeps to the attributes its own.
#include "../../animation/fx_file_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/motion/alternate_random_effect.h"
#include "effects/motion/collision_effect.h"
#include "effects/motion/criss_cross_effect.h"
#include "effects/motion/earthquake_effect.h"
#include "effects/motion/motion_catalogue.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Checks the action-driven moves by comparing saved elements as whole strings. A row of the table
// holds a display name, the attributes written at the defaults and a second set to read back. One
// test clones every name from the registry and writes the clone, and another sends the second set
// through a read and a write. The last covers exceptions on single effects. Every second-set value
// differs from its default, so an attribute that is not read back shows up as the default.
const Case kCases[] = {
    {"Alternate", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"2000\" distance=\"100\"",
        "apply=\"word\" apply_delay=\"0\" display=\"right_to_left\" speed=\"1239\" distance=\"-30\""},
    {"Alternate Random",
        "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" fade_speed=\"2000\" distance=\"100\"",
        "apply=\"line\" apply_delay=\"40\" display=\"random\" fade_speed=\"0\" distance=\"7\""},
    {"Collision", "apply=\"word\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"letter\" apply_delay=\"250\" display=\"middle_in\" speed=\"3000\""},
    {"Criss Cross", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\" distance=\"100\"",
        "apply=\"all\" apply_delay=\"100\" display=\"middle_out\" speed=\"83\" distance=\"-101\""},
    {"Earthquake", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"100\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in_lr\" speed=\"500\""},
    {"From Anywhere",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" fade_speed=\"1000\" distance=\"100\"",
        "apply=\"paragraph\" apply_delay=\"600\" display=\"middle_out_rl\" fade_speed=\"1500\" distance=\"-5\""},
    {"Unravel", "apply=\"word\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"letter\" apply_delay=\"20\" display=\"random\" speed=\"750\""},
};

class ActionDrivenMovesXmlTest : public fxtest::FamilyFileTest<RegisterMotionEffects> {
protected:
    // Builds an element from the name and attributes, and the caller owns the effect made from it.
    // The result can be null, so tests assert on it before they use it.
    std::unique_ptr<text_fx> Read(const std::string& name, const std::string& attributes)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, Element(name, attributes), false));
    }
};

TEST_F(ActionDrivenMovesXmlTest, EveryNameIsFoundClonedAndWritesItsDefaults)
{
    for (const Case& c : kCases) {
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        // A negative index means the name was not found. The assertion ends the whole test, so
        // EffectAt is not asked for a bad index.
        ASSERT_GE(index, 0) << c.name;
        // With false the registry hands out its own object, so it stays a raw pointer and is not
        // freed here. With true the caller receives a copy to own.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone.get(), prototype) << c.name;
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_EQ(clone->uses_letter_clip, 1) << c.name;
        ASSERT_NE(clone->out_fx, nullptr) << c.name;
        // The exit effect must be copied too. If both pointed at one object, a change to the
        // clone's exit would also change the prototype.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults)) << c.name;
    }
}

TEST_F(ActionDrivenMovesXmlTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        auto effect = Read(c.name, c.changed);
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(Written(*effect), Element(c.name, c.changed)) << c.name;
        // With no attributes given, what is written shows the values the effect starts with.
        auto bare = Read(c.name, "");
        ASSERT_NE(bare, nullptr) << c.name;
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults)) << c.name;
    }
}

TEST_F(ActionDrivenMovesXmlTest, EachKeepsToItsOwnAttributes)
{
    // "Alternate Random" saves its speed as "fade_speed" and never reads "speed".
    auto random = Read("Alternate Random", "speed=\"500\"");
    ASSERT_NE(random, nullptr);
    // The 500 given as "speed" is ignored, so the default of 2000 stays.
    EXPECT_EQ(static_cast<AlternateRandomEffect&>(*random).speed, 2000);
    random = Read("Alternate Random", "fade_speed=\"500\"");
    EXPECT_EQ(static_cast<AlternateRandomEffect&>(*random).speed, 500);
    // Collision's bounce time is copied but never saved or read.
    CollisionEffect collision;
    // 300 differs from the default of 600, so finding it in the clone shows it was copied and not
    // set afresh.
    collision.bounce_speed = 300;
    std::unique_ptr<text_fx> clone(collision.Clone());
    EXPECT_EQ(static_cast<CollisionEffect&>(*clone).bounce_speed, 300);
    EXPECT_EQ(Written(collision).find("bounce"), std::string::npos);
    auto read = Read("Collision", "bounce_speed=\"100\"");
    EXPECT_EQ(static_cast<CollisionEffect&>(*read).bounce_speed, 600);
    // Earthquake has no row of its own: committing the panel keeps its speed.
    EarthquakeEffect quake;
    // 500 differs from the default of 100, so a commit that reset the speed would be noticed. No
    // panel exists here, and the commit still returns true.
    quake.speed = 500;
    EXPECT_TRUE(quake.ControlsToParams());
    EXPECT_EQ(quake.speed, 500);
    EXPECT_EQ(quake.panel, nullptr);
    // Distances are held within 100000 pixels; a negative time counts as 0.
    auto far = Read("Criss Cross", "distance=\"99999999\" speed=\"-1500\"");
    ASSERT_NE(far, nullptr);
    EXPECT_EQ(static_cast<CrissCrossEffect&>(*far).distance, 100000);
    EXPECT_EQ(static_cast<CrissCrossEffect&>(*far).speed, 0);
}

} // namespace
