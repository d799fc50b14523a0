/*
 * Builds a movie file from a stream of tags, plain or compressed, and fills in the length and
 * frame count once they are known. Begin writes the header, AddTag serialises into buffer_, and
 * Flush passes that on, either straight to the file or through the deflater, whose output lands at
 * packedEnd_. End flushes the rest, patches the two counts and commits. failed_ holds from the
 * first error until the next Begin, so End aborts the file whichever step went wrong. length_ and
 * written_ count plain bytes even when the movie is compressed.
 */
#include "swf/swf_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>

#include "core/file_ops.h"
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
// Writes at an explicit offset, so patching the header later does not depend on where the last
// write ended. Partial writes continue with the remainder, an interrupted call is retried, and a
// write of zero bytes is reported as a full disk.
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

// The cap at 32 bits is what lets End narrow length_ without losing anything.
void SwfFileWriter::SetLengthLimit(std::uint64_t bytes) { lengthLimit_ = std::min(bytes, kLongestMovie); }

// Takes over the stage, rate and version only; length and frame count come from the tags written.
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

// Hands plain bytes to the deflater. On failure its reasons are copied into the writer's own
// flags, since End drops the deflater and callers ask afterwards.
bool SwfFileWriter::Pass(const std::uint8_t* bytes, std::size_t count)
{
    if (deflater_->Add(bytes, count))
        return true;
    outOfMemory_ = deflater_->OutOfMemory();
    compressionFailed_ = deflater_->CompressionFailed();
    failed_ = true;
    file_->SetFailed();
    return false;
}

bool SwfFileWriter::WriteAll(const std::vector<std::uint8_t>& bytes)
{
    if (!file_ || !file_->IsOpen() || failed_)
        return false;
    // Buffered bytes go first, so that these land behind them and written_ is the right offset.
    if (!Flush())
        return false;
    if (!WriteAt(file_->FileDescriptor(), bytes.data(), bytes.size(), static_cast<off_t>(written_))) {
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
        if (!Pass(bytes.data(), bytes.size()))
            return false;
    } else if (!WriteAt(file_->FileDescriptor(), bytes.data(), bytes.size(), static_cast<off_t>(written_))) {
        failed_ = true;
        file_->SetFailed();
        return false;
    }
    // Reached only on success; after a failure the buffer stays filled until End or Begin resets
    // it.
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
    deflater_.reset();
    header_.clear();
    failed_ = false;
    valueTooLarge_ = false;
    tooLong_ = false;
    outOfMemory_ = false;
    compressionFailed_ = false;
    // Taken in 64 bits: edges at −2,000,000,000 and 2,000,000,000 are 4,000,000,000 apart, which
    // 32 bits cannot hold.
    std::int64_t width = std::int64_t{xmax_} - xmin_;
    std::int64_t height = std::int64_t{ymax_} - ymin_;
    // One side below the minimum replaces both: 30000 × 10000 becomes 25600 × 19200.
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
    // Both values are placeholders that End overwrites in place; their fields have fixed widths,
    // so the header keeps its size.
    header.SetFileLength(32);
    header.SetFrameCount(1);

    // Movies are known by their extension here; they carry no Finder type.
    file_ = std::make_unique<AtomicFile>();
    if (!file_->Open(path, nullptr, replace)) {
        file_.reset();
        return false;
    }
    SwfOutStream s(4);
    header.Write(s);
    if (compressed_ ? !BeginCompressed(s.Bytes()) : !WriteAll(s.Bytes())) {
        file_.reset();
        deflater_.reset();
        return false;
    }
    // The packed rectangle makes the header's size vary, so it is kept here for End to find the
    // frame count, the header's last two bytes.
    headerLength = static_cast<std::uint32_t>(length_);
    ClearLabels();
    return true;
}

std::uint32_t SwfFileWriter::AddTag(std::unique_ptr<SwfTag> tag) { return AddTag(tag.release(), false); }

std::uint32_t SwfFileWriter::AddTag(SwfTag* tag, bool keep)
{
    if (!tag)
        return 0;
    // Takes ownership before any other return, so a tag handed over is deleted even when it is
    // refused or dropped.
    std::unique_ptr<SwfTag> owned(keep ? nullptr : tag);
    // Past the length a movie can say nothing more is written: the build
    // that fed it learns so at once instead of after the whole movie.
    if (tooLong_)
        return 0;
    const std::uint16_t code = tag->TagCode();
    // Callbacks receive the zero-based number of the frame this tag closes, so they fire before
    // the count goes up: 0 for the first ShowFrame.
    if (code == 1) {
        Fire(frameCount);
        ++frameCount;
    } else if (code == 43) {
        const auto* label = dynamic_cast<const FrameLabelTag*>(tag);
        if (label) {
            // A label already used in this movie is dropped and the first one stands. Begin and
            // End empty the list.
            for (const auto& seen : labels_)
                if (seen == label->label)
                    return 0;
            labels_.push_back(label->label);
        }
    }
    // A wrapped or cut field would place or size things wrongly in the
    // player: the movie is refused.
    if (!file_ || !file_->IsOpen() || failed_) {
        // Nothing can reach the file here, but the tag is still written to a scratch stream so
        // that an oversized value is noticed and reported through ValueTooLarge.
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
    // With a limit of 1000 and 990 bytes so far, a 20-byte tag brings length_ to 1010 and is
    // refused along with everything still buffered.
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
    // The result needs no check here: a failing Flush sets failed_, which is tested below. It must
    // run before file_ is moved away, as it writes through it.
    if (!failed_)
        Flush();
    // With file_ empty, a second End returns 0 and a later AddTag writes nothing.
    std::unique_ptr<AtomicFile> file = std::move(file_);
    buffer_.Reset();
    // The length and frame count fields are 32 and 16 bits: a movie that
    // outgrows them cannot be written at all.
    if (failed_ || length_ > lengthLimit_ || frameCount > 0xFFFF) {
        deflater_.reset();
        file->Abort();
        return 0;
    }
    if (compressed_)
        return EndCompressed(*file);
    const auto length = static_cast<std::uint32_t>(length_);
    const std::uint8_t l[4] = {static_cast<std::uint8_t>(length), static_cast<std::uint8_t>(length >> 8),
        static_cast<std::uint8_t>(length >> 16), static_cast<std::uint8_t>(length >> 24)};
    // Both fields are little-endian: a length of 0x12345 is stored as 45 23 01 00.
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

bool SwfFileWriter::BeginCompressed(const std::vector<std::uint8_t>& header)
{
    // The first 8 bytes stay as they are but for the signature; everything
    // after them is one zlib stream, which starts with the rest of the
    // header stored as it is, so the frame count can be set in place at End.
    header_ = header;
    header_[0] = 'C';
    const int fd = file_->FileDescriptor();
    deflater_ = std::make_unique<PieceDeflater>([this, fd](const std::uint8_t* bytes, std::size_t count) {
        if (!WriteAt(fd, bytes, count, static_cast<off_t>(packedEnd_)))
            return false;
        packedEnd_ += count;
        return true;
    });
    // Set before the deflater begins, because its output goes through the callback above, which
    // writes at packedEnd_.
    packedEnd_ = 8;
    if (!WriteAt(fd, header_.data(), 8, 0) || !deflater_->Begin(header_.data() + 8, header_.size() - 8)) {
        outOfMemory_ = deflater_->OutOfMemory();
        return false;
    }
    written_ = length_ = header_.size();
    return true;
}

std::uint32_t SwfFileWriter::EndCompressed(AtomicFile& file)
{
    const auto length = static_cast<std::uint32_t>(length_);
    std::unique_ptr<PieceDeflater> deflater = std::move(deflater_);
    // The size test also keeps headerLength − 2 − 8 below from wrapping.
    if (!deflater || header_.size() != headerLength || headerLength < 10) {
        file.Abort();
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        header_[4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
    header_[headerLength - 2] = static_cast<std::uint8_t>(frameCount);
    header_[headerLength - 1] = static_cast<std::uint8_t>(frameCount >> 8);
    // Finish is given the header bytes from offset 8 on, so the real frame count must already be
    // in them; a zlib stream ends with a checksum of its plain bytes.
    if (!deflater->Finish(header_.data() + 8)) {
        outOfMemory_ = deflater->OutOfMemory();
        compressionFailed_ = deflater->CompressionFailed();
        file.Abort();
        return 0;
    }
    // The frame count's place in the file: 8 uncompressed bytes, the offset of the stored prefix
    // in the stream, then the distance within it. A 21-byte header gives 8 + 11 = 19 plus
    // PrefixOffset().
    const off_t counted = static_cast<off_t>(8 + PieceDeflater::PrefixOffset() + (headerLength - 2 - 8));
    if (!WriteAt(file.FileDescriptor(), header_.data() + 4, 4, 4)
        || !WriteAt(file.FileDescriptor(), header_.data() + headerLength - 2, 2, counted)) {
        file.Abort();
        return 0;
    }
    if (!file.Commit())
        return 0;
    // This is the plain movie's length, as in the length field, not the size of the compressed
    // file.
    return length;
}

void SwfFileWriter::ClearLabels() { labels_.clear(); }
