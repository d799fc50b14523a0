#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_record.h"
#include "swf/swf_values.h"

// The style records of a shape. Every record carries an alpha flag: it picks
// the colour type a record creates while reading (or when it must supply a
// missing colour); a colour always writes itself by its own type, so a
// DefineShape3 creator must hand in SwfRgba colours and older shapes SwfRgb.

// A copy of a colour that keeps its RGB or RGBA type; null stays null.
std::unique_ptr<SwfRgb> SwfCloneColour(const SwfRgb* colour);
// A fresh colour of the type the alpha flag asks for: black, opaque.
std::unique_ptr<SwfRgb> SwfMakeColour(bool alpha);

// Fill style types that draw a bitmap; they are treated alike everywhere.
inline bool SwfIsBitmapFill(std::uint8_t type) { return type >= 0x40 && type <= 0x43; }
inline bool SwfIsGradientFill(std::uint8_t type) { return type == 0x10 || type == 0x12; }

class SwfGradRecord : public SwfRecord {
public:
    SwfGradRecord() = default;
    explicit SwfGradRecord(bool alpha)
        : alphaFlag(alpha)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Set(std::uint8_t ratioValue, std::unique_ptr<SwfRgb> colourValue, bool alpha);

    // Writing a point without a colour gives it black and keeps that colour.
    mutable std::unique_ptr<SwfRgb> colour;
    std::uint8_t ratio = 0;
    bool alphaFlag = false;
};

class SwfGradient : public SwfRecord {
public:
    SwfGradient() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear();
    void CopyFrom(const SwfGradient& other);

    bool alphaFlag = false;
    std::vector<std::unique_ptr<SwfGradRecord>> records;
};

class SwfFillStyle : public SwfRecord {
public:
    explicit SwfFillStyle(bool alpha = false)
        : alphaFlag(alpha)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void CopyFrom(const SwfFillStyle& other);

    bool alphaFlag = false;
    std::uint8_t type = 0x00;
    std::unique_ptr<SwfRgb> colour;
    std::unique_ptr<SwfGradient> gradient;
    std::unique_ptr<SwfMatrix> matrix;
    std::uint16_t bitmapId = 0;
};

// Makes a fill style a gradient fill of the given type (0x10 linear, 0x12
// radial): no solid colour, the gradient and matrix owned by the fill from
// now on, no bitmap, alpha flag 0. The records write their colours by their
// own type, so SwfRgba records keep their alpha inside a DefineShape3.
void SetGradientFillStyle(
    SwfFillStyle& fill, std::uint8_t type, std::unique_ptr<SwfMatrix> matrix, std::unique_ptr<SwfGradient> gradient);

class SwfLineStyle : public SwfRecord {
public:
    SwfLineStyle(std::uint16_t widthValue = 0, std::unique_ptr<SwfRgb> colourValue = nullptr, bool alpha = false);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;

    std::uint16_t width = 0;
    std::unique_ptr<SwfRgb> colour;
    bool alphaFlag = false;
};

class SwfFillStyleArray : public SwfRecord {
public:
    explicit SwfFillStyleArray(bool alpha = false)
        : alphaFlag(alpha)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear();
    // Appends a style and counts it.
    void Add(std::unique_ptr<SwfFillStyle> style);
    void CopyFrom(const SwfFillStyleArray& other);
    // Moves the bitmap fills with the bitmap characters they draw; 65535 is
    // the "no bitmap" id and stays. False when a shifted id would not fit.
    bool ShiftBitmapIds(std::uint16_t delta);

    std::uint16_t count = 0;
    std::vector<std::unique_ptr<SwfFillStyle>> styles;
    bool alphaFlag = false;
};

class SwfLineStyleArray : public SwfRecord {
public:
    explicit SwfLineStyleArray(bool alpha = false)
        : alphaFlag(alpha)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear();
    void Add(std::unique_ptr<SwfLineStyle> style);
    void CopyFrom(const SwfLineStyleArray& other);

    std::uint16_t count = 0;
    std::vector<std::unique_ptr<SwfLineStyle>> styles;
    bool alphaFlag = false;
};

// Writes a style-array count: one byte below 255, else 0xFF and a UI16.
void SwfWriteStyleCount(SwfOutStream& stream, std::uint16_t count);
// Reads a style-array count and clamps it to what the rest of the data could
// hold at minBytes per entry, so a lying count cannot make a huge list.
std::uint16_t SwfReadStyleCount(SwfReader& reader, std::uint32_t minBytes);
