#pragma once
// Compressed movies made by hand with zlib itself, so their header can say
// anything, and a count of the bytes this process has written, to see that
// inflating stops where it should.
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string>
#include <zlib.h>

#include "test_util.h"

// "CWS", version 6, the announced whole-movie length, then body deflated.
inline Bytes CraftedCws(std::uint32_t announced, const Bytes& body)
{
    uLongf size = compressBound(static_cast<uLong>(body.size()));
    Bytes packed(size);
    if (compress2(packed.data(), &size, body.data(), static_cast<uLong>(body.size()), 9) != Z_OK)
        return {};
    packed.resize(size);
    Bytes out = B({'C', 'W', 'S', 6});
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(announced >> shift));
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// The bytes this process has handed to write() so far (0 where the kernel
// keeps no count). Sanitizer builds also write small probes through pipes,
// so a bound on this count needs kWriteSlack on top of the file's bytes.
constexpr std::uint64_t kWriteSlack = 1024;
inline std::uint64_t BytesWrittenSoFar()
{
    std::ifstream io("/proc/self/io");
    std::string line;
    while (std::getline(io, line)) {
        if (line.rfind("wchar: ", 0) != 0)
            continue;
        std::uint64_t value = 0;
        std::from_chars(line.data() + 7, line.data() + line.size(), value);
        return value;
    }
    return 0;
}
