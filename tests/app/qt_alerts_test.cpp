// Alerts on the Qt peers, through the real start-up on the offscreen
// platform: every text of the program's strings shows whole (wrapped at word
// boundaries, a word longer than the box where the box ends, the box grown,
// a text too long for the screen scrolling) and selectable, so does the
// question whether to replace a file, and alerts hold the application
// while they wait, one at a time.
#include "test_paths.h"
#include "long_folder.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "platform/toolbox/nib.h"
#include "qt_app_fixture.h"
#include "ui/alert_box.h"
#include "ui/nib_file.h"
#include "ui/replace_dialog.h"

using namespace toolbox;
using apptest::FrontButton;
using apptest::MainWindowRef;
namespace fs = std::filesystem;

namespace {

class QtAlertsTest : public apptest::QtAppTest {
protected:
    // The keys of every text in the program's strings.
    static std::vector<int32_t> StringKeys()
    {
        std::ifstream in(std::string(QUILLET_SOURCE_DIR) + "/resources/strings/en.xml");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int32_t> keys;
        const std::regex key("<string key=\"([0-9]+)\">");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it)
            keys.push_back(std::stoi((*it)[1].str()));
        return keys;
    }
    // Runs the step once an alert with that title is in front.
    static void WhenAlert(const std::wstring& title, std::function<void(WindowRef)> step)
    {
        QTimer::singleShot(0, qApp, [title, step = std::move(step)] {
            for (WindowRef w : Windows()) {
                AlertInfo info;
                if (GetAlertInfo(w, &info) && info.title == title && !info.answered && IsWindowVisible(w)) {
                    step(w);
                    return;
                }
            }
            WhenAlert(title, step);
        });
    }
    // Whether every line of the text, as laid out, fits the width.
    static bool LinesWithin(QTextDocument& text, int width)
    {
        for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
            QTextLayout* layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i)
                if (layout->lineAt(i).naturalTextWidth() > width)
                    return false;
        }
        return true;
    }
    // What a shown alert's texts let the user see.
    struct Shown {
        bool whole = true; // every text inside its box, or its box scrolls to it
        bool scrolls = false;
        bool inside_screen = true;
        bool buttons_below_texts = true;
        bool within_width = true; // no line runs past its box's edge
        bool selectable = true; // every text can be selected with the mouse
    };
    Shown Look(WindowRef alert)
    {
        Shown shown;
        QApplication::processEvents();
        QWidget* window = session->WindowPeer(alert);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        shown.inside_screen = window && screen.contains(window->geometry());
        int text_bottom = 0, buttons_top = 1 << 20;
        for (auto& c : alert->controls) {
            auto* peer = session->ControlPeer(c.get());
            if (c->kind != ControlKind::StaticText && IsControlVisible(c.get()))
                buttons_top = std::min(buttons_top, int(c->bounds.top));
            if (c->kind != ControlKind::StaticText)
                continue;
            text_bottom = std::max(text_bottom, int(c->bounds.bottom));
            auto* box = qobject_cast<QTextEdit*>(peer);
            if (!box) {
                shown.whole = false;
                continue;
            }
            // Laid out at the box's width: the height its lines need, and
            // whether each line stays within the box.
            const int width = box->viewport()->width();
            QTextDocument* text = box->document();
            const int needed = int(std::ceil(text->size().height()));
            shown.within_width = shown.within_width && LinesWithin(*text, width);
            if (box->verticalScrollBar()->maximum() > 0) {
                shown.scrolls = true;
                // Scrolled to the end, the last line shows.
                shown.whole = shown.whole && box->verticalScrollBar()->maximum() + box->viewport()->height() >= needed;
            } else {
                shown.whole = shown.whole && needed <= box->viewport()->height();
            }
            shown.whole = shown.whole && shown.within_width;
            shown.selectable = shown.selectable && (box->textInteractionFlags() & Qt::TextSelectableByMouse);
        }
        shown.buttons_below_texts = text_bottom <= buttons_top;
        return shown;
    }
};

TEST_F(QtAlertsTest, EveryTextOfTheStringsShowsWholeInAnAlertAndASheet)
{
    std::vector<int32_t> keys = StringKeys();
    ASSERT_GT(keys.size(), 100u);
    Later([&] {
        WindowRef main = MainWindowRef();
        for (int32_t key : keys) {
            const std::wstring text = ui::LocalizedOrKey(key);
            for (bool sheet : {false, true}) {
                SCOPED_TRACE(testing::Message() << "key " << key << (sheet ? " on a sheet" : " alone"));
                AlertParams params;
                params.has_cancel = true;
                params.cancel_text = L"Cancel";
                WindowRef alert = nullptr;
                if (sheet) {
                    ASSERT_EQ(CreateStandardSheet(AlertKind::Stop, text, text, params, main, &alert), noErr);
                    ShowSheetWindow(alert, main);
                } else {
                    ASSERT_EQ(CreateStandardAlert(AlertKind::Stop, L"Error", text, params, &alert), noErr);
                    ShowWindow(alert);
                }
                const Shown shown = Look(alert);
                EXPECT_TRUE(shown.whole);
                EXPECT_FALSE(shown.scrolls);
                EXPECT_TRUE(shown.inside_screen);
                EXPECT_TRUE(shown.buttons_below_texts);
                EXPECT_TRUE(shown.selectable);
                DisposeWindow(alert);
            }
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
}

TEST_F(QtAlertsTest, LongTextsGrowTheAlertUpToTheScreenAndThenScroll)
{
    std::wstring words;
    while (words.size() < 2000)
        words += L"advice ";
    struct Case {
        const char* what;
        std::wstring text;
        bool scrolls; // else no more than whole
    } cases[] = {
        {"four lines", std::wstring(words, 0, 300), false},
        {"two thousand characters in words", words, false},
        {"two thousand characters without a space", std::wstring(2000, L'x'), false},
        {"many short lines",
            [] {
                std::wstring t;
                for (int i = 0; i < 200; ++i)
                    t += L"line " + std::to_wstring(i) + L"\n";
                return t;
            }(),
            true},
    };
    Later([&] {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            WindowRef alert = nullptr;
            ASSERT_EQ(CreateStandardAlert(AlertKind::Note, L"Note", c.text, AlertParams(), &alert), noErr);
            ShowWindow(alert);
            const Shown shown = Look(alert);
            EXPECT_TRUE(shown.inside_screen);
            EXPECT_TRUE(shown.buttons_below_texts);
            if (c.scrolls)
                EXPECT_TRUE(shown.scrolls);
            // A word longer than the box breaks where the box ends.
            EXPECT_TRUE(shown.whole);
            EXPECT_TRUE(shown.within_width);
            EXPECT_TRUE(shown.selectable);
            DisposeWindow(alert);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
}

// The question whether to replace a file names its folder: a folder of 200
// characters, "Gr\u00fc\u00dfe" among them and one of its names longer than the
// question's box, shows whole in both forms of the question, as Save As
// asks it of a name typed without its extension and with the four
// controls a series of files asks with. Its lines break where the box
// ends, the sheet grows downward within the screen, and its buttons (and
// the box beside them) stay below the text.
TEST_F(QtAlertsTest, TheReplaceQuestionShowsALongFolderWholeInBothForms)
{
    const std::optional<fs::path> long_folder = LongFolder(scratch, 200);
    if (!long_folder)
        GTEST_SKIP() << "the temporary folder's path leaves no room for a folder of 200 characters";
    const fs::path folder = *long_folder;
    fs::create_directories(folder);
    ASSERT_EQ(Utf8ToWide(folder.string()).size(), 200u);
    const fs::path file = folder / "Gr\u00fc\u00dfe.qlt";
    std::ofstream(file) << "an older project";
    struct Case {
        const char* what;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"Save As, the name typed without its extension",
            [&] {
                ScriptedChooser().Script([&](const FileChooserRequest& request, FileChooserReply* reply) {
                    return apptest::AnswerWithFile(folder / "Gr\u00fc\u00dfe", request, reply);
                });
                Application::Get()->GetMainWindow()->OnCommand(Code("svas"), nullptr);
            }},
        {"the four controls", [&] { ConfirmReplace(file, MainWindowRef(), kReplaceFourControls); }},
    };
    struct Seen {
        Shown shown;
        std::wstring text;
    };
    std::vector<Seen> seen;
    Later([&] {
        for (const Case& c : cases) {
            When(
                [](WindowRef w) {
                    return !GetAlertInfo(w, nullptr) && FindControlByText(w, ControlKind::PushButton, L"Replace");
                },
                [&](WindowRef question) {
                    Seen look;
                    look.shown = Look(question);
                    for (auto& control : question->controls)
                        if (control->kind == ControlKind::StaticText)
                            look.text += control->text;
                    seen.push_back(look);
                    ClickControl(FindControlByText(question, ControlKind::PushButton, L"Don't Replace"));
                });
            c.ask();
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        EXPECT_EQ(seen[i].text,
            L"The item \"Gr\u00fc\u00dfe.qlt\" in " + Utf8ToWide(folder.string()) + L" already exists. Replace it?");
        EXPECT_TRUE(seen[i].shown.whole);
        EXPECT_TRUE(seen[i].shown.within_width);
        EXPECT_FALSE(seen[i].shown.scrolls);
        EXPECT_TRUE(seen[i].shown.inside_screen);
        EXPECT_TRUE(seen[i].shown.buttons_below_texts);
        EXPECT_TRUE(seen[i].shown.selectable);
    }
    std::ifstream in(file);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "an older project");
}

TEST_F(QtAlertsTest, AnAlertHoldsTheApplicationAndASecondWaitsForTheFirst)
{
    std::vector<std::string> order;
    Qt::WindowModality first_modality = Qt::NonModal, second_modality = Qt::NonModal, sheet_modality = Qt::NonModal;
    bool first_holds = false, second_holds = false;
    Later([&] {
        WindowRef main = MainWindowRef();
        WhenAlert(L"First", [&](WindowRef first) {
            QWidget* peer = session->WindowPeer(first);
            first_modality = peer->windowModality();
            first_holds = QApplication::activeModalWidget() == peer;
            order.push_back("first shown");
            // Something asks for a second alert while the first waits.
            QTimer::singleShot(0, qApp, [&, first] {
                // The second exists but is not shown until the first is
                // answered.
                QTimer::singleShot(0, qApp, [&, first] {
                    for (WindowRef w : Windows()) {
                        AlertInfo info;
                        if (GetAlertInfo(w, &info) && info.title == L"Second")
                            order.push_back(IsWindowVisible(w) ? "second shown too early" : "second waits");
                    }
                    order.push_back("first answered");
                    ClickControl(FindControlByText(first, ControlKind::PushButton, L"OK"));
                });
                AlertBox::Show(nullptr, kAlertButtonsOk | kAlertIconNote, L"Second", L"two");
                order.push_back("second answered");
            });
        });
        WhenAlert(L"Second", [&](WindowRef second) {
            QWidget* peer = session->WindowPeer(second);
            second_modality = peer->windowModality();
            second_holds = QApplication::activeModalWidget() == peer;
            order.push_back("second shown");
            ClickControl(FindControlByText(second, ControlKind::PushButton, L"OK"));
        });
        AlertBox::Show(nullptr, kAlertButtonsOk | kAlertIconNote, L"First", L"one");
        order.push_back("first returned");

        // A sheet holds the application as well.
        WhenAlert(L"Sheet", [&](WindowRef sheet) {
            sheet_modality = session->WindowPeer(sheet)->windowModality();
            ClickControl(FindControlByText(sheet, ControlKind::PushButton, L"OK"));
        });
        AlertBox::Show(main, kAlertButtonsOk | kAlertIconNote, L"Sheet", L"on the main window");
        QuitApplicationEventLoop();
    });
    RunApplication({});
    EXPECT_EQ(order,
        (std::vector<std::string>{
            "first shown", "second waits", "first answered", "second shown", "second answered", "first returned"}));
    EXPECT_EQ(first_modality, Qt::ApplicationModal);
    EXPECT_EQ(second_modality, Qt::ApplicationModal);
    EXPECT_EQ(sheet_modality, Qt::ApplicationModal);
    EXPECT_TRUE(first_holds);
    EXPECT_TRUE(second_holds);
}

} // namespace

namespace {

// Every label, check box, radio button and push button of every layout
// shows its whole text in the font it is drawn with: the layouts' sizes are
// minimums, and a window grows with its controls.
TEST_F(QtAlertsTest, AReasonInBrokenUtf8AndALabelOfTwoThousandCharactersShowWithoutHarm)
{
    std::wstring words;
    while (words.size() < 2000)
        words += L"label ";
    words.resize(2000);
    Later([&] {
        // The system's reason from a broken message catalogue ends an alert.
        const std::wstring message = WithSystemReason(L"The project could not be saved.", 0) + L"\n"
            + LibraryReason("Schreibfehler \xff\xfe\xc0\x80 auf der Platte", 5);
        WindowRef alert = nullptr;
        ASSERT_EQ(CreateStandardAlert(AlertKind::Stop, L"Error", message, AlertParams(), &alert), noErr);
        ShowWindow(alert);
        const Shown shown = Look(alert);
        EXPECT_TRUE(shown.whole);
        EXPECT_TRUE(shown.inside_screen);
        AlertInfo info;
        ASSERT_TRUE(GetAlertInfo(alert, &info));
        EXPECT_NE(info.message.find(L'\uFFFD'), std::wstring::npos);
        DisposeWindow(alert);

        // A label of a layout given 2,000 characters, before and after its
        // window shows: the window stays as wide as the screen at most, and
        // the whole text stays with the control and in its tip.
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        for (bool before : {true, false}) {
            SCOPED_TRACE(before ? "before the window shows" : "while it shows");
            WindowRef w = nullptr;
            ASSERT_EQ(CreateWindowFromNib(GetNibRef()->GetRef(), "IDD_PREFS", &w), noErr);
            ControlRef label = nullptr;
            for (auto& c : w->controls)
                if (!label && c->kind == ControlKind::StaticText && !c->text.empty())
                    label = c.get();
            ASSERT_NE(label, nullptr);
            if (before)
                ASSERT_EQ(SetControlText(label, words), noErr);
            ShowWindow(w);
            QApplication::processEvents();
            if (!before)
                ASSERT_EQ(SetControlText(label, words), noErr);
            QApplication::processEvents();
            QWidget* window = session->WindowPeer(w);
            ASSERT_NE(window, nullptr);
            EXPECT_LE(window->width(), screen.width());
            std::wstring kept;
            ASSERT_EQ(GetControlText(label, &kept), noErr);
            EXPECT_EQ(kept, words);
            QWidget* peer = session->ControlPeer(label);
            ASSERT_NE(peer, nullptr);
            EXPECT_EQ(peer->toolTip().toStdWString(), words);
            DisposeWindow(w);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
}

TEST_F(QtAlertsTest, EveryControlOfEveryLayoutShowsItsWholeText)
{
    std::vector<std::string> layouts;
    for (const auto& entry :
        std::filesystem::directory_iterator(std::filesystem::path(QUILLET_SOURCE_DIR) / "resources/layouts/main")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".ui" && name != "IDR_MENU")
            layouts.push_back(name);
    }
    std::sort(layouts.begin(), layouts.end());
    ASSERT_GE(layouts.size(), 9u);
    std::vector<std::string> clipped;
    size_t checked = 0;
    Later([&] {
        for (const std::string& layout : layouts) {
            WindowRef w = nullptr;
            if (CreateWindowFromNib(GetNibRef()->GetRef(), layout, &w) != noErr || !w) {
                ADD_FAILURE() << layout << " did not load";
                continue;
            }
            ShowWindow(w);
            QApplication::processEvents();
            QWidget* window = session->WindowPeer(w);
            for (auto& c : w->controls) {
                const bool text_kind = c->kind == ControlKind::StaticText || c->kind == ControlKind::CheckBox
                    || c->kind == ControlKind::RadioButton || c->kind == ControlKind::PushButton;
                QWidget* peer = session->ControlPeer(c.get());
                if (!text_kind || c->text.empty() || !peer)
                    continue;
                ++checked;
                const QRect shown = peer->geometry();
                if (peer->sizeHint().width() > shown.width() || shown.right() >= window->width())
                    clipped.push_back(layout + " " + c->name + " \"" + WideToUtf8Lossy(c->text) + "\" "
                        + std::to_string(shown.width()) + " < " + std::to_string(peer->sizeHint().width()));
            }
            DisposeWindow(w);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    EXPECT_GT(checked, 100u);
    EXPECT_EQ(clipped, std::vector<std::string>{});
}

} // namespace

namespace {

// Keys typed into an alert's window as the window system delivers them:
// Return (and the keypad's Enter) press the default button and Escape the
// cancel button, wherever the keyboard focus is, on an alert and a sheet.
// Qt's own buttons take Return only inside its own dialogs.
TEST_F(QtAlertsTest, ReturnTakesTheDefaultButtonAndEscapeTheCancelButton)
{
    enum class Focus { Nothing, DefaultButton, CancelButton };
    struct Case {
        const char* what;
        bool sheet;
        uint32_t style;
        Qt::Key key;
        Focus focus;
        uint32_t answer;
    } cases[] = {
        {"OK alone, Return", false, kAlertButtonsOk, Qt::Key_Return, Focus::Nothing, kAlertOk},
        {"OK and Cancel, Return", false, kAlertButtonsOkCancel, Qt::Key_Return, Focus::Nothing, kAlertOk},
        {"OK and Cancel, Enter", false, kAlertButtonsOkCancel, Qt::Key_Enter, Focus::Nothing, kAlertOk},
        {"OK and Cancel, Escape", false, kAlertButtonsOkCancel, Qt::Key_Escape, Focus::Nothing, kAlertCancel},
        {"OK and Cancel, Return with Cancel focused", false, kAlertButtonsOkCancel, Qt::Key_Return, Focus::CancelButton,
            kAlertOk},
        {"OK and Cancel, Escape with OK focused", false, kAlertButtonsOkCancel, Qt::Key_Escape, Focus::DefaultButton,
            kAlertCancel},
        {"sheet: Save, Cancel, Don't Save, Return", true, kAlertButtonsSaveCancelDontSave, Qt::Key_Return,
            Focus::Nothing, kAlertOk},
        {"sheet: Save, Cancel, Don't Save, Escape", true, kAlertButtonsSaveCancelDontSave, Qt::Key_Escape,
            Focus::CancelButton, kAlertCancel},
    };
    std::vector<uint32_t> answers, expected;
    Later([&] {
        WindowRef main = MainWindowRef();
        for (const Case& c : cases) {
            expected.push_back(c.answer);
            WhenAlert(Utf8ToWide(c.what), [&, c](WindowRef alert) {
                QApplication::processEvents();
                QWidget* window = session->WindowPeer(alert);
                ASSERT_NE(window, nullptr);
                QWidget* target = window;
                if (c.focus != Focus::Nothing) {
                    const uint32_t command
                        = c.focus == Focus::DefaultButton ? kAlertDefaultCommand : kAlertCancelCommand;
                    for (auto& control : alert->controls)
                        if (control->kind == ControlKind::PushButton && control->command == command)
                            target = session->ControlPeer(control.get());
                    target->setFocus(Qt::TabFocusReason);
                }
                QTest::keyClick(target, c.key);
            });
            answers.push_back(AlertBox::Show(c.sheet ? main : nullptr, c.style, Utf8ToWide(c.what), L"Message"));
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    EXPECT_EQ(answers, expected);
}

} // namespace
