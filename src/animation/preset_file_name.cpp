/*
 * Builds a file name from a display name in one pass, swapping unsuitable characters and adding up
 * UTF-8 bytes.
 */
#include "animation/preset_file_name.h"

namespace {

// Bytes the character takes in UTF-8 (a value UTF-8 cannot carry is
// replaced before it is counted).
std::size_t Utf8Length(wchar_t c)
{
    const auto v = static_cast<std::uint32_t>(c);
    if (v < 0x80)
        return 1;
    if (v < 0x800)
        return 2;
    if (v < 0x10000)
        return 3;
    return 4;
}

bool Unsafe(wchar_t c)
{
    const auto v = static_cast<std::uint32_t>(c);
    const bool control = v < 0x20 || (v >= 0x7f && v < 0xa0);
    const bool surrogate = v >= 0xd800 && v <= 0xdfff;
    return control || surrogate || v > 0x10ffff || c == L'/' || c == L'\\';
}

} // namespace

std::wstring PresetFileComponent(const std::wstring& name, std::size_t max_bytes)
{
    std::wstring out;
    std::size_t bytes = 0;
    for (wchar_t c : name) {
        // Testing out instead of an index limits the dot rule to the first character: "..a"
        // becomes "_.a".
        if (Unsafe(c) || (out.empty() && c == L'.'))
            c = L'_';
        const std::size_t length = Utf8Length(c);
        // Stopping before the append keeps characters whole: at 199 of 200 bytes, a two-byte
        // character ends the name.
        if (bytes + length > max_bytes)
            break;
        out += c;
        bytes += length;
    }
    if (out.empty())
        out = L"_";
    return out;
}
