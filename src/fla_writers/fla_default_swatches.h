// The colour swatches every FLA document ends its "Contents" stream with:
// 252 solid colours, 7 gradients and the document settings that follow
// them. The table never changes; only the class index of "CColorDef" and
// the document's flag byte vary between files.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>

struct FlaSwatchColour {
    std::uint8_t red, green, blue;
    // Hue, saturation and luminance on the 0 to 240 scale.
    std::uint16_t hue, saturation, luminance;
};

constexpr int kFlaSolidSwatchCount = 252;

// Solid swatch number 1 to 252, in writing order.
FlaSwatchColour FlaSolidSwatch(int number);

// FC 00 FF FF 00 00: the swatch count and the marker of a new class with
// schema 0.
std::uint32_t WriteSwatchBlockStart(FlaArchive& archive);
// "CColorDef" and the first four bytes of swatch 1's body.
std::uint32_t WriteSwatchClassName(FlaArchive& archive);

// The rest of the block, from the fifth byte of swatch 1 to the end of the
// stream; each generation has its own closing settings.
std::uint32_t WriteDefaultSwatches5(FlaArchive& archive, std::uint32_t class_index, std::uint8_t document_flag);
std::uint32_t WriteDefaultSwatches8(FlaArchive& archive, std::uint32_t class_index, std::uint8_t document_flag);
