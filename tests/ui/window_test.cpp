/*
 * Tests the Window class against the headless toolbox: creation from flags or a layout, the
 * routing of events to its virtual handlers, and modal runs. Input is simulated by calls such as
 * ClickControl or MouseInWindow, which pass through the toolbox to the handlers of a
 * RecordingWindow; the tests then compare what it recorded. For a modal run the input has to be
 * queued with Headless().Script beforehand, since the call returns only when the loop has ended.
 */
#include "ui/buttons.h"
#include "ui/window.h"
#include "ui_fixture.h"

using namespace toolbox;

namespace {

class WindowTest : public UiTest { };

TEST_F(WindowTest, CreateChoosesClassAttributesAndShows)
{
    // Where two class flags are given, one wins: movable modal over sheet, and floating over
    // utility. The close box, resizing and visibility follow from flags of their own.
    struct Case {
        uint32_t flags;
        WindowClass window_class;
        bool close_box, resizable, visible;
    } cases[] = {
        {0, WindowClass::Document, false, false, false},
        {kWindowFlagMovableModal | kWindowFlagSheet, WindowClass::MovableModal, false, false, false},
        {kWindowFlagSheet, WindowClass::Sheet, false, false, false},
        {kWindowFlagFloating | kWindowFlagUtility, WindowClass::Floating, false, false, false},
        {kWindowFlagUtility | kWindowFlagCloseBox, WindowClass::Utility, true, false, false},
        {kWindowFlagResizable | kWindowFlagShow, WindowClass::Document, false, true, true},
    };
    for (const auto& c : cases) {
        RecordingWindow w;
        ASSERT_TRUE(w.Create(10, 20, 300, 200, c.flags, nullptr));
        WindowRef ref = *w.GetWindowRefPtr();
        EXPECT_EQ(ref->window_class, c.window_class) << c.flags;
        EXPECT_EQ(bool(ref->attributes & kWindowCloseBoxAttribute), c.close_box) << c.flags;
        EXPECT_EQ(bool(ref->attributes & kWindowResizableAttribute), c.resizable) << c.flags;
        EXPECT_EQ(w.IsVisible(), c.visible) << c.flags;
        // Create takes left, top, width and height, while Rect is top, left, bottom, right. So 10,
        // 20, 300, 200 becomes {20, 10, 220, 310}.
        EXPECT_EQ(ref->bounds, (Rect{20, 10, 220, 310}));
        // OnInit runs once, and creating the window reports neither a size nor a move.
        EXPECT_EQ(w.log, (std::vector<std::string>{"init"}));
        // Windows made in code carry no object property.
        EXPECT_EQ(GetWindowObject(ref), nullptr);
    }
}

TEST_F(WindowTest, EventTypesOfSheetsAndOtherWindows)
{
    RecordingWindow sheet, plain;
    OpenPlain(sheet, kWindowFlagSheet);
    OpenPlain(plain);
    std::vector<EventType> types;
    EXPECT_EQ(sheet.GetEventTypes(types), 1);
    EXPECT_EQ(types[0], (EventType{Code("cntl"), 1}));
    // Has to be fatal, because the entry at index 15 is read below.
    ASSERT_EQ(plain.GetEventTypes(types), 16);
    EXPECT_EQ(types[3], (EventType{Code("wind"), 1004}));
    EXPECT_EQ(types[15], (EventType{Code("font"), 2}));

    // A sheet's close box and mouse go to the standard handling, not to it.
    MouseInWindow(*sheet.GetWindowRefPtr(), 1, Point{1, 2}, 0, 1);
    EXPECT_EQ(sheet.log, (std::vector<std::string>{"init"}));
    MouseInWindow(*plain.GetWindowRefPtr(), 1, Point{1, 2}, 0, 1);
    EXPECT_EQ(plain.log.back(), "left down 1,2");
}

TEST_F(WindowTest, ControlChangedFollowsHitsFromOtherControls)
{
    RecordingWindow w;
    OpenPlain(w);
    PushButton a, b;
    ASSERT_TRUE(a.Create(&w, Code("aaaa"), Rect{0, 0, 17, 40}, L"A"));
    ASSERT_TRUE(b.Create(&w, Code("bbbb"), Rect{20, 0, 37, 40}, L"B"));
    ControlRef ra = *a.GetControlHandle(), rb = *b.GetControlHandle();
    ClickControl(ra);
    ClickControl(ra);
    ClickControl(rb);
    ClickControl(ra);
    using Change = std::pair<ControlRef, ControlRef>;
    // Four clicks give three changes: the second click on A hits the same control as before and is
    // left out. Commands are sent for all four.
    EXPECT_EQ(w.changes, (std::vector<Change>{{ra, nullptr}, {rb, ra}, {ra, rb}}));
    EXPECT_EQ(w.commands, (std::vector<uint32_t>{Code("aaaa"), Code("aaaa"), Code("bbbb"), Code("aaaa")}));
    EXPECT_EQ(w.GetLastHitControl(), ra);
}

TEST_F(WindowTest, CommandsAndUnhandledEvents)
{
    RecordingWindow w;
    OpenPlain(w, kWindowFlagShow);
    WindowRef ref = *w.GetWindowRefPtr();
    int application_saw = 0;
    // This handler stands at the end of the chain and counts the commands that the window passed
    // on.
    InstallEventHandler(GetApplicationEventTarget(), {{Code("cmds"), 1}}, [&](Event&) {
        ++application_saw;
        return noErr;
    });
    EXPECT_EQ(SendCommand(ref, Code("save")), noErr);
    EXPECT_EQ(application_saw, 0);
    w.command_answer = false;
    SendCommand(ref, Code("save"));
    EXPECT_EQ(application_saw, 1); // not handled: it goes on
    // The font panel command is done even when nothing here uses fonts.
    SendCommand(ref, Code("shfp"));
    EXPECT_EQ(application_saw, 1);
    // OnCommand was asked all three times, for the font panel command too.
    EXPECT_EQ(w.commands.size(), 3u);
}

TEST_F(WindowTest, MouseKeysAndBounds)
{
    RecordingWindow w;
    OpenPlain(w);
    WindowRef ref = *w.GetWindowRefPtr();
    MouseInWindow(ref, 1, Point{5, 6}, kControlKeyModifier, 1); // control-click
    // The last argument is the mouse button. Button 2 arrives as a right click just as button 1
    // with the Control key does, and button 3 is left unhandled.
    MouseInWindow(ref, 1, Point{7, 8}, 0, 2);
    EXPECT_EQ(MouseInWindow(ref, 1, Point{7, 8}, 0, 3), eventNotHandledErr);
    ResizeWindowTo(ref, 500, 300);
    DragWindowTo(ref, 40, 50);
    EXPECT_EQ(
        w.log, (std::vector<std::string>{"init", "right down 5,6", "right down 7,8", "size 500x300", "move 40,50"}));
    EXPECT_EQ(w.GetWidth(), 500);
    // The title bar adds to the outer height; the outer width equals the inner one, as there are
    // no side borders.
    EXPECT_EQ(w.GetOuterHeight(), 300 + kTitleBarHeight);
    EXPECT_EQ(w.GetOuterWidth(), 500);
    w.SetLeft(60);
    w.SetTop(70);
    int32_t x = 0, y = 0;
    w.GetPosition(x, y);
    EXPECT_EQ(x, 60);
    EXPECT_EQ(y, 70);
    EXPECT_TRUE(w.SetTitle(L"Preview"));
    EXPECT_EQ(ref->title, L"Preview");
}

TEST_F(WindowTest, DroppedFilesComeSortedByNameIgnoringCase)
{
    RecordingWindow w;
    OpenPlain(w);
    Drag drag;
    drag.mouse = Point{12, 34};
    // The entry marked false is no file and is skipped. Sorting goes by the last part of the path:
    // by whole paths /tmp/c would come first.
    drag.items = {{true, "/tmp/x/b"}, {false, ""}, {true, "/tmp/y/A"}, {true, "/tmp/c"}};
    EXPECT_EQ(w.OnDragReceive(drag), noErr);
    // Just the first file after sorting gets the mouse position; the others get 32767 for both
    // coordinates.
    EXPECT_EQ(w.drops, (std::vector<std::string>{"A 12,34", "b 32767,32767", "c 32767,32767"}));
}

TEST_F(WindowTest, ModalDialogFromLayout)
{
    RecordingWindow dialog(4);
    // Without this the OK button would be recorded but would not end the loop.
    dialog.end_on = Code("ok  ");
    Headless().Script([] {
        WindowRef front = FrontWindow();
        ASSERT_NE(front, nullptr);
        ClickControl(FindControlByText(front, ControlKind::PushButton, L"OK"));
    });
    EXPECT_EQ(dialog.DoModal(GetNibRef(), "IDD_TEST", nullptr, 4), int32_t(Code("ok  ")));
    EXPECT_EQ(Headless().loops_run, (std::vector<std::string>{"IDD_TEST"}));
    // The window is destroyed before DoModal returns, which is what allows the same object to be
    // run again below.
    EXPECT_EQ(*dialog.GetWindowRefPtr(), nullptr);
    EXPECT_TRUE(Windows().empty());
    EXPECT_FALSE(dialog.IsModal());

    // Closed by its close box: -1; and the same object runs again.
    Headless().Script([] { ClickCloseBox(FrontWindow()); });
    EXPECT_EQ(dialog.DoModal(GetNibRef(), "IDD_TEST", nullptr, 4), -1);
    EXPECT_TRUE(Windows().empty());

    // A layout that is not there.
    EXPECT_EQ(dialog.DoModal(GetNibRef(), "IDD_MISSING", nullptr, 4), -1);
    EXPECT_EQ(dialog.DoModal(GetNibRef(), "../IDD_TEST", nullptr, 4), -1);
}

TEST_F(WindowTest, EndDialogOutsideAModalLoopFails)
{
    RecordingWindow w;
    OpenPlain(w);
    EXPECT_FALSE(w.EndDialog(7));
    // The 7 is not kept: outside a modal loop the result stays at -1.
    EXPECT_EQ(w.GetModalResult(), -1);
    EXPECT_FALSE(w.Destroy()); // already empty
}

TEST_F(WindowTest, RunModalOfASheet)
{
    RecordingWindow parent, sheet;
    OpenPlain(parent, kWindowFlagShow);
    ASSERT_TRUE(sheet.Create(0, 0, 200, 100, kWindowFlagSheet, *parent.GetWindowRefPtr()));
    PushButton ok;
    ASSERT_TRUE(ok.Create(&sheet, Code("ok  "), Rect{70, 120, 87, 190}, L"OK"));
    sheet.end_on = Code("ok  ");
    Headless().Script([&] {
        // The sheet was created without the show flag, so it is RunModal that makes it visible.
        EXPECT_TRUE(IsWindowVisible(*sheet.GetWindowRefPtr()));
        EXPECT_EQ((*sheet.GetWindowRefPtr())->parent, *parent.GetWindowRefPtr());
        ClickControl(*ok.GetControlHandle());
    });
    EXPECT_EQ(sheet.RunModal(), int32_t(Code("ok  ")));
    EXPECT_EQ(*ok.GetControlHandle(), nullptr); // went with its window
    // RunModal takes the sheet down afterwards, although the window was created separately; the
    // parent remains.
    EXPECT_EQ(Windows().size(), 1u);
}

TEST_F(WindowTest, ModalLoopWithoutAnswerEndsInsteadOfHanging)
{
    RecordingWindow dialog;
    // No script is queued, so nothing could ever answer the dialog. The headless loop then gives
    // up with -1.
    EXPECT_EQ(dialog.DoModal(GetNibRef(), "IDD_TEST", nullptr, 0), -1);
    EXPECT_TRUE(Windows().empty());
}

TEST_F(WindowTest, CreateFromNibReportsOnInit)
{
    RecordingWindow w(9);
    EXPECT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_TEST", nullptr, 9));
    WindowRef ref = *w.GetWindowRefPtr();
    // A window from a layout carries a pointer to its object, unlike one made in code.
    EXPECT_EQ(GetWindowObject(ref), &w);
    // CreateFromNib leaves the window hidden.
    EXPECT_FALSE(w.IsVisible());
    EXPECT_EQ(ref->title, L"Test dialog");
    RecordingWindow refusing;
    // A refusal in OnInit turns the result to false but does not take the window back, so false
    // does not mean that there is nothing to destroy.
    refusing.init_answer = false;
    EXPECT_FALSE(refusing.CreateFromNib(GetNibRef(), "IDD_TEST", nullptr, 9));
    EXPECT_NE(*refusing.GetWindowRefPtr(), nullptr); // it exists all the same
}

} // namespace
