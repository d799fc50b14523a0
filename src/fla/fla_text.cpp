/*
 * Converts each wchar_t on its own to one Mac Roman byte, so a surrogate pair, where wchar_t has
 * 16 bits, yields two bytes.
 */
#include "fla/fla_text.h"

#include "core/text_encoding.h"

std::string FlaSystemBytes(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (wchar_t c : text) {
        unsigned char byte = '?';
        if (!UnicodeToMacRoman(static_cast<char32_t>(c), byte))
            byte = '?';
        bytes.push_back(static_cast<char>(byte));
    }
    return bytes;
}
