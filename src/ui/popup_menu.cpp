/*
 * Runs a pop-up button whose items live in a toolbox menu, which the item methods fetch from the
 * control each time. A pop-up made by Create and one bound to a layout's control therefore work
 * alike. The menu member is set in Create and tells Destroy that there is a menu to dispose of.
 * The control's value counts items from 1 and callers' indexes count from 0, so value 0 reads as
 * index -1, no selection.
 */
#include "ui/popup_menu.h"

#include <algorithm>

#include "ui/localized.h"

using namespace toolbox;

PopupMenu::~PopupMenu() { PopupMenu::Destroy(); }

bool PopupMenu::Create(Window* window, uint32_t command, const Rect& bounds, const std::wstring& title)
{
    if (!Control::Create(window, command, bounds, title))
        return false;
    if (!NewControl(window, ControlKind::PopupButton, bounds, title))
        return false;
    MenuRef made = nullptr;
    NewMenu(9999, L"", &made);
    menu = made;
    SetControlMenu(control, menu);
    return FinishCreate(window, command);
}

bool PopupMenu::Destroy()
{
    if (hit_handler)
        RemoveEventHandler(hit_handler);
    hit_handler.reset();
    // Only a menu this wrapper made is ours to dispose; a pop-up bound from a
    // layout keeps the layout's menu.
    if (menu) {
        // The control lets go of the menu first, so that it does not refer to a disposed one.
        if (owned && control)
            SetControlMenu(control, nullptr);
        DisposeMenu(menu);
        menu = nullptr;
    }
    return Control::Destroy();
}

bool PopupMenu::OnAttached()
{
    // Attaching again replaces the earlier handler instead of adding a second. The handler itself
    // declines the event, which leaves it to others.
    if (hit_handler)
        RemoveEventHandler(hit_handler);
    InstallEventHandler(
        GetControlEventTarget(control), {{Code("cntl"), 1}}, [](Event&) { return eventNotHandledErr; }, &hit_handler);
    return true;
}

int32_t PopupMenu::Append(const std::wstring& text, uint32_t attributes)
{
    MenuRef m = nullptr;
    OSStatus status = GetControlMenu(control, &m);
    if (status != noErr) {
        last_status = status;
        return -1;
    }
    AppendMenuItem(m, text, attributes, 0);
    int32_t count = CountMenuItems(m);
    // The value's range follows the items: with three of them it is 1 to 3. The count returned is
    // thus the last item's value, one more than its index for SetSelected.
    SetControlMinimum(control, 1);
    SetControlMaximum(control, count);
    return count;
}

int32_t PopupMenu::AppendItem(const std::wstring& text) { return Append(text, 0); }

int32_t PopupMenu::AppendLocalizedItem(int32_t number) { return Append(ui::LocalizedOrKey(number), 0); }

int32_t PopupMenu::AppendSeparator() { return Append(L"", kMenuItemAttrSeparator); }

bool PopupMenu::RemoveAll()
{
    MenuRef m = nullptr;
    if (GetControlMenu(control, &m) != noErr)
        return false;
    for (int32_t n = CountMenuItems(m); n > 0; --n)
        DeleteMenuItem(m, n);
    SetControlMinimum(control, 0);
    SetControlMaximum(control, 0);
    return true;
}

int32_t PopupMenu::GetItemCount()
{
    MenuRef m = nullptr;
    if (GetControlMenu(control, &m) != noErr)
        return 0;
    return CountMenuItems(m);
}

bool PopupMenu::SetSelected(int32_t index)
{
    int32_t count = GetItemCount();
    // With three items, index 7 is cut to 2 and the value becomes 3; a negative index selects the
    // first item.
    index = std::clamp(index, 0, std::max(0, count - 1));
    SetControlValue(control, index + 1);
    return true;
}

int32_t PopupMenu::GetSelected(std::wstring* text)
{
    int32_t value = GetControlValue(control);
    if (text) {
        text->clear();
        MenuRef m = nullptr;
        if (value > 0 && GetControlMenu(control, &m) == noErr)
            GetMenuItemText(m, value, text);
    }
    return value - 1;
}

int32_t PopupMenu::FindItem(const std::wstring& text)
{
    MenuRef m = nullptr;
    if (GetControlMenu(control, &m) != noErr)
        return -1;
    int32_t count = CountMenuItems(m);
    for (int32_t i = 1; i <= count; ++i) {
        std::wstring item;
        GetMenuItemText(m, i, &item);
        // The match is exact, case included, and the first of several equal items wins.
        if (item == text)
            return i - 1;
    }
    return -1;
}
