#include "swf/swf_out_stream.h"

#include <algorithm>
#include <bit>

#include "swf/swf_record.h"

namespace {

// Buffers given back by streams that went, for the next streams of this
// thread. A few are enough for the nesting of tags; a very large one is
// released rather than kept for the rest of the program.
constexpr std::size_t kKeptBuffers = 32;
constexpr std::size_t kLargestKeptBuffer = 1u << 20;

std::vector<std::vector<std::uint8_t>>& SpareBuffers()
{
    thread_local std::vector<std::vector<std::uint8_t>> spare;
    return spare;
}

} // namespace

std::uint32_t SwfBitsNeeded(std::uint32_t value, bool isSigned)
{
    const auto bits = static_cast<std::uint32_t>(std::bit_width(value));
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
    auto& spare = SpareBuffers();
    if (!spare.empty()) {
        buffer_ = std::move(spare.back());
        spare.pop_back();
        buffer_.clear();
    }
}

SwfOutStream::~SwfOutStream()
{
    auto& spare = SpareBuffers();
    if (buffer_.capacity() != 0 && buffer_.capacity() <= kLargestKeptBuffer && spare.size() < kKeptBuffers)
        spare.push_back(std::move(buffer_));
}

void SwfOutStream::Reset()
{
    buffer_.clear();
    pending_ = 0;
    pendingBits_ = 0;
    byteCount = 0;
    valueTooLarge_ = false;
}

void SwfOutStream::Reserve(std::uint32_t n)
{
    // Growing by at least half keeps writers that reserve before every
    // addition from copying the whole buffer each time.
    if (n > buffer_.capacity())
        buffer_.reserve(std::max<std::size_t>(n, buffer_.capacity() + buffer_.capacity() / 2));
}

std::uint32_t SwfOutStream::Capacity() const { return static_cast<std::uint32_t>(buffer_.capacity()); }

const std::vector<std::uint8_t>& SwfOutStream::Bytes()
{
    FlushBits();
    return buffer_;
}

void SwfOutStream::WriteBits(std::uint32_t value, std::int32_t count)
{
    // No field is wider than the 32 bits of its value.
    if (count > 32) {
        MarkValueTooLarge();
        count = 32;
    }
    if (count <= 0)
        return;
    // A full pending byte waits for the next bit, so a writer that reads
    // byteCount right after filling a byte must flush first.
    if (pendingBits_ == 8) {
        PushByte(pending_);
        pending_ = 0;
        pendingBits_ = 0;
    }
    // The pending bits and the field side by side in one word; every whole
    // byte but the last goes out, the last (a full byte too) stays pending.
    const std::uint64_t field = count == 32 ? value : value & ((1u << count) - 1);
    const std::uint64_t word = (static_cast<std::uint64_t>(pending_) >> (8 - pendingBits_)) << count | field;
    std::int32_t bits = pendingBits_ + count;
    while (bits > 8) {
        bits -= 8;
        PushByte(static_cast<std::uint8_t>(word >> bits));
    }
    pending_ = static_cast<std::uint8_t>((word & ((1u << bits) - 1)) << (8 - bits));
    pendingBits_ = bits;
}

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

void SwfOutStream::WriteBytes(const std::uint8_t* bytes, std::size_t count)
{
    FlushBits();
    buffer_.insert(buffer_.end(), bytes, bytes + count);
    byteCount += static_cast<std::uint32_t>(count);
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

std::uint32_t SwfOutStream::OpenTag()
{
    FlushBits();
    const auto at = static_cast<std::uint32_t>(buffer_.size());
    buffer_.insert(buffer_.end(), 6, 0);
    byteCount += 6;
    return at;
}

void SwfOutStream::CloseTag(std::uint32_t at, std::uint16_t code, bool forceLong)
{
    FlushBits();
    const auto length = static_cast<std::uint32_t>(buffer_.size() - at - 6);
    const auto word = static_cast<std::uint16_t>(code << 6);
    if (length > 62 || forceLong) {
        const std::uint16_t first = word | 0x3F;
        const std::uint8_t header[6] = {static_cast<std::uint8_t>(first & 0xFF), static_cast<std::uint8_t>(first >> 8),
            static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
            static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
        std::copy(header, header + 6, buffer_.begin() + at);
        return;
    }
    const std::uint16_t first = word | static_cast<std::uint16_t>(length);
    buffer_[at] = static_cast<std::uint8_t>(first & 0xFF);
    buffer_[at + 1] = static_cast<std::uint8_t>(first >> 8);
    buffer_.erase(buffer_.begin() + at + 2, buffer_.begin() + at + 6);
    byteCount -= 4;
}
