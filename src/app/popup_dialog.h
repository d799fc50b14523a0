// The dialog that edits the popup window of one URL action: its size, its
// place and which browser bars it shows. It changes the record only on OK.
#pragma once

#include "animation/popup_data.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/window.h"

class PopupDialog : public Window {
public:
    static constexpr int32_t kDialogNumber = 2005;

    explicit PopupDialog(popup_data* record)
        : popup(record)
    {
    }
    ~PopupDialog() override;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    // Runs the dialog over the parent from the application's layouts.
    int32_t Run(toolbox::WindowRef parent);

protected:
    friend struct PopupDialogTables;
    void LoadControls();
    // False, with the record untouched, when a number field holds no whole
    // number: the user has been told, and the field shows the kept value.
    bool SaveControls();

    popup_data* popup = nullptr;
    EditText width_field;
    EditText height_field;
    EditText x_field;
    EditText y_field;
    CheckBox resizable_box;
    CheckBox toolbar_box;
    CheckBox scrollbar_box;
    CheckBox directory_box;
    CheckBox status_box;
    CheckBox location_box;
    CheckBox menubar_box;
};
