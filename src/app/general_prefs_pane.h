// The General tab of the preferences: the length of the recent-projects
// list, the default font of new texts, the font chooser, the external
// preview and the FLA format of exports.
#pragma once

#include "ui/buttons.h"
#include "ui/font_button.h"
#include "ui/popup_menu.h"
#include "ui/window.h"

class AppSettings;

class GeneralPrefsPane : public Window {
public:
    static constexpr int32_t kPaneId = 4000;

    bool OnInit() override;
    void Load(const AppSettings& settings);
    void Save(AppSettings& settings);

    FontButton& DefaultFontButton() { return font_button; }

private:
    PopupMenu recent_menu;
    FontButton font_button;
    CheckBox font_chooser_box;
    PopupMenu fla_menu;
    CheckBox external_preview_box;
};
