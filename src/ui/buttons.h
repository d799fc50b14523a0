// Push buttons, check boxes, radio buttons and group boxes.
#pragma once

#include "ui/control.h"

class PushButton : public Control {
public:
    using Control::Create;
    ~PushButton() override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& title) override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, int32_t string_number) override;
    int32_t GetDefaultHeight() override;
    bool SetTitle(const std::wstring& title, bool redraw);
    // Shows the icon family of an application resource as the content.
    bool SetIcon(int32_t resource_number, uint32_t icon_type);

protected:
    toolbox::IconRef icon;
    uint32_t icon_type = 0;
};

class CheckBox : public Control {
public:
    using Control::Create;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& title) override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, int32_t string_number) override;
    void SetChecked(bool on, bool redraw);
    void Toggle(bool redraw = true);
    bool IsChecked();
};

// Its value changes only when the window's code sets it: a click reports the
// hit and leaves the group to the window.
class RadioButton : public Control {
public:
    using Control::Create;
    ~RadioButton() override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& title) override;
    void SetChecked(bool on, bool redraw);
    bool IsChecked();
    bool SetIcon(int32_t resource_number, uint32_t icon_type);

protected:
    toolbox::IconRef icon;
    uint32_t icon_type = 0;
};

class GroupBox : public Control {
public:
    using Control::Create;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& title) override;
};
