// The wave effects' parameters: every name found and cloned with its own
// exit effect, the defaults written in order, elements read back as
// written, distances held in range, and the panel's own rows.
#include <memory>
#include <string>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "cyber_wave_support.h"
#include "effects/cyber_wave/alpha_wave_effect.h"
#include "effects/cyber_wave/cyber_wave_catalogue.h"
#include "effects/cyber_wave/fly_in_wave_effect.h"
#include "effects/cyber_wave/ripple_effect.h"
#include "effects/cyber_wave/wave_effect.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using Case = fxtest::XmlCase;
using fxtest::Element;

const Case kCases[] = {
    // No attributes of its own.
    {"Wave", "apply=\"letter\" apply_delay=\"100\" display=\"left_to_right\"",
        "apply=\"word\" apply_delay=\"0\" display=\"random\""},
    {"Ripple",
        "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"2000\" hdist=\"50\" vdist=\"50\"",
        "apply=\"line\" apply_delay=\"40\" display=\"middle_in\" speed=\"1917\" hdist=\"-20\" vdist=\"0\""},
    {"Alpha Wave", "apply=\"letter\" apply_delay=\"200\" display=\"left_to_right\" speed=\"1000\"",
        "apply=\"all\" apply_delay=\"300\" display=\"middle_out\" speed=\"0\""},
    {"Fly In Wave", "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\" fade_speed=\"1000\"",
        "apply=\"paragraph\" apply_delay=\"10\" display=\"right_to_left\" fade_speed=\"2500\""},
};

class CyberWaveParamsTest : public fxtest::FamilyFileTest<RegisterCyberWaveEffects> {
protected:
    std::unique_ptr<text_fx> Read(const std::string& element)
    {
        return std::unique_ptr<text_fx>(ReadEffectText(scratch, element, false));
    }
};

TEST_F(CyberWaveParamsTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        ASSERT_GE(index, 0);
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr);
        EXPECT_NE(clone.get(), prototype);
        EXPECT_EQ(clone->alias, name);
        EXPECT_EQ(clone->uses_letter_clip, 1);
        ASSERT_NE(clone->out_fx, nullptr);
        EXPECT_EQ(clone->out_fx->name, L"[None]");
        EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get());
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults));
    }
}

TEST_F(CyberWaveParamsTest, ElementsReadBackAsWritten)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string element = Element(c.name, c.changed);
        auto effect = Read(element);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(Written(*effect), element);
        // An element without the own attributes keeps the defaults.
        auto bare = Read(Element(c.name, "apply=\"letter\" apply_delay=\"500\" display=\"left_to_right\""));
        ASSERT_NE(bare, nullptr);
        const std::string defaults = Written(*bare);
        const std::string own = c.defaults;
        const std::size_t at = own.find("display=\"left_to_right\"") + std::string("display=\"left_to_right\"").size();
        EXPECT_NE(defaults.find(own.substr(at)), std::string::npos) << defaults;
    }
}

TEST_F(CyberWaveParamsTest, RippleReadsItsDistancesUnderTheirOwnNames)
{
    auto ripple = Read(Element("Ripple", "hdist=\"7\" vdist=\"-3\""));
    ASSERT_NE(ripple, nullptr);
    EXPECT_EQ(static_cast<RippleEffect&>(*ripple).hdist, 7);
    EXPECT_EQ(static_cast<RippleEffect&>(*ripple).vdist, -3);
    // Fly In Wave keeps the value it never uses, and a copy keeps it too.
    auto fly = Read(Element("Fly In Wave", "fade_speed=\"4321\""));
    ASSERT_NE(fly, nullptr);
    std::unique_ptr<text_fx> copy(fly->Clone());
    EXPECT_EQ(static_cast<FlyInWaveEffect&>(*copy).fade_speed, 4321);
}

// Distances past a hundred thousand pixels are held there, so twenty
// times four of them stay in 32 bits; the movie still builds and reads.
TEST_F(CyberWaveParamsTest, DistancesReadFromFilesAreHeldInRange)
{
    auto far = Read(Element("Ripple", "hdist=\"99999999999\" vdist=\"-99999999999\""));
    ASSERT_NE(far, nullptr);
    auto& ripple = static_cast<RippleEffect&>(*far);
    EXPECT_EQ(ripple.hdist, 100000);
    EXPECT_EQ(ripple.vdist, -100000);
    cyberwavetest::ClipMovie built(*far);
    ASSERT_NE(built.clip, nullptr) << fxtest::Narrow(far->build_error);
    EXPECT_EQ(built.At(0).x, -8000000);
    // A negative swing dips first (the sixths added up fall a twip short).
    EXPECT_NEAR(built.At(6).y, 2000000, 1);
    std::string log;
    EXPECT_TRUE(cyberwavetest::SwfParserReads(built.File(), log)) << log;
}

using toolbox::Rect;

using fxtest::Make;
using fxtest::Own;
using fxtest::PanelCase;
using fxtest::Plus;
using fxtest::TimeRow;

// The panel starts at (10, 10): "Apply To:" at 10, "Display:" at 34, the own
// rows from 58, 16 high and 8 apart; the exit rows 8 below the last. No
// field filters its keys.
const PanelCase kPanels[] = {
    // No own rows: the exit rows stand 8 below the display row.
    {"Wave", Make<WaveEffect>, {}, 58},
    {"Ripple", Make<RippleEffect>,
        Plus(TimeRow(L"Speed:", L"2.00"),
            {{6003, L"H Distance:", 0, 10, 82, 60, nullptr}, {6004, nullptr, 0, 78, 82, 40, L"50"},
                {6005, L"V Distance:", 0, 126, 82, 60, nullptr}, {6006, nullptr, 0, 194, 82, 40, L"50"}}),
        106},
    {"Alpha Wave", Make<AlphaWaveEffect>, TimeRow(L"Speed:", L"1.00"), 82},
    {"Fly In Wave", Make<FlyInWaveEffect>, TimeRow(L"Speed:", L"1.00"), 82},
};

class CyberWavePanelTest : public FxPanelTest {
protected:
    static EditText& Field(text_fx& fx, std::size_t index)
    {
        return static_cast<EditText&>(*fx.panel->param_controls[index]);
    }
};

TEST_F(CyberWavePanelTest, OwnRowsStandWhereTheyShould)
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

// Distances typed into the panel are whole pixels, signed; the speed reads
// back in milliseconds.
TEST_F(CyberWavePanelTest, TypedDistancesAndSpeedAreKept)
{
    RippleEffect fx;
    Show(fx);
    Field(fx, 1).SetText(L"1.5", false);
    Field(fx, 4).SetText(L"-30", false);
    Field(fx, 6).SetText(L"", false);
    EXPECT_TRUE(fx.ControlsToParams());
    EXPECT_EQ(fx.speed, 1500);
    EXPECT_EQ(fx.hdist, -30);
    EXPECT_EQ(fx.vdist, 0);
    fx.RemoveControls();
}

} // namespace
