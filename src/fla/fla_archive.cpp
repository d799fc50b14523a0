/*
 * Appends integers, bit fields and strings to one growing byte vector. Bits gather in pending_
 * from the top down; the integer and string writers call FlushBits first, so their values start on
 * a byte boundary. Size() is taken from the vector itself rather than from byte_count_, so its
 * growth measures what was really stored.
 */
#include "fla/fla_archive.h"

#include "fla/fla_text.h"

#include <algorithm>

FlaArchive::~FlaArchive()
{
    bit_position_ = 0;
    byte_count_ = 0;
}

void FlaArchive::FlushBits()
{
    // With no bits pending nothing is added, so integers written in a row get no padding. Pending
    // bits 101 go out as 0xA0, the unused low bits being zero.
    if (bit_position_ == 0)
        return;
    bytes_.push_back(pending_);
    ++byte_count_;
    pending_ = 0;
    bit_position_ = 0;
}

// Stores 0x1234 with width 2 as 12 34 when the most significant byte goes first, else as 34 12. It
// leaves byte_count_ alone.
void FlaArchive::PutBytes(std::uint32_t value, int width, bool most_significant_first)
{
    for (int i = 0; i < width; ++i) {
        const int shift = most_significant_first ? 8 * (width - 1 - i) : 8 * i;
        bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void FlaArchive::WriteU8(std::uint8_t value)
{
    FlushBits();
    bytes_.push_back(value);
    ++byte_count_;
}

void FlaArchive::WriteS8(std::int8_t value) { WriteU8(static_cast<std::uint8_t>(value)); }

void FlaArchive::WriteBool(std::uint8_t value) { WriteU8(value); }

void FlaArchive::WriteU16(std::uint16_t value)
{
    FlushBits();
    PutBytes(value, 2, big_endian_ != 0);
    byte_count_ += 2;
}

void FlaArchive::WriteS16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }

void FlaArchive::WriteU32(std::uint32_t value)
{
    FlushBits();
    PutBytes(value, 4, big_endian_ != 0);
    byte_count_ += 4;
}

void FlaArchive::WriteS32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }

// Takes the low count bits of value, highest first: WriteBits(5, 3) on an empty archive leaves
// pending_ at 0xA0 and bit_position_ at 3.
void FlaArchive::WriteBits(std::uint32_t value, std::uint32_t count)
{
    for (std::uint32_t i = count; i-- > 0;) {
        // A full pending byte goes out only when the next bit arrives.
        if (bit_position_ == 8) {
            bytes_.push_back(pending_);
            ++byte_count_;
            pending_ = 0;
            bit_position_ = 0;
        }
        // Shifting a 32-bit value by 32 or more is undefined, so positions past bit 31 are written
        // as zeros.
        if (i < 32 && (value >> i) & 1)
            pending_ |= static_cast<std::uint8_t>(1u << (7 - bit_position_));
        ++bit_position_;
    }
}

void FlaArchive::WriteU32Msb(std::uint32_t value)
{
    FlushBits();
    PutBytes(value, 4, true);
}

void FlaArchive::WriteU64(std::uint32_t low, std::uint32_t high)
{
    FlushBits();
    PutBytes(high, 4, true);
    PutBytes(low, 4, true);
}

void FlaArchive::Append(const FlaArchive& other) { AppendBits(other, other.bit_position_ + 8 * other.byte_count_); }

void FlaArchive::AppendBits(const FlaArchive& other, std::uint32_t bit_count)
{
    const std::uint32_t whole = std::min<std::uint32_t>(bit_count / 8, static_cast<std::uint32_t>(other.bytes_.size()));
    // Going through WriteBits lets each byte straddle two bytes here when this archive stands in
    // the middle of one.
    for (std::uint32_t i = 0; i < whole; ++i)
        WriteBits(other.bytes_[i], 8);
    const std::uint32_t rest = bit_count % 8;
    // The pending bits sit at the top of their byte; for a rest of 3 the shift by 5 brings them
    // down to where WriteBits takes them.
    if (rest != 0)
        WriteBits(static_cast<std::uint32_t>(other.pending_) >> (8 - rest), rest);
}

std::uint32_t FlaArchive::Size() const
{
    return static_cast<std::uint32_t>(bytes_.size()) + (bit_position_ != 0 ? 1 : 0);
}

void FlaArchive::WriteRaw(const void* bytes, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    bytes_.reserve(bytes_.size() + n);
    bytes_.insert(bytes_.end(), p, p + n);
}

void FlaArchive::WritePascalString(const FlaPascal& text)
{
    FlushBits();
    // A length byte is at most 255, so 1 + length stays within the 256-byte array; length 0 writes
    // just the length byte.
    const std::uint8_t length = text[0];
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + 1 + length);
    byte_count_ += length + 1u;
}

void FlaArchive::WriteString(const std::wstring& text)
{
    FlushBits();
    // The cut keeps the length within its 16-bit prefix. The prefix counts characters, so it fits
    // the bytes only while FlaSystemBytes gives one byte for each.
    const std::size_t length = std::min<std::size_t>(text.size(), 65535);
    const std::string narrow = FlaSystemBytes(text.substr(0, length));
    WriteU16(static_cast<std::uint16_t>(length));
    bytes_.insert(bytes_.end(), narrow.begin(), narrow.end());
}

std::vector<std::uint8_t>& FlaArchive::TakeBuffer(bool flush, std::uint8_t* pending_out)
{
    if (flush && bit_position_ != 0)
        FlushBits();
    // Read after the flush, so a flushing caller gets 0 and others get the unfinished bits. The
    // vector returned is the live buffer, not a copy.
    if (pending_out)
        *pending_out = pending_;
    return bytes_;
}

void FlaWriteBytes(FlaArchive& archive, std::initializer_list<std::uint8_t> bytes)
{
    for (std::uint8_t b : bytes)
        archive.WriteU8(b);
}

void FlaWriteBytes(FlaArchive& archive, const std::uint8_t* bytes, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        archive.WriteU8(bytes[i]);
}
