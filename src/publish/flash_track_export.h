#pragma once
// The QuickTime movie of raw video frames: the published movie is played
// frame by frame on its own clock and every frame becomes one frame of the
// video. With a transparent background the movie is first wrapped into an
// intermediate QuickTime movie whose Flash track is drawn with its alpha,
// and that movie is played instead.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/path.h"
#include "publish/quicktime_swf.h"

// The media times at which the export takes its frames, for a movie of that
// time scale and duration played at that frame rate: time i is i × scale ÷
// rate, truncated, until a time reaches duration − 1. At most limit + 1
// times, so that a caller can tell a movie that would give more than limit.
std::vector<std::uint32_t> FlashTrackFrameTimes(
    std::uint32_t timeScale, std::uint32_t duration, float rate, std::size_t limit);
// The movie frame (from 1) shown at a media time, never past the last.
std::uint32_t FlashTrackMovieFrame(std::uint32_t time, std::uint32_t timeScale, float rate, std::uint32_t frameCount);

// Told after each frame how many of the video's frames are in it; false
// stops the export, which then leaves nothing behind.
using FrameProgress = std::function<bool(std::uint32_t done, std::uint32_t total)>;

// One export's working state. The intermediate movie lives from
// PrepareSource until the object goes.
class FlashTrackExport {
public:
    // Neither side of the video is larger than this.
    static constexpr std::int32_t kMaxDimension = 4000;

    FlashTrackExport();
    ~FlashTrackExport();
    FlashTrackExport(const FlashTrackExport&) = delete;
    FlashTrackExport& operator=(const FlashTrackExport&) = delete;

    // PrepareSource, then RenderFrames.
    bool MakeQuickTimeMovie();
    // Sets the movie to render: the source itself, or with transparency the
    // intermediate movie made from it.
    bool PrepareSource();
    // Writes the output movie, which takes the target's place only when
    // every frame is in it.
    bool RenderFrames();

    const FlashTrackExportParams* params = nullptr;
    std::int32_t frame_width = 0; // of the source's header, in pixels
    std::int32_t frame_height = 0;
    float frame_rate = 0;
    Path source_path;
    Path intermediate_path;
    Path render_path;
    Path output_path;
    bool made_intermediate = false;
    // Whether an existing output may be replaced.
    bool replace = true;
    // Why the export failed, for the user.
    std::wstring failure;
    // Null when nobody follows the export.
    FrameProgress progress;
    // The progress asked the export to stop.
    bool cancelled = false;
};

// Renders the SWF movie at source into a QuickTime movie of raw frames at
// output. False when it failed; failure (when given) then says why.
// A progress that answers false stops it: the target keeps what it held.
bool ExportFlashTrackMovie(const Path& source, const Path& output, const FlashTrackExportParams& params,
    std::wstring* failure = nullptr, bool replace = true, FrameProgress progress = nullptr);
