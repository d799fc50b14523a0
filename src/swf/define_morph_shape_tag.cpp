/*
 * Reads and writes morph shapes as nested records, each of which returns the number of bytes it
 * consumed or produced. The tag's Read goes through the bounds, an offset, the fill and line
 * styles and the start edges, then uses the offset to find the end edges. Write collects the part
 * the offset spans in a buffer of its own, so that it can be measured before the offset goes out.
 * Bit-packed parts are followed by AlignByte when read and FlushBits when written, and these
 * places must keep matching. Renumbering goes from the tag to the fill styles and both outlines.
 */
#include "swf/define_morph_shape_tag.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"
#include "swf/swf_styles.h"

// --- gradients ---

std::uint32_t MorphGradRecord::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    startRatio = reader.ReadU8();
    startColour.Read(reader);
    endRatio = reader.ReadU8();
    endColour.Read(reader);
    return reader.Position() - before;
}

std::uint32_t MorphGradRecord::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteU8(startRatio);
    startColour.Write(stream);
    stream.WriteU8(endRatio);
    endColour.Write(stream);
    return stream.byteCount - before;
}

std::uint32_t MorphGradient::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // Reading appends, so records from an earlier Read have to go first.
    Clear();
    // A record is a ratio and a colour at each end.
    const std::uint32_t n = reader.BoundedCount(reader.ReadU8(), 10);
    for (std::uint32_t i = 0; i < n; ++i) {
        auto r = std::make_unique<MorphGradRecord>();
        r->Read(reader);
        records.push_back(std::move(r));
    }
    return reader.Position() - before;
}

std::uint32_t MorphGradient::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The count field is one byte, and the loop uses the same reduced n so that count and records
    // agree: 257 records give n = 1 and one record. As n is at most 255, the 8-bit counter can
    // reach it and stop.
    const auto n = static_cast<std::uint8_t>(records.size() % 256);
    stream.WriteU8(n);
    for (std::uint8_t i = 0; i < n; ++i)
        records[i]->Write(stream);
    return stream.byteCount - before;
}

// --- fill styles ---

void MorphFillStyle::Clear()
{
    type = 0x00;
    startColour = SwfRgba();
    endColour = SwfRgba();
    gradient.Clear();
    startMatrix = SwfMatrix();
    endMatrix = SwfMatrix();
    bitmapId = 0;
}

std::uint32_t MorphFillStyle::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // Each type fills only some of the fields; the others must not keep values from an earlier
    // fill.
    Clear();
    type = reader.ReadU8();
    // A type matching none of the branches takes its type byte and nothing more, here and in
    // Write.
    if (type == 0x00) {
        startColour.Read(reader);
        endColour.Read(reader);
    } else if (SwfIsGradientFill(type)) {
        startMatrix.Read(reader);
        // A matrix can end in the middle of a byte, while the next part starts on a whole one.
        // Without this the end matrix would be read from leftover padding bits.
        reader.AlignByte();
        endMatrix.Read(reader);
        reader.AlignByte();
        gradient.Read(reader);
        reader.AlignByte();
    } else if (SwfIsBitmapFill(type)) {
        // All four bitmap fills carry the id and both matrices.
        bitmapId = reader.ReadU16();
        startMatrix.Read(reader);
        reader.AlignByte();
        endMatrix.Read(reader);
        reader.AlignByte();
    }
    return reader.Position() - before;
}

std::uint32_t MorphFillStyle::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteU8(type);
    if (type == 0x00) {
        startColour.Write(stream);
        endColour.Write(stream);
    } else if (SwfIsGradientFill(type)) {
        startMatrix.Write(stream);
        stream.FlushBits();
        endMatrix.Write(stream);
        stream.FlushBits();
        gradient.Write(stream);
        stream.FlushBits();
    } else if (SwfIsBitmapFill(type)) {
        // The id is a whole 16-bit field, so it precedes the bit-packed matrices, as in Read.
        stream.WriteU16(bitmapId);
        startMatrix.Write(stream);
        stream.FlushBits();
        endMatrix.Write(stream);
        stream.FlushBits();
    }
    return stream.byteCount - before;
}

void MorphFillStyleArray::Clear()
{
    styles.clear();
    count = 0;
}

void MorphFillStyleArray::Add(std::unique_ptr<MorphFillStyle> style)
{
    styles.push_back(std::move(style));
    ++count;
}

bool MorphFillStyleArray::ShiftBitmapIds(std::uint16_t delta)
{
    bool ok = true;
    // Solid and gradient fills have no bitmap id in the stream, so theirs is left alone. The shift
    // stands left of && so that one failure does not stop the rest from being renumbered.
    for (auto& s : styles)
        if (SwfIsBitmapFill(s->type) && s->bitmapId != 0xFFFF)
            ok = SwfShiftU16(s->bitmapId, delta) && ok;
    return ok;
}

std::uint32_t MorphFillStyleArray::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    // The minimum of 1 is the type byte, all that a fill of an unknown type occupies.
    const std::uint16_t n = SwfReadStyleCount(reader, 1);
    for (std::uint16_t i = 0; i < n; ++i) {
        auto s = std::make_unique<MorphFillStyle>();
        s->Read(reader);
        // Going through Add keeps count in step with the list.
        Add(std::move(s));
    }
    return reader.Position() - before;
}

std::uint32_t MorphFillStyleArray::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The stream announces count, but the loop walks styles. The two must be equal, so a style
    // pushed into the list directly would make the following fields be misread.
    SwfWriteStyleCount(stream, count);
    for (const auto& s : styles)
        s->Write(stream);
    return stream.byteCount - before;
}

// --- line styles ---

std::uint32_t MorphLineStyle::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    // Both widths come before both colours, unlike a gradient record, where each ratio is followed
    // by its colour.
    startWidth = reader.ReadU16();
    endWidth = reader.ReadU16();
    startColour.Read(reader);
    endColour.Read(reader);
    return reader.Position() - before;
}

std::uint32_t MorphLineStyle::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.WriteU16(startWidth);
    stream.WriteU16(endWidth);
    startColour.Write(stream);
    endColour.Write(stream);
    return stream.byteCount - before;
}

std::uint32_t MorphLineStyleArray::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    // Two 2-byte widths and two 4-byte colours make 12 bytes per line style.
    const std::uint16_t n = SwfReadStyleCount(reader, 12);
    for (std::uint16_t i = 0; i < n; ++i) {
        auto s = std::make_unique<MorphLineStyle>();
        s->Read(reader);
        styles.push_back(std::move(s));
    }
    return reader.Position() - before;
}

std::uint32_t MorphLineStyleArray::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The wire count cannot say more than 65535; never write more styles
    // than it says.
    const auto n = static_cast<std::uint16_t>(styles.size() > 0xFFFF ? 0xFFFF : styles.size());
    SwfWriteStyleCount(stream, n);
    for (std::uint16_t i = 0; i < n; ++i)
        styles[i]->Write(stream);
    return stream.byteCount - before;
}

// --- the tag ---

void DefineMorphShapeTag::Clear()
{
    // The id and offset are not touched; Read overwrites both.
    startBounds.reset();
    endBounds.reset();
    fillStyles.reset();
    lineStyles.reset();
    startEdges.reset();
    endEdges.reset();
}

std::uint32_t DefineMorphShapeTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    Clear();
    SetId(reader.ReadU16());
    startBounds = std::make_unique<SwfRect>();
    startBounds->Read(reader);
    reader.AlignByte();
    endBounds = std::make_unique<SwfRect>();
    endBounds->Read(reader);
    reader.AlignByte();
    // Counted from the byte after this field, so the position has to be taken once the field has
    // been read.
    offset = reader.ReadU32();
    // Where the end edges begin; an offset past the readable data points at
    // its end.
    const std::uint64_t at = std::uint64_t{reader.Position()} + offset;
    // The sum is held in 64 bits because it could wrap in 32: position 100 plus 0xFFFFFFF0 would
    // come out as 84 and pass as a valid place.
    const std::uint32_t endEdgesAt = at > reader.Size() ? reader.Size() : static_cast<std::uint32_t>(at);
    fillStyles = std::make_unique<MorphFillStyleArray>();
    fillStyles->Read(reader);
    lineStyles = std::make_unique<MorphLineStyleArray>();
    lineStyles->Read(reader);
    startEdges = std::make_unique<SwfShape>();
    // Set before Read, in keeping with morph colours, which always have alpha.
    startEdges->alphaFlag = true;
    startEdges->Read(reader);
    reader.AlignByte();
    // The offset decides where the end edges start, not the place where the start edges happened
    // to stop. The seek can go forward over extra bytes or backward.
    if (reader.Position() != endEdgesAt)
        reader.Seek(endEdgesAt);
    endEdges = std::make_unique<SwfShape>();
    endEdges->alphaFlag = true;
    endEdges->Read(reader);
    // Taken from positions, so bytes jumped over by the seek are included.
    return reader.Position() - before;
}

std::uint32_t DefineMorphShapeTag::Write(SwfOutStream& stream) const
{
    SwfOutStream a(4);
    a.WriteU16(GetId());
    if (startBounds)
        startBounds->Write(a);
    a.FlushBits();
    if (endBounds)
        endBounds->Write(a);
    a.FlushBits();

    // Holds just what lies between the offset field and the end edges, so its length is the
    // offset.
    SwfOutStream b(4);
    if (fillStyles)
        fillStyles->Write(b);
    b.FlushBits();
    if (lineStyles)
        lineStyles->Write(b);
    b.FlushBits();
    if (startEdges)
        startEdges->Write(b);
    // Pads the last partial byte so that byteCount includes it and the end edges start on a whole
    // byte.
    b.FlushBits();

    // If b holds 30 bytes, 30 is written; Read adds it to the position after this field and
    // arrives just behind b. The offset member plays no part.
    a.WriteU32(b.byteCount);
    a.Append(b);
    if (endEdges)
        endEdges->Write(a);
    return WriteWithBody(stream, a);
}

bool DefineMorphShapeTag::ShiftIds(std::uint16_t idDelta, std::uint16_t depthDelta, std::uint16_t frameDelta)
{
    bool ok = SwfCharacterTag::ShiftIds(idDelta, depthDelta, frameDelta);
    // Line styles hold no bitmap ids, so only the fills and the two outlines are visited. Each
    // call runs even when an earlier one failed.
    if (fillStyles)
        ok = fillStyles->ShiftBitmapIds(idDelta) && ok;
    if (startEdges)
        ok = startEdges->ShiftBitmapIds(idDelta) && ok;
    if (endEdges)
        ok = endEdges->ShiftBitmapIds(idDelta) && ok;
    return ok;
}
