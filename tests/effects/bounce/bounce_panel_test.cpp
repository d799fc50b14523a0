// The family's own panel rows: ids, labels, widths and places, the exit rows
// below them, the values shown and read back, and nothing left behind.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../../animation/fx_panel_support.h"
#include "../support/fx_catalogue_support.h"
#include "effects/bounce/bounce_effect.h"
#include "effects/bounce/fade_effects.h"
#include "effects/bounce/flow_in_effect.h"
#include "effects/bounce/glyph_placing_effects.h"
#include "effects/bounce/moving_bounce_effects.h"
#include "effects/bounce/scramble_effect.h"
#include "effects/bounce/split_effects.h"
#include "effects/bounce/triple_mirror_effect.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

namespace {

using toolbox::Rect;

using fxtest::Make;
using fxtest::Own;
using fxtest::PanelCase;
using fxtest::Plus;
using fxtest::TimeRow;

// The speed row at the top of the own rows, its field showing `shown`,
// followed by the rows in `more`.
std::vector<Own> SpeedRow(
    const wchar_t* shown, std::vector<Own> more = {}, std::int32_t filter = kFilterUnsignedDecimal)
{
    return Plus(TimeRow(L"Speed:", shown, filter), more);
}

// The panel starts at (10, 10): "Apply To:" at 10, "Display:" at 34, so
// the own rows start at 58; rows are 16 high, 8 apart, and the controls of
// a row 8 apart.
const PanelCase kPanels[] = {
    {"Bounce", Make<BounceEffect>, SpeedRow(L"1.50"), 82},
    // Any text may be typed into its speed.
    {"Fade In", Make<FadeInEffect>, SpeedRow(L"1.00", {}, 0), 82},
    {"Bounce Stretch", Make<BounceStretchEffect>,
        SpeedRow(L"1.00",
            {{6003, L"Drop Distance:", 0, 10, 82, 80, nullptr}, {6004, nullptr, kFilterDigits, 98, 82, 40, L"50"}}),
        106},
    // Distance first, then the speed, numbered after it.
    {"Bounce Split", Make<BounceSplitEffect>,
        {{6103, L"Distance:", 0, 10, 58, 50, nullptr}, {6104, nullptr, kFilterDigits, 68, 58, 50, L"100"},
            {6100, L"Speed:", 0, 126, 58, 40, nullptr}, {6101, nullptr, kFilterUnsignedDecimal, 174, 58, 50, L"2.00"},
            {6102, L"sec", 0, 232, 58, 20, nullptr}},
        82},
    {"Flow In", Make<FlowInEffect>,
        SpeedRow(L"1.00",
            {{6003, L"Start X:", 0, 10, 82, 45, nullptr}, {6004, nullptr, kFilterSignedInteger, 63, 82, 40, L"-50"},
                {6005, L"Start Y:", 0, 111, 82, 45, nullptr},
                {6006, nullptr, kFilterSignedInteger, 164, 82, 40, L"-50"},
                {6007, L"Scale X:", 0, 10, 106, 45, nullptr},
                {6008, nullptr, kFilterUnsignedDecimal, 63, 106, 40, L"3.00"},
                {6009, L"Scale Y:", 0, 111, 106, 45, nullptr},
                {6010, nullptr, kFilterUnsignedDecimal, 164, 106, 40, L"3.00"}}),
        130},
    {"Split Wide", Make<SplitWideEffect>,
        SpeedRow(L"1.00",
            {{6003, L"Stretch:", 0, 10, 82, 40, nullptr},
                {6004, nullptr, kFilterUnsignedDecimal, 58, 82, 50, L"8.00"}}),
        106},
    // 20 rather than 8 above the exit rows.
    {"Triple Mirror", Make<TripleMirrorEffect>, SpeedRow(L"0.50"), 94},
    // No own row: the exit rows follow the display row at once.
    {"Scramble", Make<ScrambleEffect>, {}, 58},
};

class BouncePanelTest : public FxPanelTest {
protected:
    static EditText& Field(text_fx& fx, std::size_t index)
    {
        return static_cast<EditText&>(*fx.panel->param_controls[index]);
    }
    void ExpectShown(text_fx& fx, const std::vector<std::pair<std::size_t, const wchar_t*>>& fields)
    {
        Show(fx);
        for (const auto& [index, text] : fields)
            EXPECT_EQ(Field(fx, index).GetText(), text) << "field " << index;
        fx.RemoveControls();
    }
    // The commands of the window's controls still there.
    std::vector<std::uint32_t> LiveCommands()
    {
        std::vector<std::uint32_t> commands;
        for (const auto& c : (*window.GetWindowRefPtr())->controls)
            commands.push_back(c->command);
        return commands;
    }
};

TEST_F(BouncePanelTest, OwnRowsStandWhereTheyShould)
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
            ASSERT_NE(*control.GetControlHandle(), nullptr);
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

// What is typed reads back into the effect; text that is no number is
// never read in, so the effect keeps what it had.
struct Edit {
    const char* name;
    text_fx* (*make)();
    std::size_t field; // index among the own controls
    const wchar_t* typed;
    double (*value)(const text_fx&);
    double expected;
};

template <class Fx, auto Member> double Value(const text_fx& fx)
{
    return static_cast<double>(static_cast<const Fx&>(fx).*Member);
}

const Edit kEdits[] = {
    {"Bounce", Make<BounceEffect>, 1, L"2.25", Value<BounceEffect, &BounceEffect::speed>, 2250},
    {"Bounce", Make<BounceEffect>, 1, L"", Value<BounceEffect, &BounceEffect::speed>, 0},
    {"Fade In", Make<FadeInEffect>, 1, L"soon", Value<FadeInEffect, &FadeInEffect::speed>, 1000},
    {"Bounce Stretch", Make<BounceStretchEffect>, 4, L"75", Value<BounceStretchEffect, &BounceStretchEffect::distance>,
        75},
    {"Bounce Split", Make<BounceSplitEffect>, 1, L"30", Value<BounceSplitEffect, &BounceSplitEffect::drop_distance>,
        30},
    {"Bounce Split", Make<BounceSplitEffect>, 3, L"1.5", Value<BounceSplitEffect, &BounceSplitEffect::drop_speed>,
        1500},
    {"Flow In", Make<FlowInEffect>, 6, L"-7", Value<FlowInEffect, &FlowInEffect::flow_y>, -7},
    {"Flow In", Make<FlowInEffect>, 8, L"2.5", Value<FlowInEffect, &FlowInEffect::flow_sx>, 2.5},
    {"Split Wide", Make<SplitWideEffect>, 4, L"12.75", Value<SplitWideEffect, &SplitWideEffect::stretch>, 12.75},
    {"Triple Mirror", Make<TripleMirrorEffect>, 1, L"0.05", Value<TripleMirrorEffect, &TripleMirrorEffect::speed>, 50},
};

TEST_F(BouncePanelTest, EditedFieldsReadBack)
{
    for (const Edit& e : kEdits) {
        SCOPED_TRACE(std::string(e.name) + " field " + std::to_string(e.field));
        std::unique_ptr<text_fx> fx(e.make());
        Show(*fx);
        ASSERT_LT(e.field, fx->panel->param_controls.size());
        Field(*fx, e.field).SetText(e.typed, false);
        EXPECT_TRUE(fx->ControlsToParams());
        EXPECT_EQ(e.value(*fx), e.expected);
        // The base rows and the exit effect read back as shown.
        EXPECT_EQ(fx->apply, text_fx::kLetter);
        ASSERT_NE(fx->out_fx, nullptr);
        EXPECT_EQ(fx->out_fx->name, L"[None]");
        fx->RemoveControls();
    }
}

// Values set in the effect show in their own fields, also where the panel
// orders them otherwise than the file, and where two fields start alike.
TEST_F(BouncePanelTest, ValuesShowInTheirFields)
{
    BounceSplitEffect split;
    split.drop_speed = 1250;
    split.drop_distance = 42;
    ExpectShown(split, {{1, L"42"}, {3, L"1.25"}});

    FlowInEffect flow;
    flow.flow_x = 12;
    flow.flow_sy = 0.5;
    ExpectShown(flow, {{4, L"12"}, {6, L"-50"}, {8, L"3.00"}, {10, L"0.50"}});
}

TEST_F(BouncePanelTest, DestroyLeavesNoOwnControl)
{
    const std::vector<std::uint32_t> before = LiveCommands();
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<text_fx> fx(c.make());
        Show(*fx);
        EXPECT_TRUE(fx->DestroyControls());
        EXPECT_TRUE(fx->panel->param_controls.empty());
        EXPECT_EQ(LiveCommands(), before);
        EXPECT_TRUE((*pane.GetControlHandle())->embedded.empty());
    }
}

} // namespace
