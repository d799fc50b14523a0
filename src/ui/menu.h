// The menu bar loaded from the layouts, and two thin wrappers: MenuBar finds
// a menu of the bar by id, Menu changes the items of one menu.
#pragma once

#include <cstdint>
#include <string>

#include "platform/toolbox/toolbox.h"

// Sets the menu bar from the layout "IDR_MENU" and moves Quit and
// Preferences to the application menu, where the system keeps them.
bool LoadMenuBar();

class MenuBar {
public:
    toolbox::MenuRef GetMenu(int16_t menu_id);
};

class Menu {
public:
    explicit Menu(toolbox::MenuRef menu = nullptr)
        : menu_ref(menu)
        , valid(menu != nullptr)
    {
    }
    // The menu belongs to the menu bar or to its creator, not to the wrapper.
    ~Menu() = default;

    bool Create(int16_t menu_id, const std::wstring& title);
    int32_t GetItemCount();
    bool AppendItem(uint32_t command, const std::wstring& text, int32_t modifiers, int32_t key, bool virtual_key);
    bool AppendSeparator();
    bool RemoveItem(uint32_t command_or_index, bool by_index);
    bool RemoveAll();
    bool Enable(uint32_t command_or_index, bool by_index, bool enable);
    // Shows the submenu under the item at the index (from 0).
    bool SetHierarchicalMenu(int32_t item_index, const Menu& submenu);

    toolbox::MenuRef GetMenuRef() const { return menu_ref; }
    bool IsValid() const { return valid; }
    const std::wstring& GetTitle() const { return title; }

private:
    toolbox::MenuRef menu_ref = nullptr;
    std::wstring title;
    bool valid = false;
};
