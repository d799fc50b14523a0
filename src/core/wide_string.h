#pragma once
// Wide text (UTF-32 in wchar_t) and its bridges: the platform-string holder
// CFStr (UTF-16 units inside, so lengths and surrogate pairs behave as callers
// of the platform string expect), the growable buffer WString used by the XML
// reader and the controls, localized strings by numeric key, and small
// locale-independent helpers.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/text_encoding.h"

// The platform string: a sequence of UTF-16 units, or none.
using PlatformString = std::u16string;

// A narrow string in the system text encoding (Mac Roman) to a platform
// string; null gives none.
std::optional<PlatformString> CFStringFromCString(const char* narrow);
// A wide string (UTF-32) to a platform string; characters above U+FFFF become
// surrogate pairs. Null gives none.
std::optional<PlatformString> CFStringFromWide(const wchar_t* wide);

class CFStr {
public:
    CFStr() = default;
    explicit CFStr(PlatformString adopted);
    explicit CFStr(std::optional<PlatformString> adopted);
    explicit CFStr(const char* narrow);
    explicit CFStr(const wchar_t* wide);
    // Holds the localized text of the id; stays empty when the table has no
    // entry for it, so a missing text can be told apart.
    explicit CFStr(std::int32_t localizedId);
    ~CFStr() = default;
    CFStr(const CFStr&) = default;
    CFStr& operator=(const CFStr&) = default;

    bool Assign(const wchar_t* wide);
    std::int32_t Length() const; // UTF-16 units
    // A Pascal string (length byte, bytes) in the system text encoding; false
    // when the text has more than 255 bytes or a character Mac Roman lacks.
    bool ToPascal(unsigned char out[256]) const;
    // Copies at most n units, each as one wide character, then a terminator
    // (the buffer holds n + 1); false for no string.
    static bool ToWide(const std::optional<PlatformString>& str, wchar_t* buffer, std::int32_t n);
    // The text in the given encoding; empty when missing or not representable.
    std::string ToString(TextEncoding encoding) const;
    // new[]-allocated units with a terminating zero; null for no string.
    char16_t* ToUniChars() const;
    // One wide character per UTF-16 unit (pairs are not combined).
    std::wstring ToWString() const;
    void Release() { str_.reset(); }

    bool IsNull() const { return !str_.has_value(); }
    const std::optional<PlatformString>& Get() const { return str_; }

private:
    std::optional<PlatformString> str_;
};

class WString {
public:
    WString();
    explicit WString(std::int32_t localizedId);
    ~WString();
    WString(const WString& other);
    WString& operator=(const WString& other);

    // Grows to n characters (terminator included). Growing drops the contents;
    // a capacity that already suffices keeps them.
    void Reserve(std::int32_t n);
    bool Assign(const wchar_t* wide);
    bool AssignCFString(const std::optional<PlatformString>& str);
    const wchar_t* Get() const { return buffer_; }
    std::int32_t Capacity() const { return capacity_; }
    std::int32_t Length() const;
    bool Equals(const wchar_t* other, bool caseSensitive) const;
    std::int32_t ToInt() const;
    double ToDouble() const;

private:
    wchar_t* buffer_;
    std::int32_t capacity_;
};

// The localized text of a numeric key into out; a missing entry gives the
// key's own decimal digits. True when a text was produced.
bool LoadLocalizedString(WString& out, std::int32_t id);

// -1, 0 or 1 at the first difference after lower-casing (a fixed mapping that
// does not follow the process locale); null counts as empty.
int CompareNoCase(const wchar_t* a, const wchar_t* b);
// Whether the name ends in the extension (".app", ".qlt") in any mix of
// capitals, after at least one character of its own.
bool HasExtensionNoCase(const std::wstring& name, const std::wstring& extension);
wchar_t ToLowerWide(wchar_t c);
bool IsWideSpace(wchar_t c); // space, tab, LF, VT, FF, CR
std::wstring TrimWhitespace(const wchar_t* text);

std::wstring NarrowToWide(const std::string& narrow); // system encoding in
std::string WideToNarrow(const std::wstring& wide); // empty when not representable

// Locale-independent number parsing with the C library's leading-number
// rules: optional white space and sign, then digits; stops at the first
// character that does not belong. *end (when given) gets the stop position,
// which is the start when no digits were found. Results saturate.
long WideToLong(const wchar_t* text, int base, const wchar_t** end = nullptr);
double WideToDouble(const wchar_t* text, const wchar_t** end = nullptr);

std::int32_t ParseWideInt(const wchar_t* text, std::int32_t* out);
void IntToWide(std::int32_t value, wchar_t buffer[256]);
std::wstring IntToWideString(std::int64_t value);
std::wstring UnsignedToWideString(std::uint64_t value);
// The C "%g" format (6 significant digits, trailing zeros dropped, exponent
// form below 1e-4 and from 1e6) without the process locale.
std::string FormatDoubleG(double value);

// Pascal strings: a length byte and that many bytes.
void PascalToWide(const unsigned char* pascal, wchar_t out[256]);
std::wstring PascalToWide(const unsigned char* pascal);
void WideToPascal(const wchar_t* text, unsigned char out[256]);
// Replaces the text after the last "." of a Pascal file name; an empty
// extension removes the dot too. False (name unchanged) when the result would
// not fit in 255 bytes.
bool ReplacePascalExtension(unsigned char name[256], const wchar_t* extension);
