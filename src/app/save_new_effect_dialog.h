// The small modal dialog that asks for the name of a new preset made from
// the effect chosen in the effect palette.
#pragma once

#include <cstdint>
#include <string>

#include "ui/edit_text.h"
#include "ui/window.h"

class text_fx;

class SaveNewEffectDialog : public Window {
public:
    // Names are cut to what this many wide characters hold, the last one
    // kept for the terminator as the name field's buffer does.
    static constexpr size_t kNameBuffer = 256;

    explicit SaveNewEffectDialog(text_fx* effect);
    ~SaveNewEffectDialog() override;

    bool OnInit() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;

    // Alerts 119 (no effect) or 120 (no name) and false; otherwise takes the
    // typed name.
    bool Validate();
    // The confirmed name; empty until OK succeeded.
    const std::wstring& GetName() const { return name; }
    EditText& GetNameField() { return name_field; }

private:
    EditText name_field;
    text_fx* effect = nullptr;
    std::wstring name;
};
