// The publish run: the movie through the build callback, then every selected
// output from it, in the order of the output table.
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/file_ops.h"
#include "core/intermediates.h"
#include "core/run_notes.h"
#include "core/system_reason.h"
#include "core/wide_string.h"
#include "publish/html_page.h"
#include "publish/installer_bundle.h"
#include "publish/publish_data.h"
#include "publish/publish_steps.h"
#include "publish/qt_movie_writer.h"
#include "publish/saver_bundle.h"
#include "ui/alert_box.h"
#include "ui/edit_text.h"
#include "ui/localized.h"
#include "ui/replace_dialog.h"
#include "ui/ui_utilities.h"

namespace {

constexpr std::int32_t kTitle = 8010;
constexpr std::int32_t kNothingToPublish = 8016;
constexpr std::int32_t kNoOutputFolder = 8021;
constexpr std::int32_t kSuccessTitle = 8017;
constexpr std::int32_t kSuccessText = 8018;
// The note of a run in which the user kept files as they were: its first
// line, the heading of what was published, the heading of what was kept,
// and the first line when nothing was published at all.
constexpr std::int32_t kSomeKeptText = 8022;
constexpr std::int32_t kPublishedHeading = 8023;
constexpr std::int32_t kKeptHeading = 8024;
constexpr std::int32_t kAllKeptText = 8025;

const wchar_t kPrivateMovie[] = L"_tmppblsh.swf";

// What the progress names while an output is made, by output.
const wchar_t* const kStepNames[kPublishOutputCount]
    = {L"the SWF movie", L"the FLV video", L"the F4V video", L"the HTML page", L"the Mac projector",
        L"the Windows projector", L"the QuickTime movie", L"the screen saver", L"the screen saver installer"};
const wchar_t kPrivateQuickTimeSource[] = L"_tmppblsh2.swf";

const PublishOutputInfo& Info(PublishOutput output) { return kPublishOutputs[output]; }

// The output's alert with a second line that says why. What the run left
// out of the outputs it made before, or left behind, follows.
void Fail(toolbox::WindowRef parent, PublishOutput output, const std::wstring& why)
{
    AlertBox::Show(parent, kAlertButtonsOk | kAlertIconStop, ui::LocalizedOrKey(kTitle), L"%ls",
        {RunNotes::AddedTo(ui::LocalizedOrKey(Info(output).failureTextId) + L"\n" + why)});
}

// The refusal of a width or height outside 1 to `largest`, naming the
// field (by its string number) and the range in the unit of `message`;
// empty when both lie within it.
std::wstring OwnSizeProblem(std::int32_t width, std::int32_t height, std::int32_t widthName, std::int32_t heightName,
    std::int32_t largest, std::int32_t message)
{
    for (const auto& [value, name] : {std::pair{width, widthName}, std::pair{height, heightName}}) {
        if (value < 1 || value > largest)
            return AlertBox::Format(
                ui::LocalizedOrKey(message), {ui::LocalizedOrKey(name), IntToWideString(1), IntToWideString(largest)});
    }
    return {};
}

// A page's or a QuickTime movie's size of the user's own that makes none;
// one that matches the movie is the stage's, which every page and movie
// takes.
std::wstring PageSizeProblem(const html_swf& html)
{
    if (html.MatchesMovie())
        return {};
    const bool percent = html.dimension_type == kHtmlPercent;
    return OwnSizeProblem(html.width, html.height, html_swf::kWidthName, html_swf::kHeightName, html.LargestSize(),
        percent ? EditText::kNamedPercentRange : EditText::kNamedPixelRange);
}

std::wstring QuickTimeSizeProblem(const quicktime_swf& movie)
{
    if (movie.match_movie_dimensions)
        return {};
    return OwnSizeProblem(movie.width, movie.height, quicktime_swf::kWidthName, quicktime_swf::kHeightName,
        QtMovieWriter::kMaxDimension, EditText::kNamedPixelRange);
}

// The system's reason writing the target failed: the one the writing met
// (recorded), else what the target's place shows; 0 when none is found.
int TargetProblem(const Path& target, int recorded)
{
    std::string native;
    if (target.IsEmpty() || !target.GetNativePath(native))
        native.clear();
    return WriteFailure(recorded, native);
}

// The alert of a text of the run, with the system's reason (0: none) as its
// last line.
void FailWithReason(toolbox::WindowRef parent, std::int32_t text, int problem)
{
    AlertBox::Show(parent, kAlertButtonsOk | kAlertIconStop, ui::LocalizedOrKey(kTitle), L"%ls",
        {RunNotes::AddedTo(WithSystemReason(ui::LocalizedOrKey(text), problem))});
}

// An output that failed: its text, what the step said (when it did), and,
// when the system gave a reason, the file and that reason as the last
// lines.
void OutputFailed(
    toolbox::WindowRef parent, PublishOutput output, const std::wstring& why, const Path& target, int recorded)
{
    const int problem = TargetProblem(target, recorded);
    // A step that already gave the same reason is not repeated.
    const std::wstring reason = SystemReason(problem);
    if (problem == 0 || (!why.empty() && why.find(reason) != std::wstring::npos)) {
        if (why.empty())
            FailWithReason(parent, Info(output).failureTextId, 0);
        else
            Fail(parent, output, why);
        return;
    }
    std::wstring text = why;
    if (!target.IsEmpty())
        text += (text.empty() ? L"" : L"\n") + target.GetFullPath();
    text += (text.empty() ? L"" : L"\n") + reason;
    Fail(parent, output, text);
}

// The movies the run makes for itself; every one is deleted when the run
// ends, whichever way it ends (before its last alert, so the user never sees
// them). The one in the output folder is recorded before it is made, so a
// run killed on the way leaves it to the next start to remove.
class RunFiles {
public:
    ~RunFiles() { Remove(); }
    void Add(const Path& file, bool inOutputFolder)
    {
        std::string native;
        if (inOutputFolder && file.GetNativePath(native))
            RecordIntermediate(native, false);
        files_.push_back(file);
    }
    // A file the caller recorded and made itself.
    void Adopt(const Path& file) { files_.push_back(file); }
    void Remove()
    {
        for (Path& file : files_) {
            file.DeleteFile(false);
            std::string native;
            if (file.GetNativePath(native))
                IntermediateDone(native);
        }
        files_.clear();
    }

private:
    std::vector<Path> files_;
};

// The outputs as a message names them.
const wchar_t* OutputLabel(PublishOutput output)
{
    switch (output) {
    case kPublishSwf: return L"SWF movie";
    case kPublishFlv: return L"FLV video";
    case kPublishF4v: return L"F4V video";
    case kPublishHtml: return L"HTML page";
    case kPublishMacProjector: return L"Mac projector";
    case kPublishWinProjector: return L"Windows projector";
    case kPublishQuickTime: return L"QuickTime movie";
    case kPublishScreenSaver: return L"screen saver";
    case kPublishInstaller: return L"installer";
    }
    return L"output";
}

// The name an output takes in the output folder: the installer is written
// as an application bundle.
Path WrittenAs(PublishOutput output, const Path& target)
{
    Path written = target;
    if (output == kPublishInstaller)
        written.SetFileName(InstallerBundleName(target.GetFileName()));
    return written;
}

// A bundle made before by the same output is replaced like a file; any
// other folder at an output's name is not.
bool ReplaceableFolder(PublishOutput output, const Path& written)
{
    if (output == kPublishScreenSaver)
        return IsScreenSaverBundle(written);
    if (output == kPublishInstaller)
        return IsInstallerBundle(written);
    return false;
}

bool AskReplace(const Path& target, toolbox::WindowRef parent, bool& goAhead, bool& replace)
{
    std::string native;
    if (!target.GetNativePath(native))
        return false;
    switch (ConfirmReplace(std::filesystem::path(native), parent, 0)) {
    case kReplace:
        goAhead = true;
        replace = true;
        break;
    case kDontReplace:
        goAhead = false;
        replace = false;
        break;
    default: goAhead = true; replace = false;
    }
    return true;
}

// Whether a folder, not a link to one, stands at the path.
bool IsFolderItself(const Path& path)
{
    std::string native;
    std::error_code error;
    return path.GetNativePath(native)
        && std::filesystem::symlink_status(std::filesystem::path(native), error).type()
        == std::filesystem::file_type::directory;
}

// The run's own movie beside the outputs, named after the movie output:
// "name__.swf", else "name__0.swf" up to "name__999.swf". A name is taken
// by making the file there, never by seeing that nothing stands at it: two
// runs publishing into one folder at once each build, read and remove a
// movie of their own. Recorded, with which file it is, before it takes
// its name, so that a run killed on the way leaves it to the next start.
// False with errno set: EEXIST when every name is taken, else the system's
// reason, made naming the file.
bool MakeRunMovie(const Path& movieOutput, RunFiles& files, Path& made)
{
    const std::wstring extension = movieOutput.GetExtension(true);
    std::wstring stem = movieOutput.GetFullPath();
    stem.erase(stem.size() - extension.size());
    for (int number = -1; number <= 999; ++number) {
        const Path candidate(stem + L"__" + (number < 0 ? std::wstring() : IntToWideString(number)) + extension);
        std::string native;
        if (!candidate.GetNativePath(native)) {
            errno = EINVAL;
            return false;
        }
        // The empty file is known to the record before it takes the name:
        // the built movie that replaces it is noted only as it comes, and
        // a run killed before then must not leave the empty one for good.
        RecordIntermediate(native, false);
        if (MakeRecordedEmptyFile(native)) {
            files.Adopt(candidate);
            made = candidate;
            return true;
        }
        // What stands at the name is someone else's: it stays, and the
        // record lets go of the name.
        const int error = errno;
        IntermediateDone(native);
        errno = error;
        if (error != EEXIST) {
            made = candidate;
            return false;
        }
    }
    errno = EEXIST;
    return false;
}

// Builds one of the run's own movies, already in the run's files; false
// after the movie's alert.
bool BuildRunMovie(publish_data& settings, const Path& target, bool quickTime, bool inOutputFolder, RunFiles& files,
    PublishTargets& targets, toolbox::WindowRef parent)
{
    WriteErrorWatch watch;
    std::wstring why;
    if (settings.BuildCallback() && settings.BuildCallback()(target, quickTime, settings.BuildArgument(), &why)) {
        std::string native;
        if (inOutputFolder && target.GetNativePath(native))
            IntermediateMade(native);
        return true;
    }
    const int error = watch.Error();
    files.Remove();
    targets.Finished();
    OutputFailed(parent, kPublishSwf, why, target, error);
    return false;
}

} // namespace

bool publish_data::PublishSwf(PublishTargets& targets, publish_data& settings)
{
    Path target;
    if (!settings.build_callback || !settings.OutputTarget(kPublishSwf, target))
        return false;
    return settings.build_callback(target, false, settings.build_argument, &targets.failure);
}

bool publish_data::PublishHtml(PublishTargets& targets, publish_data& settings, bool replace)
{
    Path target;
    return settings.OutputTarget(kPublishHtml, target) && WriteHtmlPage(target, settings.html, replace);
}

bool publish_data::Publish(PublishTargets& targets, publish_data& s, toolbox::WindowRef parent)
{
    bool any = false;
    for (const PublishOutputInfo& info : kPublishOutputs)
        any = any || s.publish_[info.output];
    if (!any) {
        AlertBox::ShowFormatted(parent, kTitle, kNothingToPublish);
        return true;
    }
    // A file in the folder's place is no folder to publish into.
    if (!s.output_folder_.IsFolder()) {
        // That it does not exist the text says; any other reason ends it.
        std::string native;
        const int problem = s.output_folder_.GetNativePath(native) ? FolderProblem(native) : 0;
        FailWithReason(parent, kNoOutputFolder, problem == ENOENT ? 0 : problem);
        return false;
    }

    // Every name the run may write must stay inside the output folder, and
    // fit in a name the file system keeps together with what is written
    // beside it. The movie's name counts always: the page names it, and the
    // run's own movie beside the outputs is named after it.
    std::array<Path, kPublishOutputCount> target;
    for (const PublishOutputInfo& info : kPublishOutputs) {
        const bool written
            = info.output == kPublishSwf || (info.step == PublishStepKind::kFromMovie && s.publish_[info.output]);
        if (written && !s.OutputTarget(info.output, target[info.output])) {
            Fail(parent, info.output,
                L"\u201C" + s.names_[info.output].substr(0, 64) + L"\u201D cannot be used as a file name: "
                    + OutputNameProblem(info.output, s.names_[info.output]) + L".");
            return false;
        }
    }

    // Two outputs of one run never share a name: the second would replace
    // the first. Checked before anything is asked or written.
    std::array<Path, kPublishOutputCount> written;
    for (const PublishOutputInfo& info : kPublishOutputs) {
        if (info.step == PublishStepKind::kNever || !s.publish_[info.output])
            continue;
        written[info.output] = WrittenAs(info.output, target[info.output]);
        for (const PublishOutputInfo& earlier : kPublishOutputs) {
            if (earlier.output == info.output)
                break;
            if (written[earlier.output].IsEmpty()
                || written[earlier.output].GetFileName() != written[info.output].GetFileName())
                continue;
            Fail(parent, info.output,
                L"\u201C" + written[info.output].GetFileName().substr(0, 64) + L"\u201D is also the name of the "
                    + OutputLabel(earlier.output) + L": two outputs of one run cannot have the same name.");
            return false;
        }
    }

    // Outputs are files, but for the screen saver and the installer, which
    // are bundles: a folder at an output's name is never replaced, unless it
    // is the bundle that output made before; a link to one is (as the link
    // itself). Checked before anything is asked.
    for (const PublishOutputInfo& info : kPublishOutputs) {
        if (info.step == PublishStepKind::kNever || !s.publish_[info.output] || !IsFolderItself(written[info.output]))
            continue;
        const bool bundle = info.output == kPublishScreenSaver || info.output == kPublishInstaller;
        if (bundle && ReplaceableFolder(info.output, written[info.output]))
            continue;
        const std::wstring name = L"\u201C" + written[info.output].GetFileName().substr(0, 64) + L"\u201D";
        Fail(parent, info.output,
            bundle ? name + L" is the name of a folder in the output folder that is not "
                    + (info.output == kPublishScreenSaver ? L"a screen saver" : L"an installer")
                    + L" made before: only such a bundle is replaced by a new one."
                   : name
                    + L" is the name of a folder in the output folder: a folder is never replaced by a "
                      L"published file.");
        return false;
    }

    // A size of the user's own that makes no page or movie, as a project
    // file may hold one, stops the run before anything is asked, in the
    // words Publish Settings refuse it with.
    const std::pair<PublishOutput, std::wstring> sizes[]
        = {{kPublishHtml, PageSizeProblem(s.html)}, {kPublishQuickTime, QuickTimeSizeProblem(s.quicktime)}};
    for (const auto& [output, why] : sizes) {
        if (s.publish_[output] && !why.empty()) {
            Fail(parent, output, why);
            return false;
        }
    }

    // Ask about every selected output that would replace a file. Outputs
    // that were not selected keep their go-ahead, which decides below which
    // movie is built.
    std::array<bool, kPublishOutputCount> go{};
    std::array<bool, kPublishOutputCount> replace{};
    for (const PublishOutputInfo& info : kPublishOutputs) {
        go[info.output] = info.step == PublishStepKind::kFromMovie;
        if (info.step == PublishStepKind::kNever || !s.publish_[info.output])
            continue;
        if (!AskReplace(written[info.output], parent, go[info.output], replace[info.output])) {
            go[info.output] = true;
            replace[info.output] = false;
        }
    }

    BusyCursor busy;
    // What runs killed on their way left in the user's folders goes first.
    Path::RemoveLeftovers(L"_quillet");
    // What the steps leave out of their outputs, or leave behind, without
    // failing: the run's last alert names it. Gone before the files are.
    RunNotes leftOut;
    RunFiles files;
    // From here on the run tells its progress; its window goes before any
    // alert of the run shows.
    auto fail = [&](PublishOutput output, const std::wstring& why) {
        files.Remove();
        targets.Finished();
        Fail(parent, output, why);
        return false;
    };
    if (!targets.Going(L"Building the movie\u2026")) {
        targets.Finished();
        return false;
    }
    // A movie the project cannot make is refused before the run makes any
    // file, its own movies included.
    const bool buildsMovie = (s.publish_[kPublishSwf] && go[kPublishSwf]) || go[kPublishMacProjector]
        || go[kPublishWinProjector] || go[kPublishQuickTime] || go[kPublishScreenSaver] || go[kPublishInstaller];
    if (buildsMovie && s.CheckCallback()) {
        std::wstring why;
        if (!s.CheckCallback()(s.BuildArgument(), &why))
            return fail(kPublishSwf, why);
    }
    bool fromMovieFile = false; // the movie is the SWF output or the unique one
    if (s.publish_[kPublishSwf] && go[kPublishSwf]) {
        WriteErrorWatch watch;
        targets.failure.clear();
        if (!PublishSwf(targets, s)) {
            targets.Finished();
            OutputFailed(parent, kPublishSwf, targets.failure, target[kPublishSwf], watch.Error());
            return false;
        }
        targets.movie = target[kPublishSwf];
        fromMovieFile = true;
    } else if (go[kPublishMacProjector] || go[kPublishWinProjector] || go[kPublishQuickTime]) {
        Path unique;
        if (!MakeRunMovie(target[kPublishSwf], files, unique)) {
            const int error = errno;
            if (error == EEXIST)
                return fail(kPublishSwf, L"No free name for the movie was left in the output folder.");
            files.Remove();
            targets.Finished();
            OutputFailed(parent, kPublishSwf, L"The movie could not be made in the output folder.", unique, error);
            return false;
        }
        if (!BuildRunMovie(s, unique, false, true, files, targets, parent))
            return false;
        targets.movie = unique;
        fromMovieFile = true;
    } else if (go[kPublishScreenSaver] || go[kPublishInstaller]) {
        Path movie;
        std::wstring why;
        if (!movie.MakeTempPath(kPrivateMovie, true, &why))
            return fail(kPublishSwf, why);
        files.Add(movie, false);
        if (!BuildRunMovie(s, movie, false, false, files, targets, parent))
            return false;
        targets.movie = movie;
        s.saver.SetSwf(movie);
    }
    targets.quicktime_source = targets.movie;
    if (fromMovieFile && go[kPublishQuickTime] && s.quicktime.export_uncompressed_video) {
        Path source;
        std::wstring why;
        if (!source.MakeTempPath(kPrivateQuickTimeSource, true, &why))
            return fail(kPublishSwf, why);
        files.Add(source, false);
        if (!BuildRunMovie(s, source, true, false, files, targets, parent))
            return false;
        targets.quicktime_source = source;
    }

    const PublishStep* steps = ActivePublishSteps();
    for (std::int32_t i = 0; i < kPublishStepCount; ++i) {
        const PublishStep& step = steps[i];
        const PublishOutput output = step.output;
        if (output == kPublishScreenSaver && (go[kPublishScreenSaver] || go[kPublishInstaller]))
            s.saver.SetSwf(targets.movie);
        if (!s.publish_[output] || !go[output])
            continue;
        // The page refers to the movie by the SWF output's name.
        if (output == kPublishHtml)
            s.html.swf = s.names_[kPublishSwf];
        if (!step.run)
            return fail(output, step.missing);
        targets.failure.clear();
        if (!targets.Going(std::wstring(L"Publishing ") + kStepNames[output] + L"\u2026")) {
            targets.Finished();
            return false;
        }
        WriteErrorWatch watch;
        if (!step.run(targets, s, replace[output])) {
            const int error = watch.Error();
            files.Remove();
            targets.Finished();
            // Stopped by the user: the step kept what was there before.
            if (targets.cancelled)
                return false;
            OutputFailed(parent, output, targets.failure, written[output], error);
            return false;
        }
    }
    files.Remove();
    targets.Finished();
    // The note names the folder, so that the files can be found. A file the
    // user chose to keep was not published: the note says which ones were
    // kept and which were written, and never that everything was.
    std::vector<std::wstring> published, kept;
    for (const PublishOutputInfo& info : kPublishOutputs) {
        if (info.step == PublishStepKind::kNever || !s.publish_[info.output])
            continue;
        (go[info.output] ? published : kept).push_back(written[info.output].GetFileName());
    }
    const std::wstring folder = s.output_folder_.GetFullPath();
    const std::int32_t first = kept.empty() ? kSuccessText : published.empty() ? kAllKeptText : kSomeKeptText;
    std::wstring note = AlertBox::Format(ui::LocalizedOrKey(first), {folder});
    const auto list = [&note](std::int32_t heading, const std::vector<std::wstring>& names) {
        if (names.empty())
            return;
        note += L"\n" + ui::LocalizedOrKey(heading);
        for (const std::wstring& name : names)
            note += L"\n" + name;
    };
    if (!kept.empty()) {
        list(kPublishedHeading, published);
        list(kKeptHeading, kept);
    }
    AlertBox::ShowInfoText(parent, ui::LocalizedOrKey(kSuccessTitle), L"%ls", {RunNotes::AddedTo(note)});
    return true;
}
