// The preferences dialog: the application settings on three tabs. The
// settings change only when the user presses OK.
#pragma once

#include "app/components_prefs_pane.h"
#include "app/general_prefs_pane.h"
#include "app/update_prefs_pane.h"
#include "ui/tab_control.h"
#include "ui/window.h"

class AppSettings;

class PrefsDialog : public Window {
public:
    // The dialog number the dialog's own controls carry.
    static constexpr int32_t kDialogNumber = 2003;

    explicit PrefsDialog(AppSettings* settings);

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    void LoadPanes();
    void SavePanes();

    GeneralPrefsPane& General() { return general; }

private:
    GeneralPrefsPane general;
    UpdatePrefsPane updates;
    ComponentsPrefsPane components;
    AppSettings* settings;
    TabControl tab_control;
};
