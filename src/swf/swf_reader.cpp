/*
 * Loads a movie into memory, reads its header and splits the rest into tag objects. The load calls
 * reset the reader, CopyMovie fills data_ and reads the header from position 0, and a parse loop
 * then carries on from where the header ended. The primitives share a byte position and a bit
 * position and fetch bytes through ByteAt, which stops at the data's end or at limit_, whichever
 * is nearer. The parse loops narrow limit_ to one tag body at a time and restore it afterwards,
 * which is what keeps nested reads inside their tag.
 */
#include "swf/swf_reader.h"

#include <cstring>

#include "core/file_ops.h"
#include "core/path.h"
#include "swf/control_tags.h"
#include "swf/swf_compression.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_tag.h"
#include "swf/swf_tag_factory.h"

namespace {

// The private copy a compressed movie is inflated into while it is loaded.
constexpr const wchar_t* kTemporaryName = L"_xxswfxx__.bin";

} // namespace

// A derived class's Reset cannot run while its base is being built; the qualified call makes that
// plain.
SwfReader::SwfReader() { SwfReader::Reset(); }

// Defined here, where SwfTag is a complete type, because destroying the tag list needs it.
SwfReader::~SwfReader() = default;

void SwfReader::Close() { }

void SwfReader::Reset()
{
    data_.clear();
    position_ = 0;
    bitPosition_ = 0;
    limit_ = 0xFFFFFFFFu;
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
    // Bytes() flushes the stream's pending bits first, so a half-filled last byte is included.
    const auto& bytes = stream.Bytes();
    data_.insert(data_.end(), bytes.begin(), bytes.end());
    return true;
}

bool SwfReader::OpenMemory(
    const std::uint8_t* bytes, std::size_t size, bool checkSignature, std::uint32_t length, bool parseTags)
{
    Reset();
    if (!CopyMovie(bytes, size, checkSignature, length))
        return false;
    if (parseTags)
        ParseTags(nullptr, 0);
    return true;
}

bool SwfReader::CopyMovie(const std::uint8_t* bytes, std::size_t size, bool checkSignature, std::uint32_t length)
{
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
        // Compressed data fails here too, but with compressed already set, so the caller can tell
        // it from bytes that are no movie.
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
    // The length counts the 8 bytes of signature, version and length itself; the test keeps the
    // subtraction from wrapping. An announced 100 with only 60 bytes given asks for 92 more and
    // gets 52.
    if (total > 8)
        take(total - 8);
    position_ = 0;
    header.Read(*this, checkSignature);
    return true;
}

bool SwfReader::LoadFile(const Path& path, bool checkSignature, std::uint32_t length, bool parseTags)
{
    return LoadFileAs(path, checkSignature, length, parseTags ? Parse::All : Parse::None);
}

bool SwfReader::LoadFileTopLevel(const Path& path) { return LoadFileAs(path, true, 0, Parse::TopLevel); }

bool SwfReader::LoadFileAs(const Path& path, bool checkSignature, std::uint32_t length, Parse parse)
{
    Reset();
    std::string native;
    std::vector<std::uint8_t> bytes;
    if (!path.GetNativePath(native) || !ReadRegularFile(native, kMaxMovieFileBytes, &bytes)) {
        status = 1;
        return false;
    }
    if (checkSignature && !bytes.empty() && bytes[0] == 'C') {
        bytes.clear();
        Path copy;
        if (!copy.MakeTempPath(kTemporaryName, true) || !DecompressSwf(path, copy, true, kMaxMovieFileBytes)) {
            status = 1;
            return false;
        }
        const bool ok = LoadFileAs(copy, true, length, parse);
        copy.DeleteFile(false);
        // Set after the nested load, whose Reset and signature check have cleared it.
        compressed = true;
        return ok;
    }
    if (!CopyMovie(bytes.data(), bytes.size(), checkSignature, length))
        return false;
    if (parse == Parse::All)
        ParseTags(nullptr, 0);
    else if (parse == Parse::TopLevel)
        ParseTopLevelTags();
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

std::uint32_t SwfReader::SourceSize() const { return static_cast<std::uint32_t>(data_.size()); }

std::uint32_t SwfReader::Size() const
{
    const std::uint32_t size = SourceSize();
    // Outside a tag body limit_ is the largest 32-bit value, so the data's size decides.
    return size < limit_ ? size : limit_;
}

int SwfReader::ByteAt(std::uint32_t offset) const { return offset < Size() ? data_[offset] : -1; }

std::uint32_t SwfReader::BytesLeft() const
{
    const std::uint32_t end = Size();
    return end > position_ ? end - position_ : 0;
}

std::uint32_t SwfReader::BoundedCount(std::uint32_t count, std::uint32_t minBytes) const
{
    // With 100 bytes left and 6 per entry, a count of 5000 becomes 16.
    const std::uint32_t fits = BytesLeft() / (minBytes ? minBytes : 1);
    return count < fits ? count : fits;
}

bool SwfReader::Available(std::uint32_t n) const
{
    const std::uint32_t end = Size();
    // Position may lie past the end after a Skip or Seek; testing that first keeps the unsigned
    // subtraction from wrapping.
    return position_ <= end && end - position_ >= n;
}

// Returns the old limit so that the caller can put it back. It does not clamp: the ends passed by
// the parse loops come from ReadTagHeader, which has already cut them to the limit in force.
std::uint32_t SwfReader::LimitTo(std::uint32_t end)
{
    const std::uint32_t old = limit_;
    limit_ = end;
    return old;
}

// Leaves the bit position alone, so a caller in the middle of a bit field must align first, as the
// parse loops do.
void SwfReader::Seek(std::uint32_t position) { position_ = position; }

std::uint32_t SwfReader::Skip(std::uint32_t count)
{
    position_ += count;
    return count;
}

void SwfReader::AlignByte()
{
    // A bit position of 8 means a fully read byte that has not been stepped over yet, so it moves
    // on as well.
    if (bitPosition_ != 0) {
        ++position_;
        bitPosition_ = 0;
    }
}

// Takes bits from the most significant end. Past the data each bit reads as 0, yet the position
// still advances.
std::int32_t SwfReader::ReadBits(std::uint16_t count, bool isSigned)
{
    if (count > 32)
        count = 32;
    std::uint32_t result = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (bitPosition_ > 7)
            AlignByte();
        // The byte is consumed only once all its bits are taken.
        const int c = ByteAt(position_);
        const std::uint32_t bit = c < 0 ? 0 : (static_cast<std::uint32_t>(c) >> (7 - bitPosition_)) & 1u;
        ++bitPosition_;
        result = (result << 1) | bit;
    }
    // Sign extension: five bits 11110 read as 30, and 30 - 32 gives -2. A full 32-bit field needs
    // only the cast.
    if (isSigned && count > 0 && count < 32 && (result >> (count - 1)) & 1u)
        return static_cast<std::int32_t>(static_cast<std::int64_t>(result) - (std::int64_t{1} << count));
    return static_cast<std::int32_t>(result);
}

std::uint8_t SwfReader::PeekByte() const
{
    // Inside a bit field the next whole byte is the one after the current; nothing is consumed.
    const int c = ByteAt(bitPosition_ != 0 ? position_ + 1 : position_);
    return c < 0 ? 0 : static_cast<std::uint8_t>(c);
}

std::uint8_t SwfReader::ReadU8()
{
    AlignByte();
    const int c = ByteAt(position_);
    if (c < 0)
        return 0;
    ++position_;
    return static_cast<std::uint8_t>(c);
}

std::uint16_t SwfReader::ReadU16()
{
    AlignByte();
    // All or nothing: with one byte left the result is 0 and that byte stays unread. The parse
    // loops rely on this, since a header word of 0 is an End tag and so ends a movie that was cut
    // short.
    if (!Available(2))
        return 0;
    const std::uint16_t lo = ReadU8();
    const std::uint16_t hi = ReadU8();
    return static_cast<std::uint16_t>(lo | hi << 8);
}

std::uint32_t SwfReader::ReadU32()
{
    AlignByte();
    if (!Available(4))
        return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t{ReadU8()} << (8 * i);
    return v;
}

void SwfReader::ReadString(std::wstring& text, std::uint32_t length)
{
    text.clear();
    AlignByte();
    if (length > 0) {
        // A fixed-length field: exactly length bytes, zeros past the data.
        for (std::uint32_t i = 0; i < length; ++i) {
            const int c = ByteAt(position_);
            if (c < 0) {
                // Steps over the missing rest so that the position still moves by exactly length.
                position_ += length - i;
                break;
            }
            ++position_;
            text.push_back(static_cast<wchar_t>(c));
        }
    } else {
        for (;;) {
            const int c = ByteAt(position_);
            if (c < 0)
                break;
            ++position_;
            if (c == 0)
                break;
            text.push_back(static_cast<wchar_t>(c));
        }
    }
    if (!text.empty() && text.back() == 0)
        text.pop_back();
}

void SwfReader::ReadTagHeader(std::uint16_t& code, std::uint32_t& length, std::uint32_t& end)
{
    const std::uint16_t word = ReadU16();
    // The upper 10 bits are the code and the lower 6 the length: 0x0243 is code 9 with 3 bytes. A
    // length of 63 means that the real one follows in 32 bits.
    code = static_cast<std::uint16_t>(word >> 6);
    length = word & 0x3F;
    if (length == 0x3F)
        length = ReadU32();
    // A length is never trusted: the body ends where the readable data ends
    // at the latest (the data's end, or the end of an enclosing sprite), and
    // a length that would pass the 32-bit range cannot bring the loop back.
    const std::uint64_t expected = std::uint64_t{position_} + length;
    const std::uint32_t bound = Size();
    end = expected > bound ? bound : static_cast<std::uint32_t>(expected);
}

void SwfReader::ParseTags(SwfReader* source, std::uint32_t frameLimit)
{
    // Bytes, position and limit belong to s, while the tags and frameCount go to this reader, so a
    // sprite's tags can be gathered apart from those of the movie holding it.
    SwfReader& s = source ? *source : *this;
    tags_.clear();
    std::uint32_t frames = 0;
    for (;;) {
        std::uint16_t code = 0;
        std::uint32_t length = 0, end = 0;
        s.ReadTagHeader(code, length, end);
        s.currentTagLength = length;
        std::unique_ptr<SwfTag> tag = CreateTag(code, length);
        bool goOn = code != 0;
        if (code == 1) {
            ++frames;
            // The ShowFrame that reaches the limit is still read and kept before the loop ends.
            if (frameLimit != 0 && frames == frameLimit)
                goOn = false;
        }
        // The tag reads its body and nothing beyond it, so a lying field
        // inside cannot reach into the tags that follow.
        const std::uint32_t outer = s.LimitTo(end);
        tag->Read(s);
        // Must come before the position is compared and moved: a leftover bit position would make
        // the next header start one byte late.
        s.AlignByte();
        s.LimitTo(outer);
        // Resynchronise to the body's end, whatever the tag consumed.
        if (s.position_ != end)
            s.Seek(end);
        tags_.push_back(std::move(tag));
        if (!goOn)
            break;
    }
}

void SwfReader::ParseTopLevelTags()
{
    tags_.clear();
    for (;;) {
        std::uint16_t code = 0;
        std::uint32_t length = 0, end = 0;
        ReadTagHeader(code, length, end);
        currentTagLength = length;
        std::unique_ptr<SwfTag> tag;
        // The tags are made here and not through CreateTag, so this parse leaves frameCount as it
        // was.
        if (code == 9)
            tag = std::make_unique<SetBackgroundColorTag>(0, 0, 0);
        else if (code == 43)
            tag = std::make_unique<FrameLabelTag>();
        else
            tag = std::make_unique<RawTag>(code, length);
        const std::uint32_t outer = LimitTo(end);
        tag->Read(*this);
        AlignByte();
        LimitTo(outer);
        if (position_ != end)
            Seek(end);
        tags_.push_back(std::move(tag));
        if (code == 0)
            break;
    }
}

std::unique_ptr<SwfTag> SwfReader::CreateTag(std::uint16_t code, std::uint32_t length)
{
    std::unique_ptr<SwfTag> tag = SwfCreateKnownTag(code, length);
    // Unknown codes are kept as raw tags, so the list has an entry for each record read.
    if (!tag)
        tag = std::make_unique<RawTag>(code, length);
    if (code == 1)
        ++frameCount;
    return tag;
}
