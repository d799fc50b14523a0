// The parameters of "Ping": a new one writes exactly its defaults, elements
// read back as written, "random_ping" reads true only as "true" in any
// case, the hidden step of the star is kept by every copy, and the panel's
// rows stand where they should.
#include <gtest/gtest.h>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "effects/graphic_b/graphic_b_catalogue.h"
#include "effects/graphic_b/ping_effect.h"
#include "effects/graphic_b/x_line_effect.h"
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using fxtest::Element;

class PingParamsTest : public fxtest::FamilyFileTest<RegisterGraphicBEffects> {
protected:
    std::unique_ptr<text_fx> Read(const std::string& element)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, false));
    }
};

const char kDefaults[]
    = "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" speed=\"500\" ping_color=\"16777215\" "
      "random_ping=\"true\"";

TEST_F(PingParamsTest, DefaultsAreWrittenAndElementsReadBack)
{
    text_fx* prototype = fxtest::EntryNamed(registry(), L"Ping");
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<text_fx> clone(prototype->Clone());
    EXPECT_EQ(clone->alias, L"Ping");
    EXPECT_EQ(clone->uses_letter_clip, 1);
    EXPECT_EQ(Written(*clone), Element("Ping", kDefaults));

    const std::string changed = Element("Ping",
        "apply=\"word\" apply_delay=\"100\" display=\"random\" speed=\"1250\" ping_color=\"255\" "
        "random_ping=\"false\"");
    auto back = Read(changed);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(Written(*back), changed);
    // None of the own attributes: the defaults stay.
    auto bare = Read(Element("Ping", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\""));
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(Written(*bare), Element("Ping", kDefaults));
}

TEST_F(PingParamsTest, RandomPingIsTrueOnlyWhenItSaysSo)
{
    const struct {
        const char* text;
        bool value;
    } cases[] = {{"true", true}, {"TRUE", true}, {"True", true}, {"1", false}, {"yes", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto fx = Read(Element("Ping", std::string("random_ping=\"") + c.text + "\""));
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(static_cast<PingEffect&>(*fx).random_ping, c.value);
    }
}

// Each of the star's phases lasts 200 ms in every copy, though no file
// holds it.
TEST_F(PingParamsTest, EveryCopyKeepsTheStarsStep)
{
    PingEffect fx;
    EXPECT_EQ(fx.ping_step, 200u);
    fx.ping_color = 0x123456;
    std::unique_ptr<text_fx> clone(fx.Clone());
    auto& copy = static_cast<PingEffect&>(*clone);
    EXPECT_EQ(copy.ping_step, 200u);
    EXPECT_EQ(copy.ping_color, 0x123456u);
    EXPECT_EQ(Written(fx).find("ping_step"), std::string::npos);
}

// "X Line" saves its speed alone: its lines' length is its own.
TEST_F(PingParamsTest, XLineWritesItsSpeedAlone)
{
    text_fx* prototype = fxtest::EntryNamed(registry(), L"X Line");
    ASSERT_NE(prototype, nullptr);
    std::unique_ptr<text_fx> clone(prototype->Clone());
    EXPECT_EQ(clone->uses_letter_clip, 0);
    EXPECT_EQ(Written(*clone),
        Element("X Line", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\""));
    EXPECT_EQ(static_cast<XLineEffect&>(*clone).line_length, 50u);
}

using PingPanelTest = FxPanelTest;

// The panel starts at (10, 10): "Apply To:" at 10, "Display:" at 34, the
// own rows from 58; the colour button right after its label, the check
// box a column gap further; the exit rows 20 below the second row.
TEST_F(PingPanelTest, OwnRowsStandWhereTheyShould)
{
    PingEffect fx;
    Show(fx);
    const struct {
        std::uint32_t id;
        std::int16_t left, top, width;
    } want[] = {{6000, 10, 58, 40}, {6001, 58, 58, 50}, {6002, 116, 58, 20}, {6003, 10, 82, 40}, {6004, 50, 82, 32},
        {6005, 90, 82, 90}};
    ASSERT_EQ(fx.panel->param_controls.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(want[i].id);
        Control& control = *fx.panel->param_controls[i];
        EXPECT_EQ(control.GetCommandID(), want[i].id);
        toolbox::Rect r;
        control.GetBounds(r);
        EXPECT_EQ(r.left, want[i].left);
        EXPECT_EQ(r.top, want[i].top);
        EXPECT_EQ(r.right - r.left, want[i].width);
        EXPECT_EQ(r.bottom - r.top, 16);
    }
    auto& speed = static_cast<EditText&>(*fx.panel->param_controls[1]);
    EXPECT_EQ(speed.GetFilterMode(), 6);
    EXPECT_EQ(speed.GetText(), L"0.50");
    EXPECT_EQ((*fx.panel->param_controls[3]->GetControlHandle())->text, L"Color:");
    auto* colour = dynamic_cast<ColorButton*>(fx.panel->param_controls[4].get());
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetColor(), 0xFFFFFFu);
    auto* random = dynamic_cast<CheckBox*>(fx.panel->param_controls[5].get());
    ASSERT_NE(random, nullptr);
    EXPECT_EQ((*random->GetControlHandle())->text, L"Random Ping");
    EXPECT_TRUE(random->IsChecked());
    toolbox::Rect group;
    fx.panel->out_group.GetBounds(group);
    EXPECT_EQ(group.top, 118);

    // The panel's values come back into the effect.
    random->SetChecked(false, false);
    colour->SetColor(0x0000FF, false);
    speed.SetText(L"0.75", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_FALSE(fx.random_ping);
    EXPECT_EQ(fx.ping_color, 0x0000FFu);
    EXPECT_EQ(fx.speed, 750);
    fx.RemoveControls();
}

} // namespace
