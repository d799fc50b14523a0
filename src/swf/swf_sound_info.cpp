/*
 * Reads and writes the settings a sound is started with. One flags byte comes first and its low
 * four bits tell which of the optional parts follow, in fixed order, so Read and Write must test
 * the same bits in the same order.
 */
#include "swf/swf_sound_info.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

void SwfSoundInfo::Reset()
{
    flags = 0;
    inPoint = outPoint = 0;
    loopCount = 0;
    envelopeCount = 0;
    envelope.clear();
}

// Parts whose bit is clear keep their old value and envelope points are appended, so call Reset
// before reading into a used object.
std::uint32_t SwfSoundInfo::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    flags = reader.ReadU8();
    if (flags & 0x01)
        inPoint = reader.ReadU32();
    if (flags & 0x02)
        outPoint = reader.ReadU32();
    if (flags & 0x04)
        loopCount = reader.ReadU16();
    if (flags & 0x08) {
        // A point is a 32-bit position and two 16-bit levels.
        envelopeCount = static_cast<std::uint8_t>(reader.BoundedCount(reader.ReadU8(), 8));
        for (std::uint8_t i = 0; i < envelopeCount; ++i) {
            SwfSoundEnvelope p;
            p.position = reader.ReadU32();
            p.leftLevel = reader.ReadU16();
            p.rightLevel = reader.ReadU16();
            envelope.push_back(p);
        }
    }
    return reader.Position() - before;
}

std::uint32_t SwfSoundInfo::Write(SwfOutStream& stream) const
{
    const std::uint32_t before = stream.byteCount;
    // The flags alone decide what is written: a loopCount of 3 is left out unless bit 0x04 is set.
    stream.WriteU8(flags);
    if (flags & 0x01)
        stream.WriteU32(inPoint);
    if (flags & 0x02)
        stream.WriteU32(outPoint);
    if (flags & 0x04)
        stream.WriteU16(loopCount);
    if (flags & 0x08) {
        // The count written is the real number of points, not the one read.
        stream.WriteU8(static_cast<std::uint8_t>(envelope.size()));
        for (const auto& p : envelope) {
            stream.WriteU32(p.position);
            stream.WriteU16(p.leftLevel);
            stream.WriteU16(p.rightLevel);
        }
    }
    return stream.byteCount - before;
}
