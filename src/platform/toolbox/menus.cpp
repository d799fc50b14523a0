/*
 * Keeps the toolbox's menus. S().menus owns the MenuData objects, while the menu bar, submenu
 * links and pop-up controls hold plain pointers to them. Functions that are handed a menu look its
 * address up in that list before they read it, so a pointer to a disposed menu gives paramErr or
 * an empty result. Edits made through the setters end in MenuChanged and changes of the bar in
 * MenuBarChanged, when a backend is there to hear them. The application menu has id 0, is built on
 * first use and is put in front of the bar's own menus by MenuBarMenus.
 */
#include <algorithm>

#include "platform/toolbox/state.h"

namespace toolbox {

using detail::S;

namespace {

// Compares addresses only and never reads through the pointer, so it may be asked about null or a
// menu that is already gone.
bool Known(MenuRef menu)
{
    return menu && std::any_of(S().menus.begin(), S().menus.end(), [menu](const std::unique_ptr<MenuData>& m) {
        return m.get() == menu;
    });
}

// Item numbers count from 1: with three items, 1 to 3 pass and 0 and 4 fail. Known must come
// first, since it is what allows menu->items to be read; callers then index with item - 1.
bool ValidItem(MenuRef menu, int32_t item) { return Known(menu) && item >= 1 && size_t(item) <= menu->items.size(); }

void Changed(MenuRef menu)
{
    if (S().backend && menu)
        S().backend->MenuChanged(menu);
}

} // namespace

namespace detail {

// The system's own application menu. Preferences starts disabled: the
// application enables it when it has a preferences dialog.
MenuRef ApplicationMenu()
{
    // No pointer to this menu is kept; it is found by its id. Once disposed, it is built afresh by
    // the next call.
    for (auto& m : S().menus) {
        if (m->id == 0)
            return m.get();
    }
    MenuRef menu = nullptr;
    NewMenu(0, L"Quillet", &menu);
    menu->mnemonic = 0; // Alt+Q
    AppendMenuItem(menu, L"About Quillet", 0, Code("abou"));
    AppendMenuItem(menu, L"", kMenuItemAttrSeparator, 0);
    AppendMenuItem(menu, L"Preferences\u2026", 0, Code("pref"));
    // back() is the item just appended, so this line has to stay directly after the Preferences
    // append, as the key below has to follow Quit.
    menu->items.back().enabled = false;
    AppendMenuItem(menu, L"", kMenuItemAttrSeparator, 0);
    AppendMenuItem(menu, L"Quit Quillet", 0, Code("quit"));
    menu->items.back().command_key = L'Q';
    return menu;
}

} // namespace detail

OSStatus NewMenu(int16_t id, const std::wstring& title, MenuRef* out)
{
    auto menu = std::make_unique<MenuData>();
    menu->id = id;
    menu->title = title;
    if (out)
        *out = menu.get();
    // Only the unique_ptr moves, not the MenuData, so the address handed out above stays valid as
    // the list grows.
    S().menus.push_back(std::move(menu));
    return noErr;
}

// Clears the pointers held by the bar, by other menus' items and by pop-ups before the menu is
// freed. Submenus of the menu's own items are not disposed with it.
OSStatus DisposeMenu(MenuRef menu)
{
    if (!Known(menu))
        return paramErr;
    // The backend is told first, while the menu and its items can still be read.
    if (S().backend)
        S().backend->MenuDisposing(menu);
    auto& bar = S().menu_bar;
    bar.erase(std::remove(bar.begin(), bar.end(), menu), bar.end());
    // An item that showed it as its submenu no longer has one.
    for (auto& m : S().menus) {
        for (MenuItem& item : m->items) {
            if (item.submenu == menu) {
                item.submenu = nullptr;
                Changed(m.get());
            }
        }
    }
    // A pop-up that shows the menu no longer has one.
    for (auto& w : S().windows) {
        for (auto& c : w->controls) {
            if (c->menu == menu) {
                c->menu = nullptr;
                c->owns_menu = false;
            }
        }
    }
    auto& list = S().menus;
    // Erasing the owning entry deletes the menu, so this comes last.
    list.erase(std::remove_if(
                   list.begin(), list.end(), [menu](const std::unique_ptr<MenuData>& m) { return m.get() == menu; }),
        list.end());
    return noErr;
}

// The new item goes to the end, so its number is what CountMenuItems returns right after the call.
OSStatus AppendMenuItem(MenuRef menu, const std::wstring& text, uint32_t attributes, FourCharCode command)
{
    if (!Known(menu))
        return paramErr;
    MenuItem item;
    item.text = text;
    item.attributes = attributes;
    item.command = command;
    menu->items.push_back(item);
    Changed(menu);
    return noErr;
}

OSStatus DeleteMenuItem(MenuRef menu, int32_t item)
{
    if (!ValidItem(menu, item))
        return paramErr;
    // Later items move down by one: when item 2 of 4 goes, the old item 3 becomes 2. Item numbers
    // kept from before no longer fit.
    menu->items.erase(menu->items.begin() + (item - 1));
    Changed(menu);
    return noErr;
}

int32_t CountMenuItems(MenuRef menu) { return Known(menu) ? int32_t(menu->items.size()) : 0; }

OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, int32_t item, MenuRef submenu)
{
    // A menu never shows itself below one of its own items.
    if (!ValidItem(menu, item) || (submenu && (!Known(submenu) || submenu == menu)))
        return paramErr;
    // A null submenu takes the link off. The item does not own the submenu; DisposeMenu clears the
    // link when the submenu goes.
    menu->items[item - 1].submenu = submenu;
    Changed(menu);
    return noErr;
}

OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, int32_t item, MenuRef* out)
{
    if (!ValidItem(menu, item))
        return paramErr;
    if (out)
        *out = menu->items[item - 1].submenu;
    return noErr;
}

OSStatus GetMenuItemText(MenuRef menu, int32_t item, std::wstring* out)
{
    if (!ValidItem(menu, item))
        return paramErr;
    if (out)
        *out = menu->items[item - 1].text;
    return noErr;
}

// The first match wins, and 0 means none, since item numbers start at 1. Command 0 matches
// separators and other items made without a command.
int32_t FindMenuItemWithCommand(MenuRef menu, FourCharCode command)
{
    if (!Known(menu))
        return 0;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        if (menu->items[i].command == command)
            return int32_t(i + 1);
    }
    return 0;
}

OSStatus SetMenuItemModifiers(MenuRef menu, int32_t item, uint8_t modifiers)
{
    if (!ValidItem(menu, item))
        return paramErr;
    menu->items[item - 1].modifiers = modifiers;
    Changed(menu);
    return noErr;
}

OSStatus SetMenuItemCommandKey(MenuRef menu, int32_t item, bool virtual_key, uint16_t key)
{
    if (!ValidItem(menu, item))
        return paramErr;
    menu->items[item - 1].virtual_key = virtual_key;
    menu->items[item - 1].command_key = key;
    Changed(menu);
    return noErr;
}

OSStatus EnableMenuItem(MenuRef menu, int32_t item, bool enable)
{
    if (!Known(menu))
        return paramErr;
    // Item 0 stands for the menu itself, whose flag is kept apart from those of its items.
    if (item == 0) {
        menu->enabled = enable;
    } else {
        if (!ValidItem(menu, item))
            return paramErr;
        menu->items[item - 1].enabled = enable;
    }
    Changed(menu);
    return noErr;
}

// A null menu means the application menu. All items with the command are set, not just the first;
// when none has it, the result is still noErr.
OSStatus EnableMenuCommand(MenuRef menu, FourCharCode command, bool enable)
{
    if (!menu)
        menu = detail::ApplicationMenu();
    if (!Known(menu))
        return paramErr;
    for (auto& item : menu->items) {
        if (item.command == command)
            item.enabled = enable;
    }
    Changed(menu);
    return noErr;
}

bool IsMenuCommandEnabled(MenuRef menu, FourCharCode command)
{
    if (!menu)
        menu = detail::ApplicationMenu();
    int32_t item = FindMenuItemWithCommand(menu, command);
    // A positive item number also proves that the menu is known, so the test must stay ahead of
    // the reads through menu.
    return item > 0 && menu->enabled && menu->items[item - 1].enabled;
}

MenuRef GetApplicationMenu() { return detail::ApplicationMenu(); }

// Returns a copy, so a caller may dispose menus while walking it.
std::vector<MenuRef> MenuBarMenus()
{
    std::vector<MenuRef> out{detail::ApplicationMenu()};
    out.insert(out.end(), S().menu_bar.begin(), S().menu_bar.end());
    return out;
}

// Looks only in the bar: submenus, pop-up menus and an application menu outside the bar are not
// found.
MenuRef GetMenuHandle(int16_t id)
{
    for (MenuRef m : S().menu_bar) {
        if (m->id == id)
            return m;
    }
    return nullptr;
}

void SetMenuBarWindow(WindowRef window)
{
    S().menu_bar_window = detail::Live(window) ? window : nullptr;
    if (S().backend)
        S().backend->MenuBarChanged();
}

// Checked again on reading, because the window may have been disposed since it was set.
WindowRef GetMenuBarWindow() { return detail::Live(S().menu_bar_window) ? S().menu_bar_window : nullptr; }

void SetMenuBar(std::vector<MenuRef> menus)
{
    std::vector<MenuRef> kept;
    for (MenuRef m : menus) {
        if (Known(m))
            kept.push_back(m);
    }
    // Menus that drop out of the bar are not disposed; they stay in S().menus until DisposeMenu.
    S().menu_bar = std::move(kept);
    if (S().backend)
        S().backend->MenuBarChanged();
}

} // namespace toolbox
