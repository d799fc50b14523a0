#pragma once
// Conversions between the program's wide text (one UTF-32 code point per
// wchar_t) and the byte encodings it meets at its edges: UTF-8 for file names
// and every text file it writes, Mac Roman for the narrow "system" strings of
// old data (Pascal strings, attribute names, Base64 payloads of old projects),
// and UTF-16 units for the platform-string bridge.
#include <cstdint>
#include <string>
#include <string_view>

static_assert(sizeof(wchar_t) == 4, "wide characters must hold a full code point");

using TextEncoding = std::uint32_t;

// The encoding numbers the data files and callers pass around.
inline constexpr TextEncoding kTextEncodingMacRoman = 0;
inline constexpr TextEncoding kTextEncodingUTF8 = 0x08000100;
inline constexpr TextEncoding kTextEncodingUTF16 = 0x00000100;

// Fixed for the whole run.
TextEncoding GetSystemTextEncoding(); // Mac Roman
TextEncoding GetOutputTextEncoding(); // UTF-8
const wchar_t* GetXmlEncodingName(); // L"UTF-8"

// Mac Roman <-> code points. The byte form fails (false) for a code point the
// table cannot represent; every byte decodes.
char32_t MacRomanToUnicode(unsigned char byte);
bool UnicodeToMacRoman(char32_t cp, unsigned char& byte);

// A code point wide text may hold: surrogates and values above U+10FFFF,
// which no UTF form can store, become U+FFFD. Readers pass every number they
// turn into a character through it, so whatever opens can be saved again.
wchar_t ValidCharacter(std::uint32_t cp);

// UTF-8. Encoding fails for surrogates and values above U+10FFFF; decoding
// replaces malformed sequences with U+FFFD.
bool WideToUtf8(std::wstring_view text, std::string& out);
std::string WideToUtf8Lossy(std::wstring_view text); // bad code points skipped
std::wstring Utf8ToWide(std::string_view bytes);
// Whether the bytes are UTF-8 text that comes back unchanged through wide
// text: a file name that is not would name another file, or none, once the
// program holds it.
bool IsUtf8Text(std::string_view bytes);

// UTF-16 units: code points above U+FFFF become surrogate pairs.
std::u16string WideToUtf16(std::wstring_view text);
// Each unit becomes one wide character; surrogate pairs stay two characters.
std::wstring Utf16UnitsToWide(std::u16string_view units);
// Surrogate pairs combined into one code point (lone surrogates kept as units).
std::wstring Utf16ToWide(std::u16string_view units);

// UTF-16 units to bytes of an encoding (Mac Roman, UTF-8 or UTF-16 in host
// order); false when a character cannot be represented.
bool EncodeUtf16(std::u16string_view units, TextEncoding encoding, std::string& out);
// Bytes of an encoding to UTF-16 units; false for an unknown encoding.
bool DecodeToUtf16(std::string_view bytes, TextEncoding encoding, std::u16string& out);
