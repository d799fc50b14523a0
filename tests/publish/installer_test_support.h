// The installer template the tests build: no real one is ever read.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace installertest {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The installer template as the components folder holds it: the
// executable, the icon, two localisation folders, a file that is none of
// these and, when asked, "main.rsrc".
inline void MakeInstallerTemplate(const fs::path& folder, bool withResourceFile)
{
    WriteText(folder / "Installer", std::string("\xCA\xFE\xBA\xBE installer", 15));
    fs::permissions(folder / "Installer", fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    WriteText(folder / "installer.icns", "icns icon");
    WriteText(folder / "English.lproj" / "Localizable.strings", "\"Install\" = \"Install\";");
    WriteText(folder / "French.lproj" / "Localizable.strings", "\"Install\" = \"Installer\";");
    WriteText(folder / "notes.txt", "not for the bundle");
    if (withResourceFile)
        WriteText(folder / "main.rsrc", "resources");
}

} // namespace installertest
