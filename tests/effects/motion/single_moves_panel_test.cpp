// The single moves' own panel rows: ids, labels, widths, key filters and
// places, the exit rows below them, and the values shown and read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "effects/motion/bump_effect.h"
#include "effects/motion/come_in_effect.h"
#include "effects/motion/from_edge_effects.h"
#include "effects/motion/mini_drop_effect.h"
#include "effects/motion/square_zig_zag_effect.h"
#include "effects/motion/stitch_effect.h"
#include "effects/motion/u_turn_effect.h"
#include "effects/motion/up_down_effect.h"
#include "effects/motion/wall_bang_effect.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using toolbox::Rect;

using fxtest::Make;
using fxtest::Own;
using fxtest::PanelCase;
using fxtest::Plus;
using fxtest::TimeRow;

// The speed row at the top of the own rows, then the rows in `more`.
std::vector<Own> SpeedRow(const wchar_t* shown, std::int32_t filter = 0, std::vector<Own> more = {})
{
    return Plus(TimeRow(L"Speed:", shown, filter), more);
}

// The panel starts at (10, 10): "Apply To:" at 10, "Display:" at 34, the own
// rows from 58, 16 high and 8 apart; the exit rows 8 below the last.
const PanelCase kPanels[] = {
    // Any text may be typed into the speed.
    {"From Left", Make<FromLeftEffect>, SpeedRow(L"1.00"), 82},
    {"From Right", Make<FromRightEffect>, SpeedRow(L"1.00"), 82},
    {"From Top", Make<FromTopEffect>, SpeedRow(L"1.00"), 82},
    {"From Bottom", Make<FromBottomEffect>, SpeedRow(L"1.00"), 82},
    {"Bump", Make<BumpEffect>, SpeedRow(L"0.50"), 82},
    {"Come In", Make<ComeInEffect>, SpeedRow(L"1.00"), 82},
    {"Mini Drop", Make<MiniDropEffect>, SpeedRow(L"0.20"), 82},
    {"Stitch", Make<StitchEffect>, SpeedRow(L"0.40"), 82},
    // The speed takes an unsigned decimal, the distance digits only.
    {"Square Zig Zag", Make<SquareZigZagEffect>,
        SpeedRow(L"0.50", kFilterUnsignedDecimal,
            {{6003, L"Distance:", 0, 10, 82, 50, nullptr}, {6004, nullptr, kFilterDigits, 68, 82, 40, L"30"}}),
        106},
    // Neither field filters its keys.
    {"Up Down", Make<UpDownEffect>,
        SpeedRow(L"1.00", 0, {{6003, L"Distance:", 0, 10, 82, 50, nullptr}, {6004, nullptr, 0, 68, 82, 40, L"50"}}),
        106},
    {"U Turn", Make<UTurnEffect>, SpeedRow(L"1.00"), 82},
    {"Wall Bang", Make<WallBangEffect>, SpeedRow(L"0.50"), 82},
};

class SingleMovesPanelTest : public FxPanelTest {
protected:
    static EditText& Field(text_fx& fx, std::size_t index)
    {
        return static_cast<EditText&>(*fx.panel->param_controls[index]);
    }
};

TEST_F(SingleMovesPanelTest, OwnRowsStandWhereTheyShould)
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
            EXPECT_EQ((*control.GetControlHandle())->embedder, *pane.GetControlHandle());
            if (want.label) {
                EXPECT_NE(dynamic_cast<StaticText*>(&control), nullptr);
                EXPECT_EQ((*control.GetControlHandle())->text, want.label);
            } else {
                auto* field = dynamic_cast<EditText*>(&control);
                ASSERT_NE(field, nullptr);
                EXPECT_EQ(field->GetFilterMode(), want.filter);
                EXPECT_EQ(field->GetText(), want.shown);
            }
        }
        Rect group;
        fx->panel->out_group.GetBounds(group);
        EXPECT_EQ(group.top, c.exit_top);
        EXPECT_EQ(group.left, 10);
        fx->RemoveControls();
    }
}

// Seconds typed become whole milliseconds; a negative time, which the
// unfiltered field lets through, is refused and the speed stays.
TEST_F(SingleMovesPanelTest, TypedSecondsReadBackAsMilliseconds)
{
    struct Typed {
        const wchar_t* text;
        std::int32_t ms;
        const wchar_t* shown_again;
    } const cases[] = {
        {L"1.239", 1239, L"1.24"},
        {L"", 0, L"0.00"},
        {L"-1.5", 1000, L"1.00"},
    };
    for (const Typed& t : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::wstring(t.text)));
        FromLeftEffect fx;
        Show(fx);
        Field(fx, 1).SetText(t.text, false);
        EXPECT_TRUE(fx.ControlsToParams());
        EXPECT_EQ(fx.speed, t.ms);
        fx.ParamsToControls();
        EXPECT_EQ(Field(fx, 1).GetText(), t.shown_again);
        fx.RemoveControls();
    }
}

} // namespace
