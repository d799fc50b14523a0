// The parameters of "Lazer Beam", "Cyber Boxes" and "Cyber Columns": a new
// one writes exactly its defaults, elements read back as written,
// distances are held in range, and the panels' rows stand where they
// should, "Lazer Beam" tying its delay to its speed.
#include <gtest/gtest.h>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "../support/fx_clip_movie.h"
#include "effects/cyber_wave/cyber_boxes_effects.h"
#include "effects/cyber_wave/cyber_wave_catalogue.h"
#include "effects/cyber_wave/lazer_beam_effect.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

const Case kCases[] = {
    {"Lazer Beam",
        "apply=\"letter\" apply_delay=\"1200\" display=\"left_to_right\" speed=\"300\" lazer_color=\"65280\"",
        // A file may carry an apply mode and a delay of its own.
        "apply=\"word\" apply_delay=\"77\" display=\"middle_in\" speed=\"500\" lazer_color=\"255\""},
    {"Cyber Boxes", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"800\" distance=\"300\"",
        "apply=\"line\" apply_delay=\"0\" display=\"random\" speed=\"1000\" distance=\"0\""},
    {"Cyber Columns", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"800\" distance=\"200\"",
        "apply=\"all\" apply_delay=\"40\" display=\"right_to_left\" speed=\"90\" distance=\"100000\""},
};

class ReadyArtParamsTest : public fxtest::FamilyFileTest<RegisterCyberWaveEffects> {
protected:
    std::unique_ptr<text_fx> Read(const std::string& element)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, false));
    }
};

TEST_F(ReadyArtParamsTest, DefaultsAreWrittenAndElementsReadBack)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        text_fx* prototype = fxtest::EntryNamed(registry(), fxtest::Wide(c.name));
        ASSERT_NE(prototype, nullptr);
        std::unique_ptr<text_fx> clone(prototype->Clone());
        EXPECT_EQ(clone->alias, fxtest::Wide(c.name));
        EXPECT_EQ(clone->uses_letter_clip, 1);
        ASSERT_NE(clone->out_fx, nullptr);
        EXPECT_EQ(clone->out_fx->name, L"[None]");
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults));
        const std::string changed = Element(c.name, c.changed);
        auto back = Read(changed);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(Written(*back), changed);
    }
}

// Distances below 0 or past 100000 pixels are held there; the movies
// still build and parse.
TEST_F(ReadyArtParamsTest, DistancesAreHeldInRange)
{
    const struct {
        const char* text;
        std::uint32_t distance;
    } cases[] = {{"-5", 0}, {"99999999999", 100000}};
    fxtest::SwfParserBatch parsed;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto fx = Read(Element("Cyber Boxes", std::string("distance=\"") + c.text + "\""));
        ASSERT_NE(fx, nullptr);
        EXPECT_EQ(static_cast<CyberBoxesEffect&>(*fx).distance, c.distance);
        fxtest::ClipMovie built(*fx);
        ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(fx->build_error);
        parsed.Add(built.File(), c.text);
    }
    parsed.ExpectAllRead();
}

struct Want {
    std::uint32_t id;
    std::int16_t left, top, width;
    const wchar_t* text; // a label's text or a field's value; null for a colour button
    std::int32_t filter;
};

class ReadyArtPanelTest : public FxPanelTest {
protected:
    void Expect(text_fx& fx, const std::vector<Want>& want, std::int16_t exit_top)
    {
        ASSERT_EQ(fx.panel->param_controls.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(want[i].id);
            Control& control = *fx.panel->param_controls[i];
            EXPECT_EQ(control.GetCommandID(), want[i].id);
            toolbox::Rect r;
            control.GetBounds(r);
            EXPECT_EQ(r.left, want[i].left);
            EXPECT_EQ(r.top, want[i].top);
            EXPECT_EQ(r.right - r.left, want[i].width);
            EXPECT_EQ(r.bottom - r.top, 16);
            if (auto* field = dynamic_cast<EditText*>(&control)) {
                EXPECT_EQ(field->GetText(), want[i].text);
                EXPECT_EQ(field->GetFilterMode(), want[i].filter);
            } else if (want[i].text) {
                EXPECT_EQ((*control.GetControlHandle())->text, want[i].text);
            } else {
                EXPECT_NE(dynamic_cast<ColorButton*>(&control), nullptr);
            }
        }
        toolbox::Rect group;
        fx.panel->out_group.GetBounds(group);
        EXPECT_EQ(group.top, exit_top);
    }
};

// No apply row: "Display:" at 10, the own rows from 34, the exit rows 20
// below the colour row.
TEST_F(ReadyArtPanelTest, LazerBeamShowsNoApplyRow)
{
    LazerBeamEffect fx;
    Show(fx);
    Expect(fx,
        {{6000, 10, 34, 40, L"Speed:", 0}, {6001, 58, 34, 50, L"0.30", 6}, {6002, 116, 34, 20, L"sec", 0},
            {6003, 10, 58, 40, L"Color:", 0}, {6004, 50, 58, 32, nullptr, 0}},
        94);
    EXPECT_EQ(*fx.panel->apply_popup.GetControlHandle(), nullptr);
    toolbox::Rect display;
    fx.panel->display_popup.GetBounds(display);
    EXPECT_EQ(display.top, 10);
    fx.RemoveControls();
}

// 0.5 s typed sets the delay to four times the speed, whatever it was.
TEST_F(ReadyArtPanelTest, LazerBeamDelayFollowsTheSpeed)
{
    LazerBeamEffect fx;
    fx.apply_delay = 77;
    fx.apply = 1;
    Show(fx);
    static_cast<EditText&>(*fx.panel->param_controls[1]).SetText(L"0.5", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 500);
    EXPECT_EQ(fx.apply_delay, 2000u);
    EXPECT_EQ(fx.apply, 1u) << "no apply row to read";
    // The longest speed the field takes, and one it refuses: the speed
    // and the delay stay.
    static_cast<EditText&>(*fx.panel->param_controls[1]).SetText(L"2000", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 2000000);
    EXPECT_EQ(fx.apply_delay, 8000000u);
    static_cast<EditText&>(*fx.panel->param_controls[1]).SetText(L"2147483", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 2000000);
    EXPECT_EQ(fx.apply_delay, 8000000u);
    fx.RemoveControls();
}

TEST_F(ReadyArtPanelTest, CyberBoxesTravelDistanceRow)
{
    for (const bool columns : {false, true}) {
        SCOPED_TRACE(columns);
        std::unique_ptr<text_fx> fx(columns ? static_cast<text_fx*>(new CyberColumnsEffect) : new CyberBoxesEffect);
        Show(*fx);
        Expect(*fx,
            {{6000, 10, 58, 40, L"Speed:", 0}, {6001, 58, 58, 50, L"0.80", 6}, {6002, 116, 58, 20, L"sec", 0},
                {6003, 10, 82, 90, L"Travel Distance:", 0}, {6004, 108, 82, 50, columns ? L"200" : L"300", 4}},
            106);
        fx->RemoveControls();
    }
}

} // namespace
