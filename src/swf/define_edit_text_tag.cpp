/*
 * Builds, reads and writes a text field definition whose optional parts are governed by one flags
 * word. Write decides from the flags alone which parts to emit, so the setters raise the matching
 * bit together with the value. Code that assigns an optional member directly has to raise its bit
 * as well, or the value stays out of the stream. Read takes the flags first and lets them select
 * the fields that follow.
 */
#include "swf/define_edit_text_tag.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

// A zero byte ends the field: a text is cut at its first NUL rather than
// letting the rest be read as the next field.
void WriteTerminated(SwfOutStream& body, const std::wstring& text)
{
    // Without a NUL, find returns npos and substr keeps the whole text.
    body.WriteWideString(text.substr(0, text.find(L'\0')));
    body.WriteU8(0);
}

} // namespace

DefineEditTextTag::DefineEditTextTag() { DefineEditTextTag::Reset(); }

void DefineEditTextTag::Reset()
{
    SetId(1);
    bounds.reset();
    flags = 0;
    fontHeight = 100;
    color.reset();
    maxLength = 0;
    align = 0;
    leftMargin = rightMargin = indent = leading = 0;
    variableName.clear();
    initialText.clear();
}

// Drops just the owned objects; numbers, flags and strings stay. Read relies on this so that a
// field stored without a colour does not keep the previous one.
void DefineEditTextTag::Clear()
{
    bounds.reset();
    color.reset();
}

void DefineEditTextTag::Set(std::uint16_t id, std::unique_ptr<SwfRgba> colour, const std::wstring& variable)
{
    Reset();
    SetId(id);
    color = std::move(colour);
    // Raised even for a null colour: Write then emits a default SwfRgba, so flag and bytes still
    // agree.
    flags |= kEditHasColor;
    variableName = variable;
}

// ~bit is computed as an int, hence the cast back to 16 bits: clearing 0x0010 masks with 0xFFEF.
void DefineEditTextTag::SetFlag(std::uint16_t bit, bool on)
{
    if (on)
        flags |= bit;
    else
        flags &= static_cast<std::uint16_t>(~bit);
}

// This flag covers both font id and font height in the stream, so a height set without a font is
// not written.
void DefineEditTextTag::SetFontId(std::uint16_t id)
{
    fontId = id;
    flags |= kEditHasFont;
}

void DefineEditTextTag::SetFontHeight(std::uint16_t height)
{
    fontHeight = height;
    flags |= kEditHasLayout;
}

void DefineEditTextTag::SetInitialText(const std::wstring& text)
{
    initialText = text;
    flags |= kEditHasText;
}

bool DefineEditTextTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, depthDelta, frameDelta);
    // 0 stands for no font; shifting it would make the field refer to a character.
    if (fontId != 0)
        ok = SwfShiftU16(fontId, idDelta) && ok;
    return ok;
}

std::uint32_t DefineEditTextTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    SetId(reader.ReadU16());
    bounds = std::make_unique<SwfRect>();
    bounds->Read(reader);
    // The flags are stored high byte first: 0x25 then 0x01 gives 0x2501, which is multiline,
    // colour, font and outlines. Write gets the same order by sending them as 16 bits.
    const std::uint8_t high = reader.ReadU8();
    const std::uint8_t low = reader.ReadU8();
    flags = static_cast<std::uint16_t>(high << 8 | low);
    // The layout block is there when the flags as stored say so; a font
    // height read adds it to what is written again.
    const bool layoutStored = (flags & kEditHasLayout) != 0;
    if (flags & kEditHasFont) {
        fontId = reader.ReadU16();
        SetFontHeight(reader.ReadU16());
    }
    if (flags & kEditHasColor) {
        color = std::make_unique<SwfRgba>();
        color->Read(reader);
    }
    // With the flag clear the earlier maxLength remains, but Write tests the same flag and leaves
    // it out.
    if (flags & kEditHasMaxLength)
        maxLength = reader.ReadU16();
    if (layoutStored) {
        align = reader.ReadU8();
        leftMargin = reader.ReadU16();
        rightMargin = reader.ReadU16();
        indent = reader.ReadU16();
        leading = reader.ReadU16();
    }
    reader.ReadString(variableName, 0);
    if (flags & kEditHasText)
        reader.ReadString(initialText, 0);
    else
        initialText.clear();
    return reader.Position() - before;
}

std::uint32_t DefineEditTextTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    // A missing rectangle is written empty rather than left out, which
    // would shift every later field.
    const SwfRect noBounds;
    (bounds ? *bounds : noBounds).Write(body);
    // The rectangle is bit-packed and may end inside a byte; the flags must start on a whole one.
    body.FlushBits();
    body.WriteBits(flags, 16);
    if (flags & kEditHasFont) {
        body.WriteU16(fontId);
        body.WriteU16(fontHeight);
    }
    if (flags & kEditHasColor) {
        const SwfRgba black;
        (color ? *color : black).Write(body);
    }
    if (flags & kEditHasMaxLength)
        body.WriteU16(maxLength);
    if (flags & kEditHasLayout) {
        body.WriteU8(align);
        body.WriteU16(leftMargin);
        body.WriteU16(rightMargin);
        body.WriteU16(indent);
        body.WriteU16(leading);
    }
    // Has no flag: an empty name still takes its zero byte, which Read expects.
    WriteTerminated(body, variableName);
    if (flags & kEditHasText)
        WriteTerminated(body, initialText);
    return WriteWithBody(stream, body);
}
