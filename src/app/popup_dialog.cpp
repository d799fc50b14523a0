#include "app/popup_dialog.h"

#include <iterator>
#include <optional>

#include "ui/nib_file.h"

using namespace toolbox;

namespace {

struct NumberField {
    const char code[5];
    EditText PopupDialog::*field;
    int32_t popup_data::*value;
    int32_t name; // the string of the field's name, for a refusal
    int64_t minimum, maximum;
};

// What a browser window can take. A browser opens no window narrower or
// lower than 100 pixels (it would widen it without a word), and places a
// window from the corner of the screen, never before it; window systems
// keep a window's size and place in 16 bits, so nothing past 32767 pixels
// is ever what the window gets.
constexpr int64_t kSmallestWindow = 100;
constexpr int64_t kFarthestPixel = 32767;

struct Switch {
    const char code[5];
    CheckBox PopupDialog::*box;
    bool popup_data::*value;
};

} // namespace

// The tables live in the class's scope so that they reach its controls.
struct PopupDialogTables {
    static constexpr NumberField kNumbers[] = {
        {"ePow", &PopupDialog::width_field, &popup_data::width, 194, kSmallestWindow, kFarthestPixel},
        {"ePoh", &PopupDialog::height_field, &popup_data::height, 195, kSmallestWindow, kFarthestPixel},
        {"ePox", &PopupDialog::x_field, &popup_data::x, 196, 0, kFarthestPixel},
        {"ePoy", &PopupDialog::y_field, &popup_data::y, 197, 0, kFarthestPixel},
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

bool PopupDialog::SaveControls()
{
    if (!popup)
        return true;
    // A whole number the window can take is what the user asked for; text
    // that is no whole number ("2,5", "12abc") is refused rather than read
    // in part, and a number the window cannot take rather than changed by
    // the browser. Every field is read before any is stored, so a refusal
    // changes nothing.
    int32_t numbers[std::size(PopupDialogTables::kNumbers)] = {};
    for (size_t i = 0; i < std::size(numbers); ++i) {
        const NumberField& n = PopupDialogTables::kNumbers[i];
        EditText& field = this->*n.field;
        const std::optional<int64_t> number
            = field.ReadIntegerOrRefuse(window, n.name, n.minimum, n.maximum, EditText::kNamedPixelRange);
        if (!number) {
            field.TakeFocus();
            return false;
        }
        numbers[i] = int32_t(*number);
    }
    for (size_t i = 0; i < std::size(numbers); ++i)
        popup->*PopupDialogTables::kNumbers[i].value = numbers[i];
    for (const Switch& s : PopupDialogTables::kSwitches)
        popup->*s.value = (this->*s.box).IsChecked();
    return true;
}

bool PopupDialog::OnCommand(uint32_t command, Event*)
{
    if (command == Code("ok  ")) {
        if (SaveControls())
            EndDialog(int32_t(command));
        return true;
    }
    if (command == Code("not!")) {
        EndDialog(int32_t(command));
        return true;
    }
    return false;
}
