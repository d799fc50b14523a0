// What the install tests share: a reader of AppleDouble sidecars written
// from the format (magic, entry table, Finder information and resource
// fork entries; not from our file layer), and a comparison of two folder
// trees item by item.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "publish_test_support.h"

namespace installtest {

namespace fs = std::filesystem;

struct Sidecar {
    std::string finder_info; // the 32 bytes, or empty
    std::string resource_fork;
};

inline std::uint32_t Be32(const std::string& s, std::size_t at)
{
    return (std::uint32_t(std::uint8_t(s.at(at))) << 24) | (std::uint32_t(std::uint8_t(s.at(at + 1))) << 16)
        | (std::uint32_t(std::uint8_t(s.at(at + 2))) << 8) | std::uint32_t(std::uint8_t(s.at(at + 3)));
}

inline fs::path SidecarOf(const fs::path& item) { return item.parent_path() / ("._" + item.filename().string()); }

// The sidecar beside the item; nothing when there is none.
inline std::optional<Sidecar> ReadSidecar(const fs::path& item)
{
    const fs::path path = SidecarOf(item);
    if (!fs::exists(path))
        return std::nullopt;
    const std::string bytes = publishtest::Slurp(path);
    Sidecar sidecar;
    EXPECT_GE(bytes.size(), 26u) << path;
    if (bytes.size() < 26)
        return sidecar;
    EXPECT_EQ(Be32(bytes, 0), 0x00051607u) << "AppleDouble magic of " << path;
    const std::size_t count = (std::uint8_t(bytes[24]) << 8) | std::uint8_t(bytes[25]);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 26 + 12 * i;
        const std::uint32_t id = Be32(bytes, at);
        const std::size_t offset = Be32(bytes, at + 4);
        const std::size_t length = Be32(bytes, at + 8);
        EXPECT_LE(offset + length, bytes.size());
        if (id == 9)
            sidecar.finder_info = bytes.substr(offset, length);
        else if (id == 2)
            sidecar.resource_fork = bytes.substr(offset, length);
    }
    return sidecar;
}

// The Finder type, creator and flags a sidecar holds ("????" when none).
struct FileInfo {
    std::uint32_t type = 0x3F3F3F3F;
    std::uint32_t creator = 0x3F3F3F3F;
    std::uint16_t flags = 0;
    bool operator==(const FileInfo&) const = default;
};

inline FileInfo ReadFileInfo(const fs::path& item)
{
    FileInfo info;
    const auto sidecar = ReadSidecar(item);
    if (sidecar && sidecar->finder_info.size() >= 10) {
        const std::string& f = sidecar->finder_info;
        if (Be32(f, 0))
            info.type = Be32(f, 0);
        if (Be32(f, 4))
            info.creator = Be32(f, 4);
        info.flags = std::uint16_t((std::uint8_t(f[8]) << 8) | std::uint8_t(f[9]));
    }
    return info;
}

inline std::string ResourceFork(const fs::path& item)
{
    const auto sidecar = ReadSidecar(item);
    return sidecar ? sidecar->resource_fork : std::string();
}

// The items below the folder, sidecars left out, by relative path.
inline std::vector<std::string> Items(const fs::path& folder)
{
    std::vector<std::string> items;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        if (e.path().filename().string().rfind("._", 0) == 0)
            continue;
        items.push_back(fs::relative(e.path(), folder).string());
    }
    std::sort(items.begin(), items.end());
    return items;
}

// Every item of one tree is in the other with the same data fork, resource
// fork and Finder information; the two tops' own information included.
inline void ExpectSameTree(const fs::path& expected, const fs::path& actual)
{
    ASSERT_TRUE(fs::is_directory(actual)) << actual;
    EXPECT_EQ(ReadFileInfo(actual), ReadFileInfo(expected)) << "the folder's own Finder information";
    const auto items = Items(expected);
    EXPECT_EQ(Items(actual), items);
    for (const std::string& item : items) {
        const fs::path a = actual / item, e = expected / item;
        EXPECT_EQ(fs::is_directory(a), fs::is_directory(e)) << item;
        if (fs::is_regular_file(e)) {
            EXPECT_EQ(publishtest::Slurp(a), publishtest::Slurp(e)) << item;
        }
        EXPECT_EQ(ResourceFork(a), ResourceFork(e)) << item;
        EXPECT_EQ(ReadFileInfo(a), ReadFileInfo(e)) << item;
    }
}

} // namespace installtest
