// Every member of the second graphic family, whatever it is: found in the catalogue by its
// name, cloned with an exit effect of its own, and written, read and
// written again unchanged.
#include <memory>
#include <string>

#include "../support/fx_catalogue_support.h"
#include "../support/fx_family_support.h"
#include "effects/graphic_b/equalizer_effect.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/typewrite_effect.h"

namespace {

class GraphicBFamilyTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> { };

TEST_F(GraphicBFamilyTest, EveryMemberIsClonedAndKeepsItsFile)
{
    for (const std::string& name : fxtest::FamilyEntryNames(RegisterGraphicBEffects)) {
        SCOPED_TRACE(name);
        const std::int32_t index = fxtest::EntryIndex(registry(), fxtest::Wide(name.c_str()));
        ASSERT_GE(index, 0);
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), prototype);
        EXPECT_EQ(clone->alias, clone->name);
        // "Spooky" has no exit effect until one is chosen.
        if (name != "Spooky") {
            ASSERT_NE(clone->out_fx, nullptr);
            EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get());
        }
        const std::string written = Written(*clone);
        std::unique_ptr<text_fx> back(ReadEffectText(scratch, written, false));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Written(*back), written);
    }
}

TEST_F(GraphicBFamilyTest, FreshMembersWriteTheirDefaults)
{
    const struct {
        const char* name;
        const char* defaults;
    } cases[] = {
        {"Rainbow", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\""},
        {"Rainbow Random", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\""},
        // Only the speed: the six colours are the effect's own.
        {"Psychedelic 1", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\""},
        {"Psychedelic 2", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\""},
        // Green, yellow and red; the bars' count, width and step are not saved.
        {"Equalizer",
            "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" line1_color=\"65280\" "
            "line2_color=\"65535\" line3_color=\"255\""},
        // White in the low three bytes, written whole as an unsigned number.
        {"Typewrite",
            "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" cursor_color=\"4294967295\" "
            "cursor_type=\"line\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text_fx* prototype = fxtest::EntryNamed(registry(), fxtest::Wide(c.name));
        ASSERT_NE(prototype, nullptr);
        std::unique_ptr<text_fx> fresh(prototype->Clone());
        EXPECT_EQ(Written(*fresh), fxtest::Element(c.name, c.defaults));
        EXPECT_EQ(fresh->uses_letter_clip, 1);
    }
}

TEST_F(GraphicBFamilyTest, TheCursorTypeIsReadOnlyFromItsWords)
{
    // The four words, exactly; anything else leaves the type as it was.
    const struct {
        const char* attributes;
        std::uint32_t type;
    } cases[] = {
        {"cursor_type=\"box_blink\"", 3},
        {"cursor_type=\"line_blink\"", 1},
        {"cursor_type=\"Box\"", 0},
        {"cursor_type=\"\"", 0},
        {"cursor_type=\"2\"", 0},
        {"cursor_color=\"255\"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, fxtest::Element("Typewrite", c.attributes), false));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(static_cast<TypewriteEffect&>(*effect).cursor_type, c.type);
    }
}

// Each band's colour comes back into its own band; an absent one keeps its
// default.
TEST_F(GraphicBFamilyTest, EqualizerReadsEachColourIntoItsBand)
{
    std::unique_ptr<text_fx> effect(ReadEffectText(
        scratch, fxtest::Element("Equalizer", "line1_color=\"1193046\" line3_color=\"16711935\""), false));
    ASSERT_NE(effect, nullptr);
    const auto& equalizer = static_cast<EqualizerEffect&>(*effect);
    EXPECT_EQ(equalizer.line1_color, 0x123456u);
    EXPECT_EQ(equalizer.line2_color, 0x00FFFFu);
    EXPECT_EQ(equalizer.line3_color, 0xFF00FFu);
    EXPECT_EQ(equalizer.BandColour(0), 0x123456u);
    EXPECT_EQ(equalizer.BandColour(2), 0x00FFFFu);
    EXPECT_EQ(equalizer.BandColour(4), 0xFF00FFu);
}

} // namespace
