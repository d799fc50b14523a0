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
#include "core/crc32.h"
#include "publish/qt_atom_writer.h"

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
// No flattened movie needs more rounds for its offsets to settle; one that
// did would be refused rather than written with wrong offsets.
constexpr int kMaxFlattenRounds = 16;
// Rounds that chase the exact size before a gap is allowed.
constexpr int kSettleRounds = 4;

bool WriteAt(int fd, std::uint64_t offset, const void* bytes, std::size_t length)
{
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, p, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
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
        if (n <= 0)
            return false;
        p += n;
        offset += std::uint64_t(n);
        length -= std::size_t(n);
    }
    return true;
}

void Matrix(QtAtomWriter& w)
{
    const std::uint32_t identity[9] = {0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000};
    for (std::uint32_t v : identity)
        w.U32(v);
}

// A duration in one time scale expressed in another, to the nearest unit.
std::uint64_t Rescale(std::uint64_t value, std::uint32_t from, std::uint32_t to)
{
    return from == 0 ? 0 : (value * to + from / 2) / from;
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
        if (!temporary_.MakeTempPath(kFlattenFile, true) || !temporary_.GetNativePath(native)) {
            target_.Abort();
            return false;
        }
        // A file left by an export that was cut short is ours to replace.
        ::unlink(native.c_str());
        temporary_fd_ = ::open(native.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (temporary_fd_ < 0) {
            target_.Abort();
            return false;
        }
        data_fd_ = temporary_fd_;
    }
    // The sample data's atom comes first; its size is known at Close.
    const std::uint8_t header[8] = {0, 0, 0, 8, 'm', 'd', 'a', 't'};
    if (!WriteAt(data_fd_, 0, header, sizeof header)) {
        Discard();
        return false;
    }
    data_end_ = sizeof header;
    const double seconds = std::floor(GetAbsoluteTime() + kMovieEpochOffset);
    creation_time_ = seconds <= 0 ? 0 : seconds >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(seconds);
    created_ = true;
    return true;
}

bool QtMovieWriter::AddSample(Track& track, const std::uint8_t* bytes, std::uint32_t size, std::uint32_t duration)
{
    if (data_end_ + size > std::min(size_limit_, kMaxFileBytes) || !WriteAt(data_fd_, data_end_, bytes, size)) {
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
    if (!AddSample(
            track, bytes.data(), static_cast<std::uint32_t>(bytes.size()), std::uint32_t(header.frameCount) * 256))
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

std::vector<std::uint8_t> QtMovieWriter::BuildMovie(std::uint64_t shift) const
{
    std::vector<std::uint64_t> durations; // of each track, in movie units
    std::uint64_t movieDuration = 0;
    for (const Track& t : tracks_) {
        std::uint64_t media = 0;
        for (std::uint32_t d : t.durations)
            media += d;
        durations.push_back(Rescale(media, t.media_time_scale, time_scale_));
        movieDuration = std::max(movieDuration, durations.back());
    }

    QtAtomWriter w;
    w.Begin(FourCC("moov"));
    w.Begin(FourCC("mvhd"));
    w.U32(0); // version and flags
    w.U32(creation_time_);
    w.U32(creation_time_); // modified
    w.U32(time_scale_);
    w.U32Checked(movieDuration);
    w.U32(0x00010000); // preferred rate 1.0
    w.U16(0x0100); // preferred volume 1.0
    w.Zeros(10);
    Matrix(w);
    w.Zeros(6 * 4); // preview, poster, selection and current times
    w.U32(static_cast<std::uint32_t>(tracks_.size() + 1)); // next track id
    w.End();

    for (std::size_t i = 0; i < tracks_.size(); ++i) {
        const Track& t = tracks_[i];
        std::uint64_t mediaDuration = 0;
        for (std::uint32_t d : t.durations)
            mediaDuration += d;
        w.Begin(FourCC("trak"));
        w.Begin(FourCC("tkhd"));
        w.U32(0x0000000F); // enabled, in the movie, its preview and poster
        w.U32(creation_time_);
        w.U32(creation_time_);
        w.U32(static_cast<std::uint32_t>(i + 1));
        w.U32(0);
        w.U32Checked(durations[i]);
        w.Zeros(8);
        w.U16(0); // layer
        w.U16(0); // alternate group
        w.U16(t.volume);
        w.U16(0);
        Matrix(w);
        w.U32(static_cast<std::uint32_t>(width_) << 16);
        w.U32(static_cast<std::uint32_t>(height_) << 16);
        w.End();

        // The whole media at time 0, at its own pace.
        w.Begin(FourCC("edts"));
        w.Begin(FourCC("elst"));
        w.U32(0);
        w.U32(durations[i] > 0 ? 1 : 0);
        if (durations[i] > 0) {
            w.U32Checked(durations[i]);
            w.U32(0); // media time
            w.U32(0x00010000); // rate 1.0
        }
        w.End();
        w.End();

        w.Begin(FourCC("mdia"));
        w.Begin(FourCC("mdhd"));
        w.U32(0);
        w.U32(creation_time_);
        w.U32(creation_time_);
        w.U32(t.media_time_scale);
        w.U32Checked(mediaDuration);
        w.U16(0); // language
        w.U16(0); // quality
        w.End();
        w.Begin(FourCC("hdlr"));
        w.U32(0);
        w.U32(FourCC("mhlr"));
        w.U32(t.handler);
        w.Zeros(12); // manufacturer, flags, flag mask
        w.U8(0); // no name
        w.End();

        w.Begin(FourCC("minf"));
        if (t.handler == FourCC("vide")) {
            w.Begin(FourCC("vmhd"));
            w.U32(1);
        } else {
            w.Begin(FourCC("gmhd"));
            w.Begin(FourCC("gmin"));
            w.U32(0);
        }
        w.U16(t.graphics_mode);
        for (std::uint16_t c : t.op_color)
            w.U16(c);
        if (t.handler != FourCC("vide")) {
            w.U16(0); // balance
            w.U16(0);
            w.End();
        }
        w.End();
        w.Begin(FourCC("hdlr"));
        w.U32(0);
        w.U32(FourCC("dhlr"));
        w.U32(FourCC("alis"));
        w.Zeros(12);
        w.U8(0);
        w.End();
        // The samples are in this very file.
        w.Begin(FourCC("dinf"));
        w.Begin(FourCC("dref"));
        w.U32(0);
        w.U32(1);
        w.Begin(FourCC("alis"));
        w.U32(1);
        w.End();
        w.End();
        w.End();

        w.Begin(FourCC("stbl"));
        w.Begin(FourCC("stsd"));
        w.U32(0);
        w.U32(1);
        w.Bytes(t.description.data(), t.description.size());
        w.End();
        // Runs of samples of equal duration.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
        for (std::uint32_t d : t.durations) {
            if (!runs.empty() && runs.back().second == d)
                ++runs.back().first;
            else
                runs.emplace_back(1, d);
        }
        w.Begin(FourCC("stts"));
        w.U32(0);
        w.U32Checked(runs.size());
        for (const auto& [count, duration] : runs) {
            w.U32(count);
            w.U32(duration);
        }
        w.End();
        // Each sample is a chunk of its own.
        w.Begin(FourCC("stsc"));
        w.U32(0);
        w.U32(t.sizes.empty() ? 0 : 1);
        if (!t.sizes.empty()) {
            w.U32(1);
            w.U32(1);
            w.U32(1);
        }
        w.End();
        const bool sameSize
            = !t.sizes.empty() && std::all_of(t.sizes.begin(), t.sizes.end(), [&](auto s) { return s == t.sizes[0]; });
        w.Begin(FourCC("stsz"));
        w.U32(0);
        w.U32(sameSize ? t.sizes[0] : 0);
        w.U32Checked(t.sizes.size());
        if (!sameSize)
            for (std::uint32_t s : t.sizes)
                w.U32(s);
        w.End();
        w.Begin(FourCC("stco"));
        w.U32(0);
        w.U32Checked(t.offsets.size());
        for (std::size_t k = 0; k < t.offsets.size(); ++k)
            w.U32Checked(t.offsets[k] + shift + t.sizes[k] > kMaxFileBytes ? kMaxFileBytes + 1 : t.offsets[k] + shift);
        w.End();
        w.End(); // stbl
        w.End(); // minf
        w.End(); // mdia
        w.End(); // trak
    }

    // Playback options; a movie without any carries no user data.
    if (!standard_controller_ || loop_ || auto_play_) {
        w.Begin(FourCC("udta"));
        if (!standard_controller_)
            w.Leaf(FourCC("ctyp"), "none", 4);
        if (loop_) {
            const std::uint8_t forward[4] = {0, 0, 0, 0};
            w.Leaf(FourCC("LOOP"), forward, sizeof forward);
        }
        if (auto_play_) {
            const std::uint8_t on = 1;
            w.Leaf(FourCC("play"), &on, 1);
        }
        w.End();
    }
    w.End(); // moov
    if (!w.Ok())
        return {};
    return w.Data();
}

bool QtMovieWriter::Finish()
{
    const std::uint64_t limit = std::min(size_limit_, kMaxFileBytes);
    if (data_end_ > limit)
        return false;
    std::uint8_t mdatSize[4];
    QtAtomWriter::PutU32(mdatSize, static_cast<std::uint32_t>(data_end_));
    if (!WriteAt(data_fd_, 0, mdatSize, 4))
        return false;
    const std::vector<std::uint8_t> movie = BuildMovie(0);
    if (movie.empty() || data_end_ + movie.size() > limit || !WriteAt(data_fd_, data_end_, movie.data(), movie.size()))
        return false;
    if (!flatten_)
        return target_.Commit();

    // The flattened movie: the compressed movie atom, then the sample data.
    // Its offsets depend on the compressed atom's own size, so the atom is
    // made again for the size it had until that size stays. Should the size
    // go back and forth, the data is placed a little further on and a free
    // atom fills the gap.
    std::vector<std::uint8_t> compressed;
    std::uint64_t shift = 0;
    for (int round = 0;; ++round) {
        if (round == kMaxFlattenRounds)
            return false;
        const std::vector<std::uint8_t> moov = BuildMovie(shift);
        std::uint32_t packedLength = 0;
        std::unique_ptr<std::uint8_t[]> packed(moov.empty()
                ? nullptr
                : ZCompressBuffer(moov.data(), static_cast<std::uint32_t>(moov.size()), &packedLength));
        if (!packed)
            return false;
        QtAtomWriter w;
        w.Begin(FourCC("moov"));
        w.Begin(FourCC("cmov"));
        w.Leaf(FourCC("dcom"), "zlib", 4);
        w.Begin(FourCC("cmvd"));
        w.U32(static_cast<std::uint32_t>(moov.size()));
        w.Bytes(packed.get(), packedLength);
        w.End();
        w.End();
        w.End();
        if (round >= kSettleRounds && w.Ok() && w.Data().size() + 8 <= shift) {
            const std::uint64_t gap = shift - w.Data().size();
            w.Begin(FourCC("free"));
            w.Zeros(static_cast<std::size_t>(gap - 8));
            w.End();
        }
        if (!w.Ok())
            return false;
        compressed = w.Data();
        if (compressed.size() == shift)
            break;
        shift = round < kSettleRounds ? compressed.size() : std::max<std::uint64_t>(compressed.size(), shift) + 8;
    }
    if (shift + data_end_ > limit || !WriteAt(target_.FileDescriptor(), 0, compressed.data(), compressed.size()))
        return false;
    std::vector<std::uint8_t> buffer(std::size_t(1) << 20);
    for (std::uint64_t done = 0; done < data_end_;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), data_end_ - done));
        if (!ReadAt(temporary_fd_, done, buffer.data(), n)
            || !WriteAt(target_.FileDescriptor(), shift + done, buffer.data(), n))
            return false;
        done += n;
    }
    return target_.Commit();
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
