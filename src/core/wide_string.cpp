/*
 * Converts and holds text in three forms: optional UTF-16 strings (CFStr), an owned,
 * zero-terminated wide buffer (WString) and length-prefixed Pascal strings. Encoding work goes
 * through the EncodeUtf16 and DecodeToUtf16 family, while number parsing, letter case and blanks
 * are handled here without the C locale. The WString methods rest on one invariant: buffer_ points
 * to terminated text, and capacity_ counts the terminator. The integer and floating-point members
 * are thin layers over WideToLong and WideToDouble.
 */
#include "core/wide_string.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "core/localized_strings.h"

std::optional<PlatformString> CFStringFromCString(const char* narrow)
{
    // Null gives no string at all, which CFStr keeps apart from an empty string.
    if (!narrow)
        return std::nullopt;
    PlatformString out;
    DecodeToUtf16(narrow, kTextEncodingMacRoman, out);
    return out;
}

std::optional<PlatformString> CFStringFromWide(const wchar_t* wide)
{
    if (!wide)
        return std::nullopt;
    return WideToUtf16(wide);
}

// ---- CFStr

CFStr::CFStr(PlatformString adopted)
    : str_(std::move(adopted))
{
}
CFStr::CFStr(std::optional<PlatformString> adopted)
    : str_(std::move(adopted))
{
}
CFStr::CFStr(const char* narrow)
    : str_(CFStringFromCString(narrow))
{
}
CFStr::CFStr(const wchar_t* wide)
    : str_(CFStringFromWide(wide))
{
}

CFStr::CFStr(std::int32_t localizedId)
{
    if (auto text = LookupLocalizedString(localizedId))
        str_ = WideToUtf16(*text);
}

bool CFStr::Assign(const wchar_t* wide)
{
    // Null drops the text held so far, while WString::Assign keeps its old text on null.
    str_ = CFStringFromWide(wide);
    return str_.has_value();
}

// Counts UTF-16 units, so a character above U+FFFF counts as two.
std::int32_t CFStr::Length() const { return str_ ? static_cast<std::int32_t>(str_->size()) : 0; }

bool CFStr::ToPascal(unsigned char out[256]) const
{
    // Set first, so that a failure leaves a valid empty Pascal string. Text over 255 bytes is
    // refused, not cut, because the length has one byte.
    out[0] = 0;
    if (!str_)
        return false;
    std::string bytes;
    if (!EncodeUtf16(*str_, kTextEncodingMacRoman, bytes) || bytes.size() > 255)
        return false;
    out[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(out + 1, bytes.data(), bytes.size());
    return true;
}

bool CFStr::ToWide(const std::optional<PlatformString>& str, wchar_t* buffer, std::int32_t n)
{
    if (!str || !buffer || n < 0)
        return false;
    // n excludes the terminator, so buffer needs room for n + 1 characters: with n = 3, "abcde"
    // becomes "abc" and the zero goes to buffer[3]. The cut may fall inside a surrogate pair.
    const std::int32_t count = std::min<std::int32_t>(n, static_cast<std::int32_t>(str->size()));
    for (std::int32_t i = 0; i < count; ++i)
        buffer[i] = static_cast<wchar_t>((*str)[i]);
    buffer[count] = 0;
    return true;
}

std::string CFStr::ToString(TextEncoding encoding) const
{
    std::string out;
    // A character the encoding lacks empties the whole result, so no partly converted text gets
    // out.
    if (str_ && !EncodeUtf16(*str_, encoding, out))
        out.clear();
    return out;
}

char16_t* CFStr::ToUniChars() const
{
    if (!str_)
        return nullptr;
    // The caller owns the array and must release it with delete[].
    char16_t* units = new char16_t[str_->size() + 1];
    std::memcpy(units, str_->data(), str_->size() * sizeof(char16_t));
    units[str_->size()] = 0;
    return units;
}

std::wstring CFStr::ToWString() const { return str_ ? Utf16UnitsToWide(*str_) : std::wstring(); }

// ---- WString

WString::WString()
    : buffer_(new wchar_t[1]{0})
    , capacity_(1)
{
}

WString::WString(std::int32_t localizedId)
    : WString()
{
    // The delegated constructor has already made a valid buffer, which the assignment needs.
    LoadLocalizedString(*this, localizedId);
}

WString::~WString() { delete[] buffer_; }

WString::WString(const WString& other)
    : WString()
{
    Assign(other.buffer_);
}

WString& WString::operator=(const WString& other)
{
    if (this != &other)
        Assign(other.buffer_);
    return *this;
}

// Growing throws the old text away instead of copying it, so call this only when the whole text is
// about to be written. n includes the terminator.
void WString::Reserve(std::int32_t n)
{
    if (capacity_ >= n)
        return;
    delete[] buffer_;
    capacity_ = std::max<std::int32_t>(n, 1);
    buffer_ = new wchar_t[capacity_];
    buffer_[0] = 0;
}

bool WString::Assign(const wchar_t* wide)
{
    if (!wide)
        return false;
    const size_t len = std::wcslen(wide);
    // Keeps len + 1 within 32 bits for Reserve.
    if (len >= static_cast<size_t>(INT32_MAX))
        return false;
    if (wide >= buffer_ && wide < buffer_ + capacity_)
        return true; // own text
    Reserve(static_cast<std::int32_t>(len + 1));
    std::wmemcpy(buffer_, wide, len + 1);
    return true;
}

bool WString::AssignCFString(const std::optional<PlatformString>& str)
{
    if (!str)
        return false;
    if (str->size() >= static_cast<size_t>(INT32_MAX))
        return false;
    Reserve(static_cast<std::int32_t>(str->size() + 1));
    // One wide character per unit: surrogate pairs stay two characters, unlike in Utf16ToWide.
    for (size_t i = 0; i < str->size(); ++i)
        buffer_[i] = static_cast<wchar_t>((*str)[i]);
    buffer_[str->size()] = 0;
    return true;
}

std::int32_t WString::Length() const { return static_cast<std::int32_t>(std::wcslen(buffer_)); }

bool WString::Equals(const wchar_t* other, bool caseSensitive) const
{
    // Null equals nothing, not even empty text, although CompareNoCase would treat it as empty.
    if (!other)
        return false;
    if (caseSensitive)
        return std::wcscmp(buffer_, other) == 0;
    return CompareNoCase(buffer_, other) == 0;
}

std::int32_t WString::ToInt() const
{
    // long may be wider than 32 bits, so the value is clamped: "3000000000" gives 2147483647.
    long v = WideToLong(buffer_, 10);
    if (v > INT32_MAX)
        return INT32_MAX;
    if (v < INT32_MIN)
        return INT32_MIN;
    return static_cast<std::int32_t>(v);
}

double WString::ToDouble() const { return WideToDouble(buffer_); }

bool LoadLocalizedString(WString& out, std::int32_t id)
{
    if (auto text = LookupLocalizedString(id))
        return out.Assign(text->c_str());
    // An id without text shows as its own number, so 1234 becomes "1234" and not a blank.
    return out.Assign(IntToWideString(id).c_str());
}

// ---- helpers

wchar_t ToLowerWide(wchar_t c)
{
    if (c >= L'A' && c <= L'Z')
        return c + 32;
    // Latin-1 capitals (the multiplication sign is not a letter).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 32;
    // Latin Extended-A pairs capitals and small letters as even/odd neighbours,
    // with an odd/even stretch in the middle.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
        return (c % 2 == 0) ? c + 1 : c;
    // In these stretches the capitals are the odd numbers: 0x139 becomes 0x13A, and 0x13A stays.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
        return (c % 2 == 1) ? c + 1 : c;
    // The small letter of this capital lies back in Latin-1, outside the pair pattern.
    if (c == 0x178)
        return 0xFF;
    // Greek and Cyrillic basic capitals.
    if (c >= 0x391 && c <= 0x3AB && c != 0x3A2)
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 32;
    // This Cyrillic row lies 80 below its small letters: 0x400 becomes 0x450.
    if (c >= 0x400 && c <= 0x40F)
        return c + 80;
    return c;
}

// Orders by lowered code point, not by any language's sorting rules. A null pointer counts as
// empty text.
int CompareNoCase(const wchar_t* a, const wchar_t* b)
{
    if (!a)
        a = L"";
    if (!b)
        b = L"";
    for (;; ++a, ++b) {
        const wchar_t ca = ToLowerWide(*a);
        const wchar_t cb = ToLowerWide(*b);
        // Tested before the end check, so a shorter text stops here: its zero sorts below the
        // other's next character, and "ab" comes before "abc".
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

bool HasExtensionNoCase(const std::wstring& name, const std::wstring& extension)
{
    // The name must be longer than the extension, so ".png" alone does not have the extension
    // ".png". The dot is matched only if the caller includes it.
    return name.size() > extension.size()
        && CompareNoCase(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0;
}

// The range runs from tab to carriage return, line feed included; the no-break space is not part
// of it.
bool IsWideSpace(wchar_t c) { return c == L' ' || (c >= L'\t' && c <= L'\r'); }

std::wstring TrimWhitespace(const wchar_t* text)
{
    if (!text)
        return std::wstring();
    std::wstring_view v(text);
    size_t b = 0;
    while (b < v.size() && IsWideSpace(v[b]))
        ++b;
    size_t e = v.size();
    // The bound e > b stops the scan on text that is all blanks, which then gives an empty string.
    while (e > b && IsWideSpace(v[e - 1]))
        --e;
    return std::wstring(v.substr(b, e - b));
}

std::wstring NarrowToWide(const std::string& narrow)
{
    std::u16string units;
    DecodeToUtf16(narrow, GetSystemTextEncoding(), units);
    // Joins surrogate pairs, so the result holds one character per code point.
    return Utf16ToWide(units);
}

std::string WideToNarrow(const std::wstring& wide)
{
    std::string out;
    // One character outside the system encoding makes the whole result empty.
    if (!EncodeUtf16(WideToUtf16(wide), GetSystemTextEncoding(), out))
        out.clear();
    return out;
}

namespace {

int DigitValue(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'z')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'Z')
        return c - L'A' + 10;
    // Larger than any base up to 36, so the digit loop in WideToLong also stops at the terminator.
    return 99;
}

} // namespace

long WideToLong(const wchar_t* text, int base, const wchar_t** end)
{
    // Set before parsing, so text without digits reports its very start, not the place after
    // blanks and sign.
    if (end)
        *end = text;
    if (!text)
        return 0;
    const wchar_t* p = text;
    while (IsWideSpace(*p))
        ++p;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = (*p++ == L'-');
    // The prefix is skipped only when a hex digit follows. "0x1F" gives 31, but "0xg" reads as 0
    // with end at the x.
    if (base == 16 && p[0] == L'0' && (p[1] == L'x' || p[1] == L'X') && DigitValue(p[2]) < 16)
        p += 2;
    const wchar_t* digits = p;
    unsigned long long magnitude = 0;
    bool overflow = false;
    while (DigitValue(*p) < base) {
        if (!overflow) {
            magnitude = magnitude * base + DigitValue(*p);
            if (magnitude > static_cast<unsigned long long>(LONG_MAX) + 1)
                overflow = true;
        }
        ++p;
    }
    if (p == digits)
        return 0;
    if (end)
        *end = p;
    if (overflow)
        return negative ? LONG_MIN : LONG_MAX;
    // The magnitude of LONG_MIN is one more than LONG_MAX and does not fit in a long, so it is
    // returned directly, not negated.
    if (negative)
        return magnitude > static_cast<unsigned long long>(LONG_MAX) ? LONG_MIN : -static_cast<long>(magnitude);
    return magnitude > static_cast<unsigned long long>(LONG_MAX) ? LONG_MAX : static_cast<long>(magnitude);
}

double WideToDouble(const wchar_t* text, const wchar_t** end)
{
    if (end)
        *end = text;
    if (!text)
        return 0.0;
    const wchar_t* p = text;
    while (IsWideSpace(*p))
        ++p;
    // Copy the characters a number can hold into a narrow buffer for
    // from_chars, which never looks at the locale.
    std::string narrow;
    // Letters are copied too, for exponents; from_chars decides where the number ends. Since
    // from_chars accepts no leading plus, the sign is taken off below and applied at the end.
    const wchar_t* q = p;
    if (*q == L'+' || *q == L'-')
        narrow.push_back(static_cast<char>(*q++));
    while (((*q >= L'0' && *q <= L'9') || (*q >= L'a' && *q <= L'z') || (*q >= L'A' && *q <= L'Z') || *q == L'.'
               || *q == L'+' || *q == L'-')
        && narrow.size() < 512) {
        narrow.push_back(static_cast<char>(*q++));
    }
    const char* first = narrow.data();
    const char* last = narrow.data() + narrow.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-'))
        negative = (*first++ == '-');
    if (first != last && (*first == '+' || *first == '-'))
        return 0.0; // "+-1" is no number
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ptr == first)
        return 0.0;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched; saturate as strtod does.
        bool tiny = false;
        for (const char* c = first; c < ptr; ++c)
            if ((*c == 'e' || *c == 'E') && c + 1 < ptr && c[1] == '-')
                tiny = true;
        value = tiny ? 0.0 : HUGE_VAL;
    }
    // narrow holds one char for each character from p on, sign included, so the offsets agree: for
    // " 2.5kg" ptr is 3 in and end points at the k.
    if (end)
        *end = p + (ptr - narrow.data());
    return negative ? -value : value;
}

std::int32_t ParseWideInt(const wchar_t* text, std::int32_t* out)
{
    // Null or text without a number gives 0, the same as a written zero; WideToLong's end pointer
    // tells them apart.
    long v = WideToLong(text, 10);
    std::int32_t r = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<std::int32_t>(v);
    if (out)
        *out = r;
    return r;
}

std::wstring IntToWideString(std::int64_t value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so the result of to_chars
    // needs no check.
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::wstring(buf, ptr);
}

std::wstring UnsignedToWideString(std::uint64_t value)
{
    char buf[32];
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return std::wstring(buf, ptr);
}

void IntToWide(std::int32_t value, wchar_t buffer[256])
{
    const std::wstring s = IntToWideString(value);
    // The + 1 copies the terminator; at most 12 of the 256 characters are used.
    std::wmemcpy(buffer, s.c_str(), s.size() + 1);
}

std::string FormatDoubleG(double value)
{
    char buf[64];
    // Six significant digits with a point in every locale: 1234567 gives "1.23457e+06" and 0.5
    // gives "0.5".
    auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    if (ec != std::errc())
        return "0";
    return std::string(buf, ptr);
}

void PascalToWide(const unsigned char* pascal, wchar_t out[256])
{
    // The length byte is at most 255, so the terminator lands within out. Bytes become the
    // characters of the same number, without an encoding table.
    const unsigned n = pascal ? pascal[0] : 0;
    for (unsigned i = 0; i < n; ++i)
        out[i] = pascal[1 + i];
    out[n] = 0;
}

std::wstring PascalToWide(const unsigned char* pascal)
{
    wchar_t buf[256];
    PascalToWide(pascal, buf);
    return buf;
}

void WideToPascal(const wchar_t* text, unsigned char out[256])
{
    size_t n = text ? std::wcslen(text) : 0;
    // Longer text is cut, and each character keeps its low byte only; CFStr::ToPascal instead
    // converts to Mac Roman and refuses what does not fit.
    if (n > 255)
        n = 255;
    out[0] = static_cast<unsigned char>(n);
    for (size_t i = 0; i < n; ++i)
        out[1 + i] = static_cast<unsigned char>(text[i] & 0xFF);
}

bool ReplacePascalExtension(unsigned char name[256], const wchar_t* extension)
{
    // The extension comes without its dot; null or empty removes the present one. "movie.mov" with
    // "exe" has its dot at name[6], so keep is 5, total is 5 + 1 + 3 = 9 and the result is
    // "movie.exe".
    const size_t ext = extension ? std::wcslen(extension) : 0;
    size_t len = name[0];
    size_t dot = len;
    for (size_t i = len; i > 0; --i) {
        if (name[i] == '.') {
            dot = i - 1; // offset of the dot in the text
            break;
        }
    }
    size_t keep = dot; // characters before the dot (the whole name when none)
    // dot equals len only when no dot was found; a new extension is then appended to the whole
    // name.
    if (dot == len && ext == 0)
        return true;
    const size_t total = keep + (ext ? 1 + ext : 0);
    // Checked before the first write, so a refused name is left as it was.
    if (total > 255)
        return false;
    if (ext) {
        name[1 + keep] = '.';
        for (size_t i = 0; i < ext; ++i)
            name[2 + keep + i] = static_cast<unsigned char>(extension[i] & 0xFF);
    }
    name[0] = static_cast<unsigned char>(total);
    return true;
}
