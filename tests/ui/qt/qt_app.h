// The one application object of a Qt test program, shared by its files.
#pragma once

#include <QApplication>
#include <QString>

#include <ostream>

namespace qttest {

// Made on first use and never destroyed: tearing it down among the exit
// handlers would race Qt's own globals.
inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "test_ui_qt";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

} // namespace qttest

// Test messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
