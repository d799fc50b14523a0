// The installer template the tests build: no real one is ever read.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// A property list whose dictionary holds the given string values, laid
// out as a property-list editor writes one (not as our builders do).
inline std::string PropertyList(const std::vector<std::pair<std::string, std::string>>& strings)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : strings)
        text += "    <key>" + key + "</key>\n    <string>" + value + "</string>\n";
    return text + "</dict>\n</plist>\n";
}

inline const std::vector<std::pair<std::string, std::string>> kInstallerKeys
    = {{"CFBundleExecutable", "Installer"}, {"CFBundlePackageType", "APPL"}, {"CFBundleSignature", "QLmk"}};
inline const std::vector<std::pair<std::string, std::string>> kSaverKeys
    = {{"CFBundleExecutable", "fssx"}, {"CFBundlePackageType", "BNDL"}};

// An installer left by an earlier run: the bundle's property list and one
// old file, which a new installer replaces.
inline void MakeOldInstallerBundle(const fs::path& app)
{
    WriteText(app / "Contents" / "Info.plist", PropertyList(kInstallerKeys));
    WriteText(app / "Contents" / "old", "old");
}

} // namespace installertest
