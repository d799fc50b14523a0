/*
 * Creates four kinds of control and handles their state and icons. Each full Create takes the same
 * steps: the base Create checks that nothing is held yet, NewControl makes the toolbox control,
 * and FinishCreate gives it its identity and takes ownership. Push and radio buttons share
 * ShowIcon and keep one icon registration each, given back when it is replaced or the button is
 * destroyed.
 */
#include "ui/buttons.h"

#include "ui/localized.h"
#include "ui/window.h"

using namespace toolbox;

namespace {

// icon and icon_type are the caller's fields and change only on success. If either toolbox call
// refuses, the new registration is undone and the button keeps its earlier icon.
bool ShowIcon(ControlRef control, int32_t number, uint32_t type, IconRef& icon, uint32_t& icon_type)
{
    IconRef registered;
    if (RegisterIcon(number, type, &registered) != noErr)
        return false;
    ButtonContent content;
    content.kind = ContentKind::Icon;
    content.icon = registered;
    if (SetButtonContent(control, content) != noErr) {
        UnregisterIcon(type, registered);
        return false;
    }
    // The old icon is given back only now, when the button already shows the new one.
    if (icon)
        UnregisterIcon(icon_type, icon);
    icon = registered;
    icon_type = type;
    return true;
}

} // namespace

// Runs before the base destructor, so the registration is given back before the control itself is
// disposed of.
PushButton::~PushButton()
{
    if (icon)
        UnregisterIcon(icon_type, icon);
}

bool PushButton::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& title)
{
    // Without this check a second Create would overwrite the handle of the control already held.
    if (!Control::Create(window, command, bounds, title))
        return false;
    if (!NewControl(window, ControlKind::PushButton, bounds, title))
        return false;
    return FinishCreate(window, command);
}

bool PushButton::Create(Window* window, uint32_t command, const Rect& bounds, int32_t number)
{
    return Create(window, command, bounds, ui::LocalizedOrKey(number));
}

int32_t PushButton::GetDefaultHeight() { return 17; }

bool PushButton::SetTitle(const std::wstring& title, bool redraw)
{
    if (SetControlTitle(control, title) != noErr)
        return false;
    if (redraw)
        Draw1Control(control);
    return true;
}

bool PushButton::SetIcon(int32_t number, uint32_t type) { return ShowIcon(control, number, type, icon, icon_type); }

bool CheckBox::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& title)
{
    if (!Control::Create(window, command, bounds, title))
        return false;
    if (!NewControl(window, ControlKind::CheckBox, bounds, title))
        return false;
    control->auto_toggle = true;
    return FinishCreate(window, command);
}

bool CheckBox::Create(Window* window, uint32_t command, const Rect& bounds, int32_t number)
{
    return Create(window, command, bounds, ui::LocalizedOrKey(number));
}

void CheckBox::SetChecked(bool on, bool redraw)
{
    SetControlValue(control, on ? 1 : 0);
    if (redraw)
        Draw1Control(control);
}

void CheckBox::Toggle(bool redraw) { SetChecked(!IsChecked(), redraw); }

// Any value but 0 counts as checked, so Toggle turns a value of 2 into 0.
bool CheckBox::IsChecked() { return GetControlValue(control) != 0; }

RadioButton::~RadioButton()
{
    if (icon)
        UnregisterIcon(icon_type, icon);
}

bool RadioButton::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& title)
{
    if (!Control::Create(window, command, bounds, title))
        return false;
    if (!NewControl(window, ControlKind::RadioButton, bounds, title))
        return false;
    // A click leaves the value alone. Nothing here links the buttons of a group, so the window has
    // to check one and clear the others through SetChecked.
    control->auto_toggle = false;
    return FinishCreate(window, command);
}

void RadioButton::SetChecked(bool on, bool redraw)
{
    SetControlValue(control, on ? 1 : 0);
    if (redraw)
        Draw1Control(control);
}

bool RadioButton::IsChecked() { return GetControlValue(control) != 0; }

bool RadioButton::SetIcon(int32_t number, uint32_t type) { return ShowIcon(control, number, type, icon, icon_type); }

bool GroupBox::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& title)
{
    if (!Control::Create(window, command, bounds, title))
        return false;
    if (!NewControl(window, ControlKind::GroupBox, bounds, title))
        return false;
    control->primary = true;
    return FinishCreate(window, command);
}
