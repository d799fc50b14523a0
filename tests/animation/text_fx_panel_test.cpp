#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/effect_registry.h"
#include "animation/none_effect.h"
#include "animation/none_out_effect.h"
#include "animation/remove_effect.h"
#include "fx_file_support.h"
#include "fx_test_effects.h"
#include "platform/toolbox/input.h"
#include "platform/toolbox/toolbox.h"
#include "ui/buttons.h"
#include "ui/window.h"

using toolbox::Rect;

namespace {

// The effect properties pane as the application has it: a window whose
// commands go to the effect it shows.
class PaneWindow : public Window {
public:
    bool OnCommand(uint32_t command, toolbox::Event* event) override
    {
        commands.push_back(command);
        return effect && effect->OnCommand(command, event);
    }
    text_fx* effect = nullptr;
    std::vector<uint32_t> commands;
};

Rect BoundsOf(Control& control)
{
    Rect r;
    control.GetBounds(r);
    return r;
}

class TextFxPanelTest : public CatalogueTest {
protected:
    void SetUp() override
    {
        CatalogueTest::SetUp();
        toolbox::Reset();
        registry().AddBuiltIn(FxList::kExit, &NamedEffect<kNameFadeOut>::Make);
        registry().RegisterAll(); // exits: Fade Out, Remove, [None]
        ASSERT_TRUE(window.Create(100, 100, 400, 300, 0, nullptr));
        ASSERT_TRUE(pane.Create(&window, 1, Rect{0, 0, 300, 400}, L""));
    }
    void TearDown() override
    {
        pane.Destroy();
        window.Destroy();
        toolbox::Reset();
        CatalogueTest::TearDown();
    }
    void Show(text_fx& effect, int16_t x = 10, int16_t y = 10)
    {
        window.effect = &effect;
        effect.ShowControls(&window, &pane, Rect{y, x, int16_t(y + 200), int16_t(x + 300)});
    }
    static toolbox::ControlRef Handle(Control& control) { return *control.GetControlHandle(); }

    PaneWindow window;
    GroupBox pane;
};

TEST_F(TextFxPanelTest, BaseRowsOfTheEntryNoneStandWhereTheLayoutPutsThem)
{
    NoneEffect effect;
    Show(effect);
    struct Row {
        Control* control;
        Rect bounds; // top, left, bottom, right
        uint32_t id;
        const wchar_t* text;
    } rows[] = {
        {&effect.panel->apply_label, {10, 10, 26, 60}, 5900, L"Apply To:"},
        {&effect.panel->apply_popup, {10, 60, 26, 150}, 5901, L""},
        {&effect.panel->delay_label, {10, 158, 26, 193}, 5902, L"Delay:"},
        {&effect.panel->delay_field, {10, 193, 26, 243}, 5904, L"0.20"},
        {&effect.panel->seconds_label, {10, 251, 26, 271}, 5903, L"sec"},
        {&effect.panel->display_label, {34, 10, 50, 60}, 5905, L"Display:"},
        {&effect.panel->display_popup, {34, 60, 50, 180}, 5906, L""},
        // The group box reaches the window's width less twice the left edge,
        // and 30 above the window's bottom.
        {&effect.panel->out_group, {58, 10, 270, 380}, 5907, L"Remove"},
        {&effect.panel->out_label, {78, 18, 94, 68}, 5908, L"Fx Out:"},
        {&effect.panel->out_popup, {78, 68, 94, 188}, 5909, L""},
    };
    for (const auto& row : rows) {
        ASSERT_NE(Handle(*row.control), nullptr) << row.id;
        EXPECT_EQ(BoundsOf(*row.control), row.bounds) << row.id;
        EXPECT_EQ(row.control->GetCommandID(), row.id);
        EXPECT_EQ(Handle(*row.control)->text, row.text) << row.id;
        const toolbox::ControlRef parent = row.id == 5909 ? Handle(effect.panel->out_group) : Handle(pane);
        EXPECT_EQ(Handle(*row.control)->embedder, parent) << row.id;
    }
    EXPECT_EQ(effect.panel->apply_popup.GetItemCount(), 5);
    EXPECT_EQ(effect.panel->display_popup.GetItemCount(), 9);
    std::wstring text;
    effect.panel->display_popup.SetSelected(7);
    effect.panel->display_popup.GetSelected(&text);
    EXPECT_EQ(text, L"Middle Out RL");
    // The exit popup lists the catalogue's exit effects in list order and
    // shows the current one; the exit "[None]" has no rows of its own.
    EXPECT_EQ(effect.panel->out_popup.GetItemCount(), 3);
    EXPECT_EQ(effect.panel->out_popup.GetSelected(&text), 2);
    EXPECT_EQ(text, L"[None]");
    EXPECT_EQ(effect.panel->out_fx_origin.top, 102);
    EXPECT_EQ(effect.panel->out_fx_origin.left, 18);

    // Every row goes with the panel.
    int disposed = 0;
    for (const auto& row : rows)
        toolbox::AddDisposeWatcher(Handle(*row.control), &disposed, [&] { ++disposed; });
    EXPECT_TRUE(effect.RemoveControls());
    EXPECT_EQ(disposed, int(std::size(rows)));
    EXPECT_EQ(effect.panel, nullptr);
}

TEST_F(TextFxPanelTest, DelaysShowAsSecondsAndReadBackAsMilliseconds)
{
    NoneEffect effect;
    effect.apply_delay = 500;
    effect.apply = text_fx::kLine;
    effect.display = text_fx::kRandom;
    Show(effect);
    EXPECT_EQ(effect.panel->delay_field.GetText(), L"0.50");
    EXPECT_EQ(effect.panel->apply_popup.GetSelected(), 2);
    EXPECT_EQ(effect.panel->display_popup.GetSelected(), 8);

    // A delay the field does not take (below 0 or beyond 2000 seconds)
    // leaves the one before it.
    struct Case {
        const wchar_t* typed;
        uint32_t ms;
    } cases[] = {
        {L"1.234", 1234},
        {L"1.239", 1239},
        {L"0.0005", 0},
        {L"2", 2000},
        {L"-1.5", 2000},
        {L"", 0},
        {L"abc", 0},
        {L"2000", 2000000},
        {L"2000.001", 2000000},
        {L"1e30", 2000000},
        {L"9999", 2000000},
    };
    for (const auto& c : cases) {
        effect.panel->delay_field.SetText(c.typed, false);
        ASSERT_TRUE(effect.ControlsToParams());
        EXPECT_EQ(effect.apply_delay, c.ms) << testing::PrintToString(std::wstring(c.typed));
    }
    effect.apply_delay = 1239;
    effect.ParamsToControls();
    EXPECT_EQ(effect.panel->delay_field.GetText(), L"1.24");

    toolbox::ChoosePopupItem(Handle(effect.panel->apply_popup), 4);
    toolbox::ChoosePopupItem(Handle(effect.panel->display_popup), 3);
    effect.ControlsToParams();
    EXPECT_EQ(effect.apply, text_fx::kParagraph);
    EXPECT_EQ(effect.display, text_fx::kMiddleIn);
    effect.RemoveControls();
}

TEST_F(TextFxPanelTest, ExitRowsFollowTheChosenExitEffect)
{
    NoneEffect effect;
    Show(effect);
    ASSERT_EQ(typeid(*effect.out_fx), typeid(NoneOutEffect));

    // Choosing "Remove" (item 2) in the popup installs a clone with its rows
    // below the "Fx Out:" row, inside the group box.
    ASSERT_EQ(toolbox::ChoosePopupItem(Handle(effect.panel->out_popup), 2), toolbox::noErr);
    EXPECT_EQ(window.commands.back(), 5909u);
    ASSERT_NE(effect.out_fx, nullptr);
    EXPECT_EQ(typeid(*effect.out_fx), typeid(RemoveEffect));
    EXPECT_NE(effect.out_fx.get(), registry().Exits()[1]);
    text_fx& remove = *effect.out_fx;
    EXPECT_EQ(BoundsOf(remove.panel->apply_label), (Rect{102, 18, 118, 68}));
    EXPECT_EQ(BoundsOf(remove.panel->delay_field), (Rect{102, 201, 118, 251}));
    EXPECT_EQ(BoundsOf(remove.panel->display_popup), (Rect{126, 68, 142, 188}));
    EXPECT_EQ(Handle(remove.panel->apply_label)->embedder, Handle(effect.panel->out_group));
    EXPECT_EQ(remove.panel->delay_field.GetText(), L"0.50");

    // Its values are read back with the entry effect's.
    remove.panel->delay_field.SetText(L"0.75", false);
    toolbox::ChoosePopupItem(Handle(remove.panel->display_popup), 2);
    effect.ControlsToParams();
    EXPECT_EQ(remove.apply_delay, 750u);
    EXPECT_EQ(remove.display, text_fx::kRightToLeft);

    // Back to "[None]": the rows of "Remove" go with it.
    const toolbox::ControlRef old_row = Handle(remove.panel->apply_label);
    ASSERT_NE(old_row, nullptr);
    toolbox::ChoosePopupItem(Handle(effect.panel->out_popup), 3);
    ASSERT_NE(effect.out_fx, nullptr);
    EXPECT_EQ(typeid(*effect.out_fx), typeid(NoneOutEffect));
    EXPECT_EQ(toolbox::FindControlByText(*window.GetWindowRefPtr(), toolbox::ControlKind::StaticText, L"Apply To:"),
        Handle(effect.panel->apply_label));

    // Ids other than the exit popup's are left to the pane.
    EXPECT_FALSE(effect.OnCommand(5901, nullptr));
    EXPECT_FALSE(effect.OnCommand(6000, nullptr));
    effect.RemoveControls();
}

TEST_F(TextFxPanelTest, ShownExitParametersBecomeThePrototypesStart)
{
    NoneEffect effect;
    auto* remove = new RemoveEffect;
    remove->apply_delay = 900;
    remove->apply = text_fx::kWord;
    effect.SetOutFx(remove);
    Show(effect);
    EXPECT_EQ(effect.panel->out_popup.GetSelected(), 1);
    text_fx* prototype = registry().Exits()[1];
    EXPECT_EQ(prototype->apply_delay, 900u);
    EXPECT_EQ(prototype->apply, text_fx::kWord);
    effect.RemoveControls();

    // Another effect choosing "Remove" later starts from those values.
    NoneEffect other;
    Show(other);
    toolbox::ChoosePopupItem(Handle(other.panel->out_popup), 2);
    ASSERT_NE(other.out_fx, nullptr);
    EXPECT_EQ(other.out_fx->apply_delay, 900u);
    EXPECT_EQ(other.out_fx->panel->delay_field.GetText(), L"0.90");
    other.RemoveControls();
}

TEST_F(TextFxPanelTest, WholeTextEffectsHideTheExitEffectsApplyRows)
{
    NoneEffect effect;
    effect.fx_flags = text_fx::kWholeText;
    effect.SetOutFx(new RemoveEffect);
    Show(effect);
    ASSERT_NE(effect.out_fx, nullptr);
    EXPECT_EQ(effect.out_fx->fx_flags, text_fx::kWholeText);
    EXPECT_EQ(Handle(effect.out_fx->panel->apply_label), nullptr);
    EXPECT_EQ(Handle(effect.out_fx->panel->display_popup), nullptr);
    effect.ControlsToParams();
    EXPECT_EQ(effect.out_fx->apply, text_fx::kAll);
    effect.RemoveControls();

    // An exit effect whose name the popup lacks keeps its rows and leaves the
    // selection and the prototypes alone.
    NoneEffect stray;
    auto* odd = new RemoveEffect;
    odd->SetName(L"Odd", true);
    odd->apply_delay = 10;
    stray.SetOutFx(odd);
    Show(stray);
    EXPECT_EQ(stray.panel->out_popup.GetSelected(), 0);
    EXPECT_EQ(registry().Exits()[1]->apply_delay, 500u);
    EXPECT_NE(Handle(odd->panel->apply_label), nullptr);
    int disposed = 0;
    toolbox::AddDisposeWatcher(Handle(odd->panel->apply_label), &disposed, [&] { ++disposed; });
    stray.RemoveControls();
    EXPECT_EQ(disposed, 1);
    EXPECT_EQ(odd->panel, nullptr);
}

TEST_F(TextFxPanelTest, ValuesShownAfterThePanelWentMakeNoControls)
{
    // The window the panel stood in may be gone by then: showing or reading
    // values with no panel makes nothing, in it or anywhere.
    NoneEffect effect;
    effect.SetOutFx(new RemoveEffect);
    Show(effect);
    ASSERT_TRUE(effect.RemoveControls());
    EXPECT_EQ(effect.panel, nullptr);
    const auto& controls = (*window.GetWindowRefPtr())->controls;
    const std::size_t left = controls.size();
    effect.ParamsToControls();
    EXPECT_EQ(controls.size(), left);
    EXPECT_EQ(effect.panel, nullptr);
    ASSERT_NE(effect.out_fx, nullptr);
    ASSERT_NE(effect.out_fx->panel, nullptr);
    EXPECT_EQ(Handle(effect.out_fx->panel->apply_label), nullptr);
    effect.RemoveControls();
    EXPECT_EQ(effect.out_fx->panel, nullptr);
}

} // namespace
