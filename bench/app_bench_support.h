// What the benchmarks that run the application in their own process share.
#pragma once

#include <QApplication>
#include <QTimer>

#include <functional>

#include "app/application.h"
#include "app/main_window.h"

namespace bench {

// Runs step once the event loop runs and the main window is up.
inline void WhenUp(std::function<void()> step)
{
    QTimer::singleShot(0, qApp, [step = std::move(step)] {
        if (Application::Get() && Application::Get()->GetMainWindow())
            step();
        else
            WhenUp(step);
    });
}

} // namespace bench
