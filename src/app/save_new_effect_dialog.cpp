/*
 * Asks for a name and ends with the code of the command that closed it. Cancelling skips the
 * field, while OK ends the dialog only after Validate has stored the name. OnInit binds the field
 * that Validate reads.
 */
#include "app/save_new_effect_dialog.h"

#include "ui/alert_box.h"

using toolbox::Code;

namespace {

constexpr int32_t kErrorTitle = 10000;
constexpr int32_t kNoEffect = 119;
constexpr int32_t kNoName = 120;

} // namespace

SaveNewEffectDialog::SaveNewEffectDialog(text_fx* fx)
    : effect(fx)
{
}

SaveNewEffectDialog::~SaveNewEffectDialog() = default;

bool SaveNewEffectDialog::OnInit()
{
    BindControl(Code("eNam"), &name_field);
    return true;
}

bool SaveNewEffectDialog::OnCommand(uint32_t command, toolbox::Event*)
{
    if (command == Code("not!")) {
        EndDialog(int32_t(Code("not!")));
        return true;
    }
    if (command == Code("ok  ")) {
        // A refused name keeps the dialog open for another try.
        if (Validate())
            EndDialog(int32_t(Code("ok  ")));
        return true;
    }
    return false;
}

bool SaveNewEffectDialog::Validate()
{
    // Checked before the name, so when both are missing only this alert appears.
    if (!effect) {
        AlertBox::ShowFormatted(window, kErrorTitle, kNoEffect);
        return false;
    }
    std::wstring text = name_field.GetText();
    if (text.empty()) {
        AlertBox::ShowFormatted(window, kErrorTitle, kNoName);
        return false;
    }
    // A name of 300 characters is cut to 255.
    if (text.size() > kNameBuffer - 1)
        text.resize(kNameBuffer - 1);
    name = text;
    return true;
}
