// The own panel rows of the effects that show a letter more than once:
// ids, labels, widths and places, the key filters and the values shown at
// the defaults, the exit rows below them. A parameter saved but never shown
// has no control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "effects/motion/come_together_effect.h"
#include "effects/motion/fall_split_effects.h"
#include "effects/motion/lift_shadow_effect.h"
#include "effects/motion/shadow_trail_effects.h"
#include "effects/motion/sprint_effects.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using toolbox::Rect;

using fxtest::Make;

enum class Kind { kLabel, kField, kColour };

struct Own {
    std::uint32_t id;
    Kind kind;
    const wchar_t* text; // a label's text or a field's at the defaults
    std::int32_t filter;
    std::int16_t left, top, width;
};

struct PanelCase {
    const char* name;
    text_fx* (*make)();
    std::vector<Own> own;
    std::int16_t exit_top;
};

// The panel starts at (10, 10); the own rows start at 58, rows are 16
// high and 8 apart, the controls of a row 8 apart, and a colour button
// adjoins its label.
std::vector<Own> SpeedRow(std::int32_t filter, std::vector<Own> more = {})
{
    std::vector<Own> row = {{6000, Kind::kLabel, L"Speed:", 0, 10, 58, 40},
        {6001, Kind::kField, L"1.00", filter, 58, 58, 50}, {6002, Kind::kLabel, L"sec", 0, 116, 58, 20}};
    row.insert(row.end(), more.begin(), more.end());
    return row;
}

const PanelCase kPanels[] = {
    {"Come Together", Make<ComeTogetherEffect>, SpeedRow(0), 82},
    // "bend_speed" is saved but has no row.
    {"Sprint To Middle", Make<SprintToMiddleEffect>, SpeedRow(0), 82},
    {"Fall Split Thru", Make<FallSplitThruEffect>,
        SpeedRow(0, {{6003, Kind::kLabel, L"Distance:", 0, 10, 82, 50}, {6004, Kind::kField, L"50", 0, 68, 82, 40}}),
        106},
    {"Lift Shadow", Make<LiftShadowEffect>,
        SpeedRow(kFilterUnsignedDecimal,
            {{6003, Kind::kLabel, L"X Offset:", 0, 10, 82, 50},
                {6004, Kind::kField, L"5", kFilterSignedInteger, 68, 82, 50},
                {6005, Kind::kLabel, L"Y Offset:", 0, 126, 82, 50},
                {6006, Kind::kField, L"5", kFilterSignedInteger, 184, 82, 50},
                {6007, Kind::kLabel, L"Color:", 0, 10, 106, 40}, {6008, Kind::kColour, nullptr, 0, 50, 106, 32}}),
        130},
    {"Shadow Trail", Make<ShadowTrailEffect>,
        SpeedRow(kFilterUnsignedDecimal,
            {{6003, Kind::kLabel, L"Max Shadows:", 0, 10, 82, 80},
                {6004, Kind::kField, L"5", kFilterDigits, 98, 82, 50},
                {6005, Kind::kLabel, L"Start X:", 0, 10, 106, 45},
                {6006, Kind::kField, L"-100", kFilterSignedInteger, 63, 106, 40},
                {6007, Kind::kLabel, L"Start Y:", 0, 111, 106, 45},
                {6008, Kind::kField, L"0", kFilterSignedInteger, 164, 106, 40}}),
        130},
};

using CopiesPanelTest = FxPanelTest;

TEST_F(CopiesPanelTest, OwnRowsStandWhereTheyShould)
{
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        Show(*fx);
        ASSERT_EQ(fx->panel->param_controls.size(), c.own.size());
        for (std::size_t i = 0; i < c.own.size(); ++i) {
            const Own& want = c.own[i];
            SCOPED_TRACE(want.id);
            Control& control = *fx->panel->param_controls[i];
            EXPECT_EQ(control.GetCommandID(), want.id);
            Rect r;
            control.GetBounds(r);
            EXPECT_EQ(r.left, want.left);
            EXPECT_EQ(r.top, want.top);
            EXPECT_EQ(r.right - r.left, want.width);
            EXPECT_EQ(r.bottom - r.top, 16);
            switch (want.kind) {
            case Kind::kLabel:
                EXPECT_NE(dynamic_cast<StaticText*>(&control), nullptr);
                EXPECT_EQ((*control.GetControlHandle())->text, want.text);
                break;
            case Kind::kField: {
                auto* field = dynamic_cast<EditText*>(&control);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetFilterMode(), want.filter);
                EXPECT_EQ(field->GetText(), want.text);
                break;
            }
            case Kind::kColour: EXPECT_NE(dynamic_cast<ColorButton*>(&control), nullptr); break;
            }
        }
        Rect group;
        fx->panel->out_group.GetBounds(group);
        EXPECT_EQ(group.top, c.exit_top);
        fx->RemoveControls();
    }
}

} // namespace
