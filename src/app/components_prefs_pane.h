// The Components tab of the preferences: the folder that holds the players
// and templates Quillet cannot make, and which of them it finds there.
#pragma once

#include <array>
#include <string>

#include "ui/buttons.h"
#include "ui/static_text.h"
#include "ui/window.h"

class AppSettings;

class ComponentsPrefsPane : public Window {
public:
    static constexpr int32_t kPaneId = 4002;
    static constexpr int kListLength = 5;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    void Load(const AppSettings& settings);
    void Save(AppSettings& settings);

    void ChooseFolder();
    // Back to the default folder.
    void UseDefault();
    // Shows the folder and what the publishing steps find with it.
    void ShowComponents();

private:
    StaticText folder_text;
    std::array<StaticText, kListLength> list;
    // The setting as edited; empty for the default folder.
    std::wstring folder;
};
