#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SwfRecord;

// Number of bits a packed field needs for value; signed fields get one more
// for the sign. Writers pass the largest magnitude of a group of fields.
std::uint32_t SwfBitsNeeded(std::uint32_t value, bool isSigned);

// The one writer of SWF bytes: bit fields most significant bit first, integers
// little-endian. A tag measures its body by writing it into a stream of its
// own before writing its header. Those streams come and go by the thousand
// in a movie build, so a stream takes its buffer from the ones its
// predecessors on this thread gave back, and gives its own back when it goes.
class SwfOutStream {
public:
    explicit SwfOutStream(std::uint8_t version = 4);
    ~SwfOutStream();
    SwfOutStream(const SwfOutStream&) = delete;
    SwfOutStream& operator=(const SwfOutStream&) = delete;

    void Reset();
    void Reserve(std::uint32_t n);
    std::uint32_t Capacity() const;
    const std::vector<std::uint8_t>& Bytes();

    void WriteBits(std::uint32_t value, std::int32_t count);
    // The byte writers are small and run for nearly every byte of a movie,
    // so they live here where every caller can inline them.
    void FlushBits()
    {
        if (pendingBits_ != 0) {
            PushByte(pending_);
            pending_ = 0;
            pendingBits_ = 0;
        }
    }

    void WriteU8(std::uint8_t value)
    {
        FlushBits();
        PushByte(value);
    }
    void WriteU16(std::uint16_t value)
    {
        FlushBits();
        PushByte(static_cast<std::uint8_t>(value & 0xFF));
        PushByte(static_cast<std::uint8_t>(value >> 8));
    }
    void WriteS16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }
    void WriteU32(std::uint32_t value);
    std::uint32_t WriteBytes(const std::vector<std::uint8_t>& bytes);
    void WriteBytes(const std::uint8_t* bytes, std::size_t count);
    std::uint32_t Append(SwfOutStream& other);
    void AppendBits(SwfOutStream& other);
    void WriteString(const std::string& text);
    void WriteWideString(const std::wstring& text);
    std::uint32_t WriteRecord(const SwfRecord* record);

    // A tag whose body is written straight into this stream: OpenTag leaves
    // room for a long header and gives its place; CloseTag writes the header
    // there for the bytes written since, in the short form when the length
    // allows it and forceLong is false. The body is never copied elsewhere.
    std::uint32_t OpenTag();
    void CloseTag(std::uint32_t at, std::uint16_t code, bool forceLong);

    std::uint32_t PendingBitCount() const { return static_cast<std::uint32_t>(pendingBits_); }

    // A value too large for its field: the field holds the nearest value it
    // can, and whoever owns the stream must refuse what was written. Streams
    // appended to this one hand their mark on.
    void MarkValueTooLarge() { valueTooLarge_ = true; }
    bool ValueTooLarge() const { return valueTooLarge_; }

    std::uint32_t byteCount = 0;
    std::uint8_t version = 4;

private:
    void PushByte(std::uint8_t b)
    {
        buffer_.push_back(b);
        ++byteCount;
    }

    std::vector<std::uint8_t> buffer_;
    std::uint8_t pending_ = 0;
    std::int32_t pendingBits_ = 0;
    bool valueTooLarge_ = false;
};

// One byte per character for SWF string fields. Characters above 255 cannot
// be stored in a single byte; they become '?' so that every other character
// keeps its one byte.
std::string SwfNarrow(const std::wstring& text);
