#include "swf/swf_out_stream.h"

#include "swf/swf_record.h"

std::uint32_t SwfBitsNeeded(std::uint32_t value, bool isSigned)
{
    std::uint32_t bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return isSigned ? bits + 1 : bits;
}

std::string SwfNarrow(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t c : text) {
        auto code = static_cast<std::uint32_t>(c);
        out.push_back(code < 256 ? static_cast<char>(code) : '?');
    }
    return out;
}

SwfOutStream::SwfOutStream(std::uint8_t v)
    : version(v)
{
}

void SwfOutStream::Reset()
{
    buffer_.clear();
    pending_ = 0;
    pendingBits_ = 0;
    byteCount = 0;
    valueTooLarge_ = false;
}

void SwfOutStream::Reserve(std::uint32_t n) { buffer_.reserve(n); }

std::uint32_t SwfOutStream::Capacity() const { return static_cast<std::uint32_t>(buffer_.capacity()); }

const std::vector<std::uint8_t>& SwfOutStream::Bytes()
{
    FlushBits();
    return buffer_;
}

void SwfOutStream::PushByte(std::uint8_t b)
{
    buffer_.push_back(b);
    ++byteCount;
}

void SwfOutStream::WriteBits(std::uint32_t value, std::int32_t count)
{
    // No field is wider than the 32 bits of its value.
    if (count > 32) {
        MarkValueTooLarge();
        count = 32;
    }
    for (std::int32_t i = count - 1; i >= 0; --i) {
        // A full pending byte waits for the next bit, so a writer that reads
        // byteCount right after filling a byte must flush first.
        if (pendingBits_ == 8) {
            PushByte(pending_);
            pending_ = 0;
            pendingBits_ = 0;
        }
        if ((value >> i) & 1u)
            pending_ |= static_cast<std::uint8_t>(1u << (7 - pendingBits_));
        ++pendingBits_;
    }
}

void SwfOutStream::FlushBits()
{
    if (pendingBits_ != 0) {
        PushByte(pending_);
        pending_ = 0;
        pendingBits_ = 0;
    }
}

void SwfOutStream::WriteU8(std::uint8_t value)
{
    FlushBits();
    PushByte(value);
}

void SwfOutStream::WriteU16(std::uint16_t value)
{
    FlushBits();
    PushByte(static_cast<std::uint8_t>(value & 0xFF));
    PushByte(static_cast<std::uint8_t>(value >> 8));
}

void SwfOutStream::WriteS16(std::int16_t value) { WriteU16(static_cast<std::uint16_t>(value)); }

void SwfOutStream::WriteU32(std::uint32_t value)
{
    FlushBits();
    for (int i = 0; i < 4; ++i)
        PushByte(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::uint32_t SwfOutStream::WriteBytes(const std::vector<std::uint8_t>& bytes)
{
    FlushBits();
    buffer_.insert(buffer_.end(), bytes.begin(), bytes.end());
    byteCount += static_cast<std::uint32_t>(bytes.size());
    return static_cast<std::uint32_t>(bytes.size());
}

std::uint32_t SwfOutStream::Append(SwfOutStream& other)
{
    valueTooLarge_ = valueTooLarge_ || other.valueTooLarge_;
    return WriteBytes(other.Bytes());
}

void SwfOutStream::AppendBits(SwfOutStream& other)
{
    valueTooLarge_ = valueTooLarge_ || other.valueTooLarge_;
    const std::uint32_t n = other.byteCount;
    const std::int32_t p = other.pendingBits_;
    const std::vector<std::uint8_t>& bytes = other.Bytes();
    for (std::uint32_t i = 0; i < n; ++i)
        WriteBits(bytes[i], 8);
    if (p > 0)
        WriteBits(static_cast<std::uint32_t>(bytes.back() >> (8 - p)), p);
}

void SwfOutStream::WriteString(const std::string& text)
{
    FlushBits();
    for (char c : text)
        PushByte(static_cast<std::uint8_t>(c));
}

void SwfOutStream::WriteWideString(const std::wstring& text) { WriteString(SwfNarrow(text)); }

std::uint32_t SwfOutStream::WriteRecord(const SwfRecord* record) { return record ? record->Write(*this) : 0; }
