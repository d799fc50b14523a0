#include "app/popup_dialog.h"

#include "ui/nib_file.h"

using namespace toolbox;

namespace {

struct NumberField {
    const char code[5];
    EditText PopupDialog::*field;
    int32_t popup_data::*value;
};

struct Switch {
    const char code[5];
    CheckBox PopupDialog::*box;
    bool popup_data::*value;
};

} // namespace

// The tables live in the class's scope so that they reach its controls.
struct PopupDialogTables {
    static constexpr NumberField kNumbers[] = {
        {"ePow", &PopupDialog::width_field, &popup_data::width},
        {"ePoh", &PopupDialog::height_field, &popup_data::height},
        {"ePox", &PopupDialog::x_field, &popup_data::x},
        {"ePoy", &PopupDialog::y_field, &popup_data::y},
    };
    static constexpr Switch kSwitches[] = {
        {"cRes", &PopupDialog::resizable_box, &popup_data::resizable},
        {"cToo", &PopupDialog::toolbar_box, &popup_data::toolbar},
        {"cScr", &PopupDialog::scrollbar_box, &popup_data::scrollbar},
        {"cDir", &PopupDialog::directory_box, &popup_data::directory},
        {"cSta", &PopupDialog::status_box, &popup_data::status},
        {"cLoc", &PopupDialog::location_box, &popup_data::location},
        {"cMen", &PopupDialog::menubar_box, &popup_data::menubar},
    };
};

PopupDialog::~PopupDialog() = default;

int32_t PopupDialog::Run(WindowRef parent) { return DoModal(GetNibRef(), "IDD_POPUP_SETTINGS", parent, kDialogNumber); }

bool PopupDialog::OnInit()
{
    for (const NumberField& n : PopupDialogTables::kNumbers)
        BindControl(Code(n.code), &(this->*n.field));
    for (const Switch& s : PopupDialogTables::kSwitches)
        BindControl(Code(s.code), &(this->*s.box));
    LoadControls();
    return true;
}

void PopupDialog::LoadControls()
{
    if (!popup)
        return;
    for (const NumberField& n : PopupDialogTables::kNumbers)
        (this->*n.field).SetInt(popup->*n.value, true);
    for (const Switch& s : PopupDialogTables::kSwitches)
        (this->*s.box).SetChecked(popup->*s.value, true);
}

void PopupDialog::SaveControls()
{
    if (!popup)
        return;
    // No checks: whatever the fields yield is what the user asked for.
    for (const NumberField& n : PopupDialogTables::kNumbers)
        popup->*n.value = (this->*n.field).GetInt();
    for (const Switch& s : PopupDialogTables::kSwitches)
        popup->*s.value = (this->*s.box).IsChecked();
}

bool PopupDialog::OnCommand(uint32_t command, Event*)
{
    if (command == Code("ok  ")) {
        SaveControls();
        EndDialog(int32_t(command));
        return true;
    }
    if (command == Code("not!")) {
        EndDialog(int32_t(command));
        return true;
    }
    return false;
}
