/*
 * Converts text between wide strings, UTF-8, UTF-16 and Mac Roman. A wchar_t is taken as one whole
 * code point, as on Linux, so wide text is the middle form: EncodeUtf16 joins surrogate pairs into
 * it before writing UTF-8 or Mac Roman, and DecodeToUtf16 passes UTF-8 through it. Decoding UTF-8
 * is forgiving and puts U+FFFD for what it cannot read, while WideToUtf8 gives false and an empty
 * output on the first character without a form, as EncodeUtf16 does for the two byte encodings.
 * The functions share nothing but the constant table.
 */
#include "core/text_encoding.h"

#include <cstring>

namespace {

// Upper half of Mac Roman (0x80..0xFF), with the euro sign at 0xDB.
constexpr char16_t kMacRomanHigh[128] = {
    0x00C4,
    0x00C5,
    0x00C7,
    0x00C9,
    0x00D1,
    0x00D6,
    0x00DC,
    0x00E1,
    0x00E0,
    0x00E2,
    0x00E4,
    0x00E3,
    0x00E5,
    0x00E7,
    0x00E9,
    0x00E8,
    0x00EA,
    0x00EB,
    0x00ED,
    0x00EC,
    0x00EE,
    0x00EF,
    0x00F1,
    0x00F3,
    0x00F2,
    0x00F4,
    0x00F6,
    0x00F5,
    0x00FA,
    0x00F9,
    0x00FB,
    0x00FC,
    0x2020,
    0x00B0,
    0x00A2,
    0x00A3,
    0x00A7,
    0x2022,
    0x00B6,
    0x00DF,
    0x00AE,
    0x00A9,
    0x2122,
    0x00B4,
    0x00A8,
    0x2260,
    0x00C6,
    0x00D8,
    0x221E,
    0x00B1,
    0x2264,
    0x2265,
    0x00A5,
    0x00B5,
    0x2202,
    0x2211,
    0x220F,
    0x03C0,
    0x222B,
    0x00AA,
    0x00BA,
    0x03A9,
    0x00E6,
    0x00F8,
    0x00BF,
    0x00A1,
    0x00AC,
    0x221A,
    0x0192,
    0x2248,
    0x2206,
    0x00AB,
    0x00BB,
    0x2026,
    0x00A0,
    0x00C0,
    0x00C3,
    0x00D5,
    0x0152,
    0x0153,
    0x2013,
    0x2014,
    0x201C,
    0x201D,
    0x2018,
    0x2019,
    0x00F7,
    0x25CA,
    0x00FF,
    0x0178,
    0x2044,
    0x20AC,
    0x2039,
    0x203A,
    0xFB01,
    0xFB02,
    0x2021,
    0x00B7,
    0x201A,
    0x201E,
    0x2030,
    0x00C2,
    0x00CA,
    0x00C1,
    0x00CB,
    0x00C8,
    0x00CD,
    0x00CE,
    0x00CF,
    0x00CC,
    0x00D3,
    0x00D4,
    0xF8FF,
    0x00D2,
    0x00DA,
    0x00DB,
    0x00D9,
    0x0131,
    0x02C6,
    0x02DC,
    0x00AF,
    0x02D8,
    0x02D9,
    0x02DA,
    0x00B8,
    0x02DD,
    0x02DB,
    0x02C7,
};

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Expects a code point up to 0x10FFFF that is no surrogate; it checks neither, so callers do.
// U+20AC takes the three-byte branch and comes out as E2 82 AC.
void AppendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at bytes[i]; advances i. Malformed input gives
// U+FFFD and consumes one byte, so no input can stall the loop.
char32_t NextUtf8(std::string_view bytes, size_t& i)
{
    const unsigned char b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    int extra;
    char32_t cp;
    char32_t min;
    // The lead byte sets how many bytes follow and min, the smallest code point that needs that
    // length. A value under min is an overlong form: C0 80 decodes to 0, below 0x80, and is
    // refused.
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        // A sequence cut off by the end costs one byte at a time, so a final E2 82 gives two
        // U+FFFD.
        if (i + k >= bytes.size()) {
            ++i;
            return 0xFFFD;
        }
        const unsigned char b = static_cast<unsigned char>(bytes[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || IsSurrogate(cp)) {
        ++i;
        return 0xFFFD;
    }
    i += extra + 1;
    return cp;
}

} // namespace

TextEncoding GetSystemTextEncoding() { return kTextEncodingMacRoman; }
TextEncoding GetOutputTextEncoding() { return kTextEncodingUTF8; }
const wchar_t* GetXmlEncodingName() { return L"UTF-8"; }

char32_t MacRomanToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kMacRomanHigh[byte - 0x80]; }

// A search through the table's 128 entries for anything past ASCII; on false, byte is left as it
// was.
bool UnicodeToMacRoman(char32_t cp, unsigned char& byte)
{
    if (cp < 0x80) {
        byte = static_cast<unsigned char>(cp);
        return true;
    }
    for (int i = 0; i < 128; ++i) {
        if (kMacRomanHigh[i] == cp) {
            byte = static_cast<unsigned char>(0x80 + i);
            return true;
        }
    }
    return false;
}

wchar_t ValidCharacter(std::uint32_t cp)
{
    return cp > 0x10FFFF || IsSurrogate(cp) ? static_cast<wchar_t>(0xFFFD) : static_cast<wchar_t>(cp);
}

bool WideToUtf8(std::wstring_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    for (wchar_t wc : text) {
        // Where wchar_t is signed, a negative value turns into a huge one here and fails the range
        // test.
        const char32_t cp = static_cast<char32_t>(wc);
        if (cp > 0x10FFFF || IsSurrogate(cp)) {
            out.clear();
            return false;
        }
        AppendUtf8(cp, out);
    }
    return true;
}

std::string WideToUtf8Lossy(std::wstring_view text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        const char32_t cp = static_cast<char32_t>(wc);
        // Drops what has no UTF-8 form and puts nothing in its place, unlike WideToUtf8, which
        // gives up on the whole text.
        if (cp <= 0x10FFFF && !IsSurrogate(cp))
            AppendUtf8(cp, out);
    }
    return out;
}

std::wstring Utf8ToWide(std::string_view bytes)
{
    std::wstring out;
    // Each step consumes at least one byte and yields one character, so this is always room
    // enough.
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size())
        out.push_back(static_cast<wchar_t>(NextUtf8(bytes, i)));
    return out;
}

// Relies on the round trip: a malformed byte such as FF becomes U+FFFD and returns as EF BF BD,
// which differs from the input. A U+FFFD properly encoded in the input passes.
bool IsUtf8Text(std::string_view bytes)
{
    std::string again;
    return WideToUtf8(Utf8ToWide(bytes), again) && again == bytes;
}

std::u16string WideToUtf16(std::wstring_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text) {
        char32_t cp = static_cast<char32_t>(wc);
        if (cp > 0x10FFFF)
            cp = 0xFFFD;
        // U+1F600 less 0x10000 is 0xF600; its upper bits give D83D and its low ten bits DE00. A
        // surrogate already in the wide text takes the other branch and is kept unchanged.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

// Leaves pairs split, so the result has one character per unit and positions match those in units;
// Utf16ToWide joins them instead.
std::wstring Utf16UnitsToWide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (char16_t u : units)
        out.push_back(static_cast<wchar_t>(u));
    return out;
}

std::wstring Utf16ToWide(std::u16string_view units)
{
    std::wstring out;
    out.reserve(units.size());
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // The test for a following unit comes before reading it. D83D DE00 becomes 0x10000 +
        // 0xF400 + 0x200, or U+1F600; a lone surrogate is passed on as it is.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
            out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
            ++i;
        } else {
            out.push_back(static_cast<wchar_t>(u));
        }
    }
    return out;
}

bool EncodeUtf16(std::u16string_view units, TextEncoding encoding, std::string& out)
{
    out.clear();
    // Units are copied in the machine's own byte order with no byte order mark, and lone
    // surrogates go through unchecked.
    if (encoding == kTextEncodingUTF16) {
        out.resize(units.size() * 2);
        if (!units.empty())
            std::memcpy(out.data(), units.data(), out.size());
        return true;
    }
    // Combine pairs first; a lone surrogate has no form in either byte encoding.
    const std::wstring wide = Utf16ToWide(units);
    if (encoding == kTextEncodingUTF8)
        return WideToUtf8(wide, out);
    if (encoding == kTextEncodingMacRoman) {
        out.reserve(wide.size());
        for (wchar_t wc : wide) {
            unsigned char b;
            if (!UnicodeToMacRoman(static_cast<char32_t>(wc), b)) {
                out.clear();
                return false;
            }
            out.push_back(static_cast<char>(b));
        }
        return true;
    }
    return false;
}

bool DecodeToUtf16(std::string_view bytes, TextEncoding encoding, std::u16string& out)
{
    out.clear();
    if (encoding == kTextEncodingMacRoman) {
        out.reserve(bytes.size());
        // A plain char may be signed, so the cast keeps bytes from 0x80 up from turning into
        // negative values before the table lookup.
        for (char c : bytes)
            out.push_back(static_cast<char16_t>(MacRomanToUnicode(static_cast<unsigned char>(c))));
        return true;
    }
    if (encoding == kTextEncodingUTF8) {
        out = WideToUtf16(Utf8ToWide(bytes));
        return true;
    }
    if (encoding == kTextEncodingUTF16) {
        // Halving drops an odd last byte: five bytes give two units.
        out.resize(bytes.size() / 2);
        if (!out.empty())
            std::memcpy(out.data(), bytes.data(), out.size() * 2);
        return true;
    }
    return false;
}
