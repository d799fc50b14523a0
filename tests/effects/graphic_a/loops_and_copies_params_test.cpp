// The parameters of the scripted-loop and copy effects: the catalogue finds
// and clones each, a new one writes exactly its defaults, elements read
// back as written, and the panel's own rows stand where they should.
#include <gtest/gtest.h>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/graphic_a/airport_effect.h"
#include "effects/graphic_a/bang_effect.h"
#include "effects/graphic_a/bitmap_effect.h"
#include "effects/graphic_a/boggle_effect.h"
#include "effects/graphic_a/creatures_effect.h"
#include "effects/graphic_a/dance_beat_effect.h"
#include "effects/graphic_a/graphic_a_catalogue.h"
#include "effects/graphic_a/heart_beat_effect.h"
#include "effects/graphic_a/hickup_effects.h"
#include "effects/graphic_a/letter_field_effects.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Each case holds an effect's name, the attributes a new one writes, and a second set that differs
// from them. Both sets are compared as whole strings, so the order of the attributes and the
// single spaces between them count as much as the values. Some second sets carry edge values, such
// as a time of 0, which must be written out rather than dropped or turned back into the default.
const Case kCases[] = {
    {"Airport", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" flip=\"1000\"",
        "apply=\"word\" apply_delay=\"50\" display=\"random\" flip=\"2500\""},
    // White is written unsigned; a colour that fits 31 bits reads back whole.
    {"Bitmap",
        "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"800\" box_color=\"4294967295\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_out\" fade_speed=\"1200\" box_color=\"16711680\""},
    {"Letter Field",
        "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"800\" field_color=\"65280\" "
        "max_field=\"8\"",
        "apply=\"word\" apply_delay=\"300\" display=\"random\" fade_speed=\"500\" field_color=\"255\" "
        "max_field=\"20\""},
    {"Letter Field Spin",
        "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\" fade_speed=\"800\" field_color=\"65280\" "
        "max_field=\"8\"",
        "apply=\"word\" apply_delay=\"300\" display=\"random\" fade_speed=\"0\" field_color=\"16777215\" "
        "max_field=\"1\""},
    {"Bang", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"word\" apply_delay=\"20\" display=\"random\" speed=\"1250\""},
    // The zoom's time is never written.
    {"Boggle", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" shake=\"1000\"",
        "apply=\"line\" apply_delay=\"0\" display=\"middle_in\" shake=\"0\""},
    {"Creatures", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"word\" apply_delay=\"10\" display=\"right_to_left\" speed=\"333\""},
    {"Dance Beat", "apply=\"word\" apply_delay=\"500\" display=\"left_to_right\" speed=\"400\"",
        "apply=\"letter\" apply_delay=\"300\" display=\"middle_out\" speed=\"1000\""},
    {"Heart Beat", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"100\" display=\"random\" speed=\"12\""},
    {"Hickup", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"200\"",
        "apply=\"word\" apply_delay=\"250\" display=\"middle_in_lr\" speed=\"450\""},
    {"Hickup Rotate", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\"",
        "apply=\"word\" apply_delay=\"250\" display=\"middle_in_rl\" speed=\"650\""},
};

using LoopsAndCopiesCatalogueTest = fxtest::FamilyFileTest<RegisterGraphicAEffects>;

// EffectAt serves two purposes here: with false it lends the registry's own object, which stays a
// raw pointer, and with true it hands over a new one, which the unique_ptr frees.
TEST_F(LoopsAndCopiesCatalogueTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    for (const Case& c : kCases) {
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        // An ASSERT leaves the whole test, so the first name not found also ends the check of the
        // cases after it. The index must be valid before EffectAt uses it.
        ASSERT_GE(index, 0) << c.name;
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        // Were this the prototype itself, the unique_ptr would delete an object the registry still
        // uses.
        EXPECT_NE(clone.get(), prototype) << c.name;
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_EQ(clone->uses_letter_clip, 1) << c.name;
        ASSERT_NE(clone->out_fx, nullptr) << c.name;
        // The nested effect has to be copied as well; if both shared one, a change made through
        // the clone would show in the prototype.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults)) << c.name;
    }
}

// Two round trips per case: the changed element must come back character for character, and an
// element with no attributes must come back with the defaults filled in.
TEST_F(LoopsAndCopiesCatalogueTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        const std::string element = Element(c.name, c.changed);
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(Written(*effect), element) << c.name;
        // Attributes that are absent leave the values of a new effect standing. That differs from
        // an attribute present but empty, which the next test covers.
        std::unique_ptr<text_fx> bare(ReadEffectText(scratch, Element(c.name, ""), false));
        ASSERT_NE(bare, nullptr) << c.name;
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults)) << c.name;
    }
}

// A negative time from a file counts as none; the field's count is held
// within 0 ... 1000; white reads back with its colour bits; the zoom keeps
// its 300 ms through a copy.
TEST_F(LoopsAndCopiesCatalogueTest, BadValuesAndTheHiddenZoom)
{
    // 5000 is cut to the upper limit and -3 raised to the lower one. An empty max_field reads as
    // 0, not as the default of 8, because the attribute is there.
    const struct {
        const char* attributes;
        std::int32_t max_field;
    } fields[] = {{"max_field=\"5000\"", 1000}, {"max_field=\"-3\"", 0}, {"max_field=\"\"", 0}};
    for (const auto& f : fields) {
        std::unique_ptr<text_fx> field(ReadEffectText(scratch, Element("Letter Field", f.attributes), false));
        ASSERT_NE(field, nullptr) << f.attributes;
        // The cast is unchecked; it holds because the element's name decides which class the
        // reader creates.
        EXPECT_EQ(static_cast<LetterFieldEffect&>(*field).max_field, f.max_field) << f.attributes;
    }
    std::unique_ptr<text_fx> white(ReadEffectText(scratch, Element("Bitmap", "box_color=\"4294967295\""), false));
    ASSERT_NE(white, nullptr);
    // 4294967295 is 0xFFFFFFFF. Only the low 24 bits, the colour itself, are compared, so the test
    // does not fix what the top byte reads back as.
    EXPECT_EQ(static_cast<BitmapEffect&>(*white).box_color & 0xFFFFFF, 0xFFFFFFu);

    std::unique_ptr<text_fx> read(ReadEffectText(scratch, Element("Hickup", "speed=\"-200\""), false));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<HickupEffect&>(*read).speed, 0);
    // 450 is chosen to differ from the default of 300. The clone must carry it over, while the
    // written element leaves it out, so the effect read from that text has 300 again.
    BoggleEffect boggle;
    boggle.zoom_speed = 450;
    std::unique_ptr<text_fx> clone(boggle.Clone());
    EXPECT_EQ(static_cast<BoggleEffect&>(*clone).zoom_speed, 450);
    std::unique_ptr<text_fx> fresh(ReadEffectText(scratch, Written(boggle), false));
    EXPECT_EQ(static_cast<BoggleEffect&>(*fresh).zoom_speed, 300);
}

using fxtest::Make;
using fxtest::Own;
using fxtest::PanelCase;
using fxtest::TimeRow;

// The own rows start at 58 below "Apply To:" and "Display:"; rows are 16
// high and 8 apart, as are the controls of a row.
const PanelCase kPanels[] = {
    {"Airport", Make<AirportEffect>, TimeRow(L"Flip:", L"1.00"), 82},
    {"Bitmap", Make<BitmapEffect>,
        [] {
            // TimeRow supplies the first three controls, and the colour's label and button follow
            // in a second row: 58 + 16 + 8 = 82. The button starts at 10 + 40 = 50, right against
            // its label. A further row step gives 106 for the group below.
            auto row = TimeRow(L"Speed:", L"0.80");
            row.push_back({6003, L"Color:", 0, 10, 82, 40, nullptr});
            row.push_back({6004, nullptr, 0, 50, 82, 32, nullptr});
            return row;
        }(),
        106},
    // The count before the colour, its button against the label.
    {"Letter Field", Make<LetterFieldEffect>,
        [] {
            // Along the second row each control starts 8 after the last one ends: 10 + 60 + 8 = 78
            // for the count, then 78 + 40 + 8 = 126 for the colour's label. The button follows
            // without a gap at 126 + 40 = 166.
            auto row = TimeRow(L"Speed:", L"0.80", kFilterUnsignedDecimal, 40);
            row.push_back({6003, L"Max Letters:", 0, 10, 82, 60, nullptr});
            row.push_back({6004, nullptr, kFilterDigits, 78, 82, 40, L"8"});
            row.push_back({6005, L"Color:", 0, 126, 82, 40, nullptr});
            row.push_back({6006, nullptr, 0, 166, 82, 32, nullptr});
            return row;
        }(),
        106},
    {"Bang", Make<BangEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Boggle", Make<BoggleEffect>, TimeRow(L"Shake:", L"1.00"), 82},
    {"Creatures", Make<CreaturesEffect>, TimeRow(L"Speed:", L"0.50"), 82},
    {"Dance Beat", Make<DanceBeatEffect>, TimeRow(L"Speed:", L"0.40"), 82},
    {"Heart Beat", Make<HeartBeatEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Hickup", Make<HickupEffect>, TimeRow(L"Speed:", L"0.20", kFilterUnsignedDecimal), 82},
    {"Hickup Rotate", Make<HickupRotateEffect>, TimeRow(L"Speed:", L"0.50", kFilterUnsignedDecimal), 82},
};

class LoopsAndCopiesPanelTest : public FxPanelTest { };

// Shows each effect's panel in turn and compares its controls, in order, with the expected list.
// The controls are destroyed before the next effect is shown.
TEST_F(LoopsAndCopiesPanelTest, OwnRowsStandWhereTheyShould)
{
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        Show(*fx);
        // The loop below indexes both lists with the same i, so a difference in length has to stop
        // the test here.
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
            // The expected kind follows from which texts are set: a label means static text, a
            // shown value means an edit field, and neither means the colour button.
            if (want.label) {
                EXPECT_NE(dynamic_cast<StaticText*>(&control), nullptr);
                EXPECT_EQ((*control.GetControlHandle())->text, want.label);
            } else if (want.shown) {
                auto* field = dynamic_cast<EditText*>(&control);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetFilterMode(), want.filter);
                EXPECT_EQ(field->GetText(), want.shown);
            } else {
                EXPECT_NE(dynamic_cast<ColorButton*>(&control), nullptr);
            }
        }
        // The group's top depends on how many rows the effect adds: 82 after one, 106 after two.
        toolbox::Rect group;
        fx->panel->out_group.GetBounds(group);
        EXPECT_EQ(group.top, c.exit_top);
        EXPECT_TRUE(fx->DestroyControls());
        EXPECT_TRUE(fx->panel->param_controls.empty());
    }
}

// The field takes a count of 0 ... 1000; one beyond is refused and the
// count stays.
TEST_F(LoopsAndCopiesPanelTest, FieldCountIsHeldInRange)
{
    LetterFieldEffect fx;
    Show(fx);
    // Index 4 is the count's edit field, after the three controls of the time row and the "Max
    // Letters:" label.
    static_cast<EditText&>(*fx.panel->param_controls.at(4)).SetText(L"99999", false);
    // The call still returns true for a refused count, so the result alone does not tell that the
    // value was dropped. The count keeps its 8 and is not cut to 1000, unlike a count read from a
    // file.
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.max_field, 8);
    // The upper limit itself is accepted.
    static_cast<EditText&>(*fx.panel->param_controls.at(4)).SetText(L"1000", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.max_field, 1000);
    // The effect is a local object, so its controls are taken off the panel before it goes out of
    // scope.
    fx.RemoveControls();
}

} // namespace
