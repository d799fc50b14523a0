#pragma once

#include <cstdint>
#include <string>

class DoActionTag;

// Appends to action the assignment of a unit's character c to the letter
// variable at path, the one way every letter clip receives its letter.
// Characters up to U+00FF travel as a one-byte string; a wider character
// cannot, so the player makes it with String.fromCharCode from its code,
// which the embedded font's code table holds.
void AddLetterAssignment(DoActionTag& action, const std::wstring& path, std::uint32_t c);
