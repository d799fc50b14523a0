// The single moves in the catalogue: every name is found and cloned, writes
// its defaults in its own order and reads its element back; what a file
// leaves out keeps its value, and what it gets wrong is held in range.
#include "../../animation/fx_file_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/speed_clip_effect.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/motion/from_edge_effects.h"
#include "effects/motion/motion_catalogue.h"
#include "effects/motion/square_zig_zag_effect.h"
#include "effects/motion/up_down_effect.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Each row holds an entry name, the attributes a fresh clone writes, and a second set that differs
// from the defaults in every attribute, so one the reader skipped would show up as its default.
// The strings are compared whole, so attribute order counts as much as the values. Keep "speed"
// first among an effect's own parameters: the read-back test takes everything from "speed=" to the
// end of the defaults as the own part.
const Case kCases[] = {
    {"From Left", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"1239\""},
    {"From Right", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"line\" apply_delay=\"40\" display=\"middle_in\" speed=\"0\""},
    {"From Top", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"100\" display=\"right_to_left\" speed=\"2500\""},
    {"From Bottom", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"paragraph\" apply_delay=\"900\" display=\"middle_out_rl\" speed=\"1\""},
    {"Bump", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_in\" speed=\"1700\""},
    {"Come In", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_out\" speed=\"83\""},
    {"Mini Drop", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"200\"",
        "apply=\"all\" apply_delay=\"250\" display=\"middle_in_lr\" speed=\"400\""},
    {"Stitch", "apply=\"letter\" apply_delay=\"400\" display=\"left_to_right\" speed=\"400\"",
        "apply=\"word\" apply_delay=\"100\" display=\"random\" speed=\"650\""},
    {"Square Zig Zag", "apply=\"letter\" apply_delay=\"300\" display=\"left_to_right\" speed=\"500\" distance=\"30\"",
        "apply=\"line\" apply_delay=\"50\" display=\"middle_out_lr\" speed=\"250\" distance=\"-12\""},
    {"Up Down", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\" distance=\"50\"",
        "apply=\"paragraph\" apply_delay=\"0\" display=\"right_to_left\" speed=\"1200\" distance=\"0\""},
    {"U Turn", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"600\" display=\"middle_in_rl\" speed=\"1500\""},
    {"Wall Bang", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"line\" apply_delay=\"150\" display=\"middle_out\" speed=\"90\""},
};

class SingleMovesCatalogueTest : public fxtest::FamilyFileTest<RegisterMotionEffects> {
protected:
    // Builds an effect from one element's text. The returned pointer owns the effect and may be
    // null, so tests assert on it before use.
    std::unique_ptr<text_fx> Read(const std::string& element)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, false));
    }
};

TEST_F(SingleMovesCatalogueTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        // A negative index means the name is not registered. The assertion ends the test here
        // because the index is used for both lookups below.
        ASSERT_GE(index, 0);
        // With false the registry hands out its own object, so this pointer must stay raw. With
        // true it makes a new one, which the caller has to own.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), prototype);
        EXPECT_EQ(clone->alias, name);
        EXPECT_EQ(clone->uses_letter_clip, 1);
        ASSERT_NE(clone->out_fx, nullptr);
        EXPECT_EQ(clone->out_fx->name, L"[None]");
        // The exit effect has to be copied along with its owner; a shared one would tie the clone
        // to the prototype's lifetime and settings.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get());
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults));
    }
}

TEST_F(SingleMovesCatalogueTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string element = Element(c.name, c.changed);
        auto effect = Read(element);
        ASSERT_NE(effect, nullptr);
        // Writing what was just read must give the same text, which checks reader and writer
        // against each other for every attribute in the row.
        EXPECT_EQ(Written(*effect), element);
        // A preset that carries only apply and display keeps every own
        // parameter at its default.
        auto bare = Read(Element(c.name, "apply=\"word\" display=\"random\""));
        ASSERT_NE(bare, nullptr);
        const std::string defaults = Written(*bare);
        const std::string own = c.defaults;
        // Only the tail is compared, since apply and display were set by the preset. For "Square
        // Zig Zag" the text searched for is speed="500" distance="30"; the apply delay is not
        // checked here.
        EXPECT_NE(defaults.find(own.substr(own.find("speed="))), std::string::npos) << defaults;
    }
}

TEST_F(SingleMovesCatalogueTest, ANegativeSpeedInAFileCountsAsNoTime)
{
    auto effect = Read(Element("From Left", "speed=\"-1500\""));
    ASSERT_NE(effect, nullptr);
    // The cast relies on "From Left" creating a SpeedClipEffect.
    EXPECT_EQ(static_cast<SpeedClipEffect&>(*effect).speed, 0);
    EXPECT_EQ(effect->UnitMs(), 0u);
}

// Distances are held within 100000 pixels either way, so their twips and
// the sums of a path never pass 32 bits.
TEST_F(SingleMovesCatalogueTest, DistancesAreHeldInRange)
{
    auto zigzag = Read(Element("Square Zig Zag", "distance=\"5000000\""));
    ASSERT_NE(zigzag, nullptr);
    EXPECT_EQ(static_cast<SquareZigZagEffect&>(*zigzag).distance, 100000);
    // This is the lowest 32-bit value, which has no positive counterpart in 32 bits, so a limit
    // worked out by negating it would overflow.
    auto updown = Read(Element("Up Down", "distance=\"-2147483648\""));
    ASSERT_NE(updown, nullptr);
    EXPECT_EQ(static_cast<UpDownEffect&>(*updown).distance, -100000);
}

TEST_F(SingleMovesCatalogueTest, ACloneOwnsItsExitEffect)
{
    FromLeftEffect source;
    // 750 is not the default of 1000, so the clone can only show it by copying the source's
    // current value.
    source.speed = 750;
    // A plain pointer that owns nothing, kept to tell later whether the source still holds the
    // same object.
    text_fx* exit = source.out_fx.get();
    ASSERT_NE(exit, nullptr);
    std::unique_ptr<text_fx> clone(source.Clone());
    EXPECT_EQ(static_cast<FromLeftEffect&>(*clone).speed, 750);
    ASSERT_NE(clone->out_fx, nullptr);
    EXPECT_NE(clone->out_fx.get(), exit);
    // The clone goes first, while the source lives on. If both held one exit effect, it would be
    // freed here and the name read below would come from dead memory.
    clone.reset();
    // The exit effect of the effect it was cloned from is still whole and its own.
    EXPECT_EQ(source.out_fx.get(), exit);
    EXPECT_EQ(exit->name, L"[None]");
    EXPECT_EQ(Written(source),
        Element("From Left", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"750\""));
}

} // namespace
