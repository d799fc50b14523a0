// The user's own folders as the desktop names them (the XDG user
// directories): home, Documents, Desktop, and the folder a file dialog
// starts in. Native paths (UTF-8 bytes as the file system has them).
#pragma once

#include <string>

// The value of XDG_<name>_DIR ("DESKTOP", "DOCUMENTS" …) in the desktop's
// list of user folders, $XDG_CONFIG_HOME/user-dirs.dirs (by default
// ~/.config/user-dirs.dirs), read as xdg-user-dir reads it: "$HOME/…" is
// below home, any other value must be absolute; the last line for the name
// wins. Empty when the file, the name or a usable value is missing.
std::string UserDirFromFile(const std::string& name);

// $HOME when it is absolute, else the account's home folder; empty when
// neither is known.
std::string HomeFolder();

// A base folder of the user's as the environment names it: $<variable>
// (XDG_CACHE_HOME, XDG_STATE_HOME …) when it is absolute, else
// $HOME/<home_fallback> when $HOME is; empty when neither is.
std::string XdgBaseFolder(const char* variable, const char* home_fallback);

// The user's Documents folder as `xdg-user-dir DOCUMENTS` names it (an
// absolute XDG_DOCUMENTS_DIR in the environment first, then the desktop's
// list), when it is a folder; else home.
std::string DocumentsFolder();

// The Desktop folder: the one the desktop names (an absolute
// XDG_DESKTOP_DIR in the environment first, then the desktop's list) when
// it is a folder, else ~/Desktop when it is one, else home.
std::string DesktopFolder();

// The folder a save, export or open dialog starts in: the project file's
// folder, else the last folder used, else the Documents folder, else home;
// the first of them that is a folder. Empty arguments are skipped.
std::string DialogStartFolder(const std::string& project_file, const std::string& last_folder);
