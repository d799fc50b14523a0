// The main window's builds: the movie of the project into a file, for the
// publish run, the exports and, later, the previews.
#include "animation/build_capacity.h"
#include "animation/fla_export.h"
#include "animation/movie_builder.h"
#include "app/app_settings.h"
#include "app/main_window.h"
#include "app/publish_progress_window.h"
#include "core/file_ops.h"
#include "core/run_notes.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "ui/alert_box.h"
#include "ui/file_dialog.h"
#include "ui/ui_utilities.h"

bool MainWindow::BuildPreview(const Path& target, std::int32_t itemIndex, bool quickTime, std::wstring* why)
{
    BusyCursor busy;
    if (!CommitPanes())
        return false;
    SwfBuildResult built;
    if (BuildSwfMovie(document, target, itemIndex, quickTime, &built))
        return true;
    if (why)
        *why = built.error.empty() ? std::wstring(L"The movie could not be built.") : built.error;
    return false;
}

bool MainWindow::BuildCallback(const Path& target, bool quickTime, void* argument, std::wstring* why)
{
    auto* main = static_cast<MainWindow*>(argument);
    return main != nullptr && main->BuildPreview(target, -1, quickTime, why);
}

bool MainWindow::CheckCallback(void* argument, std::wstring* why)
{
    auto* main = static_cast<MainWindow*>(argument);
    if (!main)
        return true;
    const std::wstring refusal = SwfCharacterRefusal(main->document);
    if (why)
        *why = refusal;
    return refusal.empty();
}

bool MainWindow::Publish()
{
    if (!CommitPanes())
        return false;
    // The run fills in what only it needs (the page's movie, the screen
    // saver's movie and templates) on a copy: the project keeps the
    // settings as the user made them, and publishing changes nothing a
    // save would write.
    publish_data run = publish_settings;
    run.components_folder = Path(AppSettings::Get().publish_components_folder);
    PublishProgressWindow progress(window);
    PublishTargets targets;
    targets.progress = &progress;
    return publish_data::Publish(targets, run, window);
}

namespace {

// The save dialog of an export: the proposed name, its extension and the
// file type's filter, then All Files.
FileDialogOptions ExportDialogOptions(const wchar_t* name, const wchar_t* extension, uint32_t type)
{
    FileDialogOptions options;
    options.save_name = name;
    options.default_extension = extension;
    options.filters.AddType(type, nullptr, kFilterAppend);
    options.filters.AddAllFiles(kFilterAppend);
    return options;
}

} // namespace

bool MainWindow::ExportSwf()
{
    SaveFileDialog dialog;
    FileDialogOptions options = ExportDialogOptions(L"Untitled.swf", L"swf", toolbox::Code("SWFL"));
    options.start_folder = DialogFolder();
    FileDialogResult result;
    if (!dialog.Run(result, window, &options))
        return false;
    NoteChosenFolder(result.first);
    const Path target(Utf8ToWide(result.first.string()));
    BusyCursor busy;
    // A value a pane refuses has been explained already.
    if (!CommitPanes())
        return false;
    SwfBuildResult built;
    WriteErrorWatch watch;
    RunNotes leftOut;
    if (!BuildSwfMovie(document, target, -1, false, &built)) {
        NotExported(L"The movie could not be exported.", built.error, target, watch.Error());
        return false;
    }
    TellExported(target);
    return true;
}

void MainWindow::NotExported(const std::wstring& what, const std::wstring& why, const Path& target, int recorded)
{
    // What failed, what the build knows of it, the file, and last the
    // system's reason: the one the export met, else what the file's place
    // shows.
    std::wstring message = what;
    if (!why.empty())
        message += L" " + why;
    message += L"\n" + target.GetFullPath();
    std::string native;
    const int problem = WriteFailure(recorded, target.GetNativePath(native) ? native : std::string());
    // A reason the build gave already is not repeated.
    if (problem != 0 && !why.empty() && why.find(SystemReason(problem)) != std::wstring::npos) {
        AlertBox::ShowErrorText(window, L"Export Failed", L"%ls", {message});
        return;
    }
    AlertBox::ShowErrorText(window, L"Export Failed", L"%ls", {WithSystemReason(message, problem)});
}

void MainWindow::TellExported(const Path& file)
{
    // An export otherwise ends without a sign; the note names the file, and
    // what the export left out of it.
    AlertBox::ShowInfoText(
        window, L"Export Complete", L"%ls", {RunNotes::AddedTo(L"The file was exported to " + file.GetFullPath())});
}

bool MainWindow::ExportFla()
{
    BusyCursor busy;
    if (!CommitPanes())
        return false;
    SaveFileDialog dialog;
    FileDialogOptions options = ExportDialogOptions(L"Untitled.fla", L"fla", toolbox::Code("SPA "));
    options.start_folder = DialogFolder();
    FileDialogResult result;
    if (!dialog.Run(result, window, &options))
        return false;
    NoteChosenFolder(result.first);
    const Path target(Utf8ToWide(result.first.string()));
    WriteErrorWatch watch;
    RunNotes leftOut;
    std::wstring why;
    if (!::ExportFla(document, target, AppSettings::Get().min_fla_version, &why)) {
        NotExported(L"The FLA document could not be exported.", why, target, watch.Error());
        return false;
    }
    TellExported(target);
    return true;
}
