// "Elevator", "Silent" and the tickers in the catalogue, in files and in
// the panel: they save only their speed, show only their speed row, and
// "Elevator" has no exit effect at all.
#include <gtest/gtest.h>

#include "../../animation/fx_file_support.h"
#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "effects/motion/elevator_effect.h"
#include "effects/motion/motion_catalogue.h"
#include "effects/motion/silent_effect.h"
#include "effects/motion/ticker_effects.h"
#include "ui/edit_text.h"

namespace {

using fxtest::Element;

// Each test in the file tests walks this table. The two attribute strings are compared with what
// the effect writes, so an extra attribute fails as surely as a wrong speed; has_exit sets both
// the expected element and whether the object must own an exit effect.
struct Case {
    const char* name;
    const char* defaults;
    const char* changed;
    bool has_exit;
};

// Speeds are in milliseconds. Each changed value differs from its default, so a speed that was
// skipped on reading would show up as the default; the "0" of "Silent" also checks that zero
// counts as a value and not as a missing attribute.
const Case kCases[] = {
    {"Elevator", "speed=\"2000\"", "speed=\"1500\"", false},
    {"Silent", "speed=\"2000\"", "speed=\"0\"", true},
    {"Ticker From Left", "speed=\"5000\"", "speed=\"12000\"", true},
    {"Ticker From Right", "speed=\"5000\"", "speed=\"2500\"", true},
};

using WholeTextFileTest = fxtest::FamilyFileTest<RegisterMotionEffects>;

TEST_F(WholeTextFileTest, EveryNameIsFoundAndClonedWithItsDefaults)
{
    for (const Case& c : kCases) {
        const std::wstring name = fxtest::Wide(c.name);
        const std::int32_t index = fxtest::EntryIndex(registry(), name);
        ASSERT_GE(index, 0) << c.name;
        // With false the registry hands out its own object, held here as a plain pointer and not
        // deleted; with true it makes a new one, which the caller must own.
        text_fx* prototype = registry().EffectAt(index, false, FxList::kEntry);
        std::unique_ptr<text_fx> clone(registry().EffectAt(index, true, FxList::kEntry));
        ASSERT_NE(clone, nullptr) << c.name;
        EXPECT_NE(clone.get(), prototype) << c.name;
        EXPECT_EQ(clone->alias, name) << c.name;
        EXPECT_EQ(clone->apply, text_fx::kAll) << c.name;
        EXPECT_EQ(clone->out_fx != nullptr, c.has_exit) << c.name;
        if (c.has_exit) {
            // The exit effect has to be copied along with its owner: if both pointed at one
            // object, setting up the clone's exit would change the prototype's too.
            EXPECT_NE(clone->out_fx.get(), prototype->out_fx.get()) << c.name;
        }
        EXPECT_EQ(Written(*clone), Element(c.name, c.defaults, c.has_exit)) << c.name;
        // A copy of the parameters keeps the speed, and a copy of an effect
        // without an exit effect has none.
        std::unique_ptr<text_fx> copy(clone->Clone());
        EXPECT_EQ(Written(*copy), Written(*clone)) << c.name;
    }
}

TEST_F(WholeTextFileTest, OnlyTheSpeedIsReadAndWritten)
{
    for (const Case& c : kCases) {
        // Apply, delay and display in a preset are neither read nor written back.
        const std::string element = Element(
            c.name, std::string("apply=\"letter\" apply_delay=\"900\" display=\"random\" ") + c.changed, c.has_exit);
        std::unique_ptr<text_fx> effect(ReadEffectText(scratch, element, false));
        ASSERT_NE(effect, nullptr) << c.name;
        EXPECT_EQ(effect->apply, text_fx::kAll) << c.name;
        EXPECT_EQ(effect->display, text_fx::kLeftToRight) << c.name;
        // The preset's 900 must not come through. What stays is the delay the effect starts with:
        // 500 for the two tickers, told apart here by the "T" their names begin with, and 0 for
        // the others.
        EXPECT_EQ(effect->apply_delay, c.has_exit && c.name[0] == 'T' ? 500u : 0u) << c.name;
        EXPECT_EQ(Written(*effect), Element(c.name, c.changed, c.has_exit)) << c.name;
        // A missing speed keeps the field.
        std::unique_ptr<text_fx> bare(ReadEffectText(scratch, Element(c.name, "", c.has_exit), false));
        ASSERT_NE(bare, nullptr) << c.name;
        EXPECT_EQ(Written(*bare), Element(c.name, c.defaults, c.has_exit)) << c.name;
    }
}

// ---- the panel

using WholeTextPanelTest = FxPanelTest;

// Each effect goes through a full round: its controls are shown, measured, edited, read back and
// destroyed, so the next one starts in a window without leftover rows.
TEST_F(WholeTextPanelTest, OnlyTheSpeedRowAtTheOrigin)
{
    struct Panel {
        text_fx* fx;
        bool sec;
        std::int32_t filter;
        const wchar_t* shown;
    };
    // These live outside the loop because the speeds read from the panel are checked after it.
    ElevatorEffect elevator;
    SilentEffect silent;
    TickerFromLeftEffect left;
    TickerFromRightEffect right;
    // The field shows seconds with two decimals, so 2000 ms reads "2.00" and 5000 ms "5.00". The
    // tickers differ from the other two by their "sec" label and by a field without a filter.
    const Panel panels[] = {{&elevator, false, kFilterUnsignedDecimal, L"2.00"},
        {&silent, false, kFilterUnsignedDecimal, L"2.00"}, {&left, true, 0, L"5.00"}, {&right, true, 0, L"5.00"}};
    for (const Panel& p : panels) {
        SCOPED_TRACE(std::string(p.fx->name.begin(), p.fx->name.end()));
        Show(*p.fx);
        // An assertion that stops the test, since the controls are reached by index below: 0 is
        // the label, 1 the field and 2, where present, the unit.
        ASSERT_EQ(p.fx->panel->param_controls.size(), p.sec ? 3u : 2u);
        toolbox::Rect r;
        p.fx->panel->param_controls[0]->GetBounds(r);
        EXPECT_EQ(p.fx->panel->param_controls[0]->GetCommandID(), 6000u);
        EXPECT_EQ((*p.fx->panel->param_controls[0]->GetControlHandle())->text, L"Speed:");
        EXPECT_EQ(r.left, 10);
        EXPECT_EQ(r.top, 10);
        EXPECT_EQ(r.right - r.left, 40);
        auto& field = static_cast<EditText&>(*p.fx->panel->param_controls[1]);
        field.GetBounds(r);
        EXPECT_EQ(field.GetCommandID(), 6001u);
        // The label ends at 10 + 40 = 50 and the field starts 8 further on; it ends at 58 + 50 =
        // 108, and the same gap puts "sec" at 116.
        EXPECT_EQ(r.left, 58);
        EXPECT_EQ(r.top, 10);
        EXPECT_EQ(r.right - r.left, 50);
        EXPECT_EQ(field.GetFilterMode(), p.filter);
        EXPECT_EQ(field.GetText(), p.shown);
        if (p.sec) {
            p.fx->panel->param_controls[2]->GetBounds(r);
            EXPECT_EQ((*p.fx->panel->param_controls[2]->GetControlHandle())->text, L"sec");
            EXPECT_EQ(r.left, 116);
        }
        // Nothing of the base rows: the window holds the own controls alone.
        EXPECT_EQ((*window.GetWindowRefPtr())->controls.size(), p.fx->panel->param_controls.size() + 1);
        // The order matters: ControlsToParams needs the controls to read from, and after
        // DestroyControls the reference to the field must not be used again.
        field.SetText(L"1.25", false);
        EXPECT_TRUE(p.fx->ControlsToParams());
        EXPECT_TRUE(p.fx->DestroyControls());
        EXPECT_TRUE(p.fx->panel->param_controls.empty());
    }
    // 1.25 seconds comes back as 1250 ms, checked on one effect of each panel layout.
    EXPECT_EQ(elevator.speed, 1250);
    EXPECT_EQ(right.speed, 1250);
}

} // namespace
