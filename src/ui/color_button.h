// A bevel button that shows a colour swatch and, when clicked, lets the user
// choose another colour before the window hears of the click.
#pragma once

#include "ui/control.h"

class ColorButton : public Control {
public:
    using Control::Create;
    ~ColorButton() override;
    bool Create(Window* window, uint32_t command, const toolbox::Rect& bounds, const std::wstring& title) override;
    bool OnAttached() override;
    // colour: 0x00BBGGRR, red in the low byte.
    void SetColor(uint32_t color, bool redraw);
    uint32_t GetColor() const { return color; }

    static toolbox::RGBColor ToRGB(uint32_t color);
    static uint32_t FromRGB(const toolbox::RGBColor& rgb);

protected:
    toolbox::OSStatus OnClick();
    void ReleaseSwatch();

    uint32_t color = 0;
    bool picker_enabled = true;
    toolbox::PicHandle swatch;
    toolbox::EventHandlerRef hit_handler;
};
