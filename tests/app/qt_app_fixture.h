// The application on Qt's offscreen platform, in process: the shared
// QApplication, a peer session per test and a watchdog that ends a run that
// went wrong instead of hanging.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <memory>

#include "app_fixture.h"
#include "platform/qt/qt_backend.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app.h"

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
