// Screen saver fixtures: a synthetic saver template (an executable holding
// the placeholder, a localisation folder and both plug-in items), small
// movies, and the settings that point at them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "projector_test_support.h"
#include "publish/screen_saver.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

namespace savertest {

namespace fs = std::filesystem;
using projectortest::Bytes;

inline const std::string kPlaceholder = "XXXXXXXXXXXXXXXXZZZZZZZZ";

// A plain movie of n bytes (at least 31): SWF 6, a 20 × 20 twips stage,
// 12 fps, one frame: a black background, an unknown tag (code 1000) holding
// filler bytes, ShowFrame and End.
inline Bytes PlainMovie(std::uint32_t n = 64)
{
    Bytes b = {'F', 'W', 'S', 6, 0, 0, 0, 0, 0x30, 0x14, 0x00, 0xA0, 0x00, 12, 1, 0};
    projectortest::Append(b, {0x43, 0x02, 0, 0, 0});
    const std::uint32_t filler = n - std::uint32_t(b.size()) - 6 - 4;
    projectortest::Append(b,
        {0x3F, 0xFA, std::uint8_t(filler), std::uint8_t(filler >> 8), std::uint8_t(filler >> 16),
            std::uint8_t(filler >> 24)});
    for (std::uint32_t i = 0; i < filler; ++i)
        b.push_back(std::uint8_t(i * 13 + 1));
    projectortest::Append(b, {0x40, 0x00, 0x00, 0x00});
    for (int i = 0; i < 4; ++i)
        b[4 + std::size_t(i)] = std::uint8_t(n >> (8 * i));
    return b;
}

// The saver template folder as the components folder holds it: "fssx" with
// the placeholder at offset 64, "English.lproj" with one strings file, the
// universal plug-in folder and the plain one.
inline void MakeSaverTemplate(const fs::path& folder)
{
    Bytes exe(64, 0xCC);
    projectortest::Append(exe, kPlaceholder);
    exe.resize(128, 0xEE);
    projectortest::WriteBytes(folder / "fssx", exe);
    fs::permissions(folder / "fssx",
        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read
            | fs::perms::others_exec);
    projectortest::WriteBytes(
        folder / "English.lproj" / "Localizable.strings", Bytes{'"', 'a', '"', '=', '"', 'b', '"', ';'});
    projectortest::WriteBytes(folder / "Flash Player.plugin" / "Contents" / "Info.plist", Bytes{'p', 'l', 'u', 'g'});
    projectortest::WriteBytes(folder / "fprx", Bytes{'f', 'p', 'r', 'x'});
}

// Every entry below the folder, as relative paths, sorted.
inline std::vector<std::string> Tree(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.push_back(fs::relative(e.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace savertest
