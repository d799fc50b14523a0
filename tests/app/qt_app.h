// The one Qt application object of the application tests, shared by their
// files.
#pragma once

#include <QApplication>

namespace apptest {

// Made on first use and never destroyed: tearing it down among the exit
// handlers would race Qt's own globals.
inline QApplication& QtApp()
{
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    static QApplication* app
        = qApp ? static_cast<QApplication*>(QCoreApplication::instance()) : new QApplication(argc, argv);
    return *app;
}

} // namespace apptest
