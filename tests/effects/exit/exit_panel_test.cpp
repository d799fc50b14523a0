// The exit effects' own panel rows: ids, values shown and read back, and the
// rows hidden under an entry effect that animates the whole text.
#include <gtest/gtest.h>

#include <vector>

#include "../../animation/fx_panel_support.h"
#include "effects/exit/directional_exit_effect.h"
#include "effects/exit/drop_shadow_effect.h"
#include "effects/exit/explode_effect.h"
#include "effects/exit/spin_exit_effect.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"

namespace {

using ExitPanelTest = FxPanelTest;

TEST_F(ExitPanelTest, OwnRowsAndBaseRows)
{
    ExitDownEffect down;
    Show(down);
    EXPECT_EQ(down.panel->apply_label.GetCommandID(), 6000u); // base rows moved by the control base 100
    EXPECT_EQ(Ids(down), (std::vector<std::uint32_t>{6100, 6101, 6102, 6103}));
    auto& speed = static_cast<EditText&>(*down.panel->param_controls[1]);
    EXPECT_EQ(speed.GetText(), L"1.00");
    speed.SetText(L"0.25", false);
    static_cast<CheckBox&>(*down.panel->param_controls[3]).SetChecked(false, false);
    down.ControlsToParams();
    EXPECT_EQ(down.speed, 250);
    EXPECT_EQ(down.fade_away, 0);
    down.RemoveControls();

    ExplodeEffect explode;
    Show(explode);
    EXPECT_EQ(explode.panel->apply_label.GetCommandID(), 5900u);
    EXPECT_EQ(Ids(explode), (std::vector<std::uint32_t>{6103, 6104, 6105}));
    explode.RemoveControls();
}

// "Counter-Clockwise" is checked when the unit turns the other way.
TEST_F(ExitPanelTest, SpinShowsTheTurnFirst)
{
    SpinAwayEffect spin;
    spin.rotate_cw = 0;
    Show(spin);
    EXPECT_EQ(Ids(spin), (std::vector<std::uint32_t>{6100, 6101, 6102, 6103, 6104, 6105, 6106, 6107, 6108, 6109}));
    auto& ccw = static_cast<CheckBox&>(*spin.panel->param_controls[2]);
    EXPECT_TRUE(ccw.IsChecked());
    ccw.SetChecked(false, false);
    spin.ControlsToParams();
    EXPECT_EQ(spin.rotate_cw, 1);
    spin.RemoveControls();
}

// Under a whole-text entry only the own rows show, and the effect applies to all.
TEST_F(ExitPanelTest, WholeTextHidesTheBaseRows)
{
    ExitUpEffect up;
    up.fx_flags = text_fx::kWholeText;
    Show(up);
    EXPECT_EQ(*up.panel->apply_label.GetControlHandle(), nullptr);
    EXPECT_EQ(Ids(up).front(), 6100u);
    up.ControlsToParams();
    EXPECT_EQ(up.apply, text_fx::kAll);
    up.RemoveControls();
}

TEST_F(ExitPanelTest, DropShadowRows)
{
    DropShadowEffect shadow;
    Show(shadow);
    EXPECT_EQ(Ids(shadow), (std::vector<std::uint32_t>{6000, 6001, 6002, 6003, 6004, 6005}));
    EXPECT_EQ(*shadow.panel->apply_label.GetControlHandle(), nullptr);
    static_cast<EditText&>(*shadow.panel->param_controls[3]).SetText(L"-7", false);
    shadow.ControlsToParams();
    EXPECT_EQ(shadow.shadow_y, -7);
    EXPECT_EQ(shadow.apply, text_fx::kAll);
    shadow.RemoveControls();
}

} // namespace
