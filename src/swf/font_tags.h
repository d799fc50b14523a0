#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/swf_shape.h"
#include "swf/swf_tag.h"
#include "swf/swf_values.h"

// Font characters and the information tags that describe them. A glyph
// outline is a plain SHAPE whose fill style 1 is the text colour.

// The old font: outlines only, with an offset table of 16-bit entries.
class DefineFontTag : public SwfCharacterTag {
public:
    DefineFontTag() = default;

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 10; }
    virtual void Clear();
    // Takes the shapes. With addTableSize the offsets count from the first
    // shape and get the table's own size added.
    virtual void Set(const std::vector<std::uint32_t>& offsetList, std::vector<std::unique_ptr<SwfShape>> shapes,
        std::uint16_t id, bool addTableSize);
    virtual void SetFontId(std::uint16_t id) { SetId(id); }

    // The first entry is the table's size, 2 x the glyph count.
    std::vector<std::uint32_t> offsets;
    std::vector<std::unique_ptr<SwfShape>> glyphShapes;
};

enum : std::uint8_t {
    kFont2HasLayout = 0x80,
    kFont2ShiftJis = 0x40,
    kFont2SmallText = 0x20,
    kFont2Ansi = 0x10,
    kFont2WideOffsets = 0x08,
    kFont2WideCodes = 0x04,
    kFont2Italic = 0x02,
    kFont2Bold = 0x01,
};

struct FontKerningRecord {
    std::uint16_t code1 = 0;
    std::uint16_t code2 = 0;
    std::int16_t adjustment = 0;
};

// The font the movies embed. The per-glyph lists run in step: entry i of
// codes, glyphShapes, advances and bounds belongs to glyph i.
class DefineFont2Tag : public SwfCharacterTag {
public:
    DefineFont2Tag();
    DefineFont2Tag(const std::wstring& fontName, std::uint16_t id, std::uint8_t flagByte);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 48; }
    void Reset() override;
    virtual void Clear();

    // The flag byte a movie of the given version receives: from version 6 on
    // codes are always wide UCS-2, never Shift-JIS or ANSI.
    std::uint8_t WrittenFlags(std::uint8_t version, bool wideOffsets) const;

    std::uint8_t flags = kFont2Ansi;
    std::uint8_t language = 0;
    std::wstring name;
    // Rebuilt by every write; as read after a Read.
    mutable std::vector<std::uint32_t> offsets;
    std::vector<std::uint16_t> codes;
    std::vector<std::unique_ptr<SwfShape>> glyphShapes;
    std::vector<std::unique_ptr<SwfRect>> bounds;
    std::vector<FontKerningRecord> kerning;
    std::vector<std::int16_t> advances;
    std::int16_t ascent = 0, descent = 0, leading = 0;
};

enum : std::uint8_t {
    kFontInfoSmallText = 0x20,
    kFontInfoShiftJis = 0x10,
    kFontInfoAnsi = 0x08,
    kFontInfoItalic = 0x04,
    kFontInfoBold = 0x02,
    kFontInfoWideCodes = 0x01,
};

// Name, style and codes of a DefineFont, which has none of its own.
class DefineFontInfoTag : public SwfTag {
public:
    DefineFontInfoTag(std::uint16_t id = 1, const std::wstring& fontName = L"Times New Roman",
        const std::wstring& codeText = L"", std::uint8_t flagByte = 0);

    std::uint32_t Read(SwfReader& reader) override;
    std::uint32_t Write(SwfOutStream& stream) const override;
    std::uint16_t TagCode() const override { return 13; }
    bool ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta) override;
    virtual void Clear();
    // Replaces the codes by the characters of codeText unless it is empty.
    virtual void Set(
        std::uint16_t id, const std::wstring& fontName, const std::wstring& codeText, std::uint8_t flagByte);

    std::uint16_t fontId = 1;
    std::wstring name;
    std::uint8_t flags = 0;
    std::vector<std::uint16_t> codes;

protected:
    // The fields that follow the flag byte in the newer tag.
    virtual void ReadAfterFlags(SwfReader&) { }
    virtual void WriteAfterFlags(SwfOutStream&) const { }
};

class DefineFontInfo2Tag : public DefineFontInfoTag {
public:
    DefineFontInfo2Tag() = default;

    std::uint16_t TagCode() const override { return 62; }

    std::uint8_t language = 0;

protected:
    void ReadAfterFlags(SwfReader& reader) override;
    void WriteAfterFlags(SwfOutStream& stream) const override;
};

// Font names are stored behind a length byte: longer names are cut there
// rather than written with a length that disagrees with the bytes.
std::wstring SwfShortName(const std::wstring& name);
