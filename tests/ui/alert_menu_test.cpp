/*
 * Drives alerts, menus, resize anchors and cursors against a headless toolbox and compares what
 * the toolbox then holds. An alert waits for its answer inside the Show call, so a test first
 * queues a script that inspects the front window and presses a button, and then shows the alert.
 * Menu tests load a menu bar from a nib folder, choose items by command or position, and read the
 * commands that a recording window received. Anchor tests compare control bounds before and after
 * a size change.
 */
#include "platform/toolbox/alerts.h"
#include "test_paths.h"
#include "ui/alert_box.h"
#include "ui/buttons.h"
#include "ui/menu.h"
#include "ui/resize_anchors.h"
#include "ui/ui_utilities.h"
#include "ui_fixture.h"

using namespace toolbox;

namespace {

class AlertTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Supplies fixed texts by number, so the tests do not depend on the shipped strings.
        // Retry, Ignore, Abort, Save and Don't Save are not among them, so those captions come
        // from elsewhere.
        ui::SetLocalizedSource([](int32_t n, std::wstring* out) {
            switch (n) {
            case 11100: *out = L"OK"; return true;
            case 11101: *out = L"Cancel"; return true;
            case 11102: *out = L"Yes"; return true;
            case 11103: *out = L"No"; return true;
            case 10000: *out = L"Trouble"; return true;
            case 10001: *out = L"File %ls is %d%% done"; return true;
            default: return false;
            }
        });
    }

    // Shows the alert and answers it by pressing the button with the text
    // `press` ("" presses nothing); records what was shown.
    uint32_t Answer(WindowRef parent, uint32_t style, const std::wstring& press)
    {
        // Clearing the record first keeps the buttons of an earlier alert from being taken for
        // this one's.
        shown = {};
        // The script has to be queued before Show, because Show returns only once the alert is
        // over.
        Headless().Script([this, press] {
            WindowRef front = FrontWindow();
            // A failed assertion leaves only this script, not the test: Show still goes on to its
            // own answer.
            ASSERT_NE(front, nullptr);
            shown.window_class = front->window_class;
            GetAlertInfo(front, &shown.info);
            for (auto& c : front->controls) {
                if (c->kind == ControlKind::PushButton)
                    shown.buttons.push_back(c->text);
            }
            // With an empty text nothing is clicked, and Show is expected to come back with
            // kAlertCancel.
            if (!press.empty())
                ClickControl(FindControlByText(front, ControlKind::PushButton, press));
        });
        return AlertBox::Show(parent, style, L"Title", L"Message");
    }

    struct Shown {
        // Starts as a class that no alert test expects, so a script that never ran shows up as a
        // mismatch.
        WindowClass window_class = WindowClass::Document;
        AlertInfo info;
        std::vector<std::wstring> buttons; // default, cancel, other
    } shown;
};

// The low style bits choose the buttons, and the answer follows the button's role rather than its
// caption. With 0x40, Ignore stands in the cancel place and gives kAlertCancel, while Abort is the
// other button and gives kAlertNo. 0x6 holds both 0x2 and 0x4 and shows the buttons of 0x2.
TEST_F(AlertTest, ModalButtonSetsAndAnswers)
{
    struct Case {
        uint32_t style;
        std::vector<std::wstring> buttons;
        const wchar_t* press;
        uint32_t answer;
    } cases[] = {
        {257, {L"OK"}, L"OK", kAlertOk}, {0, {L"OK"}, L"OK", kAlertOk},
        {0x2, {L"OK", L"Cancel"}, L"Cancel", kAlertCancel},
        {0x6, {L"OK", L"Cancel"}, L"OK", kAlertOk}, // the first set wins
        {0x4, {L"Retry", L"Cancel"}, L"Cancel", kAlertCancel}, {0x8, {L"Yes", L"No"}, L"No", kAlertNo},
        {0x8, {L"Yes", L"No"}, L"Yes", kAlertOk}, {0x10, {L"Yes", L"Cancel", L"No"}, L"No", kAlertNo},
        {0x10, {L"Yes", L"Cancel", L"No"}, L"Cancel", kAlertCancel},
        {544, {L"Save", L"Cancel", L"Don't Save"}, L"Don't Save", kAlertNo},
        {0x40, {L"Retry", L"Ignore", L"Abort"}, L"Abort", kAlertNo},
        {0x40, {L"Retry", L"Ignore", L"Abort"}, L"Ignore", kAlertCancel},
        {0x40, {L"Retry", L"Ignore", L"Abort"}, L"", kAlertCancel}, // never answered
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(nullptr, c.style, c.press), c.answer)
            << c.style << " " << testing::PrintToString(std::wstring(c.press));
        EXPECT_EQ(shown.window_class, WindowClass::Alert);
        EXPECT_EQ(shown.buttons, c.buttons) << c.style;
        EXPECT_TRUE(Windows().empty());
    }
}

// The same styles as above, but with a parent window, which turns the alert into a sheet. Only
// some button sets carry over: 0x40 shows three buttons in an alert of its own and a single OK
// here.
TEST_F(AlertTest, SheetButtonSetsAndAnswers)
{
    RecordingWindow parent;
    OpenPlain(parent, kWindowFlagShow);
    WindowRef p = *parent.GetWindowRefPtr();
    struct Case {
        uint32_t style;
        std::vector<std::wstring> buttons;
        const wchar_t* press;
        uint32_t answer;
    } cases[] = {
        {544, {L"Save", L"Cancel", L"Don't Save"}, L"Don't Save", kAlertNo},
        {544, {L"Save", L"Cancel", L"Don't Save"}, L"Cancel", kAlertCancel},
        {544, {L"Save", L"Cancel", L"Don't Save"}, L"Save", kAlertOk},
        {0x8, {L"Yes", L"No"}, L"No", kAlertNo},
        {0x10, {L"Yes", L"Cancel", L"No"}, L"No", kAlertNo},
        // the other sets show the standard OK alone on a sheet
        {0x2, {L"OK"}, L"OK", kAlertOk},
        {0x40 | kAlertIconStop, {L"OK"}, L"OK", kAlertOk},
        {0x2, {L"OK"}, L"", kAlertCancel},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Answer(p, c.style, c.press), c.answer) << c.style;
        EXPECT_EQ(shown.window_class, WindowClass::Sheet);
        EXPECT_EQ(shown.buttons, c.buttons) << c.style;
        // Just the parent is left, so each sheet has been closed before Show returns.
        EXPECT_EQ(Windows().size(), 1u);
    }
    // The caution icon of the "save changes" question.
    Answer(p, 544, L"Save");
    EXPECT_EQ(shown.info.kind, AlertKind::Caution);
}

TEST_F(AlertTest, IconsTitlesAndMessages)
{
    // The icon comes from the higher style bits, and the rows with two of them pin the precedence.
    // 0x300 holds 0x100 and 0x200 and shows Stop; 0x600 holds 0x200 and 0x400 and shows Caution.
    // None of the rows sets a bit of another button set, so OK can answer them all.
    struct Case {
        uint32_t style;
        AlertKind kind;
    } cases[] = {{257, AlertKind::Stop}, {0x300, AlertKind::Stop}, {0x600, AlertKind::Caution}, {1025, AlertKind::Note},
        {1, AlertKind::Plain}};
    for (const auto& c : cases) {
        Answer(nullptr, c.style, L"OK");
        EXPECT_EQ(shown.info.kind, c.kind) << c.style;
        EXPECT_EQ(shown.info.title, L"Title");
    }

    // Has to be called again before each alert below, as it queues the script that will close it.
    auto capture = [this] {
        Headless().Script([this] {
            GetAlertInfo(FrontWindow(), &shown.info);
            ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
        });
    };
    capture();
    EXPECT_EQ(AlertBox::ShowErrorCode(nullptr, -43), kAlertOk);
    EXPECT_EQ(shown.info.title, L"Err: -43");
    EXPECT_EQ(shown.info.message, L"Type: -43");
    EXPECT_EQ(shown.info.kind, AlertKind::Stop);

    // A '%' in an argument is shown as it is: the message is formatted once.
    capture();
    AlertBox::ShowFormatted(nullptr, 10000, 10001, {std::wstring(L"a%db%ls.txt"), int64_t(50)});
    EXPECT_EQ(shown.info.title, L"Trouble");
    EXPECT_EQ(shown.info.message, L"File a%db%ls.txt is 50% done");
    EXPECT_EQ(shown.info.kind, AlertKind::Stop);

    // Keys without a text show their digits.
    capture();
    AlertBox::ShowInfoFormatted(nullptr, 77, 78);
    EXPECT_EQ(shown.info.title, L"77");
    EXPECT_EQ(shown.info.message, L"78");
    EXPECT_EQ(shown.info.kind, AlertKind::Note);

    // A title is copied as it is.
    capture();
    AlertBox::ShowErrorText(nullptr, L"100%d", L"%ls", {std::wstring(L"x")});
    EXPECT_EQ(shown.info.title, L"100%d");
    EXPECT_EQ(shown.info.message, L"x");
}

TEST_F(AlertTest, MessageFormatting)
{
    // Widths count the sign, so -5 with %03d gives -05. %u cuts the 64-bit argument to 32 bits,
    // which turns -1 into 4294967295, and a precision limits how many characters of a text are
    // taken.
    struct Case {
        const wchar_t* format;
        std::vector<AlertArg> args;
        const wchar_t* text;
    } cases[] = {
        {L"%d items", {int64_t(3)}, L"3 items"},
        {L"%5d|%-4d|%03d", {int64_t(42), int64_t(7), int64_t(-5)}, L"   42|7   |-05"},
        {L"%x %X %u", {int64_t(255), int64_t(255), int64_t(-1)}, L"ff FF 4294967295"},
        {L"%ls and %s and %@", {std::wstring(L"a"), std::wstring(L"b"), std::wstring(L"c")}, L"a and b and c"},
        {L"%.2ls", {std::wstring(L"abcdef")}, L"ab"},
        {L"%d %d", {int64_t(1)}, L"1 "}, // a missing argument gives nothing
        {L"%ls", {int64_t(12)}, L"12"}, // a number for a text
        {L"100%% %q", {}, L"100% %q"}, // unknown conversions stay
        {L"end %", {}, L"end %"},
        {L"%c%c", {int64_t('o'), int64_t('k')}, L"ok"},
    };
    for (const auto& c : cases) {
        std::wstring out;
        // The arguments are passed as a braced list, so each count is written out. The default
        // branch passes three; a case with four would need a branch of its own.
        switch (c.args.size()) {
        case 0: out = AlertBox::Format(c.format, {}); break;
        case 1: out = AlertBox::Format(c.format, {c.args[0]}); break;
        case 2: out = AlertBox::Format(c.format, {c.args[0], c.args[1]}); break;
        default: out = AlertBox::Format(c.format, {c.args[0], c.args[1], c.args[2]}); break;
        }
        EXPECT_EQ(out, c.text) << testing::PrintToString(std::wstring(c.format));
    }
}

TEST_F(AlertTest, ButtonTextsComeFromTheStringsAndStayEmptyWhenMissing)
{
    auto buttons_of_yes_no = [this] {
        shown.buttons.clear();
        Headless().Script([this] {
            for (auto& c : FrontWindow()->controls) {
                if (c->kind == ControlKind::PushButton)
                    shown.buttons.push_back(c->text);
            }
            // Closes the alert through its last control instead of a caption, since the second run
            // below has buttons with empty texts.
            ClickControl(FrontWindow()->controls.back().get());
        });
        AlertBox::Show(nullptr, 0x8, L"T", L"M");
        return shown.buttons;
    };
    ui::SetLocalizedSource(nullptr); // the shipped strings
    EXPECT_EQ(buttons_of_yes_no(), (std::vector<std::wstring>{L"Yes", L"No"}));
    // With no text for any number the captions stay empty, unlike titles and messages, which fall
    // back to the digits of their key.
    ui::SetLocalizedSource([](int32_t, std::wstring*) { return false; });
    EXPECT_EQ(buttons_of_yes_no(), (std::vector<std::wstring>{L"", L""}));
}

TEST_F(AlertTest, SheetOfAParentThatGoesAwayIsDeclined)
{
    // Held by pointer so that the script can destroy the window while its sheet is still up. The
    // window reference for Show is read before the call starts, when the parent is still alive.
    auto parent = std::make_unique<RecordingWindow>();
    OpenPlain(*parent, kWindowFlagShow);
    Headless().Script([&] { parent.reset(); });
    EXPECT_EQ(AlertBox::Show(*parent->GetWindowRefPtr(), 544, L"T", L"M"), kAlertCancel);
    EXPECT_TRUE(Windows().empty());
}

class MenuTest : public UiTest { };

TEST_F(MenuTest, LoadMenuBarMovesQuitAndPreferences)
{
    EXPECT_FALSE(IsMenuCommandEnabled(nullptr, Code("pref")));
    ASSERT_TRUE(LoadMenuBar());
    MenuBar bar;
    // Turns a menu into a list of its command codes, with a dash for a separator. Codes have four
    // characters, so short ones end in a space, as in "new ".
    auto commands = [](MenuRef m) {
        std::vector<std::string> out;
        for (auto& item : m->items)
            out.push_back(item.attributes & kMenuItemAttrSeparator ? "-" : CodeToText(item.command));
        return out;
    };
    ASSERT_NE(bar.GetMenu(1000), nullptr);
    EXPECT_EQ(commands(bar.GetMenu(1000)), (std::vector<std::string>{"new ", "open", "-", "save"}));
    EXPECT_EQ(commands(bar.GetMenu(1001)), (std::vector<std::string>{"undo", "-", "cut ", "copy"}));
    EXPECT_EQ(commands(bar.GetMenu(1002)), (std::vector<std::string>{"prev", "pubs"}));
    // The command was refused before the load and is enabled now, though the list of menu 1001
    // above does not hold it.
    EXPECT_TRUE(IsMenuCommandEnabled(nullptr, Code("pref")));
    EXPECT_EQ(bar.GetMenu(1003), nullptr);

    const MenuItem& open = bar.GetMenu(1000)->items[1];
    EXPECT_EQ(open.text, L"Open\u2026");
    EXPECT_EQ(open.command_key, L'O');
    EXPECT_EQ(open.modifiers, 0);
    const MenuItem& save = bar.GetMenu(1000)->items[3];
    EXPECT_EQ(save.command_key, L'S');
    EXPECT_EQ(save.modifiers, 1); // shift
    // This is the item with the command pubs; being disabled, it is refused when chosen below and
    // never reaches the window.
    EXPECT_FALSE(bar.GetMenu(1002)->items[1].enabled);

    // A chosen item's command reaches the front window.
    RecordingWindow w;
    OpenPlain(w, kWindowFlagShow);
    EXPECT_EQ(ChooseMenuCommand(Code("open")), noErr);
    EXPECT_EQ(ChooseMenuCommand(Code("pubs")), eventNotHandledErr); // disabled
    EXPECT_EQ(w.commands, (std::vector<uint32_t>{Code("open")}));
}

TEST_F(MenuTest, MissingMenuBarChangesNothing)
{
    // The folder is changed first and the nib reference reset after it, both ahead of LoadMenuBar,
    // so that the load looks in the new folder.
    NibFile::SetFolder(std::string(QUILLET_TEST_DATA_DIR) + "/no_menu_bar");
    ResetNibRef();
    EXPECT_FALSE(LoadMenuBar());
    EXPECT_FALSE(IsMenuCommandEnabled(nullptr, Code("pref")));
    EXPECT_EQ(MenuBarMenus().size(), 1u); // the application menu alone
}

TEST_F(MenuTest, MenuWrapper)
{
    Menu menu;
    EXPECT_FALSE(menu.IsValid());
    ASSERT_TRUE(menu.Create(1500, std::wstring(300, L'x')));
    EXPECT_TRUE(menu.IsValid());
    // The title of 300 characters is cut to 255 and Create still succeeds.
    EXPECT_EQ(menu.GetTitle().size(), 255u);
    EXPECT_TRUE(menu.AppendItem(Code("rec1"), L"one.qlt", 0, 'N', false));
    EXPECT_TRUE(menu.AppendSeparator());
    EXPECT_TRUE(menu.AppendItem(Code("rec2"), L"two.qlt", 0x103, 0x7A, true));
    EXPECT_EQ(menu.GetItemCount(), 3);
    MenuRef m = menu.GetMenuRef();
    EXPECT_EQ(m->items[0].command_key, L'N');
    EXPECT_EQ(m->items[0].modifiers, 0); // the command key alone
    EXPECT_EQ(m->items[2].modifiers, 3); // the low byte
    EXPECT_TRUE(m->items[2].virtual_key);

    // The second argument tells whether the first is a position or a command, and the third is the
    // new state.
    EXPECT_TRUE(menu.Enable(Code("rec2"), false, false));
    EXPECT_FALSE(m->items[2].enabled);
    EXPECT_TRUE(menu.Enable(1, true, false)); // item number 1: the first
    EXPECT_FALSE(m->items[0].enabled);
    EXPECT_TRUE(menu.Enable(0, true, false)); // 0: the whole menu
    EXPECT_FALSE(m->enabled);

    EXPECT_FALSE(menu.RemoveItem(Code("none"), false));
    // Positions count from 0 here, while Enable counts from 1 and keeps 0 for the whole menu.
    // Removing position 0 takes out the first item, so the separator moves to the front.
    EXPECT_TRUE(menu.RemoveItem(0, true));
    EXPECT_EQ(m->items[0].attributes, kMenuItemAttrSeparator);
    EXPECT_TRUE(menu.RemoveItem(Code("rec2"), false));
    EXPECT_TRUE(menu.RemoveAll());
    EXPECT_EQ(menu.GetItemCount(), 0);
}

TEST_F(MenuTest, ASubmenuUnderAnItemSendsItsCommandsAndGoesWithItsMenu)
{
    ASSERT_TRUE(LoadMenuBar());
    RecordingWindow w;
    OpenPlain(w, kWindowFlagShow);
    Menu file(MenuBar().GetMenu(1000));
    Menu recent;
    ASSERT_TRUE(recent.Create(3000, L"tt"));
    recent.AppendItem(5000, L"/p/a.qlt", 0, 0, false);
    recent.AppendItem(5001, L"/p/b.qlt", 0, 0, false);
    // Valid positions run from 0 to the item count minus one, so both -1 and the count itself are
    // refused.
    EXPECT_FALSE(file.SetHierarchicalMenu(-1, recent));
    EXPECT_FALSE(file.SetHierarchicalMenu(file.GetItemCount(), recent));
    EXPECT_FALSE(recent.SetHierarchicalMenu(0, recent)); // never under itself
    ASSERT_TRUE(file.SetHierarchicalMenu(1, recent));
    MenuRef shown = nullptr;
    // The wrapper's position 1 is item 2 for the toolbox calls, which count from 1.
    ASSERT_EQ(GetMenuItemHierarchicalMenu(file.GetMenuRef(), 2, &shown), noErr);
    EXPECT_EQ(shown, recent.GetMenuRef());

    // The carrying item sends nothing; the submenu's items send theirs, also
    // when asked for by command.
    EXPECT_EQ(ChooseMenuItem(file.GetMenuRef(), 2), eventNotHandledErr);
    EXPECT_EQ(ChooseMenuItem(recent.GetMenuRef(), 2), noErr);
    EXPECT_EQ(ChooseMenuCommand(5000), noErr);
    recent.Enable(5000, false, false);
    EXPECT_EQ(ChooseMenuCommand(5000), eventNotHandledErr);
    // 5001 comes first because item 2 of the submenu was chosen before command 5000. The refused
    // attempts add nothing.
    EXPECT_EQ(w.commands, (std::vector<uint32_t>{5001, 5000}));

    // A disposed submenu leaves no dangling reference behind.
    ASSERT_EQ(DisposeMenu(recent.GetMenuRef()), noErr);
    // The item itself survives and the query still succeeds; only its submenu is gone, so the
    // commands of that submenu can no longer be chosen.
    ASSERT_EQ(GetMenuItemHierarchicalMenu(file.GetMenuRef(), 2, &shown), noErr);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(ChooseMenuCommand(5001), eventNotHandledErr);
}

class AnchorTest : public UiTest { };

TEST_F(AnchorTest, ApplyMovesAndSizesFromTheAnchoredState)
{
    RecordingWindow w;
    OpenPlain(w);
    PushButton mover, grower, still;
    // Rect lists top, left, bottom, right.
    ASSERT_TRUE(mover.Create(&w, 1, Rect{10, 20, 27, 80}, L"A"));
    ASSERT_TRUE(grower.Create(&w, 2, Rect{40, 20, 140, 220}, L"B"));
    ASSERT_TRUE(still.Create(&w, 3, Rect{150, 20, 167, 80}, L"C"));
    ResizeAnchors anchors;
    // The first flag moves a control sideways with the width; the last two let it grow in width
    // and height. With a change of 50 by 30, the mover's left and right go from 20 and 80 to 70
    // and 130, and the grower's bottom and right go from 140 and 220 to 170 and 270.
    anchors.Add(&mover, true, false, false, false);
    anchors.Add(&grower, false, false, true, true);
    anchors.Add(&still, false, false, false, false);
    auto bounds = [](Control& c) {
        Rect r;
        c.GetBounds(r);
        return r;
    };
    anchors.Apply(50, 30);
    anchors.Apply(50, 30); // the same again: no adding up
    EXPECT_EQ(bounds(mover), (Rect{10, 70, 27, 130}));
    EXPECT_EQ(bounds(grower), (Rect{40, 20, 170, 270}));
    EXPECT_EQ(bounds(still), (Rect{150, 20, 167, 80}));
    // Counted after the first two calls, so that the check at the end sees just the drawing of the
    // last Apply: one redraw, even for a control that does not move.
    int draws = (*still.GetControlHandle())->draw_count;
    // Changes are measured from the bounds held at Add, not from the last call, so zero brings
    // back the starting places.
    anchors.Apply(0, 0);
    EXPECT_EQ(bounds(mover), (Rect{10, 20, 27, 80}));
    EXPECT_EQ(bounds(grower), (Rect{40, 20, 140, 220}));
    EXPECT_EQ((*still.GetControlHandle())->draw_count, draws + 1);
}

TEST_F(AnchorTest, CursorsAndScreen)
{
    {
        // The watch cursor lasts as long as this object; the inner block ends its life so the
        // arrow can be checked afterwards.
        BusyCursor busy;
        EXPECT_EQ(CurrentCursor(), ThemeCursor::Watch);
    }
    EXPECT_EQ(CurrentCursor(), ThemeCursor::Arrow);
    int32_t width = 0, height = 0;
    EXPECT_TRUE(GetMainScreenSize(width, height));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);
    EXPECT_FALSE(GetUseFontPanel());
    SetUseFontPanel(true);
    // Setting the value has no effect that the getter shows: it answers false before and after.
    EXPECT_FALSE(GetUseFontPanel());
}

} // namespace

namespace {

TEST_F(MenuTest, TheProgramsMenuBarLoads)
{
    // Reads the layout from the source tree instead of the test data, so a change to the program's
    // own menus can break this test.
    NibFile::SetFolder(std::string(QUILLET_SOURCE_DIR) + "/resources/layouts/main");
    ResetNibRef();
    ASSERT_TRUE(LoadMenuBar());
    MenuBar bar;
    MenuRef file = bar.GetMenu(1000);
    ASSERT_NE(file, nullptr);
    // Item 13 carries the recent projects; Quit lives in the application menu.
    ASSERT_EQ(CountMenuItems(file), 13);
    // Item 13 sits at index 12. The count is asserted first, which keeps this access within the
    // list.
    EXPECT_EQ(file->items[12].text, L"Open Recent");
    // Found items are numbered from 1, so 0 means that the menu does not hold the command.
    EXPECT_EQ(FindMenuItemWithCommand(file, Code("quit")), 0);
    EXPECT_EQ(FindMenuItemWithCommand(bar.GetMenu(1001), Code("pref")), 0);
    for (const char* command : {"mFxd", "mFxs", "mPvt"}) {
        FourCharCode code = 0;
        CodeFromText(command, code);
        EXPECT_NE(FindMenuItemWithCommand(bar.GetMenu(1002), code), 0) << command;
    }
}

} // namespace
