// Peers of the controls that show rows and tabs: list views and tree lists
// as views over the control's browser source, and tab controls as a row of
// tabs over a panel. The panes of a tab control are peers of their own.
#pragma once

#include "platform/toolbox/toolbox.h"

class QWidget;

namespace qtpeer {

QWidget* MakeBrowserPeer(toolbox::ControlRef control, QWidget* parent);
// Brings the peer in line with the source: rows, columns, open containers
// and the selection.
void SyncBrowserPeer(toolbox::ControlRef control, QWidget* peer);

QWidget* MakeTabPeer(toolbox::ControlRef control, QWidget* parent);
void SyncTabPeer(toolbox::ControlRef control, QWidget* peer);

} // namespace qtpeer
