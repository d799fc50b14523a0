// The publish run: the movie through the build callback, then every selected
// output from it, in the order of the output table.
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/system_reason.h"
#include "publish/html_page.h"
#include "publish/publish_data.h"
#include "publish/publish_steps.h"
#include "ui/alert_box.h"
#include "ui/localized.h"
#include "ui/replace_dialog.h"
#include "ui/ui_utilities.h"

namespace {

constexpr std::int32_t kTitle = 8010;
constexpr std::int32_t kNothingToPublish = 8016;
constexpr std::int32_t kNoOutputFolder = 8021;
constexpr std::int32_t kSuccessTitle = 8017;
constexpr std::int32_t kSuccessText = 8018;

const wchar_t kPrivateMovie[] = L"_tmppblsh.swf";
const wchar_t kPrivateQuickTimeSource[] = L"_tmppblsh2.swf";

const PublishOutputInfo& Info(PublishOutput output) { return kPublishOutputs[output]; }

// The output's alert with a second line that says why.
void Fail(toolbox::WindowRef parent, PublishOutput output, const std::wstring& why)
{
    AlertBox::Show(parent, kAlertButtonsOk | kAlertIconStop, ui::LocalizedOrKey(kTitle), L"%ls\n%ls",
        {ui::LocalizedOrKey(Info(output).failureTextId), why});
}

// The system's reason a file cannot be written at the target; 0 when none
// is found.
int TargetProblem(const Path& target)
{
    std::string native;
    return !target.IsEmpty() && target.GetNativePath(native) && !native.empty() ? WriteProblem(native) : 0;
}

// The alert of a text of the run, with the system's reason (0: none) as its
// last line.
void FailWithReason(toolbox::WindowRef parent, std::int32_t text, int problem)
{
    AlertBox::Show(parent, kAlertButtonsOk | kAlertIconStop, ui::LocalizedOrKey(kTitle), L"%ls",
        {WithSystemReason(ui::LocalizedOrKey(text), problem)});
}

// An output that failed: its text, what the step said (when it did), and
// the system's reason at its file as the last line.
void OutputFailed(toolbox::WindowRef parent, PublishOutput output, const std::wstring& why, const Path& target)
{
    const int problem = TargetProblem(target);
    if (why.empty()) {
        FailWithReason(parent, Info(output).failureTextId, problem);
        return;
    }
    // A step that already gave the same reason is not repeated.
    const std::wstring reason = SystemReason(problem);
    if (problem == 0 || why.ends_with(reason))
        Fail(parent, output, why);
    else
        Fail(parent, output, why + L"\n" + reason);
}

// The movies the run makes for itself; every one is deleted when the run
// ends, whichever way it ends.
class RunFiles {
public:
    ~RunFiles()
    {
        for (Path& file : files_)
            file.DeleteFile(false);
    }
    void Add(const Path& file) { files_.push_back(file); }

private:
    std::vector<Path> files_;
};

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

// Builds one of the run's own movies; false after the movie's alert.
bool BuildRunMovie(
    publish_data& settings, const Path& target, bool quickTime, RunFiles& files, toolbox::WindowRef parent)
{
    files.Add(target);
    if (settings.BuildCallback() && settings.BuildCallback()(target, quickTime, settings.BuildArgument()))
        return true;
    OutputFailed(parent, kPublishSwf, L"", target);
    return false;
}

} // namespace

bool publish_data::PublishSwf(PublishTargets& targets, publish_data& settings)
{
    Path target;
    if (!settings.build_callback || !settings.OutputTarget(kPublishSwf, target))
        return false;
    return settings.build_callback(target, false, settings.build_argument);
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

    // Every name the run may write must stay inside the output folder. The
    // movie's name counts always: the page names it, and the run's own movie
    // beside the outputs is named after it.
    std::array<Path, kPublishOutputCount> target;
    for (const PublishOutputInfo& info : kPublishOutputs) {
        const bool written
            = info.output == kPublishSwf || (info.step == PublishStepKind::kFromMovie && s.publish_[info.output]);
        if (written && !s.OutputTarget(info.output, target[info.output])) {
            Fail(parent, info.output,
                L"\u201C" + s.names_[info.output].substr(0, 64) + L"\u201D cannot be used as a file name: "
                    + OutputNameProblem(s.names_[info.output]) + L".");
            return false;
        }
    }

    // Every selected output but the installer (an application bundle) is a
    // file: a folder at its name is never replaced, a link to one is (as the
    // link itself). Checked before anything is asked.
    for (const PublishOutputInfo& info : kPublishOutputs) {
        if (info.step == PublishStepKind::kNever || !s.publish_[info.output] || info.output == kPublishInstaller
            || !IsFolderItself(target[info.output]))
            continue;
        Fail(parent, info.output,
            L"\u201C" + s.names_[info.output].substr(0, 64)
                + L"\u201D is the name of a folder in the output folder: a folder is never replaced by a "
                  L"published file.");
        return false;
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
        Path asked = target[info.output];
        // The installer is written as an application bundle.
        if (info.output == kPublishInstaller)
            asked.ReplaceExtension(L".app");
        if (!AskReplace(asked, parent, go[info.output], replace[info.output])) {
            go[info.output] = true;
            replace[info.output] = false;
        }
    }

    BusyCursor busy;
    RunFiles files;
    bool fromMovieFile = false; // the movie is the SWF output or the unique one
    if (s.publish_[kPublishSwf] && go[kPublishSwf]) {
        if (!PublishSwf(targets, s)) {
            OutputFailed(parent, kPublishSwf, L"", target[kPublishSwf]);
            return false;
        }
        targets.movie = target[kPublishSwf];
        fromMovieFile = true;
    } else if (go[kPublishMacProjector] || go[kPublishWinProjector] || go[kPublishQuickTime]) {
        Path unique;
        if (!unique.MakeUnique(target[kPublishSwf])) {
            Fail(parent, kPublishSwf, L"No free name for the movie was left in the output folder.");
            return false;
        }
        if (!BuildRunMovie(s, unique, false, files, parent))
            return false;
        targets.movie = unique;
        fromMovieFile = true;
    } else if (go[kPublishScreenSaver] || go[kPublishInstaller]) {
        Path movie;
        if (!movie.MakeTempPath(kPrivateMovie, true)) {
            Fail(parent, kPublishSwf, L"The private temporary folder could not be made.");
            return false;
        }
        if (!BuildRunMovie(s, movie, false, files, parent))
            return false;
        targets.movie = movie;
        s.saver.SetSwf(movie);
    }
    targets.quicktime_source = targets.movie;
    if (fromMovieFile && go[kPublishQuickTime] && s.quicktime.export_uncompressed_video) {
        Path source;
        if (!source.MakeTempPath(kPrivateQuickTimeSource, true)) {
            Fail(parent, kPublishSwf, L"The private temporary folder could not be made.");
            return false;
        }
        if (!BuildRunMovie(s, source, true, files, parent))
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
        if (!step.run) {
            Fail(parent, output, step.missing);
            return false;
        }
        targets.failure.clear();
        if (!step.run(targets, s, replace[output])) {
            Path written = target[output];
            // The installer is written as an application bundle.
            if (output == kPublishInstaller)
                written.ReplaceExtension(L".app");
            OutputFailed(parent, output, targets.failure, written);
            return false;
        }
    }
    // The note names the folder, so that the files can be found.
    AlertBox::ShowInfoFormatted(parent, kSuccessTitle, kSuccessText, {s.output_folder_.GetFullPath()});
    return true;
}
