// Return (and Enter) press a window's default button and Escape its cancel
// button, from wherever the key lands: the window itself, a button, a line
// of text. Alerts, sheets and the replace question answer that way too.
#include <filesystem>
#include <fstream>

#include "platform/toolbox/alerts.h"
#include "ui/alert_box.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/replace_dialog.h"
#include "ui_fixture.h"

using namespace toolbox;

namespace {

// Return is character 13 and Enter is 3, two separate codes that the tests expect to act alike on
// the default button.
constexpr char32_t kReturn = U'\r', kEnter = 3, kEscape = 27;

// Holds one dialog with its controls. Tests that need it call Open() themselves, while the alert
// and replace tests work with a parent window of their own and leave these members unopened.
class DialogKeysTest : public UiTest {
protected:
    // A dialog of OK and Cancel, a line of text and a field of several
    // lines; commands are recorded.
    void Open()
    {
        OpenPlain(dialog, kWindowFlagMovableModal);
        // No button is named as default or cancel here. Return and Escape find theirs by the
        // command codes "ok  " (with two trailing spaces) and "not!", so changing a code changes
        // which button answers.
        ASSERT_TRUE(ok.Create(&dialog, Code("ok  "), Rect{200, 300, 220, 380}, L"OK"));
        ASSERT_TRUE(cancel.Create(&dialog, Code("not!"), Rect{200, 200, 220, 280}, L"Cancel"));
        ASSERT_TRUE(other.Create(&dialog, Code("bOth"), Rect{200, 20, 220, 100}, L"Other"));
        ASSERT_TRUE(line.Create(&dialog, Code("eLin"), Rect{20, 20, 40, 200}, L"line"));
        ASSERT_TRUE(lines.Create(&dialog, Code("eTxt"), Rect{50, 20, 150, 200}, L"a"));
        (*lines.GetControlHandle())->multiline = true;
        // Accepting Return lets the key through as a line break. The single line above is left
        // without it, so Return there goes on to the default button.
        lines.SetAcceptReturn(true);
        w = *dialog.GetWindowRefPtr();
    }
    ControlRef C(Control& c) { return *c.GetControlHandle(); }
    // Puts the caret at the end of the field, as a click there would.
    void CaretAtEnd(Control& c) { SetEditSelection(C(c), 32767, 32767); }

    // Declared before the buttons and fields, so it is destroyed after them and the wrappers can
    // still release their controls in a live window.
    RecordingWindow dialog;
    PushButton ok, cancel, other;
    EditText line, lines;
    WindowRef w = nullptr;
};

TEST_F(DialogKeysTest, ReturnAndEscapeAnswerFromWhereverTheKeyLands)
{
    Open();
    const uint32_t kOk = Code("ok  "), kCancel = Code("not!");
    struct Case {
        const char* what;
        // A stored call and not a stored key, because some cases press a key in the window and
        // others in a particular control. It runs only in the loop, after the texts have been
        // reset.
        std::function<OSStatus()> press;
        std::vector<uint32_t> commands;
        std::wstring line_text, lines_text;
    } cases[] = {
        {"Return in the window", [&] { return PressWindowKey(w, kReturn); }, {kOk}, L"line", L"a"},
        {"Enter in the window", [&] { return PressWindowKey(w, kEnter); }, {kOk}, L"line", L"a"},
        {"Escape in the window", [&] { return PressWindowKey(w, kEscape); }, {kCancel}, L"line", L"a"},
        {"another key in the window", [&] { return PressWindowKey(w, U'x'); }, {}, L"line", L"a"},
        {"Return on the Other button", [&] { return PressKey(C(other), kReturn); }, {kOk}, L"line", L"a"},
        {"Return in a line of text", [&] { return PressKey(C(line), kReturn); }, {kOk}, L"line", L"a"},
        {"Escape in a line of text", [&] { return PressKey(C(line), kEscape); }, {kCancel}, L"line", L"a"},
        {"Return in a field of lines breaks the line", [&] { return PressKey(C(lines), kReturn); }, {}, L"line",
            L"a\r"},
        {"Escape in a field of lines", [&] { return PressKey(C(lines), kEscape); }, {kCancel}, L"line", L"a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state. The caret has to be put back after the text is
        // set, since the line break goes in at the caret: "a" with the caret at its end becomes
        // "a\r".
        dialog.commands.clear();
        SetControlText(C(line), L"line");
        SetControlText(C(lines), L"a");
        CaretAtEnd(line);
        CaretAtEnd(lines);
        c.press();
        // An empty list means that no button was pressed, as for the letter x or for Return in the
        // field of several lines.
        EXPECT_EQ(dialog.commands, c.commands);
        EXPECT_EQ(C(line)->text, c.line_text);
        EXPECT_EQ(C(lines)->text, c.lines_text);
    }
}

TEST_F(DialogKeysTest, TheNamedButtonsWinAndAButtonThatCannotBeClickedTakesNoKey)
{
    Open();
    // Named buttons take the place of the ones found by their command.
    ASSERT_EQ(SetWindowDefaultButton(w, C(other)), noErr);
    // The OK button is made the cancel button on purpose. If the lookup by command still won,
    // Escape would press Cancel and the check below would see "not!".
    ASSERT_EQ(SetWindowCancelButton(w, C(ok)), noErr);
    PressWindowKey(w, kReturn);
    PressWindowKey(w, kEscape);
    EXPECT_EQ(dialog.commands, (std::vector<uint32_t>{Code("bOth"), Code("ok  ")}));
    // A button of another window is refused.
    RecordingWindow stranger;
    OpenPlain(stranger);
    PushButton foreign;
    ASSERT_TRUE(foreign.Create(&stranger, Code("bFor"), Rect{10, 10, 30, 90}, L"Foreign"));
    EXPECT_NE(SetWindowDefaultButton(w, *foreign.GetControlHandle()), noErr);
    // Null takes the naming away, so the keys go back to the buttons found by command. The checks
    // below rely on this when they disable OK and hide Cancel.
    ASSERT_EQ(SetWindowDefaultButton(w, nullptr), noErr);
    ASSERT_EQ(SetWindowCancelButton(w, nullptr), noErr);

    // A disabled or hidden button is not pressed by its key.
    dialog.commands.clear();
    ok.Disable();
    // The key is reported as not handled and does not move on to another button, although Other
    // could still be clicked.
    EXPECT_EQ(PressWindowKey(w, kReturn), eventNotHandledErr);
    cancel.Hide();
    EXPECT_EQ(PressWindowKey(w, kEscape), eventNotHandledErr);
    EXPECT_TRUE(dialog.commands.empty());
    // A window without such buttons leaves the keys alone.
    EXPECT_EQ(PressWindowKey(*stranger.GetWindowRefPtr(), kReturn), eventNotHandledErr);
}

// The alert's answers when the user presses a key instead of a button.
TEST_F(DialogKeysTest, AlertsAndSheetsAnswerReturnAndEscape)
{
    ui::SetLocalizedSource([](int32_t n, std::wstring* out) {
        switch (n) {
        case 11100: *out = L"OK"; return true;
        case 11101: *out = L"Cancel"; return true;
        case 11102: *out = L"Yes"; return true;
        case 11103: *out = L"No"; return true;
        default: return false;
        }
    });
    RecordingWindow parent;
    OpenPlain(parent, kWindowFlagShow);
    WindowRef p = *parent.GetWindowRefPtr();
    struct Case {
        const char* what;
        // Null gives a free-standing alert, and a window gives a sheet on that window.
        WindowRef parent;
        uint32_t style;
        char32_t key;
        // The answer names the button's role and not its title: Yes and Save both come back as
        // kAlertOk, and Escape on Retry, Ignore, Abort gives kAlertCancel.
        uint32_t answer;
    } cases[] = {
        {"OK alone, Return", nullptr, kAlertButtonsOk, kReturn, kAlertOk},
        {"OK and Cancel, Return", nullptr, kAlertButtonsOkCancel, kReturn, kAlertOk},
        {"OK and Cancel, Escape", nullptr, kAlertButtonsOkCancel, kEscape, kAlertCancel},
        {"Yes, Cancel, No, Enter", nullptr, kAlertButtonsYesCancelNo, kEnter, kAlertOk},
        {"Yes, Cancel, No, Escape", nullptr, kAlertButtonsYesCancelNo, kEscape, kAlertCancel},
        {"Retry, Ignore, Abort, Escape", nullptr, kAlertButtonsRetryIgnoreAbort, kEscape, kAlertCancel},
        {"sheet: OK alone, Return", p, kAlertButtonsOk, kReturn, kAlertOk},
        {"sheet: Save, Cancel, Don't Save, Return", p, kAlertButtonsSaveCancelDontSave, kReturn, kAlertOk},
        {"sheet: Save, Cancel, Don't Save, Escape", p, kAlertButtonsSaveCancelDontSave, kEscape, kAlertCancel},
        {"sheet: Yes, Cancel, No, Escape", p, kAlertButtonsYesCancelNo, kEscape, kAlertCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts as a failure, so a script that never ran is caught by the check after the alert.
        OSStatus pressed = eventNotHandledErr;
        // The script has to be set before Show, which returns only once the alert is answered.
        // FrontWindow is called inside the script because the alert becomes the front window only
        // then.
        Headless().Script([&] { pressed = PressWindowKey(FrontWindow(), c.key); });
        EXPECT_EQ(AlertBox::Show(c.parent, c.style, L"Title", L"Message"), c.answer);
        EXPECT_EQ(pressed, noErr);
        // Nothing scripted for this case may carry over into the next one.
        Headless().Clear();
    }
}

TEST_F(DialogKeysTest, TheReplaceQuestionReplacesOnReturnAndKeepsTheFileOnEscape)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quillet-dialog-keys";
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "taken.swf";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before the question is asked.
    std::ofstream(file) << "old";
    RecordingWindow parent;
    OpenPlain(parent, kWindowFlagShow);
    struct Case {
        // The mode changes what Escape means: kDontReplace in mode 0, but kStopReplacing with four
        // controls. Return replaces in both.
        uint32_t mode;
        char32_t key;
        int32_t answer;
    } cases[] = {
        {0, kReturn, kReplace},
        {0, kEscape, kDontReplace},
        {kReplaceFourControls, kReturn, kReplace},
        {kReplaceFourControls, kEscape, kStopReplacing},
    };
    for (const Case& c : cases) {
        // The cast prints the key as its number, 13 or 27, since the characters themselves would
        // not be readable in the trace.
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", key " << int(c.key));
        Headless().Script([&] { PressWindowKey(FrontWindow(), c.key); });
        EXPECT_EQ(ConfirmReplace(file, *parent.GetWindowRefPtr(), c.mode), c.answer);
        Headless().Clear();
    }
    // Removes the folder only after the loop, as all four cases ask about the same file.
    std::filesystem::remove_all(folder);
}

} // namespace
