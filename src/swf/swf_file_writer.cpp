#include "swf/swf_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/whole_deflate.h"
#include "swf/control_tags.h"
#include "swf/swf_header.h"
#include "swf/swf_out_stream.h"
#include "swf/swf_tag.h"

namespace {

constexpr std::int32_t kMinimumStageWidth = 25600;
constexpr std::int32_t kMinimumStageHeight = 19200;
// Few writes for a movie, and little of it held in memory.
constexpr std::uint32_t kFlushBytes = 256 * 1024;
// The largest movie its 32-bit length field can say, header included.
constexpr std::uint64_t kLongestMovie = 0xFFFFFFFFu;
bool WriteAt(int fd, const std::uint8_t* bytes, std::size_t count, off_t offset)
{
    while (count > 0) {
        const ssize_t n = ::pwrite(fd, bytes, count, offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            NoteWriteError(n == 0 ? ENOSPC : errno);
            return false;
        }
        bytes += n;
        count -= static_cast<std::size_t>(n);
        offset += n;
    }
    return true;
}

} // namespace

SwfFileWriter::SwfFileWriter(bool minimumStage)
    : minimumStage_(minimumStage)
{
}

SwfFileWriter::~SwfFileWriter()
{
    // A movie abandoned before End is discarded with its temporary file.
    Clear();
}

void SwfFileWriter::SetMovie(std::int32_t width, std::int32_t height, float rate, std::uint8_t version)
{
    xmin_ = 0;
    ymin_ = 0;
    xmax_ = width;
    ymax_ = height;
    rate_ = rate;
    version_ = version;
}

void SwfFileWriter::SetLengthLimit(std::uint64_t bytes) { lengthLimit_ = std::min(bytes, kLongestMovie); }

void SwfFileWriter::SetMovieFromHeader(const SwfHeader& header)
{
    xmin_ = header.frame.xmin;
    xmax_ = header.frame.xmax;
    ymin_ = header.frame.ymin;
    ymax_ = header.frame.ymax;
    rate_ = header.frameRate;
    version_ = header.version;
}

bool SwfFileWriter::IsBelowMinimumStage(std::int32_t width, std::int32_t height)
{
    return width < kMinimumStageWidth || height < kMinimumStageHeight;
}

bool SwfFileWriter::Keep(const std::vector<std::uint8_t>& bytes)
{
    // The body is reserved whole at Begin and never moves: a movie of many
    // megabytes is neither copied to grow nor faulted in page by page.
    if (!body_.Append(bytes.data(), bytes.size())) {
        outOfMemory_ = true;
        failed_ = true;
        return false;
    }
    return true;
}

bool SwfFileWriter::WriteAll(const std::vector<std::uint8_t>& bytes)
{
    if (!file_ || !file_->IsOpen() || failed_)
        return false;
    if (!Flush())
        return false;
    if (compressed_) {
        if (!Keep(bytes))
            return false;
    } else if (!WriteAt(file_->FileDescriptor(), bytes.data(), bytes.size(), static_cast<off_t>(written_))) {
        failed_ = true;
        file_->SetFailed();
        return false;
    }
    written_ += bytes.size();
    length_ = written_;
    return true;
}

bool SwfFileWriter::Flush()
{
    if (buffer_.byteCount == 0)
        return true;
    const std::vector<std::uint8_t>& bytes = buffer_.Bytes();
    if (compressed_) {
        if (!Keep(bytes))
            return false;
    } else if (!WriteAt(file_->FileDescriptor(), bytes.data(), bytes.size(), static_cast<off_t>(written_))) {
        failed_ = true;
        file_->SetFailed();
        return false;
    }
    written_ += bytes.size();
    buffer_.Reset();
    return true;
}

bool SwfFileWriter::Begin(const Path& path, bool replace)
{
    path_ = path;
    frameCount = 0;
    length_ = 0;
    written_ = 0;
    buffer_.Reset();
    body_.Release();
    failed_ = false;
    valueTooLarge_ = false;
    tooLong_ = false;
    outOfMemory_ = false;
    compressionFailed_ = false;
    std::int64_t width = std::int64_t{xmax_} - xmin_;
    std::int64_t height = std::int64_t{ymax_} - ymin_;
    if (minimumStage_ && (width < kMinimumStageWidth || height < kMinimumStageHeight)) {
        width = kMinimumStageWidth;
        height = kMinimumStageHeight;
    }
    SwfHeader header;
    header.Set(xmin_, ymin_, static_cast<std::int32_t>(xmin_ + width), static_cast<std::int32_t>(ymin_ + height), rate_,
        version_);
    // A stage the packed rectangle cannot hold is refused, never wrapped.
    if (xmin_ + width > kSwfMaxPackedMagnitude || ymin_ + height > kSwfMaxPackedMagnitude || !header.frame.Fits())
        return false;
    header.SetFileLength(32);
    header.SetFrameCount(1);

    // A compressed movie's body has room for the longest movie the header
    // can say, and the tags of one flush past it.
    if (compressed_ && !body_.Reserve(kLongestMovie + 2 * std::size_t{kFlushBytes})) {
        outOfMemory_ = true;
        return false;
    }
    // Movies are known by their extension here; they carry no Finder type.
    file_ = std::make_unique<AtomicFile>();
    if (!file_->Open(path, nullptr, replace)) {
        file_.reset();
        return false;
    }
    SwfOutStream s(4);
    header.Write(s);
    if (!WriteAll(s.Bytes())) {
        file_.reset();
        return false;
    }
    headerLength = static_cast<std::uint32_t>(length_);
    ClearLabels();
    return true;
}

std::uint32_t SwfFileWriter::AddTag(std::unique_ptr<SwfTag> tag) { return AddTag(tag.release(), false); }

std::uint32_t SwfFileWriter::AddTag(SwfTag* tag, bool keep)
{
    if (!tag)
        return 0;
    std::unique_ptr<SwfTag> owned(keep ? nullptr : tag);
    // Past the length a movie can say nothing more is written: the build
    // that fed it learns so at once instead of after the whole movie.
    if (tooLong_)
        return 0;
    const std::uint16_t code = tag->TagCode();
    if (code == 1) {
        Fire(frameCount);
        ++frameCount;
    } else if (code == 43) {
        const auto* label = dynamic_cast<const FrameLabelTag*>(tag);
        if (label) {
            for (const auto& seen : labels_)
                if (seen == label->label)
                    return 0;
            labels_.push_back(label->label);
        }
    }
    // A wrapped or cut field would place or size things wrongly in the
    // player: the movie is refused.
    if (!file_ || !file_->IsOpen() || failed_) {
        SwfOutStream s(version_);
        tag->Write(s);
        if (s.ValueTooLarge()) {
            valueTooLarge_ = true;
            failed_ = true;
        }
        return 0;
    }
    const std::uint32_t before = buffer_.byteCount;
    buffer_.version = version_;
    tag->Write(buffer_);
    // Every tag starts on a byte of its own.
    buffer_.FlushBits();
    if (buffer_.ValueTooLarge()) {
        valueTooLarge_ = true;
        failed_ = true;
        return 0;
    }
    const std::uint32_t added = buffer_.byteCount - before;
    length_ += added;
    if (length_ > lengthLimit_) {
        tooLong_ = true;
        failed_ = true;
        buffer_.Reset();
        return 0;
    }
    if (buffer_.byteCount >= kFlushBytes && !Flush())
        return 0;
    return added;
}

std::uint32_t SwfFileWriter::End()
{
    ClearLabels();
    if (!file_)
        return 0;
    if (!failed_)
        Flush();
    std::unique_ptr<AtomicFile> file = std::move(file_);
    buffer_.Reset();
    // The length and frame count fields are 32 and 16 bits: a movie that
    // outgrows them cannot be written at all.
    if (failed_ || length_ > lengthLimit_ || frameCount > 0xFFFF) {
        body_.Release();
        file->Abort();
        return 0;
    }
    if (compressed_)
        return EndCompressed(*file);
    const auto length = static_cast<std::uint32_t>(length_);
    const std::uint8_t l[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
        static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    const std::uint8_t f[2] = {static_cast<std::uint8_t>(frameCount), static_cast<std::uint8_t>(frameCount >> 8)};
    if (!WriteAt(file->FileDescriptor(), l, 4, 4)
        || !WriteAt(file->FileDescriptor(), f, 2, static_cast<off_t>(headerLength - 2))) {
        file->Abort();
        return 0;
    }
    if (!file->Commit())
        return 0;
    return length;
}

std::uint32_t SwfFileWriter::EndCompressed(AtomicFile& file)
{
    // The header stays as it is, but for its signature, length and frame
    // count; everything after its first 8 bytes is one zlib stream.
    const auto length = static_cast<std::uint32_t>(length_);
    std::uint8_t* body = body_.data();
    if (body_.size() != length_ || body_.size() < headerLength) {
        body_.Release();
        file.Abort();
        return 0;
    }
    body[0] = 'C';
    for (int i = 0; i < 4; ++i)
        body[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    body[headerLength - 2] = static_cast<std::uint8_t>(frameCount);
    body[headerLength - 1] = static_cast<std::uint8_t>(frameCount >> 8);
    ReservedBytes packed;
    const std::size_t bound = DeflateWholeBound(body_.size() - 8);
    if (bound == 0 || !packed.Reserve(bound + 8)) {
        outOfMemory_ = true;
        body_.Release();
        file.Abort();
        return 0;
    }
    packed.Append(body, 8);
    const std::size_t deflated = DeflateWholeInto(body + 8, body_.size() - 8, packed.data() + 8, bound);
    body_.Release();
    if (deflated == 0 || !packed.Resize(8 + deflated)) {
        compressionFailed_ = true;
        file.Abort();
        return 0;
    }
    if (!WriteAt(file.FileDescriptor(), packed.data(), packed.size(), 0)) {
        file.Abort();
        return 0;
    }
    if (!file.Commit())
        return 0;
    return length;
}

void SwfFileWriter::ClearLabels() { labels_.clear(); }
