#pragma once
// The look of an item's text: typeface with size and style bits, colour, and
// three reserved words that travel with the style and take part in equality.
// The font registry keys its fonts, letter clips and glyph sprites on it.
#include <cstdint>

#include "core/font.h"

struct TextStyle {
    // The system font at 32 points, white, reserved words 0.
    TextStyle();

    // Same family number, style bits and reserved words; the colour and the
    // size only when asked.
    bool Matches(const TextStyle& other, bool compareSize, bool compareColour) const;

    Font font;
    uint32_t colour = 0xFFFFFF; // 0x00BBGGRR, red in the low byte
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    int32_t reserved3 = 0;
};
