/*
 * Ties menu items to list entries by position alone: item i sends first_command + i, and
 * FindCommand subtracts that base to index the list. After a change to the list without a rebuild,
 * RebuildMenu has to run before the next lookup, or positions and entries may no longer match.
 */
#include "app/recent_projects.h"

#include <algorithm>

using namespace toolbox;

RecentProjects::~RecentProjects()
{
    // Disposing also empties the item that showed it.
    if (submenu.IsValid())
        DisposeMenu(submenu.GetMenuRef());
}

bool RecentProjects::Attach(MenuRef parent, int32_t item_index, int16_t submenu_id)
{
    if (!parent || submenu.IsValid())
        return false;
    Menu made;
    if (!made.Create(submenu_id, L"tt"))
        return false;
    first_command = kFirstCommand;
    if (!Menu(parent).SetHierarchicalMenu(item_index, made)) {
        // The member does not hold this menu yet, so the destructor would not free it.
        DisposeMenu(made.GetMenuRef());
        return false;
    }
    submenu = made;
    return true;
}

bool RecentProjects::RebuildMenu()
{
    if (!submenu.IsValid())
        return true;
    submenu.RemoveAll();
    // A negative capacity counts as 0; 8 entries with capacity 5 give 5 items.
    const int32_t shown = std::min(list.Count(), std::max(list.capacity, 0));
    for (int32_t i = 0; i < shown; ++i)
        submenu.AppendItem(first_command + uint32_t(i), list.At(i)->GetFullPath(), 0, 0, false);
    return true;
}

const Path* RecentProjects::FindCommand(uint32_t command)
{
    if (!submenu.IsValid())
        return nullptr;
    const uint32_t items = uint32_t(submenu.GetItemCount());
    // Testing the lower bound first keeps the unsigned subtraction from wrapping.
    if (command < first_command || command - first_command >= items)
        return nullptr;
    return list.At(int32_t(command - first_command));
}

void RecentProjects::SetCapacity(int32_t capacity, bool rebuild)
{
    list.capacity = capacity;
    if (rebuild)
        RebuildMenu();
}

bool RecentProjects::Add(const Path& path, bool rebuild)
{
    list.Add(path);
    if (rebuild)
        RebuildMenu();
    return true;
}
