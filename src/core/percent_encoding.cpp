/*
 * Re-encodes wide text byte by byte through its UTF-8 form, a caller's test deciding which bytes
 * stay bare.
 */
#include "core/percent_encoding.h"

#include "core/text_encoding.h"

std::wstring PercentEncodeUtf8(std::wstring_view text, bool (*keep)(unsigned char byte))
{
    static const wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring out;
    // Unsigned, so a byte from 0x80 up gives digit indexes within 0 to 15: é, bytes C3 A9, becomes
    // "%C3%A9".
    for (unsigned char byte : WideToUtf8Lossy(text)) {
        if (keep(byte)) {
            out += wchar_t(byte);
        } else {
            out += L'%';
            out += kDigits[byte >> 4];
            out += kDigits[byte & 15];
        }
    }
    return out;
}

std::wstring PercentEncodeBeyondAscii(std::wstring_view text)
{
    // "%" passes too, so "%20" is not encoded twice.
    return PercentEncodeUtf8(text, [](unsigned char byte) { return byte < 0x80; });
}
