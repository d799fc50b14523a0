/*
 * Installs the menu bar from the layouts, takes the Quit and Preferences items out of the menus
 * with ids 1000 and 1001, and wraps single menus for other code. Menu hands each change straight
 * to the toolbox menu it refers to and keeps no copy of the items, so counts and positions are
 * read afresh. Toolbox positions count from 1, while RemoveItem and SetHierarchicalMenu take
 * indexes from 0.
 */
#include "ui/menu.h"

#include "platform/toolbox/nib.h"
#include "ui/nib_file.h"

using namespace toolbox;

namespace {

// Deletes the item with the command and the separator above it.
void RemoveWithSeparator(int16_t menu_id, FourCharCode command)
{
    MenuRef menu = GetMenuHandle(menu_id);
    int32_t item = FindMenuItemWithCommand(menu, command);
    if (item == 0)
        return;
    if (item > 1)
        DeleteMenuItem(menu, item - 1);
    // The first deletion moves the item up, so its old position no longer holds: an item at 5
    // loses its neighbour at 4 and is then found at 4.
    item = FindMenuItemWithCommand(menu, command);
    if (item != 0)
        DeleteMenuItem(menu, item);
}

} // namespace

bool LoadMenuBar()
{
    if (SetMenuBarFromNib(GetNibRef()->GetRef(), "IDR_MENU") != noErr)
        return false;
    EnableMenuCommand(nullptr, Code("pref"), true);
    RemoveWithSeparator(1000, Code("quit"));
    RemoveWithSeparator(1001, Code("pref"));
    return true;
}

MenuRef MenuBar::GetMenu(int16_t menu_id) { return GetMenuHandle(menu_id); }

bool Menu::Create(int16_t menu_id, const std::wstring& new_title)
{
    title = new_title.substr(0, 255);
    MenuRef made = nullptr;
    if (NewMenu(menu_id, title, &made) != noErr)
        return false;
    menu_ref = made;
    valid = true;
    return true;
}

int32_t Menu::GetItemCount() { return CountMenuItems(menu_ref); }

bool Menu::AppendItem(uint32_t command, const std::wstring& text, int32_t modifiers, int32_t key, bool virtual_key)
{
    if (AppendMenuItem(menu_ref, text, 0, command) != noErr)
        return false;
    // The new item is the last one, so the count is its position for the calls below.
    int32_t item = CountMenuItems(menu_ref);
    if (modifiers != 0)
        SetMenuItemModifiers(menu_ref, item, uint8_t(modifiers & 0xFF));
    if (key != 0)
        SetMenuItemCommandKey(menu_ref, item, virtual_key, uint16_t(key & 0xFFFF));
    return true;
}

bool Menu::AppendSeparator() { return AppendMenuItem(menu_ref, L"", kMenuItemAttrSeparator, 0) == noErr; }

bool Menu::RemoveItem(uint32_t command_or_index, bool by_index)
{
    // Index 2 becomes position 3; a command that is not found gives 0 and fails the check below.
    int32_t item = by_index ? int32_t(command_or_index) + 1 : FindMenuItemWithCommand(menu_ref, command_or_index);
    if (item <= 0)
        return false;
    return DeleteMenuItem(menu_ref, item) == noErr;
}

bool Menu::RemoveAll()
{
    // Going from the last item to the first keeps the positions still to be deleted unchanged.
    for (int32_t n = CountMenuItems(menu_ref); n > 0; --n)
        DeleteMenuItem(menu_ref, n);
    return true;
}

bool Menu::Enable(uint32_t command_or_index, bool by_index, bool enable)
{
    // By index the number goes to the menu as it is: items count from 1 there
    // and 0 stands for the whole menu.
    if (by_index)
        EnableMenuItem(menu_ref, int32_t(command_or_index), enable);
    else
        EnableMenuCommand(menu_ref, command_or_index, enable);
    return true;
}

bool Menu::SetHierarchicalMenu(int32_t item_index, const Menu& submenu)
{
    return item_index >= 0 && SetMenuItemHierarchicalMenu(menu_ref, item_index + 1, submenu.GetMenuRef()) == noErr;
}
