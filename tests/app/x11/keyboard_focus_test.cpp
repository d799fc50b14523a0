// The keyboard focus on a real X display with a window manager (Xvfb and
// openbox, started here), where the window manager, not Qt, decides which
// window a new one takes the focus from: the automatic preview shows while
// the Effects palette keeps the focus, so the arrow keys walk the effects one
// after another; a window a command shows (the preview, the palettes)
// takes the focus; and the font dialog shows on the screen, holding the
// application, every time it is opened. Without Xvfb or openbox the tests
// are skipped.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../qt_app_fixture.h"
#include "animation/text_fx.h"
#include "app/main_window.h"
#include "platform/player/recording_player_host.h"
#include "x11_display.h"

using namespace toolbox;
namespace fs = std::filesystem;

namespace {

const char kProject[] = R"(<xml version="1.0" encoding="UTF-8">
<quillet version_major="1" version_minor="121" platform="mac">
<text_data width="320" height="240" fps="12" bgcolor="0" >
<text_items>
<text_item txt="Hello" fnt_name="Liberation Sans" font_size="40" color="255" x="10" y="10" start_time="0" >
<text_fx name="[None]" />
</text_item>
<text_item txt="World" fnt_name="Liberation Sans" font_size="40" color="65280" x="10" y="120" start_time="0" >
<text_fx name="[None]" />
</text_item>
</text_items>
</text_data>
</quillet>
</xml>
)";

class KeyboardOnX11Test : public apptest::RecordingPlayerAppTest {
protected:
    // One display, window manager and Qt application for the suite; Qt ends
    // before its display does (a Qt that loses its display ends the
    // process).
    static void SetUpTestSuite()
    {
        display = new x11test::VirtualDisplay;
        skipped = display->Start(1400, 1000);
        if (!skipped.empty())
            return;
        setenv("DISPLAY", display->Name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        static int argc = 1;
        static char name[] = "test_app_x11";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        delete app;
        app = nullptr;
        delete display;
        display = nullptr;
    }
    void SetUp() override
    {
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
        RecordingPlayerAppTest::SetUp();
        project = scratch / "Grüße.qlt";
        std::ofstream(project) << kProject;
    }
    void TearDown() override
    {
        if (!skipped.empty())
            return;
        RecordingPlayerAppTest::TearDown();
    }
    static xcb_connection_t* X() { return display->X(); }
    static xcb_window_t XWindowOf(QWidget* peer) { return xcb_window_t(peer->winId()); }
    QWidget* PeerOf(Window& window) { return session->WindowPeer(*window.GetWindowRefPtr()); }

    // Lets the window manager and Qt finish what they were doing: the
    // manager has handled every request made so far, and Qt has heard of
    // the focus as the X server gives it (or the wait for that is taken for
    // a hang).
    static void Settle()
    {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            x11test::SyncWithManager(X());
        }
        qttest::WaitFor([] {
            QWidget* active = QApplication::activeWindow();
            return active && x11test::Within(X(), x11test::InputFocus(X()), XWindowOf(active));
        });
    }
    // The window's frame is on the screen, as the X server sees it.
    static bool OnScreen(QWidget* peer)
    {
        const xcb_window_t top = x11test::TopOf(X(), XWindowOf(peer));
        return top != XCB_WINDOW_NONE && top != XWindowOf(peer) && x11test::Viewable(X(), XWindowOf(peer));
    }
    // Makes the window the active one, through the window manager.
    static bool Activate(QWidget* window)
    {
        window->activateWindow();
        Settle();
        return QApplication::activeWindow() == window
            && x11test::Within(X(), x11test::InputFocus(X()), XWindowOf(window));
    }

    static inline x11test::VirtualDisplay* display = nullptr;
    static inline QApplication* app = nullptr;
    static inline std::string skipped;
    fs::path project;
};

// Down, four times, in the Effects palette's list: each key applies the next
// effect of the folder to the selected text and the automatic preview shows
// it, and the palette keeps the focus throughout, the preview on the screen
// beside it.
TEST_F(KeyboardOnX11Test, ArrowKeysWalkTheEffectsWhileTheAutoPreviewShows)
{
    AppSettings::Get().auto_preview = kAutoPreviewText;
    struct Step {
        std::wstring effect;
        size_t loads = 0;
        bool preview_on_screen = false;
        bool palette_keeps_focus = false;
        std::string focus;
    };
    std::vector<Step> steps;
    Later([&] {
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        EffectPalette& palette = Main()->GetEffectPalette();
        ControlRef tree_control = nullptr;
        TreeItemHandle bounce = apptest::OpenEffectFolder(palette, L"Bounce", &tree_control);
        ASSERT_NE(tree_control, nullptr);
        ASSERT_NE(bounce, nullptr);
        QWidget* palette_peer = PeerOf(palette);
        auto* view = qobject_cast<QTreeView*>(session->ControlPeer(tree_control));
        ASSERT_NE(view, nullptr);
        QWidget* preview = PeerOf(Main()->GetPreviewWindow());
        ASSERT_TRUE(preview == nullptr || !preview->isVisible());
        ASSERT_TRUE(Activate(palette_peer));
        // The open Bounce folder chosen: the walk starts above its first
        // effect.
        QApplication::processEvents();
        QModelIndex folder;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (index.data().toString().endsWith(QStringLiteral("Bounce")))
                folder = index;
        }
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(view->isExpanded(folder));
        view->setFocus(Qt::MouseFocusReason);
        view->selectionModel()->setCurrentIndex(
            folder, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
        ASSERT_EQ(view->currentIndex().data(), folder.data());
        ASSERT_EQ(QApplication::focusWidget(), view);
        auto& player = *static_cast<RecordingPlayerHost*>(Main()->GetPreviewWindow().GetHost());
        for (int i = 0; i < 4; ++i) {
            // The key goes where the keyboard focus is.
            QWidget* focus = QApplication::focusWidget();
            if (!focus) {
                ADD_FAILURE() << "no widget of the program has the focus before Down " << i + 1;
                break;
            }
            QTest::keyClick(focus, Qt::Key_Down);
            Settle();
            Step step;
            const auto& rows = Main()->GetTextPane().GetList().Rows();
            if (!rows.empty() && rows[0].cells.size() > 1)
                step.effect = rows[0].cells[1].text.value_or(L"");
            for (const std::string& call : player.calls)
                step.loads += call.rfind("load ", 0) == 0;
            preview = PeerOf(Main()->GetPreviewWindow());
            step.preview_on_screen = preview && preview->isVisible() && OnScreen(preview);
            step.palette_keeps_focus = QApplication::activeWindow() == palette_peer
                && x11test::Within(X(), x11test::InputFocus(X()), XWindowOf(palette_peer))
                && QApplication::focusWidget() == view;
            QWidget* active = QApplication::activeWindow();
            step.focus = active ? active->windowTitle().toStdString() : "no window of the program";
            steps.push_back(step);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({Path(Utf8ToWide(project.string()))});
    EXPECT_EQ(steps.size(), 4u);
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "after " << i + 1 << " Down");
        EXPECT_FALSE(steps[i].effect.empty());
        if (i > 0)
            EXPECT_NE(steps[i].effect, steps[i - 1].effect);
        EXPECT_EQ(steps[i].loads, i + 1);
        EXPECT_TRUE(steps[i].preview_on_screen);
        EXPECT_TRUE(steps[i].palette_keeps_focus) << "the active window is " << steps[i].focus;
    }
}

// From the main window, each command that shows a window gives it the
// focus through the window manager, whether it shows already or not: the
// preview (which shows without it when it comes up on its own, as above)
// and the two palettes. Escape, as the X server delivers it to the focused
// window, then closes the preview.
TEST_F(KeyboardOnX11Test, AWindowShownByACommandTakesTheFocus)
{
    struct Case {
        const char* what;
        FourCharCode command;
        Window& (*window)();
    };
    const Case cases[] = {
        {"the preview", Code("mPva"), []() -> Window& { return Main()->GetPreviewWindow(); }},
        {"the Effects palette", Code("mFxl"), []() -> Window& { return Main()->GetEffectPalette(); }},
        {"the Effect Properties palette", Code("mFxp"),
            []() -> Window& { return Main()->GetEffectPalette().GetPropertiesPalette(); }},
    };
    std::vector<std::string> problems;
    bool closed = false;
    Later([&] {
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        QWidget* main = PeerOf(*Main());
        // As the X server and Qt both see it: Qt may take a window it asked
        // to activate for active before the server has moved the focus.
        const auto focused = [&](QWidget* peer) {
            return Until([&] {
                return QApplication::activeWindow() == peer
                    && x11test::Within(X(), x11test::InputFocus(X()), XWindowOf(peer));
            });
        };
        for (const Case& c : cases)
            for (int round = 1; round <= 2; ++round) {
                const std::string what = std::string(c.what) + ", asked for " + std::to_string(round) + " times";
                if (!Activate(main)) {
                    problems.push_back(what + ": the main window is not active");
                    continue;
                }
                ChooseMenuCommand(c.command);
                QWidget* peer = PeerOf(c.window());
                if (!peer || !focused(peer))
                    problems.push_back(what + ": it does not have the focus");
            }
        QWidget* preview = PeerOf(Main()->GetPreviewWindow());
        ASSERT_TRUE(Activate(main));
        ChooseMenuCommand(Code("mPva"));
        if (focused(preview)) {
            x11test::TypeKey(X(), 0xff1b); // Escape
            closed = Until([&] { return !Main()->GetPreviewWindow().IsVisible(); });
        }
        QuitApplicationEventLoop();
    });
    RunApplication({Path(Utf8ToWide(project.string()))});
    EXPECT_EQ(problems, std::vector<std::string>{});
    EXPECT_TRUE(closed) << "Escape did not close the preview";
}

// The colour picker closed with Return and then the font dialog, again and
// again: each time the font dialog is on the screen, holding the
// application, and Escape closes it. A dialog made modal only after it
// showed would be taken off the screen and mapped again, which the window
// manager may not finish: the application then waits for a window nobody
// can see.
TEST_F(KeyboardOnX11Test, TheFontDialogShowsOnTheScreenEveryTime)
{
    constexpr int kTimes = 12;
    int on_screen = 0, holding = 0, closed = 0;
    Later([&] {
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        ControlRef colour_control = nullptr, font_control = nullptr;
        GetControlByID(*Main()->GetWindowRefPtr(), ControlID{Code("bCol"), MainWindow::kTextPane}, &colour_control);
        GetControlByID(*Main()->GetWindowRefPtr(), ControlID{Code("bFnt"), MainWindow::kTextPane}, &font_control);
        auto* colour = qobject_cast<QAbstractButton*>(session->ControlPeer(colour_control));
        auto* font = qobject_cast<QAbstractButton*>(session->ControlPeer(font_control));
        ASSERT_NE(colour, nullptr);
        ASSERT_NE(font, nullptr);
        for (int i = 0; i < kTimes; ++i) {
            // Each runs in a loop of its own; the timers answer them.
            QTimer::singleShot(0, qApp, [&] {
                std::function<void()> answer = [&] {
                    auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                    if (!picker || !picker->isVisible()) {
                        QTimer::singleShot(10, qApp, answer);
                        return;
                    }
                    Settle();
                    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : picker, Qt::Key_Return);
                };
                answer();
            });
            colour->click();
            QTimer::singleShot(0, qApp, [&] {
                std::function<void()> answer = [&] {
                    WindowRef dialog = FrontWindow();
                    QWidget* peer = dialog && dialog->title == L"Font" ? session->WindowPeer(dialog) : nullptr;
                    if (!peer || !dialog->modal_loop) {
                        QTimer::singleShot(10, qApp, answer);
                        return;
                    }
                    Settle();
                    on_screen += OnScreen(peer);
                    holding += QApplication::activeModalWidget() == peer;
                    QTest::keyClick(peer, Qt::Key_Escape);
                    closed += 1;
                };
                answer();
            });
            font->click();
        }
        QuitApplicationEventLoop();
    });
    RunApplication({Path(Utf8ToWide(project.string()))});
    EXPECT_EQ(closed, kTimes);
    EXPECT_EQ(on_screen, kTimes);
    EXPECT_EQ(holding, kTimes);
}

} // namespace
