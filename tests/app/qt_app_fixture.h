// The application on Qt's offscreen platform, in process: the shared
// QApplication, a peer session per test and a watchdog that ends a run that
// went wrong instead of hanging, never one that is slow but still going
// (see qt_watchdog.h).
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QEventLoop>
#include <QImage>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/effect_palette.h"
#include "app_fixture.h"
#include "core/text_encoding.h"
#include "platform/player/recording_player_host.h"
#include "platform/qt/qt_backend.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app.h"
#include "qt_watchdog.h"

namespace apptest {

class QtAppTest : public AppTest {
protected:
    void SetUp() override
    {
        QtApp();
        QApplication::setQuitOnLastWindowClosed(false);
        AppTest::SetUp();
        session = std::make_unique<qtpeer::Session>();
        // The file dialogs answer from the script; the rest is Qt's.
        toolbox::SetFileChooser(&toolbox::ScriptedChooser());
        toolbox::ScriptedChooser().Clear();
        watchdog.Start();
    }
    void TearDown() override
    {
        watchdog.Stop();
        toolbox::SetFileChooser(nullptr);
        session.reset();
        AppTest::TearDown();
    }
    // Makes the window the active one, as a click on its title bar does.
    static bool Activate(QWidget* window)
    {
        window->activateWindow();
        for (int i = 0; i < 100 && QApplication::activeWindow() != window; ++i)
            QApplication::processEvents();
        return QApplication::activeWindow() == window;
    }
    // A key as the user types it in the active window: to its focused
    // widget, or to the window when nothing in it has the focus.
    static void Type(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->window() == window ? focus : window, key, modifiers);
        QApplication::processEvents();
    }
    // Lets events run until `done` holds, as many as that takes, never for
    // a set time; false when the watchdog gave up first.
    template <typename Done> bool Until(Done done)
    {
        while (!done()) {
            if (!watchdog.Watching())
                return false;
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        qttest::Watchdog::Progress("a wait of the test that ended");
        return true;
    }
    // Runs the step once a shown window satisfies the test.
    static void When(std::function<bool(toolbox::WindowRef)> test, std::function<void(toolbox::WindowRef)> step)
    {
        QTimer::singleShot(0, qApp, [test = std::move(test), step = std::move(step)]() mutable {
            for (toolbox::WindowRef w : toolbox::Windows()) {
                if (toolbox::IsWindowVisible(w) && test(w)) {
                    qttest::Watchdog::Progress("a step of the test");
                    step(w);
                    return;
                }
            }
            When(std::move(test), std::move(step));
        });
    }
    // Runs `step` once the event loop runs and the main window is up.
    static void Later(std::function<void()> step)
    {
        QTimer::singleShot(0, qApp, [step = std::move(step)] {
            if (Application::Get() && Application::Get()->GetMainWindow()) {
                qttest::Watchdog::Progress("a step of the test");
                step();
            } else
                Later(step);
        });
    }

    std::unique_ptr<qtpeer::Session> session;
    // Ends a run that stopped making progress: every loop of the
    // application ends, a modal one too, and the test goes on to fail.
    qttest::Watchdog watchdog{[](const std::string& quiet) {
        std::string alerts;
        for (toolbox::WindowRef w : toolbox::Windows()) {
            toolbox::AlertInfo info;
            if (toolbox::IsWindowVisible(w) && toolbox::GetAlertInfo(w, &info) && !info.answered)
                alerts += "; unanswered, the alert \"" + WideToUtf8Lossy(info.title) + "\": \""
                    + WideToUtf8Lossy(info.message) + "\"";
        }
        ADD_FAILURE() << "the application did not end: " << quiet << alerts;
        toolbox::QuitApplicationEventLoop();
    }};
};

// The application whose previews go to a player that only writes down what
// it is asked.
class RecordingPlayerAppTest : public QtAppTest {
protected:
    void SetUp() override
    {
        QtAppTest::SetUp();
        SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
    }
    void TearDown() override
    {
        SetPlayerHostFactory(nullptr);
        QtAppTest::TearDown();
    }
    static MainWindow* Main() { return Application::Get()->GetMainWindow(); }
};

// The Effects palette's tree control, and its folder row of that name,
// opened; null when the palette has no such folder.
inline TreeItemHandle OpenEffectFolder(EffectPalette& palette, const std::wstring& name, toolbox::ControlRef* control)
{
    *control = nullptr;
    toolbox::GetControlByID(*palette.GetWindowRefPtr(), toolbox::ControlID{toolbox::Code("tFxl"), 2000}, control);
    EffectsList& tree = palette.GetTree();
    TreeItemHandle folder = nullptr;
    for (const TreeList::Row& row : tree.ShownRows())
        if (row.item->text == name)
            folder = row.item;
    if (folder)
        tree.Expand(folder, kTreeOpen);
    return folder;
}

// The folder's first effect rows, at most `most` of them.
inline std::vector<TreeItemHandle> EffectRows(EffectsList& tree, TreeItemHandle folder, std::size_t most)
{
    std::vector<TreeItemHandle> rows;
    for (TreeItemHandle row = tree.GetFirstChild(folder); row && rows.size() < most; row = tree.GetNextSibling(row))
        if (tree.GetEffect(row))
            rows.push_back(row);
    return rows;
}

inline QRect QRectOf(const toolbox::Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

// Pixels in the box whose colour is near the colour: a grab of a rendered
// movie is anti-aliased, so exact colours are rare.
inline int CountNear(const QImage& image, QRect box, QColor colour)
{
    int n = 0;
    box = box.intersected(image.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40
                && std::abs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

} // namespace apptest
