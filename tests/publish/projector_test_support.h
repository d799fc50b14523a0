// Projector fixtures: small movies, synthetic player stubs, a resource fork
// built by hand, and readers of the projector trailer and of the AppleDouble
// sidecar, written from their layouts, independent of the program's own.
#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace projectortest {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

inline Bytes ReadBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& p, const Bytes& bytes)
{
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void Append(Bytes& b, std::initializer_list<std::uint8_t> bytes) { b.insert(b.end(), bytes); }
inline void Append(Bytes& b, const std::string& text) { b.insert(b.end(), text.begin(), text.end()); }
inline void BE16(Bytes& b, std::uint32_t v) { Append(b, {std::uint8_t(v >> 8), std::uint8_t(v)}); }
inline void BE32(Bytes& b, std::uint32_t v)
{
    BE16(b, v >> 16);
    BE16(b, v & 0xFFFF);
}
inline std::uint32_t GetBE32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}
inline std::uint16_t GetBE16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] << 8 | b[at + 1]); }
inline std::uint32_t GetLE32(const Bytes& b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
        | std::uint32_t(b[at + 3]) << 24;
}

// Makes a folder refuse new entries, or lets it take them again. The owner's
// write permission goes; for root, who writes regardless, the folder is also
// made immutable. False when the folder could not be locked.
inline bool LockFolder(const fs::path& folder, bool locked)
{
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_write, locked ? fs::perm_options::remove : fs::perm_options::add, ec);
    if (::geteuid() != 0)
        return !ec;
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = locked ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return ok;
}

// A player stub: n recognisable bytes.
inline Bytes Stub(std::size_t n, std::uint8_t seed)
{
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::uint8_t(seed + i * 7);
    return b;
}

// A resource fork with a 'SIZE' -1 (flags 0x5880, sizes 1 MiB and 512 KiB)
// and a 'TEST' 128 named "Test" holding "abcd". Offsets of the SIZE fields
// in the fork: preferred at 16 + 4 + 2 = 22, minimum at 26.
inline Bytes ResourceForkWithSize()
{
    Bytes data;
    BE32(data, 10); // SIZE
    BE16(data, 0x5880);
    BE32(data, 0x100000);
    BE32(data, 0x80000);
    BE32(data, 4); // TEST
    Append(data, "abcd");

    Bytes map(16, 0); // copy of the header
    BE32(map, 0); // next map
    BE16(map, 0); // file reference
    BE16(map, 0); // attributes
    BE16(map, 28); // type list, from the map
    BE16(map, 28 + 2 + 16 + 24); // name list, from the map
    BE16(map, 1); // two types
    Append(map, "SIZE");
    BE16(map, 0);
    BE16(map, 2 + 16); // references, from the type list
    Append(map, "TEST");
    BE16(map, 0);
    BE16(map, 2 + 16 + 12);
    BE16(map, 0xFFFF); // SIZE -1, no name, data at 0
    BE16(map, 0xFFFF);
    Append(map, {0, 0, 0, 0});
    BE32(map, 0);
    BE16(map, 128); // TEST 128, named, data at 14
    BE16(map, 0);
    Append(map, {0, 0, 0, 14});
    BE32(map, 0);
    Append(map, {4});
    Append(map, "Test");

    Bytes fork;
    BE32(fork, 16);
    BE32(fork, 16 + std::uint32_t(data.size()));
    BE32(fork, std::uint32_t(data.size()));
    BE32(fork, std::uint32_t(map.size()));
    fork.insert(fork.end(), data.begin(), data.end());
    fork.insert(fork.end(), map.begin(), map.end());
    return fork;
}

// The sidecar's Finder information and resource fork.
struct AppleDouble {
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
    Bytes resourceFork;
    bool hasResourceFork = false;
};

// Magic 00 05 16 07, version, 16 filler bytes, entry count, then entries
// (id, offset, length); 9 is the Finder information, 2 the resource fork.
inline std::optional<AppleDouble> ReadAppleDouble(const fs::path& sidecar)
{
    const Bytes b = ReadBytes(sidecar);
    if (b.size() < 26 || GetBE32(b, 0) != 0x00051607)
        return std::nullopt;
    AppleDouble out;
    const std::uint16_t count = GetBE16(b, 24);
    for (std::uint16_t i = 0; i < count; ++i) {
        const std::size_t at = 26 + std::size_t(i) * 12;
        if (at + 12 > b.size())
            return std::nullopt;
        const std::uint32_t id = GetBE32(b, at);
        const std::size_t offset = GetBE32(b, at + 4);
        const std::size_t length = GetBE32(b, at + 8);
        if (offset + length > b.size())
            return std::nullopt;
        if (id == 9 && length >= 8) {
            out.type = GetBE32(b, offset);
            out.creator = GetBE32(b, offset + 4);
        } else if (id == 2) {
            out.hasResourceFork = true;
            out.resourceFork.assign(b.begin() + std::ptrdiff_t(offset), b.begin() + std::ptrdiff_t(offset + length));
        }
    }
    return out;
}

// The movie a projector carries, found from its trailer: Windows ends with
// the marker and the length, little-endian; Mac with the length and the
// marker, big-endian.
inline std::optional<Bytes> MovieFromProjector(const Bytes& file, bool mac)
{
    if (file.size() < 8)
        return std::nullopt;
    const std::size_t t = file.size() - 8;
    const std::uint32_t marker = mac ? GetBE32(file, t + 4) : GetLE32(file, t);
    const std::uint32_t length = mac ? GetBE32(file, t) : GetLE32(file, t + 4);
    if (marker != 0xFA123456 || length > t)
        return std::nullopt;
    return Bytes(file.begin() + std::ptrdiff_t(t - length), file.begin() + std::ptrdiff_t(t));
}

inline std::uint32_t FourCc(const char (&s)[5])
{
    return std::uint32_t(std::uint8_t(s[0])) << 24 | std::uint32_t(std::uint8_t(s[1])) << 16
        | std::uint32_t(std::uint8_t(s[2])) << 8 | std::uint8_t(s[3]);
}

} // namespace projectortest
