// The application on Qt's offscreen platform, in process: the shared
// QApplication, a peer session per test and a watchdog that ends a run that
// went wrong instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QRect>
#include <QTimer>

#include <functional>
#include <memory>

#include "app_fixture.h"
#include "platform/qt/qt_backend.h"
#include "platform/toolbox/file_chooser.h"

namespace apptest {

// The one QApplication of the test program, whichever test makes it first.
inline void EnsureQtApplication()
{
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);
}

class QtAppTest : public AppTest {
protected:
    void SetUp() override
    {
        EnsureQtApplication();
        QApplication::setQuitOnLastWindowClosed(false);
        AppTest::SetUp();
        session = std::make_unique<qtpeer::Session>();
        // The file dialogs answer from the script; the rest is Qt's.
        toolbox::SetFileChooser(&toolbox::ScriptedChooser());
        toolbox::ScriptedChooser().Clear();
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            ADD_FAILURE() << "the application did not end";
            toolbox::QuitApplicationEventLoop();
        });
        watchdog.start(60000);
    }
    void TearDown() override
    {
        watchdog.stop();
        toolbox::SetFileChooser(nullptr);
        session.reset();
        AppTest::TearDown();
    }
    // Runs `step` once the event loop runs and the main window is up.
    static void Later(std::function<void()> step)
    {
        QTimer::singleShot(0, qApp, [step = std::move(step)] {
            if (Application::Get() && Application::Get()->GetMainWindow())
                step();
            else
                Later(step);
        });
    }

    std::unique_ptr<qtpeer::Session> session;
    QTimer watchdog;
};

inline QRect QRectOf(const toolbox::Rect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

} // namespace apptest
