/*
 * Computes CRC-32 checksums through a table built at compile time, and packs or expands whole
 * buffers as zlib streams. Both checksum overloads start from all ones, feed bytes through the
 * same table step and invert the result. Packing goes through DeflateWhole, while expanding calls
 * zlib directly with a guessed output size.
 */
#include "core/crc32.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>
#include <zlib.h>

#include "core/whole_deflate.h"

namespace {

// Each entry is the register after its index is shifted out, low bit first: index 128 reaches 1
// after seven rounds, and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = MakeTable();

inline std::uint32_t Step(std::uint32_t crc, std::uint8_t byte) { return kTable[(crc ^ byte) & 0xFF] ^ (crc >> 8); }

// Grown buffers are capped: nothing this program compresses whole comes
// near this size.
constexpr std::uint64_t kMaxBuffer = std::uint64_t(1) << 31;

} // namespace

bool Crc32(const void* bytes, std::int32_t length, std::uint32_t* crc)
{
    if (!bytes || !crc)
        return false;
    std::uint32_t c = 0xFFFFFFFFu;
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::int32_t i = 0; i < length; ++i)
        c = Step(c, p[i]);
    *crc = length > 0 ? ~c : 0;
    return true;
}

bool Crc32(const wchar_t* text, std::uint32_t* crc)
{
    if (!text || !crc)
        return false;
    std::uint32_t c = 0xFFFFFFFFu;
    for (const wchar_t* p = text; *p; ++p)
        c = Step(c, static_cast<std::uint8_t>(*p & 0xFF));
    *crc = ~c;
    return true;
}

std::uint8_t* ZCompressBuffer(const void* bytes, std::uint32_t length, std::uint32_t* compressedLength)
{
    if (!bytes && length > 0)
        return nullptr;
    std::vector<std::uint8_t> packed;
    // The cap also keeps the size within the 32-bit count reported below.
    if (!DeflateWhole(static_cast<const std::uint8_t*>(bytes), length, packed) || packed.size() > kMaxBuffer)
        return nullptr;
    auto* out = new (std::nothrow) std::uint8_t[packed.size()];
    if (!out)
        return nullptr;
    std::copy(packed.begin(), packed.end(), out);
    if (compressedLength)
        *compressedLength = static_cast<std::uint32_t>(packed.size());
    return out;
}

std::uint8_t* ZUncompressBuffer(const void* bytes, std::uint32_t length, std::uint32_t* expandedLength)
{
    if (!bytes && length > 0)
        return nullptr;
    // The first try allows 8 times the input and the second 64 times: 1000 bytes get 8000, then
    // 64000. A length of 0 gives capacity 0 and so null.
    std::uint64_t capacity = std::uint64_t(length) * 8;
    for (int attempt = 0; attempt < 2; ++attempt, capacity *= 8) {
        if (capacity == 0 || capacity > kMaxBuffer)
            return nullptr;
        auto* out = new (std::nothrow) std::uint8_t[capacity];
        if (!out)
            return nullptr;
        uLongf size = static_cast<uLongf>(capacity);
        const int rc = uncompress(out, &size, static_cast<const Bytef*>(bytes), length);
        if (rc == Z_OK) {
            if (expandedLength)
                *expandedLength = static_cast<std::uint32_t>(size);
            return out;
        }
        delete[] out;
        // Only a buffer that proved too small earns the larger second try; bad data would fail
        // again.
        if (rc != Z_BUF_ERROR)
            return nullptr;
    }
    return nullptr;
}
