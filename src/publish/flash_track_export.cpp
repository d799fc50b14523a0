/*
 * Turns a published SWF into a QuickTime movie of raw pictures. ExportFlashTrackMovie fills a
 * FlashTrackExport from the source's header and the caller's parameters, then runs its two steps
 * in order: PrepareSource settles render_path, and RenderFrames opens that file, works out the
 * list of media times and carries each picture from the renderer, through scaling where needed, to
 * the writer. A step that fails puts its reason in the shared failure text and answers false,
 * which ends the run. Refusals over size, duration and length come before the output is created.
 */
#include "publish/flash_track_export.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "animation/swf_tag_helpers.h"
#include "core/image.h"
#include "core/text_encoding.h"
#include "platform/player/swf_frame_renderer.h"
#include "publish/flash_movie_source.h"
#include "publish/qt_movie_writer.h"

namespace {

const wchar_t kIntermediateMovie[] = L"_fltrk.mov";

// What the movie atom and the sample data's header take besides the frames,
// with room to spare, and what each frame adds to the atom.
constexpr std::uint64_t kMovieOverhead = 64 * 1024;
constexpr std::uint64_t kAtomBytesPerFrame = 4;
// Keeps the list of times to about a million entries even when the pictures are so small that the
// file size would allow more.
constexpr std::uint64_t kMaxVideoFrames = std::uint64_t{1} << 20;

} // namespace

std::vector<std::uint32_t> FlashTrackFrameTimes(
    std::uint32_t timeScale, std::uint32_t duration, float rate, std::size_t limit)
{
    std::vector<std::uint32_t> times;
    // Written as a negation so that a rate that is not a number is turned away along with 0 and
    // negative rates.
    if (!(rate > 0.0f) || timeScale == 0)
        return times;
    // With a scale of 600 and a rate of 12 the step is 50: a duration of 600 gives 0, 50 and so on
    // up to 550, twelve times, and 600 ends the loop because it is not below 599. Each time is
    // multiplied out from i, so rounding errors do not add up over a long movie.
    const double step = double(timeScale) / double(rate);
    for (std::uint64_t i = 0; times.size() <= limit; ++i) {
        const double exact = double(i) * step;
        // Converting a double too large for 32 bits is undefined, so it is held at the largest
        // value, which is past the end of every duration and so ends the loop.
        const std::uint32_t t = exact <= 0.0 ? 0 : exact >= 4294967295.0 ? 0xFFFFFFFFu : std::uint32_t(exact);
        // A duration of 0 leaves nothing before its end.
        if (std::int64_t(t) >= std::int64_t(duration) - 1)
            break;
        times.push_back(t);
    }
    return times;
}

std::uint32_t FlashTrackMovieFrame(std::uint32_t time, std::uint32_t timeScale, float rate, std::uint32_t frameCount)
{
    if (timeScale == 0 || !(rate > 0.0f) || frameCount == 0)
        return 1;
    // At scale 600 and rate 12, time 50 gives 1 and so frame 2; time 550 gives 11, which in a
    // movie of 10 frames is held at frame 10. The comparison is made in double, before the
    // conversion, so a huge result cannot overflow.
    const double shown = std::floor(double(time) * double(rate) / double(timeScale));
    if (shown >= double(frameCount - 1))
        return frameCount;
    return std::uint32_t(shown) + 1;
}

FlashTrackExport::FlashTrackExport() = default;

FlashTrackExport::~FlashTrackExport()
{
    // Without transparency intermediate_path names the user's own source movie, so the flag alone
    // decides whether the file may be deleted.
    if (made_intermediate)
        intermediate_path.DeleteFile(false);
}

bool FlashTrackExport::MakeQuickTimeMovie() { return PrepareSource() && RenderFrames(); }

bool FlashTrackExport::PrepareSource()
{
    if (params->has_alpha) {
        // Set before anything is written, so that the destructor also removes a movie left half
        // made by a failure below.
        made_intermediate = true;
        if (!intermediate_path.MakeTempPath(kIntermediateMovie, true, &failure))
            return false;
        // The whole movie in a Flash track drawn with its alpha, at the
        // size and pace of the movie's own header.
        QtMovieWriter writer;
        // Stands ahead of the writer's first call, since the failure branch asks it whether a
        // write error lay behind the failure and words the message accordingly.
        WriteErrorWatch watch;
        if (!writer.Create(intermediate_path, frame_width, frame_height, frame_rate, 0, true)
            || !writer.AddFlashTrack(source_path, QtMovieWriter::kGraphicsModeStraightAlpha, 0) || !writer.Close()) {
            // It lies in the private folder: a disk full there is not the
            // output folder's.
            failure = watch.Error() != 0
                ? Path::TempWriteFailure(L"The movie wrapped for a transparent background", watch.Error())
                : L"The movie could not be wrapped into a QuickTime movie with a transparent background.";
            return false;
        }
    } else {
        made_intermediate = false;
        intermediate_path = source_path;
    }
    render_path = intermediate_path;
    return true;
}

bool FlashTrackExport::RenderFrames()
{
    const FlashTrackExportParams& p = *params;
    FlashMovieSource movie;
    if (!movie.Open(render_path, failure))
        return false;
    // This range also keeps the later arithmetic whole: 4000 fits the 16-bit sides of the
    // rectangles below, and the largest picture, 4000 × 4000 × 4, is 64,000,000 bytes.
    if (p.width < 1 || p.height < 1 || p.width > kMaxDimension || p.height > kMaxDimension) {
        failure = L"The QuickTime movie's size must lie between 1 × 1 and 4000 × 4000 pixels.";
        return false;
    }
    if (p.swf_width < 1 || p.swf_height < 1 || p.swf_width > kMaxDimension || p.swf_height > kMaxDimension) {
        failure = L"The movie's stage must lie between 1 × 1 and 4000 × 4000 pixels to be rendered.";
        return false;
    }
    const std::uint32_t scale = movie.TimeScale();
    const std::uint32_t duration = movie.Duration();
    if (duration == 0 || scale == 0) {
        failure = L"The movie to render has no duration: it has no frames to show.";
        return false;
    }
    // Every frame must fit the movie's 32-bit offsets: a movie that cannot
    // hold them all is refused before a single frame is rendered.
    const std::uint64_t frameBytes = std::uint64_t(p.width) * std::uint64_t(p.height) * 4;
    // A movie has at most 65,535 frames; a time scale that would give far
    // more video frames than that is not believed.
    const std::size_t limit = static_cast<std::size_t>(std::min<std::uint64_t>(
        kMaxVideoFrames, (QtMovieWriter::kMaxFileBytes - kMovieOverhead) / (frameBytes + kAtomBytesPerFrame)));
    const std::vector<std::uint32_t> times = FlashTrackFrameTimes(scale, duration, p.fps, limit);
    // One time more than the limit is the sign that the movie is too long; the list stops there,
    // so its size is not the real frame count.
    if (times.size() > limit) {
        failure = L"The video would be larger than a QuickTime movie can hold: make the movie shorter or the "
                  L"QuickTime movie smaller.";
        return false;
    }
    // A duration of 1 passes the check above and still gives no time, because 0 is not below 1 −
    // 1. A rate of 0 ends here too.
    if (times.empty()) {
        failure = L"The movie to render has no frames to show.";
        return false;
    }

    std::unique_ptr<SwfFrameRenderer> renderer = MakeSwfFrameRenderer();
    std::string reason;
    // Swf() is a view into the bytes movie holds, so movie is declared before the renderer and
    // outlives it.
    if (!renderer->Open(movie.Swf(), p.swf_width, p.swf_height, movie.Transparent(), reason)) {
        failure = L"The movie could not be played for rendering: " + Utf8ToWide(reason);
        return false;
    }

    std::uint32_t options = 0;
    if (!p.paused_at_start)
        options |= QtMovieWriter::kOptionAutoPlay;
    if (p.controller == kQtControllerStandard)
        options |= QtMovieWriter::kOptionStandardController;
    if (p.loop)
        options |= QtMovieWriter::kOptionLoop;
    // The video is never flattened.
    QtMovieWriter writer;
    if (!writer.Create(output_path, p.width, p.height, p.fps, options, replace)) {
        failure = L"The QuickTime movie could not be created in the output folder.";
        return false;
    }
    // From here to the end of the loop, each early return calls Abandon first, and a new one must
    // do the same.
    if (!writer.AddVideoTrack()) {
        writer.Abandon();
        failure = L"The QuickTime movie's video track could not be made: there is not enough memory.";
        return false;
    }
    const bool resample = p.NeedsResampling();
    // The sides are given as top, left, bottom, right, so the height comes before the width.
    const Rect16 sourceRect{0, 0, static_cast<std::int16_t>(p.swf_height), static_cast<std::int16_t>(p.swf_width)};
    const Rect16 outputRect{0, 0, static_cast<std::int16_t>(p.height), static_cast<std::int16_t>(p.width)};
    std::vector<std::uint8_t> picture;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const std::uint32_t frame = FlashTrackMovieFrame(times[i], scale, p.fps, movie.FrameCount());
        // The scaler and the writer are handed a bare pointer without a length, so a picture of
        // any size but four bytes for each stage pixel is refused here.
        if (!renderer->RenderFrame(frame, picture, reason)
            || picture.size() != std::size_t(p.swf_width) * std::size_t(p.swf_height) * 4) {
            writer.Abandon();
            failure = L"Frame " + std::to_wstring(frame) + L" of the movie could not be rendered: "
                + Utf8ToWide(reason.empty() ? std::string("the player gave no picture.") : reason);
            return false;
        }
        // Owns the scaled copy for this round only; it has to last until AddFrame has returned.
        std::unique_ptr<std::uint8_t[]> resampled;
        if (resample) {
            resampled.reset(ResampleImage(picture.data(), sourceRect, outputRect, 32));
            if (!resampled) {
                writer.Abandon();
                failure = L"A frame could not be scaled to the QuickTime movie's size: there is not enough memory.";
                return false;
            }
        }
        if (!writer.AddFrame(resampled ? resampled.get() : picture.data())) {
            writer.Abandon();
            failure = L"The QuickTime movie could not be written.";
            return false;
        }
        // Asked after the last frame as well, so the export can still be stopped before Close.
        if (progress && !progress(std::uint32_t(i + 1), std::uint32_t(times.size()))) {
            // Stopped: the old movie stays, the new one goes unnamed.
            writer.Abandon();
            // A stop also answers false; the flag and the empty failure text tell it from an
            // error.
            cancelled = true;
            failure.clear();
            return false;
        }
    }
    if (!writer.Close()) {
        failure = L"The QuickTime movie could not be written.";
        return false;
    }
    return true;
}

bool ExportFlashTrackMovie(const Path& source, const Path& output, const FlashTrackExportParams& params,
    std::wstring* failure, bool replace, FrameProgress progress)
{
    // Lives only for this call, so it may keep a pointer to the caller's params, and its
    // destructor clears the intermediate movie on every return.
    FlashTrackExport e;
    e.made_intermediate = false;
    e.replace = replace;
    e.progress = std::move(progress);
    // The frames take their size and pace from the movie's header; a movie
    // without one cannot be rendered.
    SwfFileHeaderInfo header;
    bool ok = false;
    if (!ReadSwfHeader(source, header)) {
        e.failure = L"The movie to render could not be read: its header is missing or damaged.";
    } else {
        // An SWF header counts in twentieths of a pixel: 11000 becomes 550, and a remainder is
        // dropped. These sizes serve only the intermediate movie; the video's own come from
        // params.
        e.frame_width = header.width / 20;
        e.frame_height = header.height / 20;
        e.frame_rate = header.frameRate;
        e.params = &params;
        e.source_path.AssignFull(source);
        e.output_path = output;
        ok = e.MakeQuickTimeMovie();
    }
    // The caller's text is left alone on success and becomes empty when progress stopped the
    // export.
    if (!ok && failure)
        *failure = e.failure;
    return ok;
}
