/*
 * Builds the header of a SWF tag record, shifts 16-bit ids with an overflow check, and keeps tags
 * as raw bytes. A Write such as RawTag's fills a separate body stream first, because WriteWithBody
 * needs its length before the header can go out. HeaderBytes and WriteHeader follow the same
 * layout and must change together.
 */
#include "swf/swf_tag.h"

#include "swf/swf_out_stream.h"
#include "swf/swf_reader.h"

bool SwfShiftU16(std::uint16_t& value, std::uint16_t delta)
{
    // The sum is taken in 32 bits, so 65535 + 1 shows as 65536 and is refused instead of wrapping
    // to 0.
    const std::uint32_t sum = std::uint32_t{value} + delta;
    if (sum > 0xFFFF)
        return false;
    value = static_cast<std::uint16_t>(sum);
    return true;
}

void SwfTag::Reset() { }

bool SwfTag::ShiftIds(std::uint16_t, std::uint16_t, std::uint16_t) { return true; }

std::vector<std::uint8_t> SwfTag::HeaderBytes(std::uint32_t length, bool forceLong) const
{
    // The code takes the upper 10 bits and the length the lower 6: code 2 with length 10 gives
    // 0x008A, stored as 8A 00.
    const std::uint16_t c = static_cast<std::uint16_t>(TagCode() << 6);
    std::vector<std::uint8_t> bytes;
    // A length field of 63 marks the long form, so a body of exactly 63 bytes already needs it.
    if (length > 62 || forceLong) {
        const std::uint16_t word = c | 0x3F;
        bytes = {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    } else {
        const std::uint16_t word = c | static_cast<std::uint16_t>(length);
        bytes = {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
    }
    return bytes;
}

void SwfTag::WriteHeader(SwfOutStream& stream, std::uint32_t length, bool forceLong) const
{
    const std::uint16_t c = static_cast<std::uint16_t>(TagCode() << 6);
    if (length > 62 || forceLong) {
        stream.WriteU16(c | 0x3F);
        stream.WriteU32(length);
    } else {
        stream.WriteU16(c | static_cast<std::uint16_t>(length));
    }
}

std::uint32_t SwfTag::WriteWithBody(SwfOutStream& stream, SwfOutStream& body, bool forceLong) const
{
    const std::uint32_t before = stream.byteCount;
    // Flushing comes before byteCount is read, so the header length covers a last, partly filled
    // byte.
    body.FlushBits();
    WriteHeader(stream, body.byteCount, forceLong);
    stream.Append(body);
    return stream.byteCount - before;
}

bool SwfCharacterTag::ShiftIds(std::uint16_t idDelta, std::uint16_t, std::uint16_t)
{
    return SwfShiftU16(id_, idDelta);
}

RawTag::RawTag(std::uint16_t code, std::uint32_t length)
    : code_(code)
    , length_(length)
{
}

std::uint32_t RawTag::Read(SwfReader& reader)
{
    const std::uint32_t before = reader.Position();
    body.clear();
    // Only the bytes the data really holds are kept: a length that runs past
    // the end of a cut movie (or of its sprite) makes no padding, however
    // many such tags a hostile movie holds.
    const std::uint32_t left = reader.Size() > before ? reader.Size() - before : 0;
    const std::uint32_t real = length_ < left ? length_ : left;
    body.reserve(real);
    for (std::uint32_t i = 0; i < real; ++i)
        body.push_back(reader.ReadU8());
    return reader.Position() - before;
}

std::uint32_t RawTag::Write(SwfOutStream& stream) const
{
    SwfOutStream b(4);
    // The header length follows the bytes kept, not length_: a tag declared as 100 bytes with 40
    // left is written as 40.
    b.WriteBytes(body);
    return WriteWithBody(stream, b);
}
