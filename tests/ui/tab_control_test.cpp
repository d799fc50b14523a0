/*
 * Tests the control that shows one pane per tab, and the group that ties tool bar buttons to
 * commands and icons. A tab is chosen either by SelectTab or by a hit on the toolbox control; both
 * end in one pane visible and the others hidden. Indices given to SelectTab and GetPane count from
 * 0, while the toolbox control's value counts from 1. The controls must exist before the
 * TabControl is attached and its panes are added by ID. The last test does the same with controls
 * read from a layout.
 */
#include <gtest/gtest.h>

#include "platform/toolbox/input.h"
#include "ui/edit_text.h"
#include "ui/tab_control.h"
#include "ui_fixture.h"

namespace {

using namespace toolbox;

// Builds by hand a window with a three-tab control, three panes and an edit field inside the first
// pane.
class TabTest : public UiTest {
protected:
    // The signature doubles as the command, so a hit on a control made with Code("okay") arrives
    // at the window as that command. The bounds are the same for all, as the tests address
    // controls by reference and not by position.
    ControlRef Make(ControlKind kind, ControlID id, const std::wstring& text = L"")
    {
        ControlRef c = nullptr;
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_EQ(CreateControl(*window.GetWindowRefPtr(), kind, Rect{0, 0, 20, 20}, text, &c), noErr);
        SetControlID(c, id);
        SetControlCommandID(c, id.signature);
        return c;
    }
    void SetUp() override
    {
        UiTest::SetUp();
        OpenPlain(window, kWindowFlagShow);
        tabs_ref = Make(ControlKind::TabControl, ControlID{Code("tabs"), 0});
        SetControlMaximum(tabs_ref, 3);
        for (int32_t id : {1000, 1001, 1002})
            panes.push_back(Make(ControlKind::UserPane, ControlID{0, id}));
        field = Make(ControlKind::EditText, ControlID{Code("name"), 0});
        // Embedding makes the field disappear with panes[0], which the focus test relies on.
        EmbedControl(field, panes[0]);
        ASSERT_TRUE(tabs.Attach(Code("tabs"), window.GetWindowRefPtr(), 0));
        // The order of these calls sets the index: 1000 becomes pane 0 and 1002 pane 2.
        for (int32_t id : {1000, 1001, 1002})
            tabs.AddPane(&window, id);
    }
    // Reads the panes' own flags in tab order, so a result can be compared with a list such as
    // {false, true, false}.
    std::vector<bool> Visible()
    {
        std::vector<bool> v;
        for (ControlRef p : panes)
            v.push_back(p->visible);
        return v;
    }
    RecordingWindow window;
    TabControl tabs;
    ControlRef tabs_ref = nullptr, field = nullptr;
    std::vector<ControlRef> panes;
};

// The focus leaves the pane that hides for the row of tabs, so the keys
// reach the page shown.
TEST_F(TabTest, SelectTabShowsOnePaneAndPutsTheFocusOnTheTabs)
{
    int heard = 0;
    tabs.AddListener([&](TabControl* t) {
        EXPECT_EQ(t, &tabs);
        ++heard;
    });
    SetFocus(*window.GetWindowRefPtr(), field);
    // Index 1 is the second tab, hence the value 2 expected from the control below.
    EXPECT_TRUE(tabs.SelectTab(1, true));
    EXPECT_EQ(Visible(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ((*window.GetWindowRefPtr())->focus, tabs_ref);
    EXPECT_EQ(GetControlValue(tabs_ref), 2);
    EXPECT_FALSE(IsControlVisible(field));
    EXPECT_EQ(tabs.GetPane(2), panes[2]);
    EXPECT_EQ(tabs.GetPane(3), nullptr);

    // Outside the list: every pane hidden, the focus left alone.
    SetFocus(*window.GetWindowRefPtr(), field);
    // An index past the end is still a success, and listeners hear of it too, which makes the
    // second of the two calls counted below.
    EXPECT_TRUE(tabs.SelectTab(5, false));
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ((*window.GetWindowRefPtr())->focus, field);
    EXPECT_EQ(heard, 2);
}

TEST_F(TabTest, ClickOnATabSelectsItAndOtherHitsPassBy)
{
    tabs.SelectTab(0, false);
    // The simulated click names no tab, so the value is set beforehand as a real click would leave
    // it; 3 stands for panes[2].
    SetControlValue(tabs_ref, 3);
    EXPECT_EQ(ClickControl(tabs_ref), noErr);
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(window.commands.empty()); // the tab control took the hit

    // A button embedded in the tab control: its hit must not be taken for a change of tab, but has
    // to reach the window as a command.
    ControlRef other = Make(ControlKind::PushButton, ControlID{Code("okay"), 0}, L"OK");
    EmbedControl(other, tabs_ref);
    ClickControl(other);
    EXPECT_EQ(window.commands, (std::vector<uint32_t>{Code("okay")}));
    EXPECT_EQ(Visible(), (std::vector<bool>{false, false, true}));
}

TEST_F(TabTest, ToolBarGroupBindsButtonsByCommand)
{
    // Accepts numbers 1000 to 1009 and answers false for others, though the file name is filled in
    // either way.
    SetIconResolver([](int32_t n, std::string* file) {
        *file = "icons/" + std::to_string(n) + ".png";
        return n >= 1000 && n <= 1009;
    });
    ControlRef save = Make(ControlKind::RadioButton, ControlID{Code("save"), 0}, L"Save");
    ControlRef help = Make(ControlKind::RadioButton, ControlID{Code("help"), 0}, L"Help");
    RadioGroup group;
    ASSERT_TRUE(group.Init(*window.GetWindowRefPtr()));
    ASSERT_TRUE(group.BeginItems());
    // Ten icons are added in order, so an item's icon index 2 means number 1002 and the file
    // icons/1002.png.
    for (int32_t n = 1000; n <= 1009; ++n)
        ASSERT_TRUE(group.AddIcon(n, Code("tbar")));
    EXPECT_TRUE(group.AddItem(L"", Code("save"), 2, 1, 0));
    EXPECT_TRUE(group.AddSeparator());
    // Index -1 means no icon, and the button stays text only.
    EXPECT_TRUE(group.AddItem(L"", Code("help"), -1, 0, 0));
    EXPECT_FALSE(group.AddItem(L"", Code("open"), 0, 0, 0)); // no such button
    // Neither the separator nor the refused item is counted.
    EXPECT_EQ(group.ItemCount(), 2u);
    ASSERT_EQ(save->content.kind, ContentKind::Icon);
    EXPECT_EQ(save->content.icon->file, "icons/1002.png");
    EXPECT_EQ(help->content.kind, ContentKind::TextOnly);

    group.EnableItem(Code("save"), false);
    EXPECT_FALSE(save->active);
    group.EnableItem(Code("open"), false); // ignored
    ASSERT_NE(group.FindItem(Code("save")), nullptr);
    EXPECT_EQ(group.FindItem(Code("save"))->flag_a, 1);
    EXPECT_EQ(group.FindItem(Code("open")), nullptr);
}

} // namespace

namespace {

// A tab widget of a layout: its pages are the panes, titled as the tabs,
// and its value counts from 1 as the tab shown.
TEST_F(UiTest, TabControlFromALayoutHasItsPagesAndTitles)
{
    // Declared before the TabControl, and so destroyed after it.
    RecordingWindow window;
    ASSERT_TRUE(window.CreateFromNib(GetNibRef(), "IDD_BROWSE", nullptr, 0));
    ControlRef tabs_ref = nullptr;
    ASSERT_EQ(GetControlByID(*window.GetWindowRefPtr(), ControlID{Code("tabs"), 0}, &tabs_ref), noErr);
    EXPECT_EQ(tabs_ref->minimum, 1);
    EXPECT_EQ(tabs_ref->maximum, 3);
    EXPECT_EQ(tabs_ref->value, 2);
    std::vector<std::wstring> titles;
    for (ControlRef pane : tabs_ref->embedded)
        titles.push_back(pane->text);
    EXPECT_EQ(titles, (std::vector<std::wstring>{L"Text", L"Document", L"Actions & links"}));
    // Pages without a geometry of their own fill the widget below the tabs;
    // their controls are placed from there.
    ControlRef first = tabs_ref->embedded[0];
    EXPECT_EQ(first->bounds, (Rect{204, 10, 390, 550}));
    ControlRef name = nullptr;
    ASSERT_EQ(GetControlByID(*window.GetWindowRefPtr(), ControlID{Code("name"), 0}, &name), noErr);
    // The field lies 10 below and 10 to the right of the page's corner: 204 + 10 and 10 + 10.
    EXPECT_EQ(name->bounds, (Rect{214, 20, 234, 140}));

    TabControl tabs;
    ASSERT_TRUE(window.BindControl(Code("tabs"), &tabs));
    // The layout's pages answer to the same IDs as the hand-made panes above.
    for (int32_t id : {1000, 1001, 1002})
        tabs.AddPane(&window, id);
    SetControlValue(tabs_ref, 3);
    ClickControl(tabs_ref);
    // The field sits on the first page and is hidden along with it.
    EXPECT_FALSE(IsControlVisible(name));
    EXPECT_TRUE(IsControlVisible(tabs_ref->embedded[2]));
    window.Destroy();
}

} // namespace
