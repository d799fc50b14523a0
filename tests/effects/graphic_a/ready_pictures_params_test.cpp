// "Ball", "Blast", "Fence" and "Fire" in the catalogue, in files and in
// the panel: found and cloned by name, their defaults and other values
// written and read back, and their own rows with the exit rows 20 below.
#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/graphic_a/ball_effect.h"
#include "effects/graphic_a/blast_effect.h"
#include "effects/graphic_a/fence_effect.h"
#include "effects/graphic_a/fire_effect.h"
#include "effects/graphic_a/graphic_a_catalogue.h"
#include "effects/graphic_a/tint_script.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

// Colours are written unsigned: the default all-bits-set white is 4294967295.
const Case kCases[] = {
    {"Ball", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"800\" ball_color=\"4294967295\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\" speed=\"1239\" ball_color=\"255\""},
    {"Blast", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"800\" blast_color=\"4294967295\"",
        "apply=\"line\" apply_delay=\"40\" display=\"middle_in\" speed=\"0\" blast_color=\"8421504\""},
    {"Fence",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\" fence_color=\"4294967295\"",
        "apply=\"all\" apply_delay=\"100\" display=\"right_to_left\" speed=\"2500\" fence_color=\"0\""},
    {"Fire", "apply=\"letter\" apply_delay=\"600\" display=\"left_to_right\" speed=\"300\"",
        "apply=\"word\" apply_delay=\"250\" display=\"middle_out\" speed=\"420\""},
};

using ReadyPictureCatalogueTest = fxtest::FamilyFileTest<RegisterGraphicAEffects>;

// Each case goes from name to registry index to two fetched effects, so a family that failed to
// register stops at the index check. The final comparison is on the whole element text, which
// makes attribute order and number format part of what is tested.
TEST_F(ReadyPictureCatalogueTest, FoundClonedAndWrittenWithTheirDefaults)
{
    for (const Case& c : kCases) {
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        ASSERT_GE(index, 0) << c.name;
        // With false the registry hands out its own object, so the pointer stays raw; with true it
        // hands out a new one, which the unique_ptr must delete.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone.get(), prototype) << c.name;
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_TRUE(clone->uses_letter_clip) << c.name;
        ASSERT_NE(clone->out_fx, nullptr) << c.name;
        // The exit effect has to be copied too. If both effects held the same one, a change made
        // through the clone would show up in the prototype.
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults)) << c.name;
    }
}

// The changed values differ from the defaults in every attribute, so one that the reader skipped
// would be written back as its default and break the match.
TEST_F(ReadyPictureCatalogueTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        const std::string element = Element(c.name, c.changed);
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(Written(*effect), element) << c.name;
        // An element with only the base attributes keeps the own defaults.
        std::unique_ptr<text_fx> bare(ReadEffectText(
            scratch, Element(c.name, "apply=\"letter\" apply_delay=\"0\" display=\"left_to_right\""), false));
        ASSERT_NE(bare, nullptr) << c.name;
        std::string defaults = c.defaults;
        // The 17 characters are apply_delay="200" with both quotes. This works only while each
        // default delay has three digits, as 200 and 600 do.
        defaults.replace(defaults.find("apply_delay=\""), 17, "apply_delay=\"0\"");
        EXPECT_EQ(Written(*bare), Element(c.name, defaults)) << c.name;
    }
}

// The default white reads back as written, and tints nothing.
TEST_F(ReadyPictureCatalogueTest, SavedWhiteStaysWhite)
{
    // 4294967295 lies above 2147483647, so a reader that stopped at the signed 32-bit limit would
    // yield 0x7FFFFFFF and fail below.
    std::unique_ptr<text_fx> ball(ReadEffectText(scratch, Element("Ball", "ball_color=\"4294967295\""), false));
    ASSERT_NE(ball, nullptr);
    const std::uint32_t colour = static_cast<BallEffect&>(*ball).ball_color;
    EXPECT_EQ(colour, 0xFFFFFFFFu);
    const tint::Percentages p = tint::Of(colour);
    // 100 percent in each of the three channels adds up to 300.
    EXPECT_EQ(p.red + p.green + p.blue, 300);
}

// ---- the panel

struct Own {
    std::uint32_t id;
    const wchar_t* label; // null for the field or the colour button
    std::int16_t left, top, width;
};

using fxtest::Make;

struct PanelCase {
    const char* name;
    // Returns a new effect that the caller owns; the test puts it straight into a unique_ptr.
    text_fx* (*make)();
    // The speed in seconds with two decimals: 800 ms shows as 0.80.
    const wchar_t* speed_shown;
    std::vector<Own> own;
    // Top of the last own row plus its height of 16 plus 20: 82 + 16 + 20 = 118 with a colour row,
    // 58 + 16 + 20 = 94 without.
    std::int16_t exit_top;
};

// The panel starts at (10, 10); the own rows at 58, 16 high and 8 apart; a
// colour button adjoins its label; the exit rows follow 20 below the last row.
const std::vector<Own> kSpeedRow
    = {{6000, L"Speed:", 10, 58, 40}, {6001, nullptr, 58, 58, 50}, {6002, L"sec", 116, 58, 20}};
// The colour row's top is 58 + 16 + 8 = 82, and its button starts at 10 + 40 = 50, where the label
// ends.
std::vector<Own> WithColour()
{
    std::vector<Own> rows = kSpeedRow;
    rows.push_back({6003, L"Color:", 10, 82, 40});
    rows.push_back({6004, nullptr, 50, 82, 32});
    return rows;
}

TEST_F(FxPanelTest, ReadyPictureRowsStandWhereTheyShould)
{
    const PanelCase cases[] = {
        {"Ball", Make<BallEffect>, L"0.80", WithColour(), 118},
        {"Blast", Make<BlastEffect>, L"0.80", WithColour(), 118},
        {"Fence", Make<FenceEffect>, L"2.00", WithColour(), 118},
        {"Fire", Make<FireEffect>, L"0.30", kSpeedRow, 94},
    };
    for (const PanelCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        Show(*fx);
        // Fatal on a mismatch, because the loop below indexes the controls by the expected count.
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
            }
        }
        // Every case begins with the speed row, so index 1 is its field. The cast to a reference
        // throws if the control is of another type.
        auto& field = dynamic_cast<EditText&>(*fx->panel->param_controls[1]);
        EXPECT_EQ(field.GetFilterMode(), kFilterUnsignedDecimal);
        EXPECT_EQ(field.GetText(), c.speed_shown);
        toolbox::Rect group;
        fx->panel->out_group.GetBounds(group);
        EXPECT_EQ(group.top, c.exit_top);
        EXPECT_EQ(group.left, 10);
        // A typed speed of 1.239 s reads back as 1239 ms.
        field.SetText(L"1.239", false);
        EXPECT_TRUE(fx->ControlsToParams());
        // The third decimal matters: a value rounded to the two decimals on display would come
        // back as 1240.
        EXPECT_EQ(static_cast<SpeedClipEffect&>(*fx).speed, 1239);
        // The controls go while their effect still exists; the unique_ptr deletes it at the end of
        // this pass, before the next case is shown.
        fx->RemoveControls();
    }
}

} // namespace
