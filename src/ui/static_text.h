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
    bool Clear(bool redraw);
};
