// The rotation effects' own rows in the properties panel: labels, ids,
// widths and key filters where they stand, the values they show at the
// defaults, and what typed values store.
#include <gtest/gtest.h>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/speed_clip_effect.h"
#include "animation/text_fx.h"
#include "effects/rotation/diamond_effect.h"
#include "effects/rotation/double_dip_effect.h"
#include "effects/rotation/drop_flip_effect.h"
#include "effects/rotation/flip_in_split_effect.h"
#include "effects/rotation/multi_skew_effect.h"
#include "effects/rotation/quarter_turn_effect.h"
#include "effects/rotation/revert_effects.h"
#include "effects/rotation/rotate360_effect.h"
#include "effects/rotation/skew_effect.h"
#include "effects/rotation/spin_thru_effect.h"
#include "effects/rotation/spinner_effect.h"
#include "effects/rotation/stair_flip_effect.h"
#include "effects/rotation/turn_in_effects.h"
#include "effects/rotation/twist_effects.h"
#include "effects/rotation/whirlpool_effects.h"
#include "effects/rotation/wide_turn_effects.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using fxtest::Make;
using fxtest::Own;
using fxtest::PanelCase;
using fxtest::Plus;
using fxtest::TimeRow;

// Origin (10, 10): the base rows at 10 and 34, the own rows from 58, 16
// high and 8 apart.
const PanelCase kPanels[] = {
    {"360", Make<Rotate360Effect>, TimeRow(L"Speed:", L"3.00"), 82},
    {"Quarter Turn", Make<QuarterTurnEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Double Quarter Turn", Make<DoubleQuarterTurnEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Diamond Twist", Make<DiamondEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Flip In Split", Make<FlipInSplitEffect>, TimeRow(L"Speed:", L"2.00"), 82},
    {"Turn In From Left", Make<TurnInFromLeftEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Turn In From Right", Make<TurnInFromRightEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Multi Skew", Make<MultiSkewEffect>, TimeRow(L"Speed:", L"0.50"), 82},
    // The speed and the scale take digits and a decimal point.
    {"Double Dip", Make<DoubleDipEffect>,
        Plus(TimeRow(L"Speed:", L"0.80", kFilterUnsignedDecimal),
            {{6003, L"Scale:", 0, 10, 82, 40, nullptr}, {6004, nullptr, kFilterUnsignedDecimal, 58, 82, 40, L"3.00"}}),
        106},
    // The check box on a row of its own.
    {"Skew", Make<SkewEffect>, Plus(TimeRow(L"Speed:", L"2.00"), {{6003, L"Clockwise", 0, 10, 82, 100, nullptr}}), 106},
    {"Drop Flip", Make<DropFlipEffect>,
        Plus(TimeRow(L"Speed:", L"2.00"),
            {{6003, L"Distance:", 0, 10, 82, 50, nullptr}, {6004, nullptr, 0, 68, 82, 50, L"100"}}),
        106},
    // A second time row.
    {"Revert", Make<RevertEffect>,
        Plus(TimeRow(L"Speed:", L"1.00"),
            {{6003, L"Turn Delay:", 0, 10, 82, 60, nullptr}, {6004, nullptr, 0, 78, 82, 50, L"0.50"},
                {6005, L"sec", 0, 136, 82, 20, nullptr}}),
        106},
    // The check box on the scale's row.
    {"Twist", Make<TwistEffect>,
        Plus(TimeRow(L"Speed:", L"1.00"),
            {{6003, L"Scale:", 0, 10, 82, 40, nullptr}, {6004, nullptr, 0, 58, 82, 50, L"7.00"},
                {6005, L"Clockwise", 0, 116, 82, 80, nullptr}}),
        106},
    // Both fields take digits and a point; the end scale has no unit.
    {"Spin Thru", Make<SpinThruEffect>,
        Plus(TimeRow(L"Speed:", L"1.00", kFilterUnsignedDecimal),
            {{6003, L"End Scale:", 0, 10, 82, 60, nullptr},
                {6004, nullptr, kFilterUnsignedDecimal, 78, 82, 40, L"5.00"}}),
        106},
    {"Stair Flip", Make<StairFlipEffect>,
        Plus(TimeRow(L"Speed:", L"1.00"),
            {{6003, L"Stair SIze:", 0, 10, 82, 60, nullptr}, {6004, nullptr, 0, 78, 82, 40, L"50"}}),
        106},
    // No key filters; the check box on the radius's row.
    {"Whirlpool", Make<WhirlpoolEffect>,
        Plus(TimeRow(L"Speed:", L"2.00"),
            {{6003, L"Radius:", 0, 10, 82, 50, nullptr}, {6004, nullptr, 0, 68, 82, 40, L"50"},
                {6005, L"Clockwise", 0, 116, 82, 80, nullptr}}),
        106},
    {"Whirlpool Alternate", Make<WhirlpoolAlternateEffect>,
        Plus(TimeRow(L"Speed:", L"2.00"),
            {{6003, L"Radius:", 0, 10, 82, 50, nullptr}, {6004, nullptr, 0, 68, 82, 40, L"50"},
                {6005, L"Clockwise", 0, 116, 82, 80, nullptr}}),
        106},
    // The speed takes digits and a point, the radius digits; the big one
    // takes anything in both.
    {"Wide Turn", Make<WideTurnEffect>,
        Plus(TimeRow(L"Speed:", L"2.00", kFilterUnsignedDecimal),
            {{6003, L"Radius:", 0, 10, 82, 50, nullptr}, {6004, nullptr, kFilterDigits, 68, 82, 40, L"50"}}),
        106},
    {"Wide Turn Big", Make<WideTurnBigEffect>,
        Plus(TimeRow(L"Speed:", L"2.00"),
            {{6003, L"Radius:", 0, 10, 82, 50, nullptr}, {6004, nullptr, 0, 68, 82, 40, L"50"}}),
        106},
};

using RotationPanelTest = FxPanelTest;

// Each row of kPanels goes through a whole life of the panel: a new effect, its controls shown,
// each control compared by position with the row's own list, a speed typed and read back, and the
// controls destroyed. The traces name the effect and the control id, since the same checks run for
// every row.
TEST_F(RotationPanelTest, OwnRowsStandWhereTheyShould)
{
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        // A new effect for each row, so the fields show the constructor's defaults and not what an
        // earlier pass typed.
        std::unique_ptr<text_fx> fx(c.make());
        Show(*fx);
        // This has to stop the test rather than just report: the loop below uses one index for
        // both lists, and a shorter param_controls would be read past its end. The order counts
        // too, as entry i is compared with control i.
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
            // The height is the same for all rows, so it stands here and not in the table.
            EXPECT_EQ(r.bottom - r.top, 16);
            // A label in the table stands for a static text or a check box, and both give their
            // text through the control handle. A null label stands for an edit field; only then
            // are the entry's filter and shown text compared.
            if (want.label) {
                EXPECT_EQ((*control.GetControlHandle())->text, want.label);
            } else {
                // The cast gives null when the control at this place is no edit field, and the
                // assertion then ends the test before the pointer is used.
                auto* field = dynamic_cast<EditText*>(&control);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetFilterMode(), want.filter);
                EXPECT_EQ(field->GetText(), want.shown);
            }
        }
        toolbox::Rect group;
        fx->panel->out_group.GetBounds(group);
        // The exit group starts where the next row would: with only the speed row at 58 that is 58
        // + 16 + 8 = 82, and with a second row at 82 it is 106.
        EXPECT_EQ(group.top, c.exit_top);
        // Seconds typed with more decimals than shown store whole
        // milliseconds, truncated.
        static_cast<EditText&>(*fx->panel->param_controls[1]).SetText(L"1.2345", false);
        // Control 1 is the speed's edit field, after its label. The typed text reaches the effect
        // only through this call, which must also report success.
        EXPECT_TRUE(fx->ControlsToParams());
        // 1.2345 seconds are 1234.5 ms, so rounding up would give 1235. The cast is unchecked: an
        // effect added to kPanels must derive from SpeedClipEffect.
        EXPECT_EQ(static_cast<SpeedClipEffect&>(*fx).speed, 1234);
        EXPECT_TRUE(fx->DestroyControls());
        EXPECT_TRUE(fx->panel->param_controls.empty());
    }
}

// This panel has a label and a field and nothing else, so it does not fit the table, whose rows
// start with the three controls of a time row.
TEST_F(RotationPanelTest, SpinnerShowsOnlyItsSpeedAndTheExitRows)
{
    // No apply, delay or display rows and no "sec": the speed at the
    // origin, the exit rows 20 below it.
    SpinnerEffect fx;
    Show(fx);
    // Both controls are taken by index below, so a wrong count must end the test here.
    ASSERT_EQ(fx.panel->param_controls.size(), 2u);
    toolbox::Rect r;
    fx.panel->param_controls[0]->GetBounds(r);
    EXPECT_EQ(fx.panel->param_controls[0]->GetCommandID(), 6000);
    EXPECT_EQ((*fx.panel->param_controls[0]->GetControlHandle())->text, L"Speed:");
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.right - r.left, 40);
    auto* field = dynamic_cast<EditText*>(fx.panel->param_controls[1].get());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetCommandID(), 6001);
    field->GetBounds(r);
    EXPECT_EQ(r.left, 58);
    EXPECT_EQ(r.right - r.left, 50);
    EXPECT_EQ(field->GetFilterMode(), kFilterUnsignedDecimal);
    EXPECT_EQ(field->GetText(), L"2.00");
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    // The speed row starts at 10 and, at the usual height of 16, ends at 26; 20 more make 46.
    EXPECT_EQ(group.top, 46);
    field->SetText(L"1.5", false);
    EXPECT_TRUE(fx.ControlsToParams());
    // The field shows seconds and the member holds milliseconds, so 1.5 becomes 1500.
    EXPECT_EQ(fx.speed, 1500);
    EXPECT_TRUE(fx.DestroyControls());
}

// Each block sets a member before Show, so that the control has to display it, then changes the
// control and reads the member back. The starting numbers differ from the defaults in kPanels, so
// a panel that showed its default regardless would fail.
TEST_F(RotationPanelTest, TheOwnValuesGoBothWays)
{
    DoubleDipEffect dip;
    dip.scale_factor = 2.5;
    Show(dip);
    // Controls 0 to 2 are the speed's label, field and unit; 3 is the label of the effect's own
    // value and 4 its field. No count is asserted in this test, so at() throws on a missing
    // control instead of reading past the end.
    auto& scale = static_cast<EditText&>(*dip.panel->param_controls.at(4));
    EXPECT_EQ(scale.GetText(), L"2.50");
    scale.SetText(L"7", false);
    static_cast<EditText&>(*dip.panel->param_controls.at(1)).SetText(L"1.2345", false);
    // One call stores both edited fields, the scale as a plain number and the speed as
    // milliseconds.
    EXPECT_TRUE(dip.ControlsToParams());
    EXPECT_EQ(dip.scale_factor, 7.0);
    EXPECT_EQ(dip.speed, 1234);
    EXPECT_TRUE(dip.DestroyControls());

    SkewEffect skew;
    skew.cw = true;
    Show(skew);
    // The check box carries its own text and needs no label before it, so it comes straight after
    // the speed row, at 3.
    auto& box = static_cast<CheckBox&>(*skew.panel->param_controls.at(3));
    EXPECT_TRUE(box.IsChecked());
    box.SetChecked(false, false);
    EXPECT_TRUE(skew.ControlsToParams());
    EXPECT_FALSE(skew.cw);
    // The speed was not touched: its shown 2.00 must read back as exactly 2000.
    EXPECT_EQ(skew.speed, 2000);
    EXPECT_TRUE(skew.DestroyControls());

    DropFlipEffect drop;
    // A distance may be negative and is shown as a whole number, without decimals.
    drop.distance = -40;
    Show(drop);
    auto& distance = static_cast<EditText&>(*drop.panel->param_controls.at(4));
    EXPECT_EQ(distance.GetText(), L"-40");
    distance.SetText(L"250", false);
    EXPECT_TRUE(drop.ControlsToParams());
    EXPECT_EQ(drop.distance, 250);
    EXPECT_TRUE(drop.DestroyControls());

    // Revert2Effect has no row in kPanels. Its delay is a second time value, held in milliseconds
    // and shown in seconds: 1250 appears as 1.25.
    Revert2Effect revert;
    revert.revert_delay = 1250;
    Show(revert);
    auto& delay = static_cast<EditText&>(*revert.panel->param_controls.at(4));
    EXPECT_EQ(delay.GetText(), L"1.25");
    delay.SetText(L"0.2345", false);
    EXPECT_TRUE(revert.ControlsToParams());
    // Truncated like the speed: 0.2345 seconds are 234.5 ms and store 234.
    EXPECT_EQ(revert.revert_delay, 234);
    // The speed keeps its own 1.00 second, so the two time fields are not mixed up.
    EXPECT_EQ(revert.speed, 1000);
    EXPECT_TRUE(revert.DestroyControls());

    SwirlEffect swirl;
    swirl.scale_factor = 2.5;
    swirl.clockwise = false;
    Show(swirl);
    auto& factor = static_cast<EditText&>(*swirl.panel->param_controls.at(4));
    // The check box follows the scale's field, at 5. It goes from off to on here, the opposite way
    // to the skew's.
    auto& clockwise = static_cast<CheckBox&>(*swirl.panel->param_controls.at(5));
    EXPECT_EQ(factor.GetText(), L"2.50");
    EXPECT_FALSE(clockwise.IsChecked());
    factor.SetText(L"0.5", false);
    clockwise.SetChecked(true, false);
    EXPECT_TRUE(swirl.ControlsToParams());
    // A factor below 1 is stored unchanged. Like the other fractions typed for a scale here, 0.5
    // is exact in binary, so an exact comparison holds.
    EXPECT_EQ(swirl.scale_factor, 0.5);
    EXPECT_TRUE(swirl.clockwise);
    EXPECT_TRUE(swirl.DestroyControls());
}

// Both values sit in the field after the speed row, at 4, and neither is a time, so neither may be
// multiplied by 1000 on the way to its member.
TEST_F(RotationPanelTest, EndScaleAndStairSizeAsTyped)
{
    // The end scale is taken as typed, not as seconds.
    SpinThruEffect spin;
    Show(spin);
    static_cast<EditText&>(*spin.panel->param_controls.at(4)).SetText(L"3.25", false);
    EXPECT_TRUE(spin.ControlsToParams());
    // Read as seconds, the text would have given 3250.
    EXPECT_EQ(spin.end_scale, 3.25f);
    EXPECT_EQ(spin.speed, 1000);
    EXPECT_TRUE(spin.DestroyControls());

    StairFlipEffect stairs;
    // A negative size must show with its sign; the typed 75 then replaces it as a whole number.
    stairs.stair_size = -20;
    Show(stairs);
    auto& size = static_cast<EditText&>(*stairs.panel->param_controls.at(4));
    EXPECT_EQ(size.GetText(), L"-20");
    size.SetText(L"75", false);
    EXPECT_TRUE(stairs.ControlsToParams());
    EXPECT_EQ(stairs.stair_size, 75);
    EXPECT_TRUE(stairs.DestroyControls());
}

} // namespace
