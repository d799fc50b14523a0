#include "publish/qt_movie_writer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <memory>
#include <new>

#include <fcntl.h>
#include <unistd.h>

#include "animation/swf_tag_helpers.h"
#include "core/app_services.h"
#include "core/file_ops.h"
#include "publish/qt_atom_writer.h"
#include "publish/qt_movie_atoms.h"
#include "swf/swf_played_frames.h"

namespace {

const wchar_t kFlattenFile[] = L"__qtphat.mov";

// Seconds from the start of 1904, where movie times count from, to the
// start of 2001, where our clock counts from.
constexpr double kMovieEpochOffset = 3061152000.0;

// Raw frames are stored at the best quality the format names.
constexpr std::uint32_t kMaxQuality = 1023;
// Video is drawn dithered with a neutral operation colour.
constexpr std::uint16_t kGraphicsModeDitherCopy = 0x40;
constexpr std::uint16_t kNeutralOpColor = 0x8000;

bool WriteAt(int fd, std::uint64_t offset, const void* bytes, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that took nothing without an error ran out of room.
            if (n == 0)
                errno = ENOSPC;
            NoteWriteError(errno);
            return false;
        }
        p += n;
        offset += std::uint64_t(n);
        length -= std::size_t(n);
    }
    return true;
}

bool ReadAt(int fd, std::uint64_t offset, void* bytes, std::size_t length)
{
    auto* p = static_cast<std::uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t n = ::pread(fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A file that ends early was cut short under us.
            if (n == 0)
                errno = EIO;
            return false;
        }
        p += n;
        offset += std::uint64_t(n);
        length -= std::size_t(n);
    }
    return true;
}

} // namespace

QtMovieWriter::QtMovieWriter() = default;

QtMovieWriter::~QtMovieWriter() { Close(); }

bool QtMovieWriter::Create(
    const Path& target, std::int32_t width, std::int32_t height, double rate, std::uint32_t options, bool replace)
{
    if (created_)
        return false;
    width_ = width;
    height_ = height;
    // Negative and absurd rates have no whole frames.
    frame_rate_ = rate >= 1.0 && rate < 429496729.0 ? static_cast<std::uint32_t>(rate) : 0;
    time_scale_ = frame_rate_ * 10;
    frame_duration_ = 10;
    flatten_ = (options & kOptionFlatten) != 0;
    auto_play_ = (options & kOptionAutoPlay) != 0;
    loop_ = (options & kOptionLoop) != 0;
    standard_controller_ = (options & kOptionStandardController) != 0;
    failed_ = false;
    scratch_failure_.clear();
    frame_count_ = 0;
    tracks_.clear();
    video_track_ = -1;
    if (frame_rate_ == 0 || width < 1 || height < 1 || width > kMaxDimension || height > kMaxDimension)
        return false;

    if (!target_.Open(target, nullptr, replace))
        return false;
    data_fd_ = target_.FileDescriptor();
    if (flatten_) {
        std::string native;
        if (!temporary_.MakeTempPath(kFlattenFile, true, &scratch_failure_) || !temporary_.GetNativePath(native)) {
            target_.Abort();
            return false;
        }
        // A file left by an export that was cut short is ours to replace.
        ::unlink(native.c_str());
        temporary_fd_ = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (temporary_fd_ < 0) {
            ScratchFailed(errno);
            target_.Abort();
            return false;
        }
        data_fd_ = temporary_fd_;
    }
    // The sample data's atom comes first; its size is known at Close.
    const std::uint8_t header[8] = {0, 0, 0, 8, 'm', 'd', 'a', 't'};
    if (!WriteData(0, header, sizeof header)) {
        Discard();
        return false;
    }
    data_end_ = sizeof header;
    const double seconds = std::floor(GetAbsoluteTime() + kMovieEpochOffset);
    creation_time_ = seconds <= 0 ? 0 : seconds >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(seconds);
    created_ = true;
    return true;
}

bool QtMovieWriter::WriteData(std::uint64_t offset, const void* bytes, std::size_t length)
{
    if (WriteAt(data_fd_, offset, bytes, length))
        return true;
    if (data_fd_ == temporary_fd_)
        ScratchFailed(errno);
    return false;
}

void QtMovieWriter::ScratchFailed(int error)
{
    if (scratch_failure_.empty())
        scratch_failure_ = Path::TempWriteFailure(L"The flattened QuickTime movie", error);
}

bool QtMovieWriter::AddSample(Track& track, const std::uint8_t* bytes, std::uint32_t size, std::uint32_t duration)
{
    if (data_end_ + size > std::min(size_limit_, kMaxFileBytes) || !WriteData(data_end_, bytes, size)) {
        failed_ = true;
        return false;
    }
    track.offsets.push_back(data_end_);
    track.sizes.push_back(size);
    track.durations.push_back(duration);
    data_end_ += size;
    return true;
}

bool QtMovieWriter::AddFlashTrack(const Path& swf, std::uint16_t mode, std::uint32_t colour)
{
    if (!created_ || failed_)
        return false;
    // From here on a track that cannot be added spoils the movie: storing
    // it without the track would replace the target with an empty movie.
    failed_ = true;
    SwfFileHeaderInfo header;
    std::string native;
    if (!ReadSwfHeader(swf, header) || !swf.GetNativePath(native))
        return false;
    const auto rate = static_cast<std::uint32_t>(std::lround(header.frameRate * 256.0f));
    if (rate == 0 || header.frameCount == 0)
        return false;
    std::vector<std::uint8_t> bytes;
    if (!ReadRegularFile(native, std::int64_t(std::min(size_limit_, kMaxFileBytes)), &bytes) || bytes.size() < 8)
        return false;
    // A plain movie says how long it is; one cut short is no movie.
    const std::uint32_t announced = std::uint32_t(bytes[4]) | (std::uint32_t(bytes[5]) << 8)
        | (std::uint32_t(bytes[6]) << 16) | (std::uint32_t(bytes[7]) << 24);
    if (bytes[0] == 'F' && announced > bytes.size())
        return false;

    Track track;
    track.handler = FourCC("flsh");
    track.media_time_scale = rate;
    track.volume = 0x100;
    track.graphics_mode = mode;
    track.op_color[0] = static_cast<std::uint16_t>((colour & 0xFF) * 257);
    track.op_color[1] = static_cast<std::uint16_t>(((colour >> 8) & 0xFF) * 257);
    track.op_color[2] = static_cast<std::uint16_t>(((colour >> 16) & 0xFF) * 257);
    // The Flash media needs no more than the size and the data reference.
    track.description.assign(28, 0);
    QtAtomWriter::PutU32(track.description.data(), 28);
    track.description[15] = 1;
    failed_ = false;
    // The track lasts as long as the movie plays, not as long as its main
    // timeline: ours places one sprite that holds the whole animation.
    const std::uint32_t frames
        = std::max<std::uint32_t>(SwfPlayedFrames(bytes.data(), bytes.size()), header.frameCount);
    if (!AddSample(track, bytes.data(), static_cast<std::uint32_t>(bytes.size()), frames * 256))
        return false;
    tracks_.push_back(std::move(track));
    return true;
}

bool QtMovieWriter::AddVideoTrack()
{
    if (!created_ || failed_ || video_track_ >= 0)
        return false;
    try {
        frame_.resize(std::size_t(width_) * std::size_t(height_) * 4);
    } catch (const std::bad_alloc&) {
        failed_ = true;
        return false;
    }
    Track track;
    track.handler = FourCC("vide");
    track.media_time_scale = time_scale_;
    track.graphics_mode = kGraphicsModeDitherCopy;
    std::fill(std::begin(track.op_color), std::end(track.op_color), kNeutralOpColor);
    // An image description of uncompressed 32-bit A, R, G, B pixels.
    QtAtomWriter d;
    d.U32(86);
    d.U32(FourCC("raw "));
    d.Zeros(6);
    d.U16(1); // data reference
    d.U16(0); // version
    d.U16(0); // revision
    d.U32(0); // vendor
    d.U32(0); // temporal quality
    d.U32(kMaxQuality); // spatial quality
    d.U16(static_cast<std::uint16_t>(width_));
    d.U16(static_cast<std::uint16_t>(height_));
    d.U32(0x00480000); // 72 dpi across
    d.U32(0x00480000); // and down
    d.U32(0); // data size
    d.U16(1); // frames per sample
    d.Zeros(32); // no compressor name
    d.U16(32); // depth
    d.U16(0xFFFF); // no colour table
    track.description = d.Data();
    tracks_.push_back(std::move(track));
    video_track_ = static_cast<int>(tracks_.size()) - 1;
    return true;
}

bool QtMovieWriter::AddFrame(const std::uint8_t* rgba)
{
    if (!created_ || failed_ || video_track_ < 0 || !rgba)
        return false;
    const std::size_t pixels = frame_.size() / 4;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* in = rgba + 4 * i;
        std::uint8_t* out = frame_.data() + 4 * i;
        out[0] = in[3];
        out[1] = in[0];
        out[2] = in[1];
        out[3] = in[2];
    }
    if (!AddSample(tracks_[std::size_t(video_track_)], frame_.data(), static_cast<std::uint32_t>(frame_.size()),
            frame_duration_))
        return false;
    ++frame_count_;
    return true;
}

bool QtMovieWriter::Finish()
{
    const std::uint64_t limit = std::min(size_limit_, kMaxFileBytes);
    if (data_end_ > limit)
        return false;
    std::uint8_t mdatSize[4];
    QtAtomWriter::PutU32(mdatSize, static_cast<std::uint32_t>(data_end_));
    if (!WriteData(0, mdatSize, 4))
        return false;
    const std::vector<std::uint8_t> movie = BuildMovieAtom(Description(), 0);
    if (movie.empty() || data_end_ + movie.size() > limit || !WriteData(data_end_, movie.data(), movie.size()))
        return false;
    if (!flatten_)
        return target_.Commit();

    // The flattened movie: the compressed movie atom, then the sample data.
    std::uint64_t shift = 0;
    const std::vector<std::uint8_t> compressed = BuildCompressedMovieAtom(Description(), shift);
    if (compressed.empty())
        return false;
    if (shift + data_end_ > limit || !WriteAt(target_.FileDescriptor(), 0, compressed.data(), compressed.size()))
        return false;
    std::vector<std::uint8_t> buffer(std::size_t(1) << 20);
    for (std::uint64_t done = 0; done < data_end_;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), data_end_ - done));
        if (!ReadAt(temporary_fd_, done, buffer.data(), n)) {
            ScratchFailed(errno);
            return false;
        }
        if (!WriteAt(target_.FileDescriptor(), shift + done, buffer.data(), n))
            return false;
        done += n;
    }
    return target_.Commit();
}

QtMovieDescription QtMovieWriter::Description() const
{
    QtMovieDescription movie;
    movie.time_scale = time_scale_;
    movie.width = width_;
    movie.height = height_;
    movie.creation_time = creation_time_;
    movie.standard_controller = standard_controller_;
    movie.loop = loop_;
    movie.auto_play = auto_play_;
    movie.tracks = tracks_;
    return movie;
}

void QtMovieWriter::Discard()
{
    target_.Abort();
    if (temporary_fd_ >= 0)
        ::close(temporary_fd_);
    temporary_fd_ = -1;
    data_fd_ = -1;
    if (!temporary_.IsEmpty())
        temporary_.DeleteFile(false);
    temporary_ = Path();
    tracks_.clear();
    video_track_ = -1;
    frame_.clear();
    frame_.shrink_to_fit();
}

bool QtMovieWriter::Close()
{
    if (!created_)
        return false;
    created_ = false;
    const bool ok = !failed_ && Finish();
    Discard();
    return ok;
}

void QtMovieWriter::Abandon()
{
    if (!created_)
        return;
    created_ = false;
    Discard();
}
