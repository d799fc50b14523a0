/*
 * Converts a movie header between its fields and its byte form. Write emits the length and frame
 * count as they are set, so a caller that does not know them yet must patch them later.
 */
#include "swf/swf_header.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

void SwfHeader::Set(
    std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax, float rate, std::uint8_t v)
{
    frame.Set(xmin, ymin, xmax, ymax, false);
    frameRate = rate;
    version = v;
}

std::uint32_t SwfHeader::Write(SwfOutStream& stream) const
{
    stream.WriteU8('F');
    stream.WriteU8('W');
    stream.WriteU8('S');
    stream.WriteU8(version);
    stream.WriteU32(fileLength);
    frame.Write(stream);
    // 8.8 fixed point: the fraction byte first, then the whole frames.
    float rate = frameRate;
    // Written as a negation so that a NaN rate also becomes 0.
    if (!(rate > 0.0f))
        rate = 0.0f;
    if (rate > 255.0f)
        rate = 255.0f;
    // A rate of 29.97 gives 29 whole and 0.97 × 256, cut to 248, stored as the bytes 248, 29.
    const auto whole = static_cast<std::int32_t>(rate);
    stream.WriteU8(
        static_cast<std::uint8_t>(static_cast<std::int32_t>((rate - static_cast<float>(whole)) * 256.0f) & 0xFF));
    stream.WriteU8(static_cast<std::uint8_t>(whole & 0xFF));
    stream.WriteU16(frameCount);
    return 1;
}

// Returns the bytes consumed, or 0 on a signature mismatch. Without the signature check, reading
// starts at the length field and version keeps its value.
std::uint32_t SwfHeader::Read(SwfReader& reader, bool checkSignature)
{
    const std::uint32_t before = reader.Position();
    if (checkSignature) {
        for (char expected : {'F', 'W', 'S'}) {
            if (reader.ReadU8() != static_cast<std::uint8_t>(expected))
                return 0;
        }
        version = reader.ReadU8();
    }
    fileLength = reader.ReadU32();
    frame.Read(reader);
    const std::uint8_t fraction = reader.ReadU8();
    const std::uint8_t whole = reader.ReadU8();
    frameRate = static_cast<float>(whole) + static_cast<float>(fraction) / 256.0f;
    frameCount = reader.ReadU16();
    return reader.Position() - before;
}
