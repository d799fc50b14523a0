#include <gtest/gtest.h>

#include "core/percent_encoding.h"

namespace {

bool OnlyLetters(unsigned char byte) { return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z'); }

} // namespace

TEST(PercentEncoding, BeyondAsciiBecomesUtf8EscapesAndAsciiStaysAsTyped)
{
    const struct {
        std::wstring typed;
        std::wstring sent;
    } cases[] = {
        // Every ASCII character as it was, escapes, blanks and quotes too.
        {L"http://ex.com/a%20b c?q='x'&r=\"y\"#f\t~", L"http://ex.com/a%20b c?q='x'&r=\"y\"#f\t~"},
        {L"", L""},
        // Two, three and four UTF-8 bytes; U+0080 and U+00FF no longer one byte.
        {L"http://ex.com/\u00e9\u6f22\U0001F600?q=Gr\u00fc\u00dfe",
            L"http://ex.com/%C3%A9%E6%BC%A2%F0%9F%98%80?q=Gr%C3%BC%C3%9Fe"},
        {L"\u0080\u00ff", L"%C2%80%C3%BF"},
        // A code point no UTF form holds is left out, never sent as a byte.
        {std::wstring(L"a") + wchar_t(0xD800) + L"b" + wchar_t(0x110000), L"ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PercentEncodeBeyondAscii(c.typed), c.sent);
    // The kept bytes are the caller's choice; the escapes the same.
    EXPECT_EQ(PercentEncodeUtf8(L"a b/\u00e9", OnlyLetters), L"a%20b%2F%C3%A9");
}
