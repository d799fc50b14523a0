#include "swf/swf_file_reader.h"

#include "swf/swf_compression.h"

namespace {

// The private copy a compressed movie is inflated into while it is read.
constexpr const wchar_t* kTemporaryName = L"_xxswfxx__.bin";

} // namespace

SwfFileReader::SwfFileReader() = default;

SwfFileReader::~SwfFileReader()
{
    // A reader that goes away never leaves its inflated copy behind.
    Close();
}

void SwfFileReader::Close()
{
    if (file_.is_open())
        file_.close();
    if (!temporary_.IsEmpty()) {
        temporary_.DeleteFile(false);
        temporary_ = Path();
    }
}

void SwfFileReader::FrameSize(std::int32_t& width, std::int32_t& height) const
{
    width = xmax - xmin;
    height = ymax - ymin;
}

int SwfFileReader::ByteAt(std::uint32_t offset)
{
    if (!file_.is_open() || offset >= fileSize)
        return -1;
    file_.clear();
    file_.seekg(offset);
    const int c = file_.get();
    return c == std::char_traits<char>::eof() ? -1 : c;
}

void SwfFileReader::Seek(std::uint32_t position) { position_ = position; }

std::uint32_t SwfFileReader::Skip(std::uint32_t count)
{
    position_ += count;
    return count;
}

void SwfFileReader::AlignByte()
{
    if (bitPosition_ != 0) {
        ++position_;
        bitPosition_ = 0;
    }
}

std::int32_t SwfFileReader::ReadBits(std::uint16_t count, bool isSigned)
{
    if (count > 32)
        count = 32;
    std::uint32_t result = 0;
    for (std::uint16_t i = 0; i < count; ++i) {
        if (bitPosition_ > 7)
            AlignByte();
        // Peek at the byte: it is consumed only once all its bits are taken.
        const int c = ByteAt(position_);
        const std::uint32_t bit = c < 0 ? 0 : (static_cast<std::uint32_t>(c) >> (7 - bitPosition_)) & 1u;
        ++bitPosition_;
        result = (result << 1) | bit;
    }
    if (isSigned && count > 0 && count < 32 && (result >> (count - 1)) & 1u)
        return static_cast<std::int32_t>(static_cast<std::int64_t>(result) - (std::int64_t{1} << count));
    return static_cast<std::int32_t>(result);
}

std::uint8_t SwfFileReader::ReadU8()
{
    AlignByte();
    const int c = ByteAt(position_);
    if (c < 0)
        return 0;
    ++position_;
    return static_cast<std::uint8_t>(c);
}

std::uint16_t SwfFileReader::ReadU16()
{
    AlignByte();
    if (std::uint64_t{position_} + 2 > fileSize)
        return 0;
    const std::uint16_t lo = ReadU8();
    const std::uint16_t hi = ReadU8();
    return static_cast<std::uint16_t>(lo | hi << 8);
}

std::uint32_t SwfFileReader::ReadU32()
{
    AlignByte();
    if (std::uint64_t{position_} + 4 > fileSize)
        return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t{ReadU8()} << (8 * i);
    return v;
}

void SwfFileReader::ReadString(std::wstring& text, std::uint32_t length)
{
    text.clear();
    AlignByte();
    if (length > 0) {
        for (std::uint32_t i = 0; i < length; ++i) {
            const int c = ByteAt(position_);
            if (c < 0) {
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

bool SwfFileReader::Open(const Path& path, bool checkSignature)
{
    Close();
    Reset();
    if (!path.OpenFStream(file_, std::ios::in | std::ios::binary) || !file_.is_open()) {
        status = 1;
        return false;
    }
    file_.seekg(0, std::ios::end);
    const std::streamoff size = file_.tellg();
    fileSize = size < 0 ? 0 : size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<std::uint32_t>(size);
    file_.seekg(0);
    position_ = 0;
    bitPosition_ = 0;
    compressed = false;

    if (checkSignature) {
        const std::uint8_t first = ReadU8();
        if (first == 'C') {
            file_.close();
            Path copy;
            if (!copy.MakeTempPath(kTemporaryName, true) || !DecompressSwf(path, copy, true, kMaxMovieFileBytes)) {
                status = 1;
                return false;
            }
            const bool ok = Open(copy, true);
            // This reader owns the copy from now on, whatever Open said.
            temporary_ = copy;
            compressed = true;
            return ok;
        }
        if (first != 'F' || ReadU8() != 'W' || ReadU8() != 'S') {
            status = 2;
            return false;
        }
        header.version = ReadU8();
    }
    header.fileLength = ReadU32();
    const auto n = static_cast<std::uint16_t>(ReadBits(5, false));
    xmin = ReadBits(n, true);
    xmax = ReadBits(n, true);
    ymin = ReadBits(n, true);
    ymax = ReadBits(n, true);
    AlignByte();
    header.frame.xmin = xmin;
    header.frame.xmax = xmax;
    header.frame.ymin = ymin;
    header.frame.ymax = ymax;
    const std::uint8_t fraction = ReadU8();
    const std::uint8_t whole = ReadU8();
    header.frameRate = static_cast<float>(whole) + static_cast<float>(fraction) / 256.0f;
    frameCount = ReadU16();
    header.frameCount = frameCount;
    return true;
}
