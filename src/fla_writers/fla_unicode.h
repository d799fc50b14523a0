// UTF-16 strings of the authoring records. Texts are UTF-32 inside the
// program; characters above U+FFFF become surrogate pairs and every count
// written counts UTF-16 code units, so a reader never sees a count that
// disagrees with the units that follow.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>
#include <string>

// The code units of text, cut to at most limit units; a pair that would
// straddle the limit is left out whole.
std::u16string FlaUtf16(const std::wstring& text, std::size_t limit);

// FF, a 16-bit unit count, then the units (little-endian).
std::uint32_t WriteUtf16WithWordCount(FlaArchive& archive, const std::wstring& text, std::size_t limit);
// A one-byte unit count, then the units. Callers pass a limit of at most 255.
std::uint32_t WriteUtf16WithByteCount(FlaArchive& archive, const std::wstring& text, std::size_t limit);
// FF FE FF, then the text with a byte count (limit 255 unless given).
std::uint32_t WriteUnicodeString(FlaArchive& archive, const std::wstring& text, std::size_t limit = 255);
// FF FE FF 00.
std::uint32_t WriteEmptyUnicodeString(FlaArchive& archive);
// The units alone, without any count.
void WriteUtf16Units(FlaArchive& archive, const std::u16string& units);
