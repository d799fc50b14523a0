/*
 * Reads and writes static text tags as a list of style and glyph records. Reading builds the
 * records from their first bytes, up to a zero byte. Glyph records hold their own copy of the
 * tag's field widths, which must be set before they are read or written: Read passes on the widths
 * from the tag's header, and Write has ComputeBits work them out afresh. Write gathers everything
 * in a separate body stream before handing it to WriteWithBody.
 */
#include "swf/text_tags.h"

#include <algorithm>

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

// Packed fields are at most 32 bits wide; a wider width read from a file
// would only repeat zeros.
std::uint8_t ClampWidth(std::uint8_t bits) { return bits > 32 ? 32 : bits; }

} // namespace

// ---- style record

void TextStyleRecord::SetFontId(std::uint16_t id)
{
    fontId = id;
    firstByte |= kTextStyleHasFont;
}

// Shares its flag with SetFontId: setting either one makes Write emit both, the other with its
// stored value.
void TextStyleRecord::SetTextHeight(std::uint16_t height)
{
    textHeight = height;
    firstByte |= kTextStyleHasFont;
}

// Takes ownership. A null colour still raises the flag, and Write then emits opaque black.
void TextStyleRecord::SetColor(std::unique_ptr<SwfRgb> colour)
{
    color = std::move(colour);
    firstByte |= kTextStyleHasColor;
}

void TextStyleRecord::SetXOffset(std::int16_t x)
{
    xOffset = x;
    firstByte |= kTextStyleHasX;
}

void TextStyleRecord::SetYOffset(std::int16_t y)
{
    yOffset = y;
    firstByte |= kTextStyleHasY;
}

// The flag byte is not read here: the caller has consumed it and passed it to the constructor, so
// the returned size leaves it out.
std::uint32_t TextStyleRecord::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    // Without the flag the id becomes 0, which DefineTextTag::ShiftIds takes as no font to
    // renumber.
    fontId = (firstByte & kTextStyleHasFont) ? reader.ReadU16() : 0;
    if (firstByte & kTextStyleHasColor) {
        if (rgbOnly)
            color = std::make_unique<SwfRgb>();
        else
            color = std::make_unique<SwfRgba>();
        color->Read(reader);
    }
    if (firstByte & kTextStyleHasX)
        xOffset = static_cast<std::int16_t>(reader.ReadU16());
    if (firstByte & kTextStyleHasY)
        yOffset = static_cast<std::int16_t>(reader.ReadU16());
    // The height depends on the font flag but stands last, after colour and offsets, so it cannot
    // be read together with the id.
    if (firstByte & kTextStyleHasFont)
        textHeight = reader.ReadU16();
    return reader.Position() - before;
}

std::uint32_t TextStyleRecord::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    const bool hasFont = (firstByte & kTextStyleHasFont) != 0;
    const bool hasColor = (firstByte & kTextStyleHasColor) != 0;
    // A non-zero offset is written even when its flag was never set.
    const bool hasY = (firstByte & kTextStyleHasY) != 0 || yOffset != 0;
    const bool hasX = (firstByte & kTextStyleHasX) != 0 || xOffset != 0;
    stream.WriteU8(
        static_cast<std::uint8_t>(kTextStyleType | (firstByte & kTextStyleReserved) | (hasFont ? kTextStyleHasFont : 0)
            | (hasColor ? kTextStyleHasColor : 0) | (hasY ? kTextStyleHasY : 0) | (hasX ? kTextStyleHasX : 0)));
    if (hasFont)
        stream.WriteU16(fontId);
    if (hasColor) {
        // The tag decides the colour's size, whatever record the caller gave.
        const SwfRgba black;
        // Binding by reference keeps the dynamic type, which the cast below needs to find an
        // alpha; copying to an SwfRgb would lose it.
        const SwfRgb& c = color ? static_cast<const SwfRgb&>(*color) : black;
        stream.WriteU8(c.r);
        stream.WriteU8(c.g);
        stream.WriteU8(c.b);
        if (!rgbOnly) {
            const auto* withAlpha = dynamic_cast<const SwfRgba*>(&c);
            stream.WriteU8(withAlpha ? withAlpha->a : 255);
        }
    }
    if (hasX)
        stream.WriteS16(xOffset);
    if (hasY)
        stream.WriteS16(yOffset);
    if (hasFont)
        stream.WriteU16(textHeight);
    return stream.byteCount - before;
}

// ---- glyph record

void GlyphEntryRecord::SetBits(std::uint8_t glyph, std::uint8_t advance)
{
    glyphBits = ClampWidth(glyph);
    advanceBits = ClampWidth(advance);
}

std::uint32_t GlyphEntryRecord::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    entries.clear();
    // The count is the first byte given to the constructor. Write goes by the size of entries
    // instead, so entries may be edited freely afterwards.
    for (std::uint32_t i = 0; i < firstByte; ++i) {
        GlyphEntry e;
        e.glyphIndex = static_cast<std::uint32_t>(reader.ReadBits(glyphBits, false));
        e.advance = reader.ReadBits(advanceBits, true);
        entries.push_back(e);
    }
    reader.AlignByte();
    return reader.Position() - before;
}

std::uint32_t GlyphEntryRecord::WriteAfter(SwfOutStream& stream, bool afterStyle) const
{
    const std::uint32_t before = stream.byteCount;
    // A count of 0 would read as the end of the text: an empty record
    // writes nothing.
    std::size_t at = 0;
    std::size_t limit = afterStyle ? 255 : 127;
    while (at < entries.size()) {
        if (at > 0) {
            // A style record without flags changes nothing but lets the next count use all 8 bits.
            // 300 glyphs standing alone go out as 127, then 0x80, then 173.
            stream.WriteU8(kTextStyleType);
            limit = 255;
        }
        const std::size_t n = std::min(limit, entries.size() - at);
        stream.WriteU8(static_cast<std::uint8_t>(n));
        for (std::size_t i = at; i < at + n; ++i) {
            stream.WriteBits(entries[i].glyphIndex, glyphBits);
            stream.WriteBits(static_cast<std::uint32_t>(entries[i].advance), advanceBits);
        }
        // Each run is padded to a whole byte, since a count or style byte comes next.
        stream.FlushBits();
        at += n;
    }
    return stream.byteCount - before;
}

// ---- DefineText, DefineText2

void DefineTextTag::Clear()
{
    bounds.reset();
    matrix.reset();
    records.clear();
}

void DefineTextTag::Set(std::uint16_t id, std::unique_ptr<SwfRect> rect, std::unique_ptr<SwfMatrix> m,
    std::uint8_t glyph, std::uint8_t advance)
{
    SetId(id);
    bounds = std::move(rect);
    matrix = std::move(m);
    glyphBits = glyph;
    advanceBits = advance;
}

bool DefineTextTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, depthDelta, frameDelta);
    for (auto& r : records) {
        if (!r->IsStyleRecord())
            continue;
        auto& style = static_cast<TextStyleRecord&>(*r);
        if (style.fontId == 0)
            continue;
        // The shift works on a copy, so a font id that cannot be moved stays as it was. The loop
        // goes on with the other records and the result reports the failure.
        std::uint16_t id = style.fontId;
        if (SwfShiftU16(id, idDelta))
            style.SetFontId(id);
        else
            ok = false;
    }
    return ok;
}

void DefineTextTag::ComputeBits() const
{
    std::uint32_t largestIndex = 0;
    // The advance field is signed: size it for the largest magnitude, a
    // negative advance -m needing as many bits as m - 1 does.
    std::uint32_t largestAdvance = 0;
    for (const auto& r : records) {
        if (r->IsStyleRecord())
            continue;
        for (const GlyphEntry& e : static_cast<const GlyphEntryRecord&>(*r).entries) {
            largestIndex = std::max(largestIndex, e.glyphIndex);
            // For a negative advance the complement is m - 1: -128 gives 127 and fits 8 signed
            // bits, while +128 needs 9.
            const auto m
                = e.advance < 0 ? ~static_cast<std::uint32_t>(e.advance) : static_cast<std::uint32_t>(e.advance);
            largestAdvance = std::max(largestAdvance, m);
        }
    }
    glyphBits = static_cast<std::uint8_t>(std::max<std::uint32_t>(SwfBitsNeeded(largestIndex, false), minGlyphBits));
    const std::uint32_t advance = largestAdvance == 0 ? 1 : SwfBitsNeeded(largestAdvance, true);
    advanceBits
        = static_cast<std::uint8_t>(std::min<std::uint32_t>(std::max<std::uint32_t>(advance, minAdvanceBits), 32));
    for (const auto& r : records)
        if (!r->IsStyleRecord())
            static_cast<GlyphEntryRecord&>(*r).SetBits(glyphBits, advanceBits);
}

std::uint32_t DefineTextTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    SetId(reader.ReadU16());
    bounds = std::make_unique<SwfRect>();
    bounds->Read(reader);
    reader.AlignByte();
    matrix = std::make_unique<SwfMatrix>();
    matrix->Read(reader);
    reader.AlignByte();
    // Kept as minimums too, so that writing the tag again never narrows its fields.
    glyphBits = minGlyphBits = ClampWidth(reader.ReadU8());
    advanceBits = minAdvanceBits = ClampWidth(reader.ReadU8());
    const bool rgb = TagCode() == 11;
    auto readGlyphs = [&](std::uint8_t count) {
        auto glyphs = std::make_unique<GlyphEntryRecord>(count, rgb);
        glyphs->SetBits(glyphBits, advanceBits);
        glyphs->Read(reader);
        records.push_back(std::move(glyphs));
    };
    // Every pass takes at least one byte, and past the data the reader gives
    // the 0 that ends the records.
    for (;;) {
        const std::uint8_t b = reader.ReadU8();
        if (b == 0)
            break;
        if (b & kTextStyleType) {
            auto style = std::make_unique<TextStyleRecord>(b, rgb);
            style->Read(reader);
            records.push_back(std::move(style));
            // After a style record the next byte is a count even with bit 7 set: 0xC8 means 200
            // glyphs. A 0 is only peeked at and left for the loop to end on.
            if (reader.PeekByte() != 0)
                readGlyphs(reader.ReadU8());
        } else {
            readGlyphs(b);
        }
    }
    return reader.Position() - before;
}

std::uint32_t DefineTextTag::Write(SwfOutStream& stream) const
{
    // Must come first, because the widths are written ahead of the records that use them.
    ComputeBits();
    const bool rgb = TagCode() == 11;
    SwfOutStream body(4);
    body.WriteU16(GetId());
    // A missing rectangle or matrix is written empty rather than left out,
    // which would shift every later field.
    const SwfRect noBounds;
    // A default matrix has no scale, rotation or translation, which a reader takes as identity.
    const SwfMatrix identity;
    (bounds ? *bounds : noBounds).Write(body);
    body.FlushBits();
    (matrix ? static_cast<const SwfMatrix&>(*matrix) : identity).Write(body);
    body.FlushBits();
    body.WriteU8(glyphBits);
    body.WriteU8(advanceBits);
    bool afterStyle = false;
    for (const auto& r : records) {
        // The tag's code decides the colour size, so a record built for the other kind of text tag
        // is still written correctly.
        r->SetRgbOnly(rgb);
        if (r->IsStyleRecord())
            r->Write(body);
        else
            static_cast<const GlyphEntryRecord&>(*r).WriteAfter(body, afterStyle);
        // Only a glyph record directly after a style record may count up to 255; otherwise its
        // first run stops at 127.
        afterStyle = r->IsStyleRecord();
    }
    body.WriteU8(0);
    return WriteWithBody(stream, body);
}
