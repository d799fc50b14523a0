/*
 * Turns font tag bodies into plain member lists and back again. A Read takes the fields in stored
 * order and returns the number of bytes it consumed; a Write collects them in a separate body
 * stream and passes that to WriteWithBody. In the two glyph fonts the offset table precedes the
 * outlines, so the outlines go to a stream of their own and their lengths supply the table's
 * entries. DefineFontInfo2Tag has no Read or Write of its own: the base class calls two hooks that
 * handle its extra byte.
 */
#include "swf/font_tags.h"

#include <algorithm>

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

// A glyph outline as it stands in the font: whole bytes.
std::uint32_t WriteGlyph(SwfOutStream& out, const SwfShape* shape)
{
    // A null shape adds no outline data, but its glyph still takes a slot in the caller's tables.
    // The flush completes the last partial byte, so the next outline starts on a byte boundary.
    SwfOutStream scratch(out.version);
    if (shape)
        shape->Write(scratch);
    scratch.FlushBits();
    return out.Append(scratch);
}

} // namespace

std::wstring SwfShortName(const std::wstring& name) { return name.size() > 255 ? name.substr(0, 255) : name; }

// ---- DefineFont

void DefineFontTag::Clear()
{
    offsets.clear();
    glyphShapes.clear();
}

void DefineFontTag::Set(const std::vector<std::uint32_t>& offsetList, std::vector<std::unique_ptr<SwfShape>> shapes,
    std::uint16_t id, bool addTableSize)
{
    offsets = offsetList;
    // The table holds one 2-byte entry per glyph: for three glyphs, offsets 0, 20 and 50 become 6,
    // 26 and 56.
    if (addTableSize)
        for (auto& o : offsets)
            o += 2 * static_cast<std::uint32_t>(offsetList.size());
    glyphShapes = std::move(shapes);
    SetId(id);
}

std::uint32_t DefineFontTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    SetId(reader.ReadU16());
    // No glyph count is stored. The first outline follows the table directly, so the first offset
    // equals the table's size: 6 means three 2-byte entries.
    const std::uint16_t first = reader.ReadU16();
    offsets.push_back(first);
    const std::uint32_t count = reader.BoundedCount(first / 2u, 1);
    for (std::uint32_t i = 1; i < count; ++i)
        offsets.push_back(reader.ReadU16());
    // The offsets are kept but not followed: outlines are read one after another from the current
    // position.
    for (std::uint32_t i = 0; i < count; ++i) {
        auto shape = std::make_unique<SwfShape>();
        shape->Read(reader);
        glyphShapes.push_back(std::move(shape));
    }
    return reader.Position() - before;
}

std::uint32_t DefineFontTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    // The glyph count is the first offset / 2: a table that disagrees with
    // the shapes (or none at all) is replaced by the one the shapes need.
    const auto tableSize = static_cast<std::uint32_t>(2 * glyphShapes.size());
    const std::uint32_t first = !offsets.empty() && offsets[0] / 2 == glyphShapes.size() ? offsets[0] : tableSize;
    body.WriteU16(static_cast<std::uint16_t>(first));
    SwfOutStream shapes(4);
    for (std::size_t i = 0; i < glyphShapes.size(); ++i) {
        // Once outline i is written, the stream's length is where outline i + 1 begins, so each
        // pass adds the next glyph's offset and the last pass adds none. Outlines of 10, 12 and 8
        // bytes give 6, 16 and 28.
        WriteGlyph(shapes, glyphShapes[i].get());
        if (i + 1 < glyphShapes.size())
            body.WriteU16(static_cast<std::uint16_t>(first + shapes.byteCount));
    }
    body.Append(shapes);
    return WriteWithBody(stream, body);
}

// ---- DefineFont2

DefineFont2Tag::DefineFont2Tag() { DefineFont2Tag::Reset(); }

DefineFont2Tag::DefineFont2Tag(const std::wstring& fontName, std::uint16_t id, std::uint8_t flagByte)
    : flags(flagByte)
    , name(fontName)
{
    SetId(id);
}

// Restores the id, flags, language and metrics only; the name and the lists are left to Clear,
// which in turn leaves these fields alone.
void DefineFont2Tag::Reset()
{
    SetId(1);
    flags = kFont2Ansi;
    language = 0;
    ascent = descent = leading = 0;
}

void DefineFont2Tag::Clear()
{
    name.clear();
    offsets.clear();
    codes.clear();
    glyphShapes.clear();
    bounds.clear();
    kerning.clear();
    advances.clear();
}

std::uint8_t DefineFont2Tag::WrittenFlags(std::uint8_t version, bool wideOffsets) const
{
    std::uint8_t f = flags;
    if (version > 5) {
        f |= kFont2WideCodes;
        f &= static_cast<std::uint8_t>(~(kFont2ShiftJis | kFont2Ansi));
    }
    // The stored wide-offset bit is overruled, because Write picks the width from the sizes it has
    // measured. Flags 0x10 for version 6 with narrow offsets come out as 0x04.
    if (wideOffsets)
        f |= kFont2WideOffsets;
    else
        f &= static_cast<std::uint8_t>(~kFont2WideOffsets);
    return f;
}

std::uint32_t DefineFont2Tag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    SetId(reader.ReadU16());
    flags = reader.ReadU8();
    language = reader.ReadU8();
    const std::uint8_t nameLength = reader.ReadU8();
    if (nameLength != 0)
        reader.ReadString(name, nameLength);
    const bool wideOffsets = (flags & kFont2WideOffsets) != 0;
    const bool wideCodes = (flags & kFont2WideCodes) != 0;
    const std::uint32_t count = reader.BoundedCount(reader.ReadU16(), 1);
    for (std::uint32_t i = 0; i < count; ++i)
        offsets.push_back(wideOffsets ? reader.ReadU32() : reader.ReadU16());
    // This entry gives the position of the code table. It is not needed because the codes are read
    // straight after the outlines, but it must be consumed at the same width as the offsets.
    if (wideOffsets)
        reader.ReadU32();
    else
        reader.ReadU16();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto shape = std::make_unique<SwfShape>();
        shape->Read(reader);
        glyphShapes.push_back(std::move(shape));
    }
    for (std::uint32_t i = 0; i < count; ++i)
        codes.push_back(wideCodes ? reader.ReadU16() : reader.ReadU8());
    if (flags & kFont2HasLayout) {
        ascent = static_cast<std::int16_t>(reader.ReadU16());
        descent = static_cast<std::int16_t>(reader.ReadU16());
        leading = static_cast<std::int16_t>(reader.ReadU16());
        for (std::uint32_t i = 0; i < count; ++i)
            advances.push_back(static_cast<std::int16_t>(reader.ReadU16()));
        for (std::uint32_t i = 0; i < count; ++i) {
            auto rect = std::make_unique<SwfRect>();
            rect->Read(reader);
            // Rectangles are packed in bits, so the rest of the last byte is skipped to reach the
            // next one.
            reader.AlignByte();
            bounds.push_back(std::move(rect));
        }
        // A kerning record is two codes and a 16-bit adjustment.
        const std::uint32_t kernings = reader.BoundedCount(reader.ReadU16(), wideCodes ? 6 : 4);
        for (std::uint32_t i = 0; i < kernings; ++i) {
            FontKerningRecord k;
            k.code1 = wideCodes ? reader.ReadU16() : reader.ReadU8();
            k.code2 = wideCodes ? reader.ReadU16() : reader.ReadU8();
            k.adjustment = static_cast<std::int16_t>(reader.ReadU16());
            kerning.push_back(k);
        }
    }
    return reader.Position() - before;
}

std::uint32_t DefineFont2Tag::Write(SwfOutStream& stream) const
{
    // The glyph count field has 16 bits; glyphs past it cannot be stored.
    const std::size_t count = std::min<std::size_t>(glyphShapes.size(), 0xFFFF);

    SwfOutStream shapes(stream.version);
    // Holds the start of each outline relative to the first, plus the total as an extra last
    // entry: lengths 10 and 12 give 0, 10 and 22.
    std::vector<std::uint32_t> running{0};
    for (std::size_t i = 0; i < count; ++i)
        running.push_back(running.back() + WriteGlyph(shapes, glyphShapes[i].get()));
    const std::uint64_t total = running.back();

    // The largest value in the table is the code table's position, so it decides the width, tested
    // with 2-byte entries. With 100 glyphs, 65333 outline bytes still fit (202 + 65333 = 65535);
    // one more byte makes the entries 4 bytes wide.
    const bool wide = (count + 1) * 2 + total > 0xFFFF;
    const std::uint32_t offsetSize = wide ? 4 : 2;
    const std::uint8_t f = WrittenFlags(stream.version, wide);
    // Taken from the written flags, not from the member: version 6 and later force wide codes, and
    // the codes and kerning pairs below must match the flag byte in the body.
    const bool wideCodes = (f & kFont2WideCodes) != 0;

    SwfOutStream body(stream.version);
    body.WriteU16(GetId());
    body.WriteU8(f);
    body.WriteU8(language);
    const std::wstring shortName = SwfShortName(name);
    body.WriteU8(static_cast<std::uint8_t>(shortName.size()));
    body.WriteWideString(shortName);
    body.WriteU16(static_cast<std::uint16_t>(count));

    const auto table = static_cast<std::uint32_t>((count + 1) * offsetSize);
    // The total is left out because it becomes the code table's position below. Offsets count from
    // the start of the table, so its size is added: outlines of 10 and 12 bytes give offsets 6 and
    // 16, and codes at 28.
    offsets.assign(running.begin(), running.end() - 1);
    for (auto& o : offsets) {
        o += table;
        if (wide)
            body.WriteU32(o);
        else
            body.WriteU16(static_cast<std::uint16_t>(o));
    }
    const auto codeTable = static_cast<std::uint32_t>(table + total);
    if (wide)
        body.WriteU32(codeTable);
    else
        body.WriteU16(static_cast<std::uint16_t>(codeTable));
    body.Append(shapes);

    // Lists shorter than the glyphs are padded, so that every table keeps
    // the length the glyph count promises.
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t code = i < codes.size() ? codes[i] : 0;
        if (wideCodes)
            body.WriteU16(code);
        else
            body.WriteU8(static_cast<std::uint8_t>(code));
    }
    if (f & kFont2HasLayout) {
        body.WriteS16(ascent);
        body.WriteS16(descent);
        body.WriteS16(leading);
        for (std::size_t i = 0; i < count; ++i)
            body.WriteS16(i < advances.size() ? advances[i] : 0);
        const SwfRect empty;
        for (std::size_t i = 0; i < count; ++i) {
            // A missing or null rectangle is written as an empty one. The flush after it matches
            // the AlignByte in Read.
            const SwfRect* r = i < bounds.size() && bounds[i] ? bounds[i].get() : &empty;
            r->Write(body);
            body.FlushBits();
        }
        const std::size_t kernings = std::min<std::size_t>(kerning.size(), 0xFFFF);
        body.WriteU16(static_cast<std::uint16_t>(kernings));
        for (std::size_t i = 0; i < kernings; ++i) {
            const FontKerningRecord& k = kerning[i];
            if (wideCodes) {
                body.WriteU16(k.code1);
                body.WriteU16(k.code2);
            } else {
                body.WriteU8(static_cast<std::uint8_t>(k.code1));
                body.WriteU8(static_cast<std::uint8_t>(k.code2));
            }
            body.WriteS16(k.adjustment);
        }
    }
    return WriteWithBody(stream, body);
}

// ---- DefineFontInfo

DefineFontInfoTag::DefineFontInfoTag(
    std::uint16_t id, const std::wstring& fontName, const std::wstring& codeText, std::uint8_t flagByte)
{
    DefineFontInfoTag::Set(id, fontName, codeText, flagByte);
}

void DefineFontInfoTag::Set(
    std::uint16_t id, const std::wstring& fontName, const std::wstring& codeText, std::uint8_t flagByte)
{
    fontId = id;
    name = fontName;
    flags = flagByte;
    if (!codeText.empty()) {
        codes.clear();
        for (wchar_t c : codeText)
            codes.push_back(static_cast<std::uint16_t>(c));
    }
}

// Empties the name only; the font id, flags and codes stay.
void DefineFontInfoTag::Clear() { name.clear(); }

bool DefineFontInfoTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    // fontId refers to a font character, so it has to move with the character ids; depths and
    // frames play no part.
    return SwfShiftU16(fontId, idDelta);
}

std::uint32_t DefineFontInfoTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    fontId = reader.ReadU16();
    const std::uint8_t nameLength = reader.ReadU8();
    name.clear();
    if (nameLength != 0)
        reader.ReadString(name, nameLength);
    flags = reader.ReadU8();
    // The hook has to run before the used bytes are counted, or its extra byte would be taken for
    // part of the codes.
    ReadAfterFlags(reader);
    // The codes run to the end of the body, and never past the data.
    const std::uint32_t used = reader.Position() - before;
    // A tag length shorter than the fields already read gives 0 instead of wrapping round. With 9
    // of 20 bytes used, 11 are left: 11 narrow codes, or 5 wide ones with the last byte unread.
    std::uint32_t remaining = reader.currentTagLength > used ? reader.currentTagLength - used : 0;
    remaining = reader.BoundedCount(remaining, 1);
    codes.clear();
    if (flags & kFontInfoWideCodes) {
        for (std::uint32_t i = 0; i < remaining / 2; ++i)
            codes.push_back(reader.ReadU16());
    } else {
        for (std::uint32_t i = 0; i < remaining; ++i)
            codes.push_back(reader.ReadU8());
    }
    return reader.Position() - before;
}

std::uint32_t DefineFontInfoTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(fontId);
    const std::wstring shortName = SwfShortName(name);
    body.WriteU8(static_cast<std::uint8_t>(shortName.size()));
    body.WriteWideString(shortName);
    body.WriteU8(flags);
    WriteAfterFlags(body);
    for (std::uint16_t c : codes) {
        if (flags & kFontInfoWideCodes)
            body.WriteU16(c);
        else
            body.WriteU8(static_cast<std::uint8_t>(c));
    }
    return WriteWithBody(stream, body);
}

void DefineFontInfo2Tag::ReadAfterFlags(SwfReader& reader) { language = reader.ReadU8(); }

void DefineFontInfo2Tag::WriteAfterFlags(SwfOutStream& stream) const { stream.WriteU8(language); }
