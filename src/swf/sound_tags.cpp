/*
 * Moves sound tags between the reader and an output stream, with sound data copied as raw bytes.
 * Reads that depend on the size of the tag take it from reader.currentTagLength, which must
 * describe the tag being read. Tags whose length follows from their fields write the header first
 * and then exactly that many bytes, while StartSoundTag builds its body separately.
 */
#include "swf/sound_tags.h"

#include "swf/bitmap_tags.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

namespace {

// Bytes of the current tag's body after the ones already read.
std::uint32_t BodyRest(const SwfReader& reader, std::uint32_t used)
{
    // The test avoids unsigned wraparound: 7 bytes read of a tag stated as 5 leave 0, not about 4
    // billion.
    return reader.currentTagLength > used ? reader.currentTagLength - used : 0;
}

} // namespace

std::uint32_t DefineSoundTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    SetId(reader.ReadU16());
    formatFlags = reader.ReadU8();
    sampleCount = reader.ReadU32();
    data.clear();
    // The 7 bytes are the id (2), format (1) and sample count (4); Write adds the same 7 to its
    // length.
    SwfReadBlock(reader, BodyRest(reader, 7), data);
    return reader.Position() - before;
}

std::uint32_t DefineSoundTag::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    const auto length = static_cast<std::uint32_t>(data.size() + 7);
    stream.Reserve(stream.byteCount + length + 6);
    WriteHeader(stream, length, false);
    stream.WriteU16(GetId());
    stream.WriteU8(formatFlags);
    stream.WriteU32(sampleCount);
    stream.WriteBytes(data);
    return stream.byteCount - before;
}

std::uint32_t StartSoundTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    soundId = reader.ReadU16();
    soundInfo.Read(reader);
    return reader.Position() - before;
}

std::uint32_t StartSoundTag::Write(SwfOutStream& stream) const
{
    SwfOutStream body(4);
    body.WriteU16(soundId);
    soundInfo.Write(body);
    return WriteWithBody(stream, body);
}

bool StartSoundTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    return SwfShiftU16(soundId, idDelta);
}

std::uint32_t SoundStreamHeadTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    playbackFlags = reader.ReadU8();
    streamFlags = reader.ReadU8();
    sampleCount = reader.ReadU16();
    latencySeek = 0;
    // The latency field may be absent, and reading it then would eat into what follows the tag: a
    // 4-byte body leaves 0 bytes and keeps latency 0. Write still gives an MP3 head 6 bytes, so
    // such a body grows by 2.
    if (IsMp3() && BodyRest(reader, 4) >= 2)
        latencySeek = static_cast<std::int16_t>(reader.ReadU16());
    return reader.Position() - before;
}

std::uint32_t SoundStreamHeadTag::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    WriteHeader(stream, IsMp3() ? 6 : 4, false);
    stream.WriteU8(playbackFlags & 0x0F);
    stream.WriteU8(streamFlags);
    stream.WriteU16(sampleCount);
    if (IsMp3())
        stream.WriteS16(latencySeek);
    return stream.byteCount - before;
}

std::uint32_t SoundStreamBlockTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    data.clear();
    SwfReadBlock(reader, reader.currentTagLength, data);
    return reader.Position() - before;
}

std::uint32_t SoundStreamBlockTag::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    stream.Reserve(stream.byteCount + static_cast<std::uint32_t>(data.size()) + 6);
    WriteHeader(stream, static_cast<std::uint32_t>(data.size()), false);
    stream.WriteBytes(data);
    return stream.byteCount - before;
}
