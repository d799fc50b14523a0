#pragma once
// Addresses written for browsers and players: wide text as the UTF-8 bytes a
// URL holds, with the bytes that must not stand as they are percent-encoded.
#include <string>
#include <string_view>

// The UTF-8 bytes of text, each byte that keep refuses written as "%" and two
// upper-case hexadecimal digits, the others as they are. Code points that no
// UTF form can hold are left out.
std::wstring PercentEncodeUtf8(std::wstring_view text, bool (*keep)(unsigned char byte));

// An address as the user typed it, made one that every reader takes alike:
// what lies beyond ASCII percent-encoded as UTF-8, every ASCII character kept
// (a typed escape, a query or a blank means what it meant).
std::wstring PercentEncodeBeyondAscii(std::wstring_view text);
