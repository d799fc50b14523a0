// The main window's recent projects: the list of project files opened or
// saved lately, shown as a submenu whose items open them. Item i sends the
// command 5000 + i.
#pragma once

#include <cstdint>

#include "app/recent_path_list.h"
#include "ui/menu.h"

class RecentProjects {
public:
    static constexpr uint32_t kFirstCommand = 5000;

    RecentProjects() = default;
    RecentProjects(const RecentProjects&) = delete;
    RecentProjects& operator=(const RecentProjects&) = delete;
    // Takes the submenu away from its item and frees it.
    ~RecentProjects();

    // Makes the submenu and shows it under the parent's item at the index
    // (from 0). False, with no submenu, when either fails.
    bool Attach(toolbox::MenuRef parent, int32_t item_index, int16_t submenu_id);
    // One item for each shown entry, most recent first.
    bool RebuildMenu();
    // The entry a command of the submenu stands for; null for any other.
    const Path* FindCommand(uint32_t command);

    void SetCapacity(int32_t capacity, bool rebuild);
    bool Add(const Path& path, bool rebuild);
    // The settings' list takes this one's entries (and turns them round).
    void CopyTo(RecentPathList& settings_list) const { settings_list.Assign(list); }
    void CopyFrom(const RecentPathList& settings_list) { list.Assign(settings_list); }

    const RecentPathList& List() const { return list; }
    Menu& Submenu() { return submenu; }

private:
    uint32_t first_command = kFirstCommand;
    RecentPathList list;
    Menu submenu;
};
