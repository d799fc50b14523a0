// The QuickTime output of a publish run: a QuickTime movie whose Flash
// track carries the published movie, or whose video track holds the movie
// rendered frame by frame, with the playback options of the QuickTime
// settings.
#include "animation/swf_tag_helpers.h"
#include "core/file_ops.h"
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
const wchar_t kInflatedForm[] = L"The movie's uncompressed form";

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
    WriteErrorWatch reading;
    if (!ReadSwfHeader(targets.movie, header)) {
        // A compressed movie is read through its plain form in the private
        // folder, which may have found no room.
        targets.failure = reading.Error() != 0
            ? Path::TempWriteFailure(kInflatedForm, reading.Error())
            : L"The published movie could not be read: its header is missing or damaged.";
        return false;
    }
    if (header.frameRate < 1.0f) {
        targets.failure = L"The movie's frame rate is too low: a QuickTime movie needs at least one frame a second.";
        return false;
    }

    if (q.export_uncompressed_video) {
        FlashTrackExportParams& p = settings.flash_track;
        p.width = q.QuickTimeWidth();
        p.height = q.QuickTimeHeight();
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
    // A scratch file in the private folder that could not be written is
    // told as such, naming that folder: its disk is the one that is full,
    // not the output folder's, and the writer's own alert would say nothing
    // of it.
    const auto failed = [&](const wchar_t* qtError) {
        if (!writer.ScratchFailure().empty())
            targets.failure = writer.ScratchFailure();
        else
            ShowQtError(qtError);
        return false;
    };
    if (!writer.Create(target, q.QuickTimeWidth(), q.QuickTimeHeight(), header.frameRate, options, replace))
        return failed(L"Failed to create file");
    const std::uint16_t mode
        = q.alpha == kQtAlphaAuto ? QtMovieWriter::kGraphicsModeStraightAlpha : QtMovieWriter::kGraphicsModeCopy;
    if (header.compressed) {
        ScratchFile inflated;
        WriteErrorWatch watch;
        if (!inflated.path.MakeTempPath(kInflatedMovie, true, &targets.failure))
            return false;
        if (!DecompressSwf(targets.movie, inflated.path, true)) {
            if (watch.Error() == 0)
                return failed(L"Failed to add Flash Track compressed");
            targets.failure = Path::TempWriteFailure(kInflatedForm, watch.Error());
            return false;
        }
        if (!writer.AddFlashTrack(inflated.path, mode, 0))
            return failed(L"Failed to add Flash Track compressed");
    } else if (!writer.AddFlashTrack(targets.movie, mode, 0)) {
        return failed(L"Failed to add Flash track");
    }
    if (!writer.Close()) {
        targets.failure = !writer.ScratchFailure().empty()
            ? writer.ScratchFailure()
            : L"The QuickTime movie could not be written: the disk may be full, or the movie too large.";
        return false;
    }
    return true;
}
