// Pieces of the "Contents" entries both generations build from.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>
#include <string>

void WriteFlaZeros(FlaArchive& archive, int count);
// FF FF, schema 1, the class name.
void WriteFlaNewClass(FlaArchive& archive, const wchar_t* name);
// The word 0x8000 + the class index; an index no reference can name refuses
// the export.
void WriteFlaClassReference(FlaArchive& archive, std::uint32_t index);
// The class index of "CColorDef" in a "Contents" stream: after the page's
// classes, the symbols, and each media class with its objects.
std::uint32_t FlaColorDefIndex(std::size_t symbols, std::size_t bitmaps, std::size_t sounds);
// A count of entries plus one, as a u16; a library too large refuses the
// export.
void WriteFlaEntryCount(FlaArchive& archive, std::size_t count);
