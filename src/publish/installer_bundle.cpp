/*
 * Builds a screen saver, packs it and wraps it in an installer application made from a template
 * folder. BuildInstaller drives the run: it builds the saver in a temporary place, fills an
 * InstallerPackage with it, has FillInstallerContents and FillInstallerResources lay out a hidden
 * bundle beside the target, and puts that in place as the last step that can fail. BuildItem
 * objects remove the temporary pieces on return unless they were released. A problem that stops
 * the build goes up as false with a text in the failure string, while a chosen file that is merely
 * left out is told through RunNotes.
 */
#include "publish/installer_bundle.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/file_ops.h"
#include "core/intermediates.h"
#include "core/run_notes.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "platform/media/picture_check.h"
#include "publish/install_item.h"
#include "publish/installer_config.h"
#include "publish/installer_package.h"

namespace {

namespace fs = std::filesystem;

const wchar_t kCreatingInstaller[] = L"Creating Installer";
const wchar_t kWritingInfo[] = L"Writing info";
const wchar_t kWritingPackage[] = L"Writing package";
const wchar_t kAddingInstaller[] = L"Adding installer";
const wchar_t kAddingAlias[] = L"Adding alias";
const wchar_t kAddingInternational[] = L"Adding international files";
const wchar_t kAddingPicture[] = L"Adding custom picture";
const wchar_t kAddingIcon[] = L"Adding icon";
const wchar_t kAddingReadMe[] = L"Adding read me";
const wchar_t kAddingLicense[] = L"Adding license";
const wchar_t kAddingConfiguration[] = L"Adding configuration";
const wchar_t kCompressing[] = L"Compressing";
const wchar_t kCleaningUp[] = L"Cleaning up...";
const wchar_t kCompleted[] = L"Completed Installer";

const wchar_t kContents[] = L"Contents";
const wchar_t kMacOS[] = L"MacOS";
const wchar_t kResources[] = L"Resources";
const wchar_t kInfoPlist[] = L"Info.plist";
const wchar_t kPkgInfo[] = L"PkgInfo";
const wchar_t kExecutable[] = L"Installer";
const wchar_t kIcon[] = L"installer.icns";
const wchar_t kResourceFile[] = L"main.rsrc";
const wchar_t kReadMe[] = L"ReadMe.txt";
const wchar_t kLicense[] = L"License.txt";
const wchar_t kConfigFile[] = L"icd0.dat";
// Read from the bundle's top, where the link is placed, so it must agree with kContents, kMacOS
// and kExecutable.
const char kAliasTarget[] = "Contents/MacOS/Installer";
// The values of CFBundlePackageType and CFBundleSignature joined, four characters each; the two
// places must change together.
const char kPkgInfoText[] = "APPLQLmk";

// Every installer carries the steps 0x20 and 0x40; the read-me and the
// licence add theirs.
constexpr std::uint32_t kBaseSteps = 0x60;
// Bits that are or-ed into the base: with a read-me and a licence the configuration gets 0x60 | 2
// | 4 = 0x66.
constexpr std::uint32_t kReadMeStep = 2;
constexpr std::uint32_t kLicenseStep = 4;

struct PlistEntry {
    const wchar_t* key;
    const wchar_t* value; // null: the boolean true
};

// Keys and values go into the XML as they stand, so none may hold an ampersand or an angle
// bracket. IsInstallerBundle knows an installer by the package type, executable and signature
// given here; a change to one of them must be made there too, or a finished installer is no longer
// recognised and cannot be replaced.
const PlistEntry kPlistEntries[] = {
    {L"CFBundleIdentifier", L"com.tessaly.stationery"},
    {L"CFBundleName", L"Installer"},
    {L"CFBundleGetInfoString", L"Screen Saver Installer version 1.0, made with Quillet"},
    {L"CFBundleShortVersionString", L"Installer version 1.0"},
    {L"CFBundlePackageType", L"APPL"},
    {L"CFBundleSignature", L"QLmk"},
    {L"CFBundleExecutable", L"Installer"},
    {L"CFBundleVersion", L"1.0"},
    {L"CFBundleIconFile", L"installer.icns"},
    {L"CFBundleDevelopmentRegion", L"English"},
    {L"CFBundleInfoDictionaryVersion", L"6.0"},
    {L"LSPrefersCarbon", nullptr},
};

void Show(const screen_saver& settings, const wchar_t* text)
{
    if (settings.progress)
        settings.progress(text);
}

// Returns false so that a caller can report and leave in one statement. A null failure is allowed,
// and a later call replaces the text of an earlier one, which BuildInstaller relies on for errors
// in the temporary folder.
bool Fail(std::wstring* failure, const std::wstring& text)
{
    if (failure)
        *failure = text;
    return false;
}

std::wstring Quoted(const std::wstring& text) { return L"\u201C" + text + L"\u201D"; }

std::wstring CouldNotWrite(const wchar_t* name)
{
    return L"The installer's " + Quoted(name) + L" could not be written.";
}

// An empty result stands for a path with no native form; LookAt and MakeFolder turn it away before
// they touch the disk.
std::string NativeOf(const Path& path)
{
    std::string native;
    return path.GetNativePath(native) ? native : std::string();
}

// lstat sees a link itself, so a dangling link counts as an item that is there, and a link to a
// folder is not taken for a folder.
bool LookAt(const std::string& native, struct stat& st) { return !native.empty() && ::lstat(native.c_str(), &st) == 0; }

// mkdir fails on a name that exists, so success means the folder is new. The folder argument is an
// output and holds the joined path for the caller.
bool MakeFolder(Path& folder, const wchar_t* name, const Path& parent)
{
    const std::string native = folder.Combine(name, parent) ? NativeOf(folder) : std::string();
    return !native.empty() && ::mkdir(native.c_str(), 0777) == 0;
}

// A file or folder this build made for itself, removed when the build is
// done with it, whichever way it ends.
class BuildItem {
public:
    BuildItem() = default;
    explicit BuildItem(const Path& path)
        : path_(path)
    {
    }
    // Runs on each early return of BuildInstaller, so a failed build takes its temporary pieces
    // with it.
    ~BuildItem() { Remove(); }
    BuildItem(const BuildItem&) = delete;
    BuildItem& operator=(const BuildItem&) = delete;

    void Set(const Path& path) { path_ = path; }
    const Path& GetPath() const { return path_; }
    // Gives the item up without deleting it. Clearing the path is what keeps the destructor from
    // removing anything afterwards.
    void Release()
    {
        IntermediateDone(NativeOf(path_));
        path_ = Path();
    }
    // The item goes with its sidecar (the bundle flag of a hidden build
    // folder is kept in one).
    void Remove()
    {
        const std::string native = NativeOf(path_);
        struct stat st;
        if (LookAt(native, st)) {
            if (S_ISDIR(st.st_mode))
                DeleteFolderTree(path_);
            else
                DeleteRef(path_);
        }
        if (!native.empty())
            ::unlink(NativeOf(SidecarPath(path_)).c_str());
        IntermediateDone(native);
        // With the path empty a second call finds nothing to delete: BuildInstaller removes the
        // saver by hand and the destructor follows.
        path_ = Path();
    }

private:
    Path path_;
};

// A file of the bundle, written whole or not at all; the bundle's own text
// files are typed 'TEXT' with a creator of four blanks.
bool WriteBundleFile(const Path& target, const std::string& bytes, bool typedText)
{
    FileTypeInfo info;
    info.type = FourCC("TEXT");
    info.creator = FourCC("    ");
    AtomicFile file;
    if (!file.Open(target, typedText ? &info : nullptr, true))
        return false;
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

enum class Source { kRead, kMissing, kTooLarge, kUnreadable };

// A user's file, read only when it is a regular file within the cap
// (links followed); a pipe or a device counts as missing and is never
// waited on.
Source ReadSource(const Path& path, std::int64_t limit, std::string& bytes)
{
    const std::string native = NativeOf(path);
    if (path.IsEmpty() || native.empty())
        return Source::kMissing;
    // Without O_NONBLOCK, opening a pipe that nobody writes to would hang here, before the type
    // could be checked.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? Source::kMissing : Source::kUnreadable;
    struct stat st;
    Source result = Source::kRead;
    // The checks use the open descriptor, not the path, so they speak of the very file that is
    // read.
    if (::fstat(fd, &st) != 0)
        result = Source::kUnreadable;
    else if (!S_ISREG(st.st_mode))
        result = Source::kMissing;
    else if (st.st_size > limit)
        result = Source::kTooLarge;
    if (result == Source::kRead) {
        bytes.resize(std::size_t(st.st_size));
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            // An interrupted read is tried again from the same offset; read may also return fewer
            // bytes than asked, which the loop makes up for.
            if (n < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            if (n <= 0) {
                // A file that shrank while it was read is taken as far as it goes.
                bytes.resize(done);
                // With 100 bytes expected and end of file after 60, the result is 60 bytes and
                // kRead; a read error gives kUnreadable instead.
                result = n < 0 ? Source::kUnreadable : Source::kRead;
                break;
            }
            done += std::size_t(n);
        }
    }
    ::close(fd);
    return result;
}

// Why the template item cannot be copied into a bundle: a symbolic link
// anywhere in it (which could lead in a loop or out of the template), or
// an item that is neither file nor folder. Empty when it can.
std::wstring TemplateItemProblem(const std::string& native, int depth)
{
    struct stat st;
    const std::wstring name = Utf8ToWide(fs::path(native).filename().string());
    if (!LookAt(native, st))
        return Quoted(name) + L" cannot be read";
    if (S_ISLNK(st.st_mode))
        return Quoted(name) + L" is a symbolic link";
    if (S_ISREG(st.st_mode))
        return L"";
    if (!S_ISDIR(st.st_mode))
        return Quoted(name) + L" is neither a file nor a folder";
    // The item itself is at depth 0 and its entries at 1. A folder at the limit is refused even
    // when empty, which also bounds the recursion.
    if (depth >= kInstallerTemplateDepth)
        return Quoted(name) + L" holds folders nested too deep";
    std::error_code ec;
    // On an error the iterator becomes the end iterator, so the loop stops as it does at a normal
    // end; ec, looked at afterwards, tells the two apart.
    for (fs::directory_iterator it(native, ec), end; !ec && it != end; it.increment(ec)) {
        const std::wstring problem = TemplateItemProblem(it->path().string(), depth + 1);
        if (!problem.empty())
            return problem;
    }
    return ec ? Quoted(name) + L" cannot be read" : L"";
}

// Copies the template's item into the folder; a missing optional item is
// no failure.
bool CopyTemplateItem(
    const screen_saver& settings, const std::wstring& name, const Path& folder, bool required, std::wstring* failure)
{
    Path source;
    if (!source.Combine(name, settings.installer_template))
        return Fail(failure, L"The installer template holds no " + Quoted(name) + L".");
    const std::string native = NativeOf(source);
    struct stat st;
    // A dangling link passes this test as present and is then refused as a link, even for an
    // optional item.
    if (!LookAt(native, st)) {
        if (!required)
            return true;
        return Fail(failure, L"The installer template holds no " + Quoted(name) + L".");
    }
    // The whole tree is looked through before the copy starts, so a bad item deep down leaves
    // nothing half copied.
    const std::wstring problem = TemplateItemProblem(native, 0);
    if (!problem.empty())
        return Fail(failure, L"The installer template cannot be used: " + problem + L".");
    if (CopyObjectTree(source, folder, 1) != kFileOk)
        return Fail(failure, CouldNotWrite(name.c_str()));
    return true;
}

// The note of a file the user chose that the installer goes without: the
// build goes on, and the run's closing message names the file and says why.
void LeftOut(const wchar_t* what, const Path& source, const std::wstring& reason)
{
    RunNotes::Tell(std::wstring(L"The ") + what + L" " + Quoted(source.GetFullPath())
        + L" was left out of the installer. " + reason);
}

// A read-me or licence: its step bit whenever it is switched on, its file
// only when the source is there.
bool AddText(const Path& source, const wchar_t* what, const wchar_t* name, const Path& resources, std::wstring* failure)
{
    std::string bytes;
    switch (ReadSource(source, kInstallerTextLimit, bytes)) {
    case Source::kMissing:
        // A file chosen once and gone since (or a pipe chosen in its place).
        if (!source.IsEmpty())
            LeftOut(what, source, InstallerTextProblem(source));
        return true;
    case Source::kTooLarge:
        return Fail(failure,
            Quoted(source.GetFileName()) + L" is larger than an installer carries ("
                + std::to_wstring(kInstallerTextLimit >> 20) + L" MB).");
    case Source::kUnreadable: return Fail(failure, Quoted(source.GetFileName()) + L" cannot be read.");
    case Source::kRead: break;
    }
    Path target;
    if (!target.Combine(name, resources) || !WriteBundleFile(target, bytes, false))
        return Fail(failure, CouldNotWrite(name));
    return true;
}

} // namespace

std::wstring InstallerTextProblem(const Path& source)
{
    // Empty when the file can be taken. stat follows links as the open in ReadSource does, so a
    // link is judged by the file it leads to in both.
    const std::string native = NativeOf(source);
    if (native.empty())
        return SystemReason(ENOENT);
    if (const int problem = ReadProblem(native))
        return SystemReason(problem);
    struct stat st;
    if (::stat(native.c_str(), &st) != 0)
        return SystemReason(errno);
    if (!S_ISREG(st.st_mode))
        return L"It is not an ordinary file.";
    if (st.st_size > kInstallerTextLimit)
        return L"The file is larger than the " + std::to_wstring(kInstallerTextLimit >> 20)
            + L" MB an installer carries.";
    return {};
}

std::wstring InstallerPictureProblem(const Path& source)
{
    return PictureProblem(NativeOf(source), std::uint64_t(kInstallerPictureLimit));
}

bool WriteInstallerInfoPlist(const screen_saver&, const Path& contents)
{
    Path target;
    if (!target.Combine(kInfoPlist, contents))
        return false;
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        L"<!DOCTYPE plist SYSTEM \"file://localhost/System/Library/DTDs/PropertyList.dtd\">\n"
                        L"<plist version=\"0.9\">\n"
                        L"<dict>\n";
    for (const PlistEntry& entry : kPlistEntries) {
        text += std::wstring(L"\t<key>") + entry.key + L"</key>\n";
        text += entry.value ? std::wstring(L"\t<string>") + entry.value + L"</string>\n" : L"\t<true/>\n";
    }
    text += L"</dict>\n</plist>\n";
    return WriteBundleFile(target, WideToUtf8Lossy(text), true);
}

bool IsInstallerBundle(const Path& bundle)
{
    return BundleInfoHasStrings(
        bundle, {{"CFBundlePackageType", "APPL"}, {"CFBundleExecutable", "Installer"}, {"CFBundleSignature", "QLmk"}});
}

bool WriteInstallerPkgInfo(const screen_saver&, const Path& contents)
{
    Path target;
    return target.Combine(kPkgInfo, contents) && WriteBundleFile(target, kPkgInfoText, true);
}

bool AddInstallerExecutable(const screen_saver& settings, const Path& macos, std::wstring* failure)
{
    Show(settings, kAddingInstaller);
    if (!CopyTemplateItem(settings, kExecutable, macos, true, failure))
        return false;
    Path copied;
    struct stat st;
    // CopyTemplateItem takes folders as well, so the copy is checked: the link made below must
    // lead to a plain file.
    if (!copied.Combine(kExecutable, macos) || !LookAt(NativeOf(copied), st) || !S_ISREG(st.st_mode))
        return Fail(failure, L"The installer template's " + Quoted(kExecutable) + L" is not a file.");
    Show(settings, kAddingAlias);
    // The bundle's top holds a link to the executable, relative, so that it
    // still leads there wherever the bundle is put.
    const fs::path top = fs::path(NativeOf(macos)).parent_path().parent_path();
    // Two parents up from Contents/MacOS is the bundle's top, so macos must lie exactly two levels
    // deep.
    const fs::path link = top / WideToUtf8Lossy(kExecutable);
    ::unlink(link.c_str());
    // symlink fails on an existing name, which is why the name is unlinked first; whether that
    // unlink found anything does not matter.
    if (::symlink(kAliasTarget, link.c_str()) != 0)
        return Fail(failure, CouldNotWrite(kExecutable));
    return true;
}

bool WriteCustomSplash(const screen_saver& settings, const Path& folder)
{
    // False means that no picture was written, whether none was wanted, the chosen one has a
    // problem or writing failed. FillInstallerResources tests the first two itself before it
    // calls, and so treats false as a failed write.
    if (!settings.installer_custom_pic || settings.installer_custom_pic_src.IsEmpty()
        || !InstallerPictureProblem(settings.installer_custom_pic_src).empty())
        return false;
    InstallerPackage picture;
    picture.picture = settings.installer_custom_pic_src;
    return picture.WriteSplash(folder);
}

bool FillInstallerResources(
    screen_saver& settings, const Path& resources, InstallerPackage& package, std::wstring* failure)
{
    Show(settings, kAddingInternational);
    const std::string templ = NativeOf(settings.installer_template);
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(templ, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (templ.empty() || ec)
        return Fail(failure, L"The installer template cannot be read.");
    // Directory order is unspecified, so the names are gathered first and sorted, and the same
    // template is copied in the same order each time.
    std::sort(names.begin(), names.end());
    // Of the names listed, those ending in .lproj are copied here. The prefix test is needed
    // because "._English.lproj" has that extension too.
    for (const std::string& name : names) {
        // A sidecar belongs to its item and travels with it.
        if (name.rfind("._", 0) == 0 || fs::path(name).extension() != ".lproj")
            continue;
        if (!CopyTemplateItem(settings, Utf8ToWide(name), resources, true, failure))
            return false;
    }
    // This template item may be absent; false here means that it is there but could not be used or
    // copied.
    if (!CopyTemplateItem(settings, kResourceFile, resources, false, failure))
        return false;
    if (settings.installer_custom_pic && !settings.installer_custom_pic_src.IsEmpty()) {
        // A problem with the chosen file costs only the picture and leaves a note, while a usable
        // picture that cannot be written stops the build.
        if (const std::wstring problem = InstallerPictureProblem(settings.installer_custom_pic_src); !problem.empty()) {
            LeftOut(L"custom picture", settings.installer_custom_pic_src, problem);
        } else {
            Show(settings, kAddingPicture);
            if (!WriteCustomSplash(settings, resources))
                return Fail(failure, CouldNotWrite(L"splash.png"));
        }
    }
    Show(settings, kAddingIcon);
    if (!CopyTemplateItem(settings, kIcon, resources, true, failure))
        return false;
    InstallerConfig config;
    config.steps = kBaseSteps;
    if (settings.installer_readme) {
        Show(settings, kAddingReadMe);
        config.steps |= kReadMeStep;
        if (!AddText(settings.installer_readme_src, L"read-me file", kReadMe, resources, failure))
            return false;
    }
    if (settings.installer_license) {
        Show(settings, kAddingLicense);
        config.steps |= kLicenseStep;
        if (!AddText(settings.installer_license_src, L"licence file", kLicense, resources, failure))
            return false;
    }
    Show(settings, kAddingConfiguration);
    Path configFile;
    if (!configFile.Combine(kConfigFile, resources) || !WriteInstallerConfigFile(config, configFile))
        return Fail(failure, CouldNotWrite(kConfigFile));
    Show(settings, kCompressing);
    // The package was filled in BuildInstaller, which keeps the built saver on disk until this has
    // returned, so its files are still there to be read.
    if (!package.WritePackage(resources))
        return Fail(failure, L"The screen saver could not be packed into the installer.");
    return true;
}

bool FillInstallerContents(
    screen_saver& settings, const Path& contents, InstallerPackage& package, std::wstring* failure)
{
    Show(settings, kWritingInfo);
    if (!WriteInstallerInfoPlist(settings, contents))
        return Fail(failure, CouldNotWrite(kInfoPlist));
    Show(settings, kWritingPackage);
    if (!WriteInstallerPkgInfo(settings, contents))
        return Fail(failure, CouldNotWrite(kPkgInfo));
    Path macos;
    if (!MakeFolder(macos, kMacOS, contents))
        return Fail(failure, CouldNotWrite(kMacOS));
    if (!AddInstallerExecutable(settings, macos, failure))
        return false;
    Path resources;
    if (!MakeFolder(resources, kResources, contents))
        return Fail(failure, CouldNotWrite(kResources));
    return FillInstallerResources(settings, resources, package, failure);
}

// "Fish" becomes "Fish.app", while "Fish.APP" stays as it is.
std::wstring InstallerBundleName(const std::wstring& name)
{
    static const std::wstring kBundleExtension = L".app";
    // Any mix of capitals counts, as the Finder takes it.
    return HasExtensionNoCase(name, kBundleExtension) ? name : name + kBundleExtension;
}

bool BuildInstaller(screen_saver& settings, const Path& output, const SaverBuildOptions& options, std::wstring* failure)
{
    // Show reads the callback from the settings, so it must be there before the first message; it
    // is set again after the saver build for the same reason.
    settings.progress = options.progress;
    // The saver is built under the settings' name, its extension ".saver",
    // in the private temporary folder.
    Path saverPath;
    if (!IsSingleComponentName(settings.name))
        return Fail(failure, L"The screen saver's name cannot be used as a folder name.");
    std::wstring why;
    if (!saverPath.MakeTempPath(settings.name, true, &why))
        return Fail(failure, why);
    saverPath.ReplaceExtension(L".saver");
    // Replacing the extension changes the name, and the changed one becomes the folder, so it is
    // checked again.
    if (!IsSingleComponentName(saverPath.GetFileName()))
        return Fail(failure, L"The screen saver's name cannot be used as a folder name.");
    BuildItem saver(saverPath);
    SaverBuildOptions saverOptions = options;
    // The user's choice about replacing concerns the output; in the temporary place an older item
    // may be overwritten.
    saverOptions.replace = true;
    // Must exist before the build starts, to catch the error of a failed write in it.
    WriteErrorWatch watch;
    if (!BuildScreenSaver(settings, saverPath, saverOptions, failure)) {
        // What could not be written lies in the private folder: its disk,
        // not the output folder's, is the one to look at.
        if (watch.Error() != 0)
            Fail(failure, Path::TempWriteFailure(L"The screen saver for the installer", watch.Error()));
        return false;
    }
    settings.progress = options.progress;
    Show(settings, kCreatingInstaller);

    InstallerPackage package;
    install_item* item = package.AddItem(kLocationScreenSaver, kDomainCurrentUser);
    if (!package.AddPath(saverPath, item))
        return Fail(failure, L"The screen saver could not be packed into the installer.");

    Path app = output;
    if (!app.SetFileName(InstallerBundleName(output.GetFileName())))
        return Fail(failure, L"The installer's name cannot be used as a folder name.");
    const std::string target = NativeOf(app);
    if (!IsSingleComponentName(app.GetFileName()) || target.empty())
        return Fail(failure, L"The installer's name cannot be used as a folder name.");
    struct stat st;
    // LookAt counts a dangling link as an item, so that too is in the way unless replacing is
    // allowed.
    if (LookAt(target, st) && !options.replace)
        return Fail(failure, L"An item named " + Quoted(app.GetFileName()) + L" is already in the output folder.");
    // A folder of the user's own is never swapped out for an installer.
    if (LookAt(target, st) && S_ISDIR(st.st_mode) && !IsInstallerBundle(app))
        return Fail(failure,
            L"The folder " + Quoted(app.GetFileName())
                + L" in the output folder is not an installer: it is never replaced by one.");

    // Built in a hidden folder beside the target, put in its place whole.
    std::string pattern;
    // The name that was made comes back in pattern. Until PutItemInPlace the target itself is
    // untouched, so a build that fails before then leaves an old installer as it was.
    if (!MakeHiddenFolder(fs::path(target).parent_path().string(), ".installer-", &pattern))
        return Fail(failure, L"The installer could not be created in the output folder.");
    // Declared after saver and so destroyed before it; from here a failure removes the half-built
    // bundle too.
    BuildItem bundle(Path(Utf8ToWide(pattern)));
    // The hidden folder is the user's alone while it is built; the bundle
    // gets the permissions a folder made here would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // umask can only be read by setting it, so it is set to 0 and put back at once. With a mask of
    // 022 the bundle gets 0777 & ~022 = 0755.
    if (::chmod(pattern.c_str(), 0777 & ~mask) != 0)
        return Fail(failure, L"The installer could not be created in the output folder.");
    ForkRef fork;
    if (!fork.SetPath(bundle.GetPath()) || !SetHasBundle(fork))
        return Fail(failure, L"The installer's bundle flag could not be set.");
    Path contents;
    if (!MakeFolder(contents, kContents, bundle.GetPath()))
        return Fail(failure, CouldNotWrite(kContents));
    if (!FillInstallerContents(settings, contents, package, failure))
        return false;
    if (!PutItemInPlace(bundle.GetPath(), app, options.replace))
        return Fail(failure, L"The installer could not be put in place in the output folder.");
    // Only after success: had the last step failed, the hidden folder would still have to be
    // removed by the destructor.
    bundle.Release();
    Show(settings, kCleaningUp);
    // Removed here rather than at the end of the scope, so the work falls between the two progress
    // messages.
    saver.Remove();
    Show(settings, kCompleted);
    return true;
}
