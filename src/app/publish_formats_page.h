// The Formats tab: which outputs are published, under which file names, and
// into which folder.
#pragma once

#include <array>

#include "app/publish_page.h"
#include "core/path.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/static_text.h"

class PublishFormatsPage : public PublishPage {
public:
    static constexpr int32_t kPaneId = 9000;
    // Sizes the control arrays and the table kRows. Raise it only together with a new row: a table
    // with too few rows still compiles, its last rows filled with zeros.
    static constexpr int kOutputCount = 7;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    void Load(publish_data* settings) override;
    bool Validate() override;
    void Commit(publish_data* settings) override;

    void ApplyDefaultNames();
    void UpdateNameField(int output);
    void ChooseFolder();
    const Path& ChosenFolder() const { return folder; }

private:
    StaticText folder_text;
    std::array<EditText, kOutputCount> name_fields;
    std::array<CheckBox, kOutputCount> publish_boxes;
    CheckBox default_names;
    Path folder;
    // Null until Load; kept so that ApplyDefaultNames can reach the record between Load and
    // Commit.
    publish_data* settings = nullptr;
};
