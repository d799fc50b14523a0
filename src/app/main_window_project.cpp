// The project file of the main window: New, Open, Save and Save As, the
// question asked before the document is discarded, and the window title.
// The file is the pseudo-root, one "quillet" element, and inside it the
// document and then the publish settings.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "animation/text_item.h"
#include "app/about_box.h"
#include "app/app_settings.h"
#include "app/app_version.h"
#include "app/main_window.h"
#include "core/file_ops.h"
#include "core/font.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/user_dirs.h"
#include "core/wide_string.h"
#include "core/xml_document.h"
#include "core/xml_writer.h"
#include "ui/alert_box.h"
#include "ui/file_dialog.h"
#include "ui/localized.h"
#include "ui/nib_file.h"
#include "ui/ui_utilities.h"

using namespace toolbox;

namespace {

constexpr int32_t kErrorTitle = 10000;
constexpr int32_t kUnreadable = 101;
constexpr int32_t kNotAProject = 102;
constexpr int32_t kNotWritten = 103;
constexpr int32_t kMissing = 121;

constexpr const wchar_t* kUntitledProject = L"Untitled.qlt";

FileDialogOptions ProjectDialogOptions(const std::wstring& save_name)
{
    FileDialogOptions options;
    options.default_extension = L"qlt";
    options.filters.AddType(Code("pQlt"), nullptr, kFilterAppend);
    options.filters.AddAllFiles(kFilterAppend);
    options.save_name = save_name;
    return options;
}

// Whether a file written at the path would land in the program's own data,
// where the examples it ships lie. The folders are compared as the system
// knows them, by device and inode, from the file's folder up through its
// real parents: a link to the data or to a folder in it (on either side),
// or a second mount of it, cannot hide it. The name itself is not followed,
// as a save replaces a link with the file.
bool IsShippedFile(const Path& path)
{
    std::string file, data;
    if (!path.GetNativePath(file) || !GetResourceRoot().GetNativePath(data) || data.empty())
        return false;
    struct stat root { };
    if (::stat(data.c_str(), &root) != 0 || !S_ISDIR(root.st_mode))
        return false;
    const size_t slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    // A folder that cannot be looked into takes no save either.
    int at = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    bool shipped = false;
    while (at >= 0) {
        struct stat here { };
        if (::fstat(at, &here) != 0)
            break;
        if (here.st_dev == root.st_dev && here.st_ino == root.st_ino) {
            shipped = true;
            break;
        }
        // ".." of a folder reached through a link is its real parent; the
        // top is its own parent.
        const int up = ::openat(at, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat parent { };
        const bool top
            = up < 0 || ::fstat(up, &parent) != 0 || (parent.st_dev == here.st_dev && parent.st_ino == here.st_ino);
        ::close(at);
        at = top ? -1 : up;
        if (top && up >= 0)
            ::close(up);
    }
    if (at >= 0)
        ::close(at);
    return shipped;
}

// A project is many small objects, and the allocator keeps what they freed
// for the process: a large project closed, replaced or refused would leave
// the application holding hundreds of megabytes that nothing uses. Once a
// document is gone, the free memory goes back to the system.
void ReturnFreeMemory() { ::malloc_trim(0); }

// Returns the free memory when the scope ends, after the objects declared
// after it are gone.
class ReturnFreeMemoryAtEnd {
public:
    ReturnFreeMemoryAtEnd() = default;
    ReturnFreeMemoryAtEnd(const ReturnFreeMemoryAtEnd&) = delete;
    ReturnFreeMemoryAtEnd& operator=(const ReturnFreeMemoryAtEnd&) = delete;
    ~ReturnFreeMemoryAtEnd() { ReturnFreeMemory(); }
};

bool ElementNamed(const XmlElement& element, const wchar_t* name)
{
    WString text;
    return element.GetName(text) && std::wcscmp(text.Get(), name) == 0;
}

// The name every output is made from: the project file's whole name, less
// the project's own extension only. A file "Intro v1.2" keeps its ".2".
std::wstring ProjectBaseName(const Path& path)
{
    static const std::wstring kProjectExtension = L".qlt";
    std::wstring name = path.GetFileName();
    if (HasExtensionNoCase(name, kProjectExtension))
        name.erase(name.size() - kProjectExtension.size());
    return name;
}

} // namespace

bool MainWindow::New()
{
    if (!ConfirmSaveChanges())
        return true;
    projectPath = Path();
    publish_settings.SetBaseName(L"Untitled");
    ResetDocument();
    ReturnFreeMemory();
    return true;
}

bool MainWindow::Open()
{
    if (!ConfirmSaveChanges())
        return true;
    OpenFileDialog dialog;
    FileDialogOptions options = ProjectDialogOptions(L"");
    options.start_folder = DialogFolder();
    FileDialogResult result;
    if (!dialog.Run(result, window, &options))
        return false;
    NoteChosenFolder(result.first);
    return OpenProject(Path(Utf8ToWide(result.first.string())));
}

std::filesystem::path MainWindow::DialogFolder() const
{
    std::string project;
    if (!projectPath.IsEmpty())
        projectPath.GetNativePath(project);
    // An example the application ships lies in its own data, no folder of
    // the user's.
    std::string data;
    if (GetResourceRoot().GetNativePath(data) && !data.empty() && project.starts_with(data + "/"))
        project.clear();
    std::string last;
    if (!AppSettings::Get().last_folder.empty())
        Path(AppSettings::Get().last_folder).GetNativePath(last);
    return DialogStartFolder(project, last);
}

void MainWindow::NoteChosenFolder(const std::filesystem::path& file)
{
    const std::filesystem::path folder = file.parent_path();
    if (folder.is_absolute())
        AppSettings::Get().last_folder = Utf8ToWide(folder.string());
}

bool MainWindow::OnOpenFile(const Path* path)
{
    if (path && ConfirmSaveChanges())
        OpenProject(*path);
    return true;
}

bool MainWindow::OpenProject(const Path& path)
{
    std::string native;
    path.GetNativePath(native);
    if (!path.Exists()) {
        // That it is missing the alert says already; any other reason (a
        // folder that may not be looked into) ends it.
        const int problem = native.empty() ? 0 : ReadProblem(native);
        CannotOpen(kMissing, problem == ENOENT ? 0 : problem);
        return false;
    }
    BusyCursor busy;
    // The file's tree, the project it replaces, or a project read in part
    // before it was refused: whichever went, its memory is given back.
    const ReturnFreeMemoryAtEnd give_back;
    // Only a regular file is read: a pipe or a device would never end, and a
    // folder is no project. A "._" file is the type and fork data another
    // system keeps beside a file, never a project.
    XmlDocument file;
    if (!path.IsRegularFile() || path.GetFileName().starts_with(L"._") || !file.Open(path)) {
        CannotOpen(kUnreadable, native.empty() ? 0 : ReadProblem(native));
        return false;
    }
    projectPath = Path();
    ResetDocument();
    if (!ReadProjectXml(file)) {
        AlertBox::ShowFormatted(window, kErrorTitle, kNotAProject);
        return false;
    }
    // A chained start is worked out here, as the list and the movie will
    // see it, whatever time the file kept for it.
    document.ChainStartTimes();
    RefreshPanes();
    // An example that comes with the program opens as an untitled copy of
    // itself: Save asks for a name, and the shipped file stays as it is.
    if (IsShippedFile(path)) {
        untitled_name = path.GetFileName();
        publish_settings.SetBaseName(ProjectBaseName(path).c_str());
        MarkClean();
        TellReplacedFonts();
        return true;
    }
    projectPath = Path(path.GetFullPath());
    publish_settings.SetBaseName(ProjectBaseName(path).c_str());
    NoteProjectPath(path);
    MarkClean();
    TellReplacedFonts();
    return true;
}

void MainWindow::TellReplacedFonts()
{
    // Each name once, in the order the items bring them; the items keep
    // their names, so saving changes nothing of them.
    std::vector<std::pair<std::wstring, std::wstring>> replaced;
    for (int32_t i = 0; i < document.ItemCount(); ++i) {
        const text_item* item = document.ItemAt(i);
        if (!item)
            continue;
        const Font& font = item->style.font;
        const std::wstring stand_in = FontStandIn(font);
        if (stand_in.empty())
            continue;
        const bool listed = std::any_of(replaced.begin(), replaced.end(),
            [&](const auto& r) { return CompareNoCase(r.first.c_str(), font.GetName().c_str()) == 0; });
        if (!listed)
            replaced.emplace_back(font.GetName(), stand_in);
    }
    if (replaced.empty())
        return;
    std::wstring lines;
    for (const auto& [name, stand_in] : replaced)
        lines += L"\n\u201C" + name + L"\u201D is shown in \u201C" + stand_in + L"\u201D.";
    AlertBox::ShowInfoText(window, L"Fonts Replaced",
        L"This project uses fonts that are not installed on this computer.%ls\nThe project keeps their names, so "
        L"it shows its own fonts again where they are installed.",
        {lines});
}

bool MainWindow::Save()
{
    if (!projectPath.IsEmpty() && projectPath.IsRegularFile())
        return SaveProject(projectPath);
    return SaveWithDialog(untitled_name);
}

bool MainWindow::SaveAs()
{
    const bool named = !projectPath.IsEmpty() && projectPath.IsRegularFile();
    return SaveWithDialog(named ? projectPath.GetFileName() : untitled_name);
}

bool MainWindow::SaveWithDialog(const std::wstring& proposed)
{
    SaveFileDialog dialog;
    FileDialogOptions options = ProjectDialogOptions(proposed);
    options.start_folder = DialogFolder();
    FileDialogResult result;
    if (!dialog.Run(result, window, &options))
        return false;
    NoteChosenFolder(result.first);
    return SaveProject(Path(Utf8ToWide(result.first.string())));
}

bool MainWindow::SaveProject(const Path& path)
{
    if (IsShippedFile(path)) {
        AlertBox::ShowErrorText(window, ui::LocalizedOrKey(kErrorTitle), L"%ls",
            {L"The files that come with Quillet, its examples among them, are kept as they were shipped. Save the "
             L"project in a folder of your own.\n"
                + path.GetFullPath()});
        return false;
    }
    BusyCursor busy;
    if (!CommitPanes())
        return false;
    // The file holds the base name of its own name, the one an open of it
    // gives the outputs: saved again, or opened and saved, it is written
    // as it is now. A save that fails keeps the project's names.
    const publish_data before = publish_settings;
    publish_settings.SetBaseName(ProjectBaseName(path).c_str());
    // The extension names the file: no type or creator goes beside it.
    WriteErrorWatch watch;
    XmlWriter writer;
    if (!writer.Open(path, XmlWriterOptions(), true)) {
        publish_settings = before;
        NotWritten(path, watch.Error());
        return false;
    }
    WriteProjectXml(writer);
    // Only a file that was wholly written replaces the old one; until then
    // the project keeps its old file and name.
    if (!writer.Close()) {
        publish_settings = before;
        NotWritten(path, watch.Error());
        return false;
    }
    NoteProjectPath(path);
    projectPath = Path(path.GetFullPath());
    MarkClean();
    return true;
}

void MainWindow::CannotOpen(int32_t text, int problem)
{
    AlertBox::ShowErrorText(
        window, ui::LocalizedOrKey(kErrorTitle), L"%ls", {WithSystemReason(ui::LocalizedOrKey(text), problem)});
}

void MainWindow::NotWritten(const Path& path, int recorded)
{
    // The file, then the system's reason in plain words: the one the save
    // met, else what the place shows.
    std::string native;
    const int problem = WriteFailure(recorded, path.GetNativePath(native) ? native : std::string());
    AlertBox::ShowErrorText(window, ui::LocalizedOrKey(kErrorTitle), L"%ls",
        {WithSystemReason(ui::LocalizedOrKey(kNotWritten) + L"\n" + path.GetFullPath(), problem)});
}

namespace {

// What a project file holds before its texts and after them: the file and
// the project's comparison with its saved form are written by these alone.
void WriteProjectHead(XmlWriter& writer, const text_data& document)
{
    writer << L"<quillet version_major=\"" << unsigned(kAppVersionMajor) << L"\" version_minor=\""
           << unsigned(kAppVersionMinor) << L"\" platform=\"mac\">\n";
    document.WriteXmlHead(writer);
}

void WriteProjectTail(XmlWriter& writer, const text_data& document, const publish_data& publish)
{
    document.WriteXmlTail(writer);
    publish.WriteXml(writer);
    writer << L"</quillet>\n";
}

SavedProject::Frame ProjectFrame(const text_data& document, const publish_data& publish)
{
    SavedProject::Frame frame;
    XmlWriter head(frame.head);
    WriteProjectHead(head, document);
    XmlWriter tail(frame.tail);
    WriteProjectTail(tail, document, publish);
    return frame;
}

} // namespace

bool MainWindow::WriteProjectXml(XmlWriter& writer)
{
    WriteProjectHead(writer, document);
    for (const auto& item : document.items)
        item->WriteXml(writer);
    WriteProjectTail(writer, document, publish_settings);
    return true;
}

bool MainWindow::ReadProjectXml(const XmlDocument& file)
{
    XmlElement root;
    if (!file.GetRoot(root))
        return false;
    XmlChildren top;
    root.GetChildren(top);
    XmlElement project;
    bool found = false;
    for (int32_t i = 0; i < top.Count() && !found; ++i) {
        XmlElement child;
        if (top.At(i, child) && ElementNamed(child, L"quillet")) {
            project = child;
            found = true;
        }
    }
    if (!found)
        return false;
    XmlChildren children;
    project.GetChildren(children);
    for (int32_t i = 0; i < children.Count(); ++i) {
        XmlElement child;
        if (!children.At(i, child))
            continue;
        if (ElementNamed(child, L"text_data"))
            document.ReadXml(child);
        else if (ElementNamed(child, L"publish_data"))
            publish_settings.ReadXml(child);
    }
    return true;
}

void MainWindow::MarkClean()
{
    // The publish settings learn the movie's size at every commit, and a
    // page or QuickTime movie that matches the movie takes it as its own;
    // learning it now keeps that from counting as a change, also for a
    // project that held the sizes of an older stage.
    publish_settings.SetMovieWidth(document.width);
    publish_settings.SetMovieHeight(document.height);
    saved.Take(document, ProjectFrame(document, publish_settings));
    SetModifiedMark(false);
}

void MainWindow::UpdateModifiedMark() { SetModifiedMark(IsModified()); }

bool MainWindow::IsModified()
{
    // What a commit of the panes would make of the project, worked out on
    // copies by the panes' own commits: the settings the Document and
    // Actions tabs store, the text the Text tab shows with the effect's
    // properties, and the movie's size the publish settings then learn.
    // Every other text is the document's own; only those its record names
    // are looked at.
    text_data settings;
    settings.CopySettingsFrom(document);
    if (!document_pane.StoreInto(settings) || !actions_pane.StoreInto(settings.swf_data))
        return true;
    const text_item* shown = text_pane.GetCurrentItem();
    std::string committed;
    if (shown) {
        const std::unique_ptr<text_item> item = text_pane.CommittedItem();
        if (!item)
            return true;
        committed = SavedProject::Bytes(*item);
    }
    publish_data publish = publish_settings;
    publish.SetMovieWidth(settings.width);
    publish.SetMovieHeight(settings.height);
    return saved.Differs(document, ProjectFrame(settings, publish), shown, committed);
}

bool MainWindow::ConfirmSaveChanges()
{
    // What the panes hold but have not yet handed over counts; a value they
    // refuse has been explained and keeps the document.
    if (!CommitPanes())
        return false;
    if (!IsModified())
        return true;
    BringToFront();
    Activate(true);
    const uint32_t answer = AlertBox::Show(
        window, kAlertButtonsSaveCancelDontSave | kAlertIconCaution, L"Save changes", L"Save changes before closing?");
    if (answer == kAlertCancel)
        return false;
    if (answer == kAlertNo)
        return true;
    return Save();
}

void MainWindow::ResetDocument()
{
    // The movie a preview shows was made from the document that goes now:
    // it goes with it, and the next preview shows the project that comes.
    preview_window.OnClose();
    StopExternalPreview();
    untitled_name = kUntitledProject;
    document.Reset();
    RefreshPanes();
    UpdateTitle(nullptr);
    MarkClean();
}

bool MainWindow::NoteProjectPath(const Path& path)
{
    recent_projects.Add(path, true);
    UpdateTitle(path.GetFullPath().c_str());
    return true;
}

bool MainWindow::SetUpRecentMenu()
{
    // Item 13 of the File menu, "Open Recent", carries the submenu.
    if (!recent_projects.Attach(menu_bar.GetMenu(1000), 12, 3000))
        return false;
    recent_projects.CopyFrom(AppSettings::Get().recent_projects);
    recent_projects.RebuildMenu();
    return true;
}

bool MainWindow::ShowAbout()
{
    AboutInfo info;
    info.picture_id = 128;
    info.version_major = kAppVersionMajor;
    info.version_minor = kAppVersionMinor;
    info.text_x = 10;
    info.text_y = 15;
    AboutBox about(info);
    about.DoModal(GetNibRef(), "IDD_ABOUT", window, 0);
    return true;
}
