#pragma once
// QtMovieWriter: writes a QuickTime movie of our own making. A movie holds a
// Flash track that carries a whole SWF file, or a video track of raw 32-bit
// frames (or both), with the playback options of the QuickTime settings.
//
// The movie is written to a file without a name beside the target and
// takes the target's place only when Close succeeds, so a failed export
// leaves an existing movie as it was. Sample data goes straight to disk;
// only the movie's atoms are kept in memory. Without flattening the file is
// the sample data ("mdat") followed by the movie ("moov"). A flattened movie
// is first written whole to "__qtphat.mov" in the private temporary folder;
// the target then gets the movie first, compressed ("cmov"), and the sample
// data after it. Sizes and offsets are 32 bits: a movie that needs more is
// refused, never written wrapped.
#include <cstdint>
#include <string>
#include <vector>

#include "core/file_ops.h"
#include "core/path.h"
#include "publish/qt_movie_atoms.h"

class QtMovieWriter {
public:
    // The option bits of Create.
    enum : std::uint32_t {
        kOptionFlatten = 1,
        kOptionAutoPlay = 2,
        kOptionLoop = 4,
        kOptionStandardController = 8,
    };
    // Graphics modes of a Flash track: a plain copy, or drawn with its
    // alpha so that the movie's background is transparent.
    static constexpr std::uint16_t kGraphicsModeCopy = 0;
    static constexpr std::uint16_t kGraphicsModeStraightAlpha = 0x100;
    // Movies wider or taller than this are refused.
    static constexpr std::int32_t kMaxDimension = 16384;
    // The largest file 32-bit sizes and offsets can describe.
    static constexpr std::uint64_t kMaxFileBytes = 0xFFFFFFFFu;

    QtMovieWriter();
    // Closes the movie: a movie that nothing went wrong with is stored.
    ~QtMovieWriter();
    QtMovieWriter(const QtMovieWriter&) = delete;
    QtMovieWriter& operator=(const QtMovieWriter&) = delete;

    // Starts a movie of width × height pixels at the target. The frame rate
    // is the whole part of the given rate; the movie counts ten time units
    // per frame. False when the rate has no whole frames, the size is not
    // from 1 to kMaxDimension, or the file cannot be made (an existing file
    // only with replace).
    bool Create(const Path& target, std::int32_t width, std::int32_t height, double rate, std::uint32_t options,
        bool replace = true);
    // Adds a track holding the whole SWF file as one sample; its time scale
    // is the header's 8.8 frame rate read as an integer and each frame lasts
    // 256 units. The colour is 0x00BBGGRR. A file that is no movie, has no
    // frames or a rate of 0, or is shorter than its header says, fails the
    // movie.
    bool AddFlashTrack(const Path& swf, std::uint16_t mode, std::uint32_t colour);
    // Adds the track that AddFrame fills; one per movie.
    bool AddVideoTrack();
    // Adds one frame of width × height pixels, R, G, B, A, rows from the top
    // without gaps, lasting one frame period.
    bool AddFrame(const std::uint8_t* rgba);
    // Completes the movie and puts it in the target's place. False when the
    // movie could not be stored or an earlier step failed; the target then
    // stays as it was. The temporary files are gone afterwards either way.
    bool Close();
    // Gives the movie up: the target stays as it was and the temporary
    // files go, as when Close fails.
    void Abandon();

    // Why the movie failed when its scratch file in the private temporary
    // folder could not be made or written (that folder's disk full or
    // read-only, not the target's): the alert's lines that name the folder
    // and give the system's reason. Empty for any other failure.
    const std::wstring& ScratchFailure() const { return scratch_failure_; }

    std::uint32_t FrameRate() const { return frame_rate_; }
    std::uint32_t TimeScale() const { return time_scale_; }
    std::uint32_t FrameDuration() const { return frame_duration_; }
    std::uint32_t FrameCount() const { return frame_count_; }

    // Lowers the size a movie file may reach, so that tests can reach it.
    void SetSizeLimitForTests(std::uint64_t bytes) { size_limit_ = bytes; }

private:
    using Track = QtTrackDescription;

    bool AddSample(Track& track, const std::uint8_t* bytes, std::uint32_t size, std::uint32_t duration);
    // Writes sample data; a failure of the scratch file is noted as such.
    bool WriteData(std::uint64_t offset, const void* bytes, std::size_t length);
    void ScratchFailed(int error);
    bool Finish();
    QtMovieDescription Description() const;
    void Discard();

    std::uint32_t frame_count_ = 0;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::uint32_t frame_rate_ = 12;
    std::uint32_t time_scale_ = 600;
    std::uint32_t frame_duration_ = 0;
    bool flatten_ = false;
    bool standard_controller_ = true;
    bool loop_ = false;
    bool auto_play_ = false;

    bool created_ = false;
    bool failed_ = false;
    std::uint32_t creation_time_ = 0; // seconds since 1904
    AtomicFile target_;
    Path temporary_; // "__qtphat.mov" while a flattened movie is written
    int temporary_fd_ = -1;
    std::wstring scratch_failure_;
    int data_fd_ = -1; // where the sample data goes
    std::uint64_t data_end_ = 0; // the data file's length so far
    std::uint64_t size_limit_ = kMaxFileBytes;
    std::vector<Track> tracks_;
    int video_track_ = -1;
    std::vector<std::uint8_t> frame_; // one frame as A, R, G, B
};
