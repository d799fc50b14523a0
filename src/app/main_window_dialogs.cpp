// The main window's settings dialogs: the publish settings and the
// application's preferences.
#include "animation/text_item.h"
#include "app/app_settings.h"
#include "app/main_window.h"
#include "app/prefs_dialog.h"
#include "app/publish_dialog.h"
#include "ui/nib_file.h"
#include "ui/ui_utilities.h"

bool MainWindow::EditPublishSettings()
{
    if (!CommitPanes())
        return false;
    // Everything the dialog changes is in the settings when it closes.
    PublishDialog dialog(&publish_settings);
    dialog.DoModal(GetNibRef(), "IDD_SWF_PUBLISH", window, 0);
    return true;
}

bool MainWindow::EditPreferences()
{
    AppSettings& settings = AppSettings::Get();
    PrefsDialog dialog(&settings);
    if (dialog.DoModal(GetNibRef(), "IDD_PREFS", window, PrefsDialog::kDialogNumber) != int32_t(toolbox::Code("ok  ")))
        return true;
    recent_projects.SetCapacity(settings.recent_projects.capacity, true);
    text_item::SetDefaultFont(settings.default_font);
    SetUseFontPanel(settings.use_default_system_font_chooser);
    return true;
}
