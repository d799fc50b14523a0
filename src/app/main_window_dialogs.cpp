// The main window's settings dialogs: the publish settings and the
// application's preferences.
#include "app/main_window.h"
#include "app/publish_dialog.h"
#include "ui/nib_file.h"

bool MainWindow::EditPublishSettings()
{
    if (!CommitPanes())
        return false;
    // Everything the dialog changes is in the settings when it closes.
    PublishDialog dialog(&publish_settings);
    dialog.DoModal(GetNibRef(), "IDD_SWF_PUBLISH", window, 0);
    return true;
}
