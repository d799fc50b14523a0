/*
 * Opens a movie file and decodes its header into the reader's fields, fetching bytes through one
 * cached block. Open looks at the signature first; a compressed movie is inflated into a temporary
 * copy and Open runs again on that copy. Close undoes both, dropping the cached block and deleting
 * the copy.
 */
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
    block_.clear();
    blockStart_ = 0;
    // Emptying the path lets Close run again, from Open or the destructor, without a second
    // delete.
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

int SwfFileReader::ByteAt(std::uint32_t offset) const
{
    if (!file_.is_open() || offset >= Size())
        return -1;
    // The lower bound is tested first because the unsigned subtraction would wrap. Offset 5000
    // loads the block at 4096 and takes index 904.
    if (offset < blockStart_ || offset - blockStart_ >= block_.size()) {
        blockStart_ = offset - offset % kBlockBytes;
        block_.resize(kBlockBytes);
        // A short read at the end of the file sets the stream's fail bit, and the next seek would
        // fail until it is cleared.
        file_.clear();
        file_.seekg(blockStart_);
        file_.read(reinterpret_cast<char*>(block_.data()), kBlockBytes);
        const std::streamsize got = file_.gcount();
        block_.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
        if (offset - blockStart_ >= block_.size())
            return -1;
    }
    return block_[offset - blockStart_];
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
            Close();
            Path copy;
            if (!copy.MakeTempPath(kTemporaryName, true) || !DecompressSwf(path, copy, true, kMaxMovieFileBytes)) {
                status = 1;
                return false;
            }
            // The copy starts with "FWS", so this goes one level deep. temporary_ is set only
            // afterwards, because Open begins with Close, which would delete the copy; compressed
            // follows too, as the inner call sets it to false.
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
    // Five bits give the width of the four signed values: with n = 15 the rectangle takes 65 bits,
    // padded to 9 bytes.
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
