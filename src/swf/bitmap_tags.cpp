/*
 * Reads and writes the SWF bitmap tags while keeping image bytes exactly as stored, without
 * decoding them. Reading takes the id and fixed fields, then uses the tag length to find how much
 * data follows; the plain JPEG tags can instead scan for end markers. Writing either emits a
 * header with a known size or gathers the body in a stream of its own and passes it to
 * WriteWithBody.
 */
#include "swf/bitmap_tags.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

// Appends to out, so callers wanting fresh contents clear it first. The count is bounded before
// the reserve, so a large declared length does not by itself cause a large allocation.
void SwfReadBlock(SwfReader& reader, std::uint32_t count, std::vector<std::uint8_t>& out)
{
    const std::uint32_t n = reader.BoundedCount(count, 1);
    out.reserve(out.size() + n);
    for (std::uint32_t i = 0; i < n; ++i)
        out.push_back(reader.ReadU8());
}

namespace {

// Bytes of the current tag's body not yet read, never more than the data.
std::uint32_t BodyLeft(const SwfReader& reader, std::uint32_t start)
{
    // start is the position where the tag body began, before the id. With a length of 20 and 6
    // bytes read, 14 remain; reading past the length gives 0 instead of wrapping below zero.
    const std::uint32_t used = reader.Position() - start;
    return reader.currentTagLength > used ? reader.currentTagLength - used : 0;
}

} // namespace

// --- JPEG tags ---

void DefineBitsTag::ReadImage(SwfReader& reader, int endMarkers)
{
    data.clear();
    if (length != 0) {
        // The id's two bytes are already consumed but counted in length, hence the - 2.
        SwfReadBlock(reader, length >= 2 ? length - 2 : 0, data);
        return;
    }
    // No length: scan for the end markers. A byte after 0xFF belongs to the
    // marker and never starts a pair of its own.
    int found = 0;
    while (reader.Position() < reader.Size()) {
        const std::uint8_t b = reader.ReadU8();
        data.push_back(b);
        if (b != 0xFF || reader.Position() >= reader.Size())
            continue;
        const std::uint8_t next = reader.ReadU8();
        data.push_back(next);
        // The counter moves only on D9, because && skips the increment otherwise. With endMarkers
        // 2, the first FF D9 is stored and passed over and the second stops the scan.
        if (next == 0xD9 && ++found == endMarkers)
            break;
    }
}

std::uint32_t DefineBitsTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    ReadImage(reader, 1);
    return reader.Position() - before;
}

std::uint32_t DefineBitsTag::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The + 2 is the id, which Write puts between header and data.
    WriteHeader(stream, static_cast<std::uint32_t>(data.size()) + 2, false);
    stream.WriteU16(GetId());
    stream.WriteBytes(data);
    return stream.byteCount - before;
}

void DefineBitsTag::CopyFrom(const DefineBitsTag& other)
{
    SetId(other.GetId());
    data = other.data;
}

void DefineBitsTag::Set(std::uint16_t id, const std::vector<std::uint8_t>& bytes)
{
    SetId(id);
    data = bytes;
}

// This tag has no id, so the whole length is data and nothing is subtracted.
std::uint32_t JpegTablesTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    data.clear();
    SwfReadBlock(reader, length, data);
    return reader.Position() - before;
}

std::uint32_t JpegTablesTag::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    WriteHeader(stream, static_cast<std::uint32_t>(data.size()), false);
    stream.WriteBytes(data);
    return stream.byteCount - before;
}

// Copies the bytes, so the caller keeps its buffer. With a null pointer the count is ignored and
// data stays empty.
DefineBitsJPEG2Tag::DefineBitsJPEG2Tag(std::uint16_t id, const std::uint8_t* bytes, std::uint32_t count)
{
    SetId(id);
    if (bytes)
        data.assign(bytes, bytes + count);
}

std::uint32_t DefineBitsJPEG2Tag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    // The tables end with their own end marker before the image's.
    ReadImage(reader, 2);
    return reader.Position() - before;
}

std::uint32_t DefineBitsJPEG3Tag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    alphaDataOffset = reader.ReadU32();
    data.clear();
    alphaData.clear();
    const std::uint32_t body = BodyLeft(reader, before);
    // Splits the body at alphaDataOffset, held to what is there. In a tag of 100 bytes, 94 follow
    // the first two fields: an offset of 60 gives 60 image and 34 alpha bytes, an offset of 200
    // gives 94 and none.
    SwfReadBlock(reader, alphaDataOffset < body ? alphaDataOffset : body, data);
    SwfReadBlock(reader, BodyLeft(reader, before), alphaData);
    return reader.Position() - before;
}

std::uint32_t DefineBitsJPEG3Tag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    body.WriteU32(alphaDataOffset);
    body.WriteBytes(data);
    body.WriteBytes(alphaData);
    return WriteWithBody(stream, body);
}

// --- lossless ---

void DefineBitsLosslessTag::Clear()
{
    data.clear();
    colorTableSize = 0;
}

void DefineBitsLosslessTag::SetData(const std::uint8_t* bytes, std::uint32_t count)
{
    data.clear();
    if (bytes)
        data.assign(bytes, bytes + count);
}

std::uint32_t DefineBitsLosslessTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    format = reader.ReadU8();
    SetWidth(reader.ReadU16());
    SetHeight(reader.ReadU16());
    // Only format 3 has this byte in the file; reading it for another format would take the first
    // data byte. Write makes the same test.
    colorTableSize = format == 3 ? reader.ReadU8() : 0;
    data.clear();
    SwfReadBlock(reader, BodyLeft(reader, before), data);
    return reader.Position() - before;
}

std::uint32_t DefineBitsLosslessTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    body.WriteU8(format);
    body.WriteU16(width);
    body.WriteU16(height);
    if (format == 3)
        body.WriteU8(colorTableSize);
    body.WriteBytes(data);
    // Always the long header form, whatever the size.
    return WriteWithBody(stream, body, true);
}
