#include "swf/swf_reader.h"

#include <cstring>

#include "swf/swf_out_stream.h"
#include "swf/swf_tag.h"
#include "swf/swf_tag_factory.h"

SwfReader::SwfReader() { SwfReader::Reset(); }

SwfReader::~SwfReader() = default;

void SwfReader::Close() {}

void SwfReader::Reset()
{
    data_.clear();
    position_ = 0;
    bitPosition_ = 0;
    tags_.clear();
    frameCount = 0;
    compressed = false;
}

std::vector<std::unique_ptr<SwfTag>> SwfReader::TakeTags()
{
    std::vector<std::unique_ptr<SwfTag>> out;
    out.swap(tags_);
    return out;
}

bool SwfReader::LoadStream(SwfOutStream& stream)
{
    Reset();
    const auto& bytes = stream.Bytes();
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return true;
}

bool SwfReader::OpenMemory(const std::uint8_t* bytes, std::size_t size, bool checkSignature,
                           std::uint32_t length, bool parseTags)
{
    Reset();
    if (bytes == nullptr)
        size = 0;
    std::size_t at = 0;
    auto take = [&](std::size_t n) {
        // Never look past the bytes we were given, whatever the length says.
        const std::size_t real = at < size ? std::min(n, size - at) : 0;
        data_.insert(data_.end(), bytes + at, bytes + at + real);
        at += n;
    };
    if (checkSignature) {
        compressed = false;
        if (size >= 1 && bytes[0] == 'C')
            compressed = true;
        if (size < 4 || std::memcmp(bytes, "FWS", 3) != 0) {
            status = 2;
            return false;
        }
        take(4);
    }
    std::uint32_t total = length;
    if (total == 0 && at + 4 <= size)
        total = static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
                | static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    take(4);
    if (total > 8)
        take(total - 8);
    position_ = 0;
    header.Read(*this, checkSignature);
    if (parseTags)
        ParseTags(nullptr, 0);
    return true;
}

void SwfReader::DeleteTags(bool deleteThem)
{
    if (deleteThem)
        tags_.clear();
}

void SwfReader::FrameSize(std::int32_t& width, std::int32_t& height) const
{
    width = header.FrameWidth();
    height = header.FrameHeight();
}

bool SwfReader::Available(std::uint32_t n) const
{
    return position_ <= data_.size() && data_.size() - position_ >= n;
}

void SwfReader::Seek(std::uint32_t position) { position_ = position; }

std::uint32_t SwfReader::Skip(std::uint32_t count)
{
    position_ += count;
    return count;
}

void SwfReader::AlignByte()
{
    if (bitPosition_ != 0) {
        ++position_;
        bitPosition_ = 0;
    }
}

std::int32_t SwfReader::ReadBits(std::uint16_t count, bool isSigned)
{
    if (count > 32)
        count = 32;
    std::uint32_t result = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (bitPosition_ > 7)
            AlignByte();
        std::uint32_t bit = 0;
        if (position_ < data_.size())
            bit = (data_[position_] >> (7 - bitPosition_)) & 1u;
        ++bitPosition_;
        result = (result << 1) | bit;
    }
    if (isSigned && count > 0 && count < 32 && (result >> (count - 1)) & 1u)
        return static_cast<std::int32_t>(static_cast<std::int64_t>(result) - (std::int64_t{1} << count));
    return static_cast<std::int32_t>(result);
}

std::uint8_t SwfReader::PeekByte() const
{
    const std::uint32_t at = bitPosition_ != 0 ? position_ + 1 : position_;
    return at < data_.size() ? data_[at] : 0;
}

std::uint8_t SwfReader::ReadU8()
{
    AlignByte();
    if (!Available(1))
        return 0;
    return data_[position_++];
}

std::uint16_t SwfReader::ReadU16()
{
    AlignByte();
    if (!Available(2))
        return 0;
    const std::uint16_t v = static_cast<std::uint16_t>(data_[position_] | data_[position_ + 1] << 8);
    position_ += 2;
    return v;
}

std::uint32_t SwfReader::ReadU32()
{
    AlignByte();
    if (!Available(4))
        return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | data_[position_ + static_cast<std::uint32_t>(i)];
    position_ += 4;
    return v;
}

void SwfReader::ReadString(std::wstring& text, std::uint32_t length)
{
    text.clear();
    AlignByte();
    if (length > 0) {
        // A fixed-length field: exactly length bytes, zeros past the data.
        for (std::uint32_t i = 0; i < length; ++i) {
            if (!Available(1)) {
                position_ += length - i;
                break;
            }
            text.push_back(static_cast<wchar_t>(data_[position_++]));
        }
    } else {
        while (Available(1)) {
            const std::uint8_t c = data_[position_++];
            if (c == 0)
                break;
            text.push_back(static_cast<wchar_t>(c));
        }
    }
    if (!text.empty() && text.back() == 0)
        text.pop_back();
}

void SwfReader::ParseTags(SwfReader* source, std::uint32_t frameLimit)
{
    SwfReader& s = source ? *source : *this;
    tags_.clear();
    std::uint32_t frames = 0;
    for (;;) {
        const std::uint16_t word = s.ReadU16();
        const auto code = static_cast<std::uint16_t>(word >> 6);
        std::uint32_t length = word & 0x3F;
        if (length == 0x3F)
            length = s.ReadU32();
        s.currentTagLength = length;
        const std::uint64_t expected = std::uint64_t{s.position_} + length;
        std::unique_ptr<SwfTag> tag = CreateTag(code, length);
        bool goOn = code != 0;
        if (code == 1) {
            ++frames;
            if (frameLimit != 0 && frames == frameLimit)
                goOn = false;
        }
        tag->Read(s);
        s.AlignByte();
        // Resynchronise to the body's end, whatever the tag consumed. A body
        // that claims to run past the data ends the data.
        const std::uint32_t end =
            expected > s.data_.size() ? static_cast<std::uint32_t>(s.data_.size()) : static_cast<std::uint32_t>(expected);
        if (s.position_ != end)
            s.Seek(end);
        tags_.push_back(std::move(tag));
        if (!goOn)
            break;
    }
}

std::unique_ptr<SwfTag> SwfReader::CreateTag(std::uint16_t code, std::uint32_t length)
{
    std::unique_ptr<SwfTag> tag = SwfCreateKnownTag(code, length);
    if (!tag)
        tag = std::make_unique<RawTag>(code, length);
    if (code == 1)
        ++frameCount;
    return tag;
}
