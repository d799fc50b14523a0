// The QuickTime output of a publish run: a QuickTime movie whose Flash
// track carries the published movie, or whose video track holds the movie
// rendered frame by frame, with the playback options of the QuickTime
// settings.
#include "animation/swf_tag_helpers.h"
#include "publish/flash_track_export.h"
#include "publish/publish_data.h"
#include "publish/qt_movie_writer.h"
#include "swf/swf_compression.h"
#include "ui/alert_box.h"
#include "ui/ui_utilities.h"

namespace {

const wchar_t kErrorTitle[] = L"QTError";
// The plain form of a compressed movie, which the Flash track carries.
const wchar_t kInflatedMovie[] = L"pbflate.swf";

void ShowQtError(const wchar_t* text) { AlertBox::ShowErrorText(nullptr, kErrorTitle, text); }

// Deletes the file when the step ends, whichever way it ends.
class ScratchFile {
public:
    ~ScratchFile()
    {
        if (!path.IsEmpty())
            path.DeleteFile(false);
    }
    Path path;
};

} // namespace

bool publish_data::PublishQuickTime(PublishTargets& targets, publish_data& settings, bool replace)
{
    BusyCursor busy;
    const quicktime_swf& q = settings.quicktime;
    Path target;
    if (!settings.OutputTarget(kPublishQuickTime, target))
        return false;
    // Flattening, a compressed movie (read through its plain form) and the
    // rendered video each take scratch files in the private folder: without
    // one the step says so, and where it was looked for, before it begins,
    // rather than fail as if the movie or the target were at fault.
    if (q.flatten_movie || q.export_uncompressed_video || IsCompressedSwfFile(targets.movie)) {
        std::wstring why;
        if (!Path::CreateAppTempFolder(L"_quillet", &why)) {
            targets.failure = why;
            return false;
        }
    }
    // The movie's own frame rate paces the QuickTime movie, so a movie
    // without a usable one gives no QuickTime movie at all.
    SwfFileHeaderInfo header;
    if (!ReadSwfHeader(targets.movie, header)) {
        targets.failure = L"The published movie could not be read: its header is missing or damaged.";
        return false;
    }
    if (header.frameRate < 1.0f) {
        targets.failure = L"The movie's frame rate is too low: a QuickTime movie needs at least one frame a second.";
        return false;
    }

    if (q.export_uncompressed_video) {
        FlashTrackExportParams& p = settings.flash_track;
        p.width = q.width;
        p.height = q.height;
        p.fps = header.frameRate;
        p.alpha = q.alpha;
        p.controller = q.controller;
        p.has_alpha = q.alpha == kQtAlphaAuto;
        p.paused_at_start = q.paused_at_start;
        p.loop = q.loop;
        p.flatten_movie = q.flatten_movie;
        // The movie is rendered from the variant built for this export;
        // nothing is written unless every frame is in the movie.
        return ExportFlashTrackMovie(targets.quicktime_source, target, p, &targets.failure, replace,
            [&targets](std::uint32_t done, std::uint32_t total) {
                return targets.Going(
                    L"Rendering the QuickTime movie: frame " + std::to_wstring(done) + L" of " + std::to_wstring(total),
                    done, total);
            });
    }

    std::uint32_t options = 0;
    if (q.flatten_movie)
        options |= QtMovieWriter::kOptionFlatten;
    if (!q.paused_at_start)
        options |= QtMovieWriter::kOptionAutoPlay;
    if (q.loop)
        options |= QtMovieWriter::kOptionLoop;
    if (q.controller == kQtControllerStandard)
        options |= QtMovieWriter::kOptionStandardController;
    // The writer leaves the target as it was unless the whole movie is
    // stored, so an export that fails half-way keeps the old movie.
    QtMovieWriter writer;
    if (!writer.Create(target, q.width, q.height, header.frameRate, options, replace)) {
        ShowQtError(L"Failed to create file");
        return false;
    }
    const std::uint16_t mode
        = q.alpha == kQtAlphaAuto ? QtMovieWriter::kGraphicsModeStraightAlpha : QtMovieWriter::kGraphicsModeCopy;
    if (header.compressed) {
        ScratchFile inflated;
        if (!inflated.path.MakeTempPath(kInflatedMovie, true) || !DecompressSwf(targets.movie, inflated.path, true)
            || !writer.AddFlashTrack(inflated.path, mode, 0)) {
            ShowQtError(L"Failed to add Flash Track compressed");
            return false;
        }
    } else if (!writer.AddFlashTrack(targets.movie, mode, 0)) {
        ShowQtError(L"Failed to add Flash track");
        return false;
    }
    if (!writer.Close()) {
        targets.failure = L"The QuickTime movie could not be written: the disk may be full, or the movie too large.";
        return false;
    }
    return true;
}
