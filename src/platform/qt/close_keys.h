// The keys that close a window that only shows something (a viewer, a
// preview): Escape and Ctrl+W. They are shortcuts of the whole window, so
// they reach it before whatever holds the keyboard inside it, such as a web
// view that hands every key to its page.
#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

#include <utility>
#include <vector>

namespace qtpeer {

// Made as children of the window, which goes with them.
template <typename Close> std::vector<QShortcut*> AddCloseKeys(QWidget* window, Close close)
{
    std::vector<QShortcut*> shortcuts;
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        auto* shortcut = new QShortcut(keys, window);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, window, close);
        shortcuts.push_back(shortcut);
    }
    return shortcuts;
}

} // namespace qtpeer
