// The watchdog of the tests that run Qt's event loop: it turns a hang into a
// failure and never fails a run that is slow but still going. It trips only
// after a long quiet, a stretch of wall time in which the test made no
// progress, and each step the test completes starts the quiet again.
//
// Progress is what a hang does not make: a window shown, hidden or given
// another title, a key, a click or typed text handed to the program, and
// the steps the tests' helpers report (Watchdog::Progress). A modal dialog
// nobody answers, or a loop that waits for a window that never comes, makes
// none of these however many timers it runs meanwhile: polls and painting
// count for nothing.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qttest {

// The longest quiet taken for a hang: hundreds of times what one step of a
// test takes on a crowded machine (a few hundredths of a second alone), and
// well inside the test's time-out in CTest, which stays the last guard.
inline constexpr std::chrono::milliseconds kQuiet = std::chrono::minutes(2);

class Watchdog : public QObject {
public:
    // `hung` runs once, when the watchdog trips, with what the quiet was.
    explicit Watchdog(std::function<void(const std::string& quiet)> hung)
        : hung_(std::move(hung))
    {
        timer_.setSingleShot(true);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
    }
    ~Watchdog() override { Stop(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // Starts the quiet afresh (also after a trip).
    void Start(std::chrono::milliseconds quiet = kQuiet)
    {
        quiet_ = quiet;
        tripped_ = false;
        last_ = "the start";
        since_.start();
        if (!running_) {
            Running().push_back(this);
            running_ = true;
            if (QCoreApplication* app = QCoreApplication::instance())
                app->installEventFilter(this);
        }
        timer_.start(quiet_);
    }
    void Stop()
    {
        timer_.stop();
        if (!running_)
            return;
        running_ = false;
        std::erase(Running(), this);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeEventFilter(this);
    }
    // Started, and neither stopped nor tripped since.
    bool Watching() const { return running_; }
    bool Tripped() const { return tripped_; }

    // A step of the test completed: every watchdog watching starts its
    // quiet again.
    static void Progress(const std::string& what = "a step of the test")
    {
        for (Watchdog* w : Running()) {
            w->since_.start();
            w->last_ = what;
        }
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::WindowTitleChange:
            if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow())
                Progress(Described(static_cast<QWidget*>(object), event->type()));
            break;
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::InputMethod:
        case QEvent::Wheel: Progress("input to the program"); break;
        default: break;
        }
        return false;
    }

private:
    static std::vector<Watchdog*>& Running()
    {
        static std::vector<Watchdog*> running;
        return running;
    }
    // A window by its title, or its kind when it has none.
    static std::string Named(QWidget* window)
    {
        const QString title = window->windowTitle();
        return title.isEmpty() ? std::string("a window of kind ") + window->metaObject()->className()
                               : "the window \"" + title.toStdString() + "\"";
    }
    static std::string Described(QWidget* window, QEvent::Type type)
    {
        return Named(window) + (type == QEvent::Show ? " shown" : type == QEvent::Hide ? " hidden" : " retitled");
    }
    // The windows shown as the watchdog trips: what the run waits on.
    static std::string Shown()
    {
        std::string shown;
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    shown += (shown.empty() ? "" : ", ") + Named(w)
                        + (w == QApplication::activeModalWidget() ? " (modal)" : "");
        return shown.empty() ? "none" : shown;
    }
    void Check()
    {
        const qint64 left = qint64(quiet_.count()) - since_.elapsed();
        if (left > 0) {
            timer_.start(std::chrono::milliseconds(left));
            return;
        }
        const std::string quiet = "nothing happened for " + std::to_string(since_.elapsed() / 1000) + " s after "
            + last_ + "; the windows shown: " + Shown();
        Stop();
        tripped_ = true;
        hung_(quiet);
    }

    std::function<void(const std::string&)> hung_;
    std::chrono::milliseconds quiet_ = kQuiet;
    QTimer timer_;
    QElapsedTimer since_;
    std::string last_;
    bool running_ = false;
    bool tripped_ = false;
};

// Runs events until `done` holds, asking again at least every few
// milliseconds (for what no event reports, such as the keyboard focus the
// window system hands over), as long as that takes while the run makes
// progress. False when it stopped after a quiet taken for a hang.
template <typename Done> bool WaitFor(Done done, std::chrono::milliseconds quiet = kQuiet)
{
    bool hung = false;
    Watchdog watch([&hung](const std::string&) { hung = true; });
    watch.Start(quiet);
    QTimer again;
    again.start(10);
    while (!done()) {
        if (hung)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    watch.Stop();
    Watchdog::Progress("a wait that ended");
    return true;
}

} // namespace qttest
