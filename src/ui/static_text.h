// A label.
#pragma once

#include "ui/control.h"

class StaticText : public Control {
public:
    // The form without text makes nothing and succeeds.
    bool Create() override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& text) override;
    // A number without a translation gives an empty label.
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, int32_t string_number) override;
    int32_t GetDefaultHeight() override;
    bool SetText(const std::wstring& text, bool redraw);
    // A text that may not fit one line (a message, a question naming a file
    // or a folder) wraps as an alert's texts do: at word boundaries, a word
    // longer than the label where the label ends, the label growing
    // downward (and what lies below it moving down) until it shows whole.
    bool SetWrapping(bool wraps);
    bool Clear(bool redraw);
};
