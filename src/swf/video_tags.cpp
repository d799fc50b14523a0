/*
 * Reads and writes the two tags of embedded video. Each Read takes its fields in stream order and
 * answers the number of bytes it consumed; each Write builds the body in a buffer of its own and
 * lets WriteWithBody put it into the stream.
 */
#include "swf/video_tags.h"

#include "swf/bitmap_tags.h"
#include "swf/swf_reader.h"

std::uint32_t DefineVideoStreamTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    frameCount = reader.ReadU16();
    width = reader.ReadU16();
    height = reader.ReadU16();
    flags = reader.ReadU8();
    codecId = reader.ReadU8();
    return reader.Position() - before;
}

std::uint32_t DefineVideoStreamTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(GetId());
    body.WriteU16(frameCount);
    body.WriteU16(width);
    body.WriteU16(height);
    body.WriteU8(flags);
    body.WriteU8(codecId);
    return WriteWithBody(stream, body);
}

std::uint32_t VideoFrameTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    streamId = reader.ReadU16();
    frameNumber = reader.ReadU16();
    // The length comes from the file: never take more than the data holds.
    std::vector<std::uint8_t> bytes;
    // bodyLength covers the whole tag body, so the two 16-bit fields just read come off: 10 leaves
    // 6 bytes of data, while 4 or less leaves none instead of wrapping round.
    SwfReadBlock(reader, bodyLength > 4 ? bodyLength - 4 : 0, bytes);
    data = std::make_unique<SwfOutStream>(4);
    data->WriteBytes(bytes);
    return reader.Position() - before;
}

std::uint32_t VideoFrameTag::Write(SwfOutStream& stream) const
{
    // A frame that was never read, or was cleared, has no data and is written as its two fields
    // alone.
    const std::uint32_t size = data ? data->byteCount : 0;
    SwfOutStream body(4);
    body.Reserve(size + 4);
    body.WriteU16(streamId);
    body.WriteU16(frameNumber);
    if (data)
        body.Append(*data);
    stream.Reserve(stream.byteCount + size + 10);
    const std::uint32_t written = WriteWithBody(stream, body);
    stream.FlushBits();
    return written;
}

bool VideoFrameTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    return SwfShiftU16(streamId, idDelta);
}
