// Shows the toolbox's windows with Qt Widgets. Peers are made when a window
// is shown and follow every change of the toolbox state; what the user does
// to a peer goes back through the toolbox's input functions, so the state
// stays the one source of truth.
#pragma once

#include <memory>

#include "platform/toolbox/backend.h"

class QWidget;

namespace qtpeer {

// Installs the Qt backend, runner, colour chooser and file chooser into the
// toolbox, with the Fusion style. A QApplication must exist. Destroying the
// returned object puts the headless ones back.
class Session {
public:
    Session();
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The peer of a shown window or of a control of one; null otherwise.
    QWidget* WindowPeer(toolbox::WindowRef window) const;
    QWidget* ControlPeer(toolbox::ControlRef control) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace qtpeer
