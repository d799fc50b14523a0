#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/swf_record.h"
#include "swf/swf_tag.h"
#include "swf/swf_values.h"

// Static text: a list of text records, each a style record (font, colour,
// position, height) or a glyph record (glyph indices and advances), ended
// by a zero byte.

class SwfTextRecord : public SwfRecord {
public:
    SwfTextRecord(std::uint8_t first, bool rgb)
        : rgbOnly(rgb)
        , firstByte(first)
    {
    }

    std::uint32_t Read(SwfReader& reader) override = 0;
    std::uint32_t Write(SwfOutStream& stream) const override = 0;
    virtual void SetRgbOnly(bool value) { rgbOnly = value; }
    virtual bool IsRgbOnly() const { return rgbOnly; }
    virtual void Clear() { }
    virtual void Reset() { }
    // The kind is the record's class, not bit 7 of its first byte: a glyph
    // record read after a style record may count 128 glyphs or more.
    virtual bool IsStyleRecord() const = 0;

    // Colours of 3 bytes (DefineText) instead of 4 (DefineText2).
    bool rgbOnly;
    // Style flags for a style record, the glyph count read for a glyph record.
    std::uint8_t firstByte;
};

enum : std::uint8_t {
    kTextStyleType = 0x80,
    kTextStyleReserved = 0x70,
    kTextStyleHasFont = 0x08,
    kTextStyleHasColor = 0x04,
    kTextStyleHasY = 0x02,
    kTextStyleHasX = 0x01,
};

class TextStyleRecord : public SwfTextRecord {
public:
    explicit TextStyleRecord(std::uint8_t flags = kTextStyleType, bool rgb = false)
        : SwfTextRecord(flags, rgb)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    void Clear() override { color.reset(); }
    bool IsStyleRecord() const override { return true; }

    void SetFontId(std::uint16_t id);
    void SetTextHeight(std::uint16_t height);
    void SetColor(std::unique_ptr<SwfRgb> colour);
    void SetXOffset(std::int16_t x);
    void SetYOffset(std::int16_t y);

    std::uint16_t fontId = 0;
    // An SwfRgba in texts with alpha; the record writes what rgbOnly asks.
    std::unique_ptr<SwfRgb> color;
    std::int16_t xOffset = 0;
    std::int16_t yOffset = 0;
    std::uint16_t textHeight = 0;
};

struct GlyphEntry {
    std::uint32_t glyphIndex = 0;
    std::int32_t advance = 0; // twips
};

class GlyphEntryRecord : public SwfTextRecord {
public:
    explicit GlyphEntryRecord(std::uint8_t count = 0, bool rgb = false)
        : SwfTextRecord(count, rgb)
    {
    }

    std::uint32_t Read(SwfReader& reader) override;
    // Written as if it followed a style record.
    std::uint32_t Write(SwfOutStream& stream) const override { return WriteAfter(stream, true); }
    void Clear() override { entries.clear(); }
    bool IsStyleRecord() const override { return false; }
    void SetBits(std::uint8_t glyph, std::uint8_t advance);

    // A count byte holds 255 glyphs after a style record, 127 where it
    // stands alone (bit 7 would make it a style record). More glyphs go on
    // in further records, each behind an empty style record that keeps the
    // pen where it is.
    std::uint32_t WriteAfter(SwfOutStream& stream, bool afterStyle) const;

    std::vector<GlyphEntry> entries;
    mutable std::uint8_t glyphBits = 0;
    mutable std::uint8_t advanceBits = 0;
};

class DefineTextTag : public SwfCharacterTag {
public:
    DefineTextTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 11; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    virtual void Clear();
    // The widths are stored but recomputed by every write.
    virtual void Set(std::uint16_t id, std::unique_ptr<SwfRect> rect, std::unique_ptr<SwfMatrix> m, std::uint8_t glyph,
        std::uint8_t advance);

    // The field widths every glyph record gets, from its entries and the
    // minimums; run by each write.
    void ComputeBits() const;

    std::unique_ptr<SwfRect> bounds;
    std::unique_ptr<SwfMatrix> matrix;
    mutable std::uint8_t glyphBits = 0;
    mutable std::uint8_t advanceBits = 0;
    std::vector<std::unique_ptr<SwfTextRecord>> records;
    // The widths a read tag had: never written narrower.
    std::uint8_t minGlyphBits = 0;
    std::uint8_t minAdvanceBits = 0;
};

class DefineText2Tag : public DefineTextTag {
public:
    DefineText2Tag() = default;
    std::uint16_t TagCode() const override { return 33; }
};
