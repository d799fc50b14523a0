// Small helpers of the effect art tests.
#pragma once

#include "test_paths.h"
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace arttest {

using Bytes = std::vector<std::uint8_t>;

// The zlib stream inflated, empty when it does not inflate to at most size
// bytes.
inline Bytes Inflate(const Bytes& packed, std::size_t size)
{
    Bytes out(size + 1);
    uLongf n = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &n, packed.data(), static_cast<uLong>(packed.size())) != Z_OK)
        return {};
    out.resize(n);
    return out;
}

inline std::string Text(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The source art as it is in the tree.
inline std::filesystem::path ArtSources()
{
    return std::filesystem::path(QUILLET_SOURCE_DIR) / "resources" / "art" / "effects";
}

} // namespace arttest
