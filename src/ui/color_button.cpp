/*
 * Keeps a colour, the swatch picture made from it and a click handler together. Create and the
 * base's Attach both pass through OnAttached, which installs the handler and shows the current
 * colour; after that SetColor rebuilds the picture at each change. The handler calls OnClick,
 * which runs the chooser.
 */
#include "ui/color_button.h"

#include "platform/toolbox/backend.h"
#include "ui/window.h"

using namespace toolbox;

// The handler holds a pointer to this object, so it has to be removed before the object goes.
ColorButton::~ColorButton()
{
    if (hit_handler)
        RemoveEventHandler(hit_handler);
    ReleaseSwatch();
}

bool ColorButton::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& title)
{
    if (!Control::Create(window, command, bounds, title))
        return false;
    if (!NewControl(window, ControlKind::BevelButton, bounds, title))
        return false;
    OnAttached();
    return FinishCreate(window, command);
}

bool ColorButton::OnAttached()
{
    // After a second attach the earlier control's handler would otherwise still call this object.
    if (hit_handler)
        RemoveEventHandler(hit_handler);
    InstallEventHandler(
        GetControlEventTarget(control), {{Code("cntl"), 1}}, [this](Event&) { return OnClick(); }, &hit_handler);
    SetColor(color, false);
    return true;
}

// Each 8-bit channel c becomes c * 257, so 0xFF is 65535.
RGBColor ColorButton::ToRGB(uint32_t c)
{
    return RGBColor{uint16_t((c & 0xFF) * 257), uint16_t(((c >> 8) & 0xFF) * 257), uint16_t(((c >> 16) & 0xFF) * 257)};
}

uint32_t ColorButton::FromRGB(const RGBColor& rgb)
{
    // Division drops the remainder: 65535 gives 255, but 256 gives 0. Values made by ToRGB come
    // back exactly.
    return uint32_t(rgb.red / 257) | (uint32_t(rgb.green / 257) << 8) | (uint32_t(rgb.blue / 257) << 16);
}

void ColorButton::ReleaseSwatch()
{
    if (!swatch)
        return;
    // The button lets go of the picture first. With no control held, only the picture is dropped.
    if (control)
        SetButtonContent(control, ButtonContent{});
    swatch.reset();
}

void ColorButton::SetColor(uint32_t new_color, bool redraw)
{
    // Kept even when there is no control, so a colour set before creation appears once OnAttached
    // runs.
    color = new_color;
    ReleaseSwatch();
    if (!control)
        return;
    Rect bounds;
    GetControlBounds(control, &bounds);
    auto picture = std::make_shared<Picture>();
    picture->width = bounds.right - bounds.left;
    picture->height = bounds.bottom - bounds.top;
    picture->fill = ToRGB(color);
    swatch = picture;
    ButtonContent content;
    content.kind = ContentKind::Picture;
    content.picture = swatch;
    SetButtonContent(control, content);
    // Nothing is drawn while the button or its window cannot be seen.
    if (redraw && IsControlVisible(control) && IsWindowVisible(control->owner))
        Draw1Control(control);
}

OSStatus ColorButton::OnClick()
{
    if (!picker_enabled)
        return eventNotHandledErr;
    RGBColor chosen;
    if (GetColorChooser().Choose(L"Choose a color", ToRGB(color), &chosen))
        SetColor(FromRGB(chosen), true);
    // The window hears of the click after the picker has closed.
    return eventNotHandledErr;
}
