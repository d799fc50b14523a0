// What counts as the user's edit of a window, the observers told after each
// input, and the title's mark of unsaved changes, on the headless toolbox.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui_fixture.h"

using namespace toolbox;

namespace {

class UserEditTest : public UiTest { };

// A window with one control of each kind a user can act on; a radio
// button is checked by the window's code, as the panes do.
struct Controls {
    // Null until Make fills them in; a second call to Make overwrites them with the controls of a
    // new window.
    WindowRef window = nullptr;
    ControlRef field = nullptr, box = nullptr, radio = nullptr, popup = nullptr, button = nullptr, swatch = nullptr,
               tabs = nullptr, list = nullptr;
};

// The handlers installed below keep a reference to c, so it has to stay in place for as long as
// its controls are clicked.
void Make(Controls& c)
{
    ASSERT_EQ(CreateNewWindow(WindowClass::Document, 0, Rect{100, 100, 400, 500}, &c.window), noErr);
    // All controls share one rectangle, which is harmless because the tests act on references and
    // not on positions.
    auto make = [&](ControlKind kind, const wchar_t* text, ControlRef* out) {
        ASSERT_EQ(CreateControl(c.window, kind, Rect{10, 10, 30, 110}, text, out), noErr);
    };
    make(ControlKind::EditText, L"12", &c.field);
    make(ControlKind::CheckBox, L"Loop", &c.box);
    // With this set, a click flips the box without a handler.
    c.box->auto_toggle = true;
    make(ControlKind::RadioButton, L"Fast", &c.radio);
    make(ControlKind::PopupButton, L"", &c.popup);
    MenuRef menu = nullptr;
    ASSERT_EQ(NewMenu(300, L"", &menu), noErr);
    AppendMenuItem(menu, L"One", 0, 0);
    AppendMenuItem(menu, L"Two", 0, 0);
    SetControlMenu(c.popup, menu);
    SetControlMaximum(c.popup, 2);
    // The pop-up starts on its first item, so choosing 2 is a change and choosing 1 is not.
    SetControlValue(c.popup, 1);
    make(ControlKind::PushButton, L"Add", &c.button);
    make(ControlKind::BevelButton, L"", &c.swatch);
    make(ControlKind::TabControl, L"", &c.tabs);
    SetControlMaximum(c.tabs, 3);
    make(ControlKind::ListView, L"", &c.list);
    // The handler sets the value to 1 whatever it was. A first click thus changes it from 0, and a
    // click on a chosen button changes nothing.
    InstallEventHandler(GetControlEventTarget(c.radio), {EventType{Code("cntl"), 1}}, [&c](Event&) {
        SetControlValue(c.radio, 1);
        return OSStatus(noErr);
    });
    // The swatch takes the colour its click chose.
    InstallEventHandler(GetControlEventTarget(c.swatch), {EventType{Code("cntl"), 1}}, [&c](Event&) {
        // What a swatch holds is its picture and not its value, so this covers edits that show up
        // in the content alone.
        ButtonContent content;
        content.kind = ContentKind::Picture;
        content.picture = std::make_shared<Picture>();
        content.picture->fill = RGBColor{0xFFFF, 0, 0};
        SetButtonContent(c.swatch, content);
        return OSStatus(noErr);
    });
}

TEST_F(UserEditTest, OnlyInputThatChangesWhatAControlHoldsCountsAsAnEdit)
{
    // The actions are plain function pointers, so their closures can capture nothing and get the
    // controls as an argument.
    struct Case {
        const char* what;
        void (*act)(Controls&);
        uint64_t edits;
    };
    const Case cases[] = {
        {"a key typed into a field", [](Controls& c) { PressKey(c.field, U'3'); }, 1},
        {"three keys typed", [](Controls& c) { TypeText(c.field, L"345"); }, 3},
        {"a field's text pasted", [](Controls& c) { EditControlText(c.field, L"99"); }, 1},
        {"the same text pasted over itself", [](Controls& c) { EditControlText(c.field, L"12"); }, 0},
        {"a click into a field", [](Controls& c) { ClickControl(c.field); }, 0},
        {"an arrow key in a field", [](Controls& c) { PressKey(c.field, char32_t(28)); }, 0},
        {"a Tab out of a field", [](Controls& c) { PressKey(c.field, U'\t'); }, 0},
        {"a check box toggled", [](Controls& c) { ClickControl(c.box); }, 1},
        {"a radio button chosen", [](Controls& c) { ClickControl(c.radio); }, 1},
        {"a chosen radio button clicked again",
            [](Controls& c) {
                // Set by the program, which does not count, so that the click finds the button
                // already chosen.
                SetControlValue(c.radio, 1);
                ClickControl(c.radio);
            },
            0},
        {"another pop-up item chosen", [](Controls& c) { ChoosePopupItem(c.popup, 2); }, 1},
        {"the pop-up's own item chosen again", [](Controls& c) { ChoosePopupItem(c.popup, 1); }, 0},
        {"a colour chosen through a swatch", [](Controls& c) { ClickControl(c.swatch); }, 1},
        {"a push button that changes nothing it shows", [](Controls& c) { ClickControl(c.button); }, 0},
        {"another tab picked",
            [](Controls& c) {
                // Picking a tab changes what is seen and not what the window holds, so it is no
                // edit even though the control's value differs.
                SetControlValue(c.tabs, 2);
                ClickControl(c.tabs);
            },
            0},
        {"the program setting a field and a box",
            [](Controls& c) {
                // Both values really change here; the count stays at 0 because no input caused it.
                SetControlText(c.field, L"77");
                SetControlValue(c.box, 1);
            },
            0},
        {"a change noted by the window's own dialog", [](Controls& c) { NoteUserEdit(c.window); }, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case gets a new toolbox and new controls, so counts and selections cannot add up
        // from one case to the next.
        Fresh();
        Controls c;
        Make(c);
        // Selects the whole text, as the end lies far beyond it. Pasting "12" then replaces "12"
        // with itself and counts 0, while typing "345" gives "3", "34" and "345", three edits.
        SetEditSelection(c.field, 0, 32767);
        k.act(c);
        EXPECT_EQ(UserEditCount(c.window), k.edits);
    }
}

TEST_F(UserEditTest, ObserversAreToldOnceTheOutermostInputEnds)
{
    Controls c;
    Make(c);
    std::vector<std::string> told;
    // The address serves as the observer's key, and RemoveInputObserver takes the same one. The
    // count is read at the time of the call, so the text shows what had been counted by then.
    AddInputObserver(&told, [&] { told.push_back("edits " + std::to_string(UserEditCount(c.window))); });

    // A click whose handling types into the field (as a dialog's input runs
    // inside the click that opened it) is told once, after both.
    InstallEventHandler(GetControlEventTarget(c.button), {EventType{Code("cntl"), 1}}, [&c](Event&) {
        TypeText(c.field, L"5");
        return OSStatus(noErr);
    });
    // The typing inside the handler is an input within an input. A report after the inner one as
    // well would give two entries here.
    ClickControl(c.button);
    EXPECT_EQ(told, (std::vector<std::string>{"edits 1"}));

    PressKey(c.field, U'6');
    // A command is an input and is reported, but it edits nothing, so the count stays at 2.
    SendCommand(c.window, Code("none"));
    EXPECT_EQ(told, (std::vector<std::string>{"edits 1", "edits 2", "edits 2"}));

    // What the program does by itself is no input.
    SetControlText(c.field, L"1");
    RemoveInputObserver(&told);
    // This key is an edit, yet the list keeps its three entries because the observer is gone.
    PressKey(c.field, U'7');
    EXPECT_EQ(told.size(), 3u);

    // An observer may remove another while it is told; the removed one
    // hears nothing more.
    int first = 0, second = 0;
    // Added before the second observer and told before it, so the removal happens while the round
    // of calls is still under way.
    AddInputObserver(&first, [&] {
        ++first;
        RemoveInputObserver(&second);
    });
    AddInputObserver(&second, [&] { ++second; });
    ClickControl(c.button);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    // A fresh toolbox forgets them.
    Fresh();
    // The old window went with the reset, so new controls are needed. The new button has no
    // handler that types, but its click is still an input that a surviving observer would hear.
    Make(c);
    ClickControl(c.button);
    EXPECT_EQ(first, 1);
}

TEST_F(UserEditTest, TheModifiedMarkIsTheWindowsAndItsTitleStaysAsSet)
{
    RecordingWindow w;
    OpenPlain(w);
    WindowRef ref = *w.GetWindowRefPtr();
    EXPECT_FALSE(ref->shows_modified);
    EXPECT_FALSE(w.HasModifiedMark());
    ASSERT_TRUE(w.SetTitle(L"Quillet: a [*] b"));
    // Setting the mark to false is not the same as never setting it: the window now shows that it
    // keeps track of changes and has none.
    ASSERT_TRUE(w.SetModifiedMark(false));
    EXPECT_TRUE(ref->shows_modified);
    EXPECT_FALSE(IsWindowModified(ref));
    ASSERT_TRUE(w.SetModifiedMark(true));
    EXPECT_TRUE(IsWindowModified(ref));
    EXPECT_TRUE(w.HasModifiedMark());
    // The "[*]" is ordinary text here, neither replaced nor removed when the mark changes.
    EXPECT_EQ(ref->title, L"Quillet: a [*] b");
    // Without a window, setting reports an error and asking answers false.
    EXPECT_NE(SetWindowModified(nullptr, true), noErr);
    EXPECT_FALSE(IsWindowModified(nullptr));
}

} // namespace
