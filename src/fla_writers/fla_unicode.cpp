/*
 * Turns the program's wide strings into UTF-16 and writes them little-endian behind the different
 * count forms of the records. The counted writers convert first and take the count from the
 * result, so count and units agree even when a text was cut.
 */
#include "fla_writers/fla_unicode.h"

#include <algorithm>

// Stops at the first character that does not fit, even if a shorter one follows. U+1F600 leaves
// 0xF600 after the subtraction, which gives the pair D83D DE00; with a limit of 1 the result is
// empty.
std::u16string FlaUtf16(const std::wstring& text, std::size_t limit)
{
    std::u16string units;
    for (wchar_t wide : text) {
        auto c = static_cast<std::uint32_t>(wide);
        // Values beyond Unicode have no surrogate pair, so they become the replacement character.
        if (c > 0x10FFFF)
            c = 0xFFFD;
        if (c > 0xFFFF) {
            if (units.size() + 2 > limit)
                break;
            c -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            if (units.size() + 1 > limit)
                break;
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return units;
}

void WriteUtf16Units(FlaArchive& archive, const std::u16string& units)
{
    for (char16_t unit : units) {
        archive.WriteU8(static_cast<std::uint8_t>(unit & 0xFF));
        archive.WriteU8(static_cast<std::uint8_t>(unit >> 8));
    }
}

std::uint32_t WriteUtf16WithWordCount(FlaArchive& archive, const std::wstring& text, std::size_t limit)
{
    const std::uint32_t before = archive.Size();
    const std::u16string units = FlaUtf16(text, std::min<std::size_t>(limit, 0xFFFF));
    archive.WriteU8(0xFF);
    archive.WriteU16(static_cast<std::uint16_t>(units.size()));
    WriteUtf16Units(archive, units);
    return archive.Size() - before;
}

// The limit is lowered to 255 so the count byte cannot wrap: 300 plain characters with a limit of
// 300 give count 255 and a result of 511 bytes.
std::uint32_t WriteUtf16WithByteCount(FlaArchive& archive, const std::wstring& text, std::size_t limit)
{
    const std::uint32_t before = archive.Size();
    const std::u16string units = FlaUtf16(text, std::min<std::size_t>(limit, 0xFF));
    archive.WriteU8(static_cast<std::uint8_t>(units.size()));
    WriteUtf16Units(archive, units);
    return archive.Size() - before;
}

namespace {
void WriteUnicodeMarker(FlaArchive& archive)
{
    archive.WriteU8(0xFF);
    archive.WriteU8(0xFE);
    archive.WriteU8(0xFF);
}
} // namespace

std::uint32_t WriteUnicodeString(FlaArchive& archive, const std::wstring& text, std::size_t limit)
{
    const std::uint32_t before = archive.Size();
    WriteUnicodeMarker(archive);
    WriteUtf16WithByteCount(archive, text, limit);
    return archive.Size() - before;
}

std::uint32_t WriteEmptyUnicodeString(FlaArchive& archive)
{
    const std::uint32_t before = archive.Size();
    WriteUnicodeMarker(archive);
    archive.WriteU8(0);
    return archive.Size() - before;
}
