// The title bar's mark of unsaved changes on Qt's offscreen platform,
// through the real start-up and the widgets a user works with: the main
// window's peer is marked modified (the desktop then shows its asterisk)
// after each change, and not after what only looks or what saves, opens or
// starts anew.
#include "test_paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "qt_app_fixture.h"

using namespace toolbox;
using apptest::FrontButton;
using apptest::MainWindowRef;
namespace fs = std::filesystem;

namespace {

// Reaches a control by its four-character code and pane and hands back the Qt widget behind it, so
// that a step can send real mouse and key events.
class QtModifiedMarkTest : public apptest::QtAppTest {
protected:
    static MainWindow* Main() { return Application::Get()->GetMainWindow(); }
    // The array reference takes exactly four characters and the terminator, so a code of another
    // length does not compile. The pane serves as the second half of the control's ID. Null comes
    // back when no such control is found, and callers check for it.
    QWidget* Peer(const char (&code)[5], int32_t pane)
    {
        ControlRef c = nullptr;
        GetControlByID(MainWindowRef(), ControlID{Code(code), pane}, &c);
        return c ? session->ControlPeer(c) : nullptr;
    }
    // The next alert is answered through its button's widget.
    void Answer(const std::wstring& button)
    {
        // Call this before the action that raises the alert: the button is looked up only when the
        // queued callback runs. The text is captured by value because the caller's string may be
        // gone by then.
        Later([this, button] {
            ControlRef c = FrontButton(button);
            auto* peer = c ? qobject_cast<QAbstractButton*>(session->ControlPeer(c)) : nullptr;
            if (peer)
                QTest::mouseClick(peer, Qt::LeftButton);
            else
                ADD_FAILURE() << "no button to answer with";
        });
    }
};

// What one step left behind, recorded while the application runs and compared after it has ended.
struct Seen {
    std::string step;
    bool modified = false;
    QString title, shown;
};

TEST_F(QtModifiedMarkTest, TheTitleBarMarksEveryChangeUntilSavedOrDiscarded)
{
    // The name holds Qt's own placeholder, so the test also covers a literal "[*]" in a title.
    // Working on a copy keeps the save step from writing to the example in the source tree.
    const fs::path project = scratch / "marked [*] project.qlt";
    fs::copy_file(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", project);
    const QString name = QString::fromStdWString(L"Quillet: " + Path(project.wstring()).GetFullPath());

    struct Step {
        const char* what;
        std::function<void()> act;
        bool marked;
    };
    // A failed assertion here leaves only this lambda; the remaining steps still run.
    auto click = [this](const char(&code)[5], int32_t pane) {
        auto* button = qobject_cast<QAbstractButton*>(Peer(code, pane));
        ASSERT_NE(button, nullptr) << code;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    auto tab = [](int32_t index) {
        Main()->GetTabControl().SelectTab(index, true);
        QApplication::processEvents();
    };
    // The steps share one run and build on each other, so their order matters: the save clears the
    // mark before the refused duration is tried, and the compression switch leaves the unsaved
    // change that the new project then asks about.
    const std::vector<Step> steps = {
        {"opened", [] {}, false},
        {"a text selected", [] { ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1); }, false},
        {"its text typed into",
            [this] {
                QWidget* field = Peer("eTxt", MainWindow::kTextPane);
                ASSERT_NE(field, nullptr);
                QTest::mouseClick(field, Qt::LeftButton);
                QTest::keyClicks(field, "!");
            },
            true},
        {"saved", [] { ChooseMenuCommand(Code("save")); }, false},
        {"a duration out of range typed and refused",
            [this] {
                QWidget* field = Peer("eDur", MainWindow::kTextPane);
                ASSERT_NE(field, nullptr);
                QTest::mouseClick(field, Qt::LeftButton);
                // Selecting all first makes the typed digits replace the old duration instead of
                // adding to it.
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(field, "99999");
                Answer(L"OK");
                QTest::keyClick(field, Qt::Key_Tab);
            },
            false},
        {"the Document tab shown", [&] { tab(1); }, false},
        {"the movie's compression switched", [&] { click("cCmp", MainWindow::kDocumentPane); }, true},
        {"a new project without saving",
            [this] {
                Answer(L"Don't Save");
                ChooseMenuCommand(Code("new "));
            },
            false},
        {"a text added",
            [&] {
                tab(0);
                click("bAdd", MainWindow::kTextPane);
            },
            true},
    };
    std::vector<Seen> seen;
    // Queued before the run starts, and carried out inside its event loop. The captured locals
    // outlive it because RunApplication returns only after the loop has quit.
    Later([&] {
        QWidget* window = session->WindowPeer(MainWindowRef());
        ASSERT_NE(window, nullptr);
        for (const Step& step : steps) {
            step.act();
            QApplication::processEvents();
            // windowTitle() keeps the raw placeholders, while the window handle's title is the
            // text with the mark already resolved.
            seen.push_back({step.what, window->isWindowModified(), window->windowTitle(),
                window->windowHandle() ? window->windowHandle()->title() : QString()});
        }
        QuitApplicationEventLoop();
    });
    RunApplication({Path(project.wstring())});

    // Equal sizes make the shared index below valid for both lists.
    ASSERT_EQ(seen.size(), steps.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(seen[i].modified, steps[i].marked);
        // The mark stands where Qt's placeholder is, and the project's own
        // "[*]" is shown as it is.
        const bool renewed = i >= size_t(std::find_if(steps.begin(), steps.end(), [](const Step& s) {
            return std::string(s.what) == "a new project without saving";
        }) - steps.begin());
        const QString title = renewed ? QStringLiteral("Quillet: Untitled") : name;
        // Qt reads a doubled placeholder as literal text, so "marked [*] project.qlt" is expected
        // as "marked [*][*] project.qlt[*]" and shown as "marked [*] project.qlt*" when modified.
        // The replacement works on a copy, since title is needed unchanged for the next check.
        EXPECT_EQ(seen[i].title, QString(title).replace("[*]", "[*][*]") + "[*]");
        EXPECT_EQ(seen[i].shown, title + (steps[i].marked ? "*" : ""));
    }
}

} // namespace
