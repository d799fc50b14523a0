// "Jump Fall In", "Leapfrog", "Flag", "Floater", "Surfin" and "Sway" in the
// catalogue, in files and in the panel: names found and cloned, defaults
// written in order and read back, counts held at 0 or more, and the own
// rows where they stand.
#include <gtest/gtest.h>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/motion/flag_effect.h"
#include "effects/motion/floater_effect.h"
#include "effects/motion/jump_fall_in_effect.h"
#include "effects/motion/leapfrog_effect.h"
#include "effects/motion/motion_catalogue.h"
#include "effects/motion/surfin_effect.h"
#include "effects/motion/sway_effect.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Checks six motion effects against tables, first as registry entries and file elements, then as
// rows of panel controls. Each row of kCases gives a name, the attributes a fresh effect writes,
// and a second set differing from them. The file tests compare whole element strings, so a moved,
// missing or extra attribute fails as surely as a wrong value. The panel tests build each effect
// directly, show it and walk its controls in step with the expected list, so order matters there
// too. A new parameter therefore needs its place in both tables.
const Case kCases[] = {
    {"Jump Fall In", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"250\" display=\"random\" speed=\"1750\""},
    {"Leapfrog", "apply=\"letter\" apply_delay=\"400\" display=\"left_to_right\" speed=\"1000\" radius=\"50\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_in\" speed=\"917\" radius=\"-20\""},
    {"Flag",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\" sway_count=\"2\" "
        "x_distance=\"100\" y_distance=\"50\"",
        "apply=\"all\" apply_delay=\"100\" display=\"right_to_left\" speed=\"0\" sway_count=\"7\" x_distance=\"-30\" "
        "y_distance=\"0\""},
    {"Floater", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\" sway_count=\"2\"",
        "apply=\"word\" apply_delay=\"300\" display=\"middle_out\" speed=\"650\" sway_count=\"0\""},
    {"Surfin",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\" sway_count=\"2\" "
        "y_distance=\"50\"",
        "apply=\"paragraph\" apply_delay=\"900\" display=\"random\" speed=\"450\" sway_count=\"3\" y_distance=\"-25\""},
    {"Sway", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"500\" sway_count=\"2\"",
        "apply=\"line\" apply_delay=\"50\" display=\"middle_in_lr\" speed=\"1200\" sway_count=\"1\""},
};

using JumpsSwingsFileTest = fxtest::FamilyFileTest<RegisterMotionEffects>;

// Looks each effect up by name, then compares the registry's own object with a clone of it.
// Writing the clone out checks all saved defaults at once.
TEST_F(JumpsSwingsFileTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    for (const Case& c : kCases) {
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        // A failed ASSERT leaves the whole test, not just this turn of the loop, so the cases
        // after it go unchecked.
        ASSERT_GE(index, 0) << c.name;
        // With false the registry's own object comes back, so it stays a raw pointer. The call
        // with true yields a new one, which the unique_ptr must free.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone.get(), prototype) << c.name;
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_TRUE(clone->uses_letter_clip) << c.name;
        ASSERT_NE(clone->out_fx, nullptr) << c.name;
        // The nested exit effect has to be cloned as well; a shared one would let an edit to one
        // item change the prototype.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults)) << c.name;
    }
}

// Reads the second attribute set and writes it back, which must give the same text. Its values
// differ from the defaults, so an attribute the reader ignored would show up as its default.
TEST_F(JumpsSwingsFileTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        const std::string element = Element(c.name, c.changed);
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(Written(*effect), element) << c.name;
        // With no attributes at all, the effect must still load and write every default.
        std::unique_ptr<text_fx> bare(ReadEffectText(scratch, Element(c.name, ""), false));
        ASSERT_NE(bare, nullptr) << c.name;
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults)) << c.name;
    }
}

TEST_F(JumpsSwingsFileTest, CountsAndDistancesAreHeldInTheirRange)
{
    // A negative count counts as none; distances stay within ±100000 pixels.
    std::unique_ptr<text_fx> flag(ReadEffectText(
        scratch, Element("Flag", "sway_count=\"-1\" x_distance=\"2147483647\" y_distance=\"-999999999\""), false));
    ASSERT_NE(flag, nullptr);
    // The cast is unchecked and relies on the name "Flag" having produced a FlagEffect.
    const auto& f = static_cast<const FlagEffect&>(*flag);
    EXPECT_EQ(f.sway_count, 0);
    // 2147483647 is the largest 32-bit value, so this also shows that the limit holds at the edge
    // of the type.
    EXPECT_EQ(f.x_distance, 100000);
    EXPECT_EQ(f.y_distance, -100000);
    std::unique_ptr<text_fx> leap(ReadEffectText(scratch, Element("Leapfrog", "radius=\"-5000000\""), false));
    ASSERT_NE(leap, nullptr);
    EXPECT_EQ(static_cast<const LeapfrogEffect&>(*leap).radius, -100000);
}

// The two fields must survive Clone, though the written element carries neither.
TEST_F(JumpsSwingsFileTest, TheRunAndTheJumpAreCopiedButNeverSaved)
{
    JumpFallInEffect effect;
    effect.run_distance = 70;
    effect.jump_height = 20;
    std::unique_ptr<text_fx> clone(effect.Clone());
    EXPECT_EQ(static_cast<JumpFallInEffect&>(*clone).run_distance, 70u);
    EXPECT_EQ(static_cast<JumpFallInEffect&>(*clone).jump_height, 20u);
    const std::string written = Written(effect);
    // Searching for part of a word is enough here, since none of this effect's saved attributes
    // contains "distance" or "height". It would not do for "Flag", which saves x_distance.
    EXPECT_EQ(written.find("distance"), std::string::npos) << written;
    EXPECT_EQ(written.find("height"), std::string::npos) << written;
    std::unique_ptr<text_fx> read(ReadEffectText(scratch, written, false));
    ASSERT_NE(read, nullptr);
    // The 70 set above was not in the text, so the effect read back has its default of 50.
    EXPECT_EQ(static_cast<JumpFallInEffect&>(*read).run_distance, 50u);
}

// ---- the panel

using fxtest::Make;
using fxtest::Own;
using fxtest::PanelCase;
using fxtest::Plus;
using fxtest::TimeRow;

// Puts the speed row first and the effect's own controls after it, the order in which the panel
// test indexes them.
std::vector<Own> SpeedRow(const wchar_t* shown, std::int32_t filter, std::vector<Own> more = {})
{
    return Plus(TimeRow(L"Speed:", shown, filter), more);
}

// Must stand above kPanels, which reads it during static initialisation, in order of definition. A
// null label marks an edit field, whose filter and text are then checked. The top is 58 + 16 + 8 =
// 82, and the field starts 8 past the label: 10 + 40 + 8 = 58.
const std::vector<Own> kCountRow
    = {{6003, L"Count:", 0, 10, 82, 40, nullptr}, {6004, nullptr, kFilterDigits, 58, 82, 40, L"2"}};

// Origin (10, 10): the base rows at 10 and 34, the own rows from 58, 16
// high and 8 apart.
const PanelCase kPanels[] = {
    {"Jump Fall In", Make<JumpFallInEffect>, SpeedRow(L"1.00", 0), 82},
    {"Leapfrog", Make<LeapfrogEffect>,
        SpeedRow(L"1.00", 0, {{6003, L"Radius:", 0, 10, 82, 50, nullptr}, {6004, nullptr, 0, 68, 82, 40, L"50"}}), 106},
    {"Flag", Make<FlagEffect>,
        SpeedRow(L"0.50", kFilterUnsignedDecimal,
            Plus(kCountRow,
                {{6005, L"X Travel:", 0, 10, 106, 50, nullptr}, {6006, nullptr, kFilterDigits, 68, 106, 40, L"100"},
                    {6007, L"Y Travel:", 0, 116, 106, 50, nullptr},
                    {6008, nullptr, kFilterDigits, 174, 106, 40, L"50"}})),
        130},
    {"Floater", Make<FloaterEffect>, SpeedRow(L"0.50", kFilterUnsignedDecimal, kCountRow), 106},
    // "Y Travel:" on its own row, numbered as in "Flag".
    {"Surfin", Make<SurfinEffect>,
        SpeedRow(L"0.50", kFilterUnsignedDecimal,
            Plus(kCountRow,
                {{6007, L"Y Travel:", 0, 10, 106, 50, nullptr}, {6008, nullptr, kFilterDigits, 68, 106, 40, L"50"}})),
        130},
    {"Sway", Make<SwayEffect>, SpeedRow(L"0.50", kFilterUnsignedDecimal, kCountRow), 106},
};

using JumpsSwingsPanelTest = FxPanelTest;

TEST_F(JumpsSwingsPanelTest, OwnRowsStandWhereTheyShould)
{
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        Show(*fx);
        // The sizes must agree before the loop, which uses one index for both lists.
        ASSERT_EQ(fx->panel->param_controls.size(), c.own.size());
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            const Own& want = c.own[i];
            SCOPED_TRACE(want.id);
            Control& control = *fx->panel->param_controls[i];
            EXPECT_EQ(control.GetCommandID(), want.id);
            toolbox::Rect r;
            control.GetBounds(r);
            EXPECT_EQ(r.left, want.left);
            EXPECT_EQ(r.top, want.top);
            EXPECT_EQ(r.right - r.left, want.width);
            EXPECT_EQ(r.bottom - r.top, 16);
            if (want.label) {
                EXPECT_EQ((*control.GetControlHandle())->text, want.label);
            } else {
                auto* field = dynamic_cast<EditText*>(&control);
                // The cast gives null when the control is not an edit field, so the test stops
                // before using it.
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetFilterMode(), want.filter);
                EXPECT_EQ(field->GetText(), want.shown);
            }
        }
        toolbox::Rect group;
        fx->panel->out_group.GetBounds(group);
        // The exit group starts where the next row would: with a last row at 106, 106 + 16 + 8 =
        // 130.
        EXPECT_EQ(group.top, c.exit_top);
        // A count typed in reads back; an empty field reads as none.
        if (auto* swing = dynamic_cast<SwingEffect*>(fx.get())) {
            // Index 4 is the count field: the three controls of the speed row and the "Count:"
            // label come before it.
            static_cast<EditText&>(*fx->panel->param_controls[4]).SetText(L"", false);
            EXPECT_TRUE(fx->ControlsToParams());
            // The count was 2 when shown, so 0 proves that the empty field was read and not
            // skipped.
            EXPECT_EQ(swing->sway_count, 0);
        }
        EXPECT_TRUE(fx->DestroyControls());
        // Destroying the controls must also empty the list, or it would keep entries for controls
        // that are gone.
        EXPECT_TRUE(fx->panel->param_controls.empty());
    }
}

} // namespace
