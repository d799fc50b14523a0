// FlaArchive: the byte buffer every FLA record is written into, with a bit
// accumulator, fixed-width integer writers and length-prefixed strings.
// Every serialiser notes Size() before writing and returns the growth.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// A length byte followed by up to 255 one-byte characters.
using FlaPascal = std::array<std::uint8_t, 256>;

class FlaArchive {
public:
    FlaArchive() = default;
    FlaArchive(const FlaArchive&) = delete;
    FlaArchive& operator=(const FlaArchive&) = delete;
    virtual ~FlaArchive();

    virtual void WriteU8(std::uint8_t value);
    virtual void WriteS8(std::int8_t value);
    virtual void WriteBool(std::uint8_t value);
    virtual void WriteU16(std::uint16_t value);
    virtual void WriteS16(std::int16_t value);
    virtual void WriteU32(std::uint32_t value);
    virtual void WriteS32(std::int32_t value);
    virtual void WriteBits(std::uint32_t value, std::uint32_t count);
    virtual void WriteU32Msb(std::uint32_t value);
    virtual void WriteU64(std::uint32_t low, std::uint32_t high);
    virtual void Append(const FlaArchive& other);
    virtual void AppendBits(const FlaArchive& other, std::uint32_t bit_count);
    virtual void PutU8(std::uint8_t value) { WriteU8(value); }
    virtual void PutU16(std::uint16_t value) { WriteU16(value); }
    virtual void PutU32(std::uint32_t value) { WriteU32(value); }

    // Bytes so far, a pending partial byte counting as one.
    std::uint32_t Size() const;
    void WriteRaw(const void* bytes, std::size_t n);
    void WritePascalString(const FlaPascal& text);
    // A 16-bit length and one byte per character in the system encoding.
    void WriteString(const std::wstring& text);
    std::vector<std::uint8_t>& TakeBuffer(bool flush, std::uint8_t* pending_out = nullptr);

    std::uint32_t ByteCount() const { return byte_count_; }

protected:
    void FlushBits();
    void PutBytes(std::uint32_t value, int width, bool most_significant_first);

    std::uint8_t big_endian_ = 0;
    std::uint32_t bit_position_ = 0;
    std::uint32_t byte_count_ = 0;
    std::vector<std::uint8_t> bytes_;
    std::uint8_t pending_ = 0;
};

// Fixed bytes of a record, each through WriteU8.
void FlaWriteBytes(FlaArchive& archive, std::initializer_list<std::uint8_t> bytes);
void FlaWriteBytes(FlaArchive& archive, const std::uint8_t* bytes, std::size_t n);
