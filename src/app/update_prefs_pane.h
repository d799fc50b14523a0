// The Updates tab of the preferences: whether the application looks for a
// newer version at start, and a button that looks at once.
#pragma once

#include "ui/buttons.h"
#include "ui/window.h"

class AppSettings;

class UpdatePrefsPane : public Window {
public:
    static constexpr int32_t kPaneId = 4001;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    void Load(const AppSettings& settings);
    void Save(AppSettings& settings);
    // Asks the version service and tells the user what it answered.
    void CheckNow();

private:
    CheckBox check_box;
};
