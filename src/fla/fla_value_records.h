// The small value types FLA records embed: packed colours, Pascal texts,
// matrices, colour transforms and gradients. Each writer returns the
// number of bytes it added.
#pragma once

#include "fla/fla_archive.h"

#include <cstdint>
#include <string>
#include <vector>

// red | green << 8 | blue << 16 | alpha << 24; written as r, g, b, a.
std::uint32_t PackRgba(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);

// Up to 255 characters, the low 8 bits of each.
void PascalFromWide(FlaPascal& out, const std::wstring& text);
FlaPascal PascalFromWide(const std::wstring& text);
std::wstring WideFromPascal(const FlaPascal& text);

class FlaMatrix {
public:
    std::uint32_t Serialise(FlaArchive& archive) const;

    std::int32_t scale_x = 65536;
    std::int32_t scale_y = 65536;
    std::int32_t rotate_skew0 = 0;
    std::int32_t rotate_skew1 = 0;
    std::int32_t translate_x = 0;
    std::int32_t translate_y = 0;
};

class FlaColorTransform {
public:
    void SetAlpha(double alpha);
    // A solid colour 0xBBGGRR.
    void SetTint(std::uint32_t colour);
    std::uint32_t Serialise(FlaArchive& archive) const;

    std::uint16_t red_multiplier = 256;
    std::uint16_t green_multiplier = 256;
    std::uint16_t blue_multiplier = 256;
    std::uint16_t alpha_multiplier = 256;
    std::int16_t red_add = 0;
    std::int16_t green_add = 0;
    std::int16_t blue_add = 0;
    std::int16_t alpha_add = 0;
};

class FlaGradientEntry {
public:
    // Colour 0xBBGGRR, opaque.
    void Set(std::uint32_t colour, std::uint8_t ratio);
    void SetColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha);
    std::uint32_t Serialise(FlaArchive& archive) const;

    std::uint8_t ratio = 0;
    std::uint32_t colour = 0;
};

class FlaGradient {
public:
    FlaGradient() = default;
    FlaGradient(const FlaGradient&) = delete;
    FlaGradient& operator=(const FlaGradient&) = delete;
    ~FlaGradient();

    // Takes the entry. The count is one byte: entries past 255 are refused
    // (deleted), so the record never claims fewer entries than it holds.
    void Add(FlaGradientEntry* entry);
    std::uint32_t Serialise(FlaArchive& archive) const;
    const std::vector<FlaGradientEntry*>& Entries() const { return entries_; }

private:
    std::vector<FlaGradientEntry*> entries_;
};
