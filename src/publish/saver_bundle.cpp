/*
 * Builds a screen saver bundle from a template folder, a movie and the user's settings.
 * BuildScreenSaver checks the output and the settings first, fills a hidden folder beside the
 * output, and puts that folder in place only when it is complete, so a step that fails earlier
 * leaves an existing saver alone. The settings object carries state between the steps: the
 * identifier must exist before the property list and the executable are written, and the movie and
 * expiry steps store results in settings.config, which is why the config file is written last. The
 * step that fails words the message for the caller.
 */
#include "publish/saver_bundle.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/file_ops.h"
#include "core/intermediates.h"
#include "core/text_encoding.h"
#include "publish/saver_config.h"
#include "publish/saver_identifier.h"
#include "publish/saver_wrapper_movie.h"
#include "swf/swf_compression.h"

namespace {

const wchar_t kCreating[] = L"Creating screen saver";
const wchar_t kCompleted[] = L"Completed Screen Saver";

const wchar_t kContents[] = L"Contents";
const wchar_t kMacOS[] = L"MacOS";
const wchar_t kResources[] = L"Resources";
const wchar_t kInfoPlist[] = L"Info.plist";
const wchar_t kExecutable[] = L"fssx";
const wchar_t kLocalisation[] = L"English.lproj";
const wchar_t kUniversalPlugin[] = L"Flash Player.plugin";
const wchar_t kPlugin[] = L"fprx";
const wchar_t kWrapperMovie[] = L"_ssaver.swf";
const wchar_t kMovie[] = L"ssaver.swf";
const wchar_t kConfigFile[] = L"ssc0.dat";

// Sixteen X and eight Z. The run of X is long enough to cover a whole 4-byte aligned word wherever
// the placeholder starts, and PatchSaverPlaceholders relies on that to find it while testing only
// every fourth byte.
constexpr char kPlaceholder[] = "XXXXXXXXXXXXXXXXZZZZZZZZ";
constexpr std::size_t kPlaceholderLength = 24;
// How far the scan steps back over "X" before a word "XXXX".
constexpr std::size_t kMostLeadingX = 99;

// The hidden folder a bundle is built in, beside its output.
constexpr char kBuildFolderPrefix[] = ".saver-build-";

struct PlistKey {
    const wchar_t* key;
    const wchar_t* value;
    bool withIdentifier; // the value is followed by the saver identifier
};

// The two entries marked true end in settings.saver_identifier, the same value that is patched
// into the executable, so it must not change between the two steps. IsScreenSaverBundle recognises
// a saver by the package type and executable values listed here.
const PlistKey kPlistKeys[] = {
    {L"CFBundleDevelopmentRegion", L"English", false},
    {L"CFBundleExecutable", L"fssx", false},
    {L"CFBundleIdentifier", L"com.tessaly.screensaver.", true},
    {L"CFBundleInfoDictionaryVersion", L"6.0", false},
    {L"CFBundlePackageType", L"BNDL", false},
    {L"CFBundleSignature", L"FsXX", false},
    {L"CFBundleVersion", L"1.0", false},
    {L"NSPrincipalClass", L"QLSS", true},
};

// Callers may pass null when they do not want the reason.
void SetFailure(std::wstring* failure, const std::wstring& text)
{
    if (failure)
        *failure = text;
}

void Show(const SaverProgress& progress, const wchar_t* text)
{
    if (progress)
        progress(text);
}

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

const wchar_t* PluginName(const screen_saver& settings)
{
    return settings.universal_binary ? kUniversalPlugin : kPlugin;
}

// A mode of 0 leaves the permissions as the file was created with. Otherwise they are set through
// the descriptor before Commit, so the finished file does not appear under its name with other
// permissions first.
bool WriteFileBytes(const Path& target, const void* data, std::size_t size, mode_t mode = 0)
{
    AtomicFile file;
    if (!file.Open(target, nullptr, true))
        return false;
    if (!file.Write(data, size) || (mode != 0 && ::fchmod(file.FileDescriptor(), mode) != 0))
        file.SetFailed();
    return file.Commit();
}

// Tells the causes apart so that the caller can word its message; kMissing also covers a path that
// has no native form.
enum class Readable { kOk, kMissing, kNotAFile, kTooLarge, kUnreadable };

// A regular file opened for reading, symbolic links followed; a pipe or a
// device is refused without waiting on it.
struct SourceFile {
    ~SourceFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // Call it once per object: it does not close a descriptor from an earlier call. The type and
    // size are taken from the opened descriptor, so they describe the very file that is read
    // afterwards, even if the path is given to another file meanwhile.
    Readable Open(const Path& path, std::int64_t limit)
    {
        std::string native;
        if (!path.GetNativePath(native))
            return Readable::kMissing;
        // Without O_NONBLOCK, opening a pipe for reading would wait until somebody opened its
        // other end, before fstat could refuse it.
        fd = ::open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT || errno == ENOTDIR ? Readable::kMissing : Readable::kUnreadable;
        if (::fstat(fd, &st) != 0)
            return Readable::kUnreadable;
        if (!S_ISREG(st.st_mode))
            return Readable::kNotAFile;
        if (st.st_size > limit)
            return Readable::kTooLarge;
        // The flag was needed only for the open; reads of the regular file go back to the ordinary
        // blocking mode.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
            return Readable::kUnreadable;
        return Readable::kOk;
    }
    int fd = -1;
    struct stat st { };
};

// Copies what the open source holds, at most its size when opened, into
// the target; false when a read or write failed.
bool CopyOpenFile(SourceFile& source, const Path& target)
{
    AtomicFile file;
    if (!file.Open(target, nullptr, true))
        return false;
    std::vector<char> buffer(std::size_t(1) << 16);
    // The size at opening bounds the copy: a file that grows meanwhile is copied up to its old
    // length, and one that shrinks gives a read of 0 bytes with some still left, which counts as a
    // failure.
    std::int64_t left = source.st.st_size;
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(left, std::int64_t(buffer.size())));
        const ssize_t n = ::read(source.fd, buffer.data(), want);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || !file.Write(buffer.data(), static_cast<std::size_t>(n))) {
            file.SetFailed();
            break;
        }
        left -= n;
    }
    return file.Commit();
}

// Uses lstat, so a symbolic link whose target is gone still counts as an item that occupies the
// name.
bool ItemExists(const Path& path)
{
    std::string native;
    struct stat st;
    return path.GetNativePath(native) && ::lstat(native.c_str(), &st) == 0;
}

// A symbolic link to a folder does not count, because lstat looks at the link itself.
bool IsRealFolder(const Path& path)
{
    std::string native;
    struct stat st;
    return path.GetNativePath(native) && ::lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder that already exists makes this fail, since mkdir refuses the name; the bundle's folders
// are expected to be new. The process's umask reduces 0777.
bool MakeFolder(Path& folder, const wchar_t* name, const Path& parent)
{
    std::string native;
    return folder.Combine(name, parent) && folder.GetNativePath(native) && ::mkdir(native.c_str(), 0777) == 0;
}

// The bundle's own items hold these names in Resources; the file system on
// the saver's side does not tell letter cases apart.
std::wstring FoldedName(const std::wstring& name)
{
    std::wstring folded = name;
    // Only A to Z are folded, so names that differ in the case of other letters are taken as
    // different.
    for (wchar_t& c : folded)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return folded;
}

// Why the extra files cannot go into the bundle; empty when they can.
std::wstring ExtraFilesProblem(const screen_saver& settings)
{
    std::vector<std::wstring> taken = {FoldedName(kLocalisation), FoldedName(PluginName(settings)),
        FoldedName(kWrapperMovie), FoldedName(kMovie), FoldedName(kConfigFile)};
    // Entries below this index are the saver's own items and those from it on are extra files
    // already accepted; the message for a clash depends on which side it falls.
    const std::size_t own = taken.size();
    for (const Path& file : settings.more_files) {
        const std::wstring name = file.GetFileName();
        if (!IsSingleComponentName(name))
            return L"The extra file " + Quoted(file.GetText()) + L" has no name that a file in the bundle can take.";
        const std::wstring folded = FoldedName(name);
        for (std::size_t i = 0; i < taken.size(); ++i) {
            // An item's Finder information lives in "._" and its name beside
            // it: a file of that name would become another item's sidecar.
            const bool sidecar = folded == L"._" + taken[i] || taken[i] == L"._" + folded;
            if (taken[i] != folded && !sidecar)
                continue;
            // An extra file "._ssaver.swf" ends up here, as it would be the sidecar of
            // "ssaver.swf".
            if (folded == L"._" + taken[i])
                return L"The extra file " + Quoted(name) + L" would become the Finder information of "
                    + Quoted(taken[i]) + L" in the bundle.";
            // The opposite order: "._a.txt" was accepted earlier and "a.txt" comes now. None of
            // the saver's own names begins with "._", so the item named here is an extra file.
            if (sidecar)
                return L"The extra file " + Quoted(name) + L" would take the extra file " + Quoted(taken[i])
                    + L" as its Finder information in the bundle.";
            if (i < own)
                return L"The extra file " + Quoted(name) + L" has the name of one of the screen saver's own items.";
            return L"Two extra files are named " + Quoted(name) + L": the bundle can hold only one of them.";
        }
        taken.push_back(folded);
    }
    return {};
}

// The 512 MB is written out in the text and does not follow kSaverExtraFileLimit, so a change of
// that limit has to be made here too.
std::wstring ExtraFileFailure(const Path& file, Readable why)
{
    const std::wstring name = Quoted(file.GetText());
    switch (why) {
    case Readable::kMissing: return L"The extra file " + name + L" was not found.";
    case Readable::kNotAFile: return L"The extra file " + name + L" is not a plain file.";
    case Readable::kTooLarge: return L"The extra file " + name + L" is larger than 512 MB.";
    case Readable::kUnreadable:
    case Readable::kOk: break;
    }
    return L"The extra file " + name + L" could not be read.";
}

std::wstring CouldNotWrite(const wchar_t* item)
{
    return std::wstring(L"The screen saver's ") + Quoted(item) + L" could not be written.";
}

std::wstring TemplateLacks(const screen_saver& settings, const wchar_t* item)
{
    return L"The screen saver template in " + settings.saver_template.GetFullPath() + L" has no " + Quoted(item) + L".";
}

// Copies the template's item into the folder.
bool CopyTemplateItem(const screen_saver& settings, const wchar_t* name, const Path& folder, std::wstring* failure)
{
    Path source;
    // Looking for the item first lets a template that lacks it be told apart from a copy that
    // failed.
    if (!source.Combine(name, settings.saver_template) || !ItemExists(source)) {
        SetFailure(failure, TemplateLacks(settings, name));
        return false;
    }
    if (CopyObjectTree(source, folder, 1) != kFileOk) {
        SetFailure(failure, CouldNotWrite(name));
        return false;
    }
    return true;
}

// Expects ExtraFilesProblem to have found nothing: the targets are opened for replacing, so a
// clashing name would overwrite an item already in Resources. Stops at the first file that fails
// and leaves the earlier copies to the caller, whose build folder is removed as a whole.
bool CopyExtraFiles(const screen_saver& settings, const Path& resources, std::wstring* failure)
{
    for (const Path& file : settings.more_files) {
        Path target;
        if (!target.Combine(file.GetFileName(), resources)) {
            SetFailure(failure, ExtraFilesProblem(settings));
            return false;
        }
        SourceFile source;
        const Readable why = source.Open(file, kSaverExtraFileLimit);
        if (why != Readable::kOk) {
            SetFailure(failure, ExtraFileFailure(file, why));
            return false;
        }
        if (!CopyOpenFile(source, target)) {
            SetFailure(failure, L"The extra file " + Quoted(file.GetText()) + L" could not be copied into the bundle.");
            return false;
        }
    }
    return true;
}

// Removes whatever the path names: a folder with its contents, or one entry.
void RemoveItem(const std::string& native)
{
    struct stat st;
    // With lstat a symbolic link to a folder is not taken for a folder: the link itself is
    // unlinked and what it points to stays.
    if (::lstat(native.c_str(), &st) != 0)
        return;
    if (S_ISDIR(st.st_mode))
        DeleteFolderTree(Path(Utf8ToWide(native)));
    else
        ::unlink(native.c_str());
}

// The hidden folder the bundle is built in, removed with all it holds
// unless the bundle was put in place.
class BuildFolder {
public:
    ~BuildFolder()
    {
        // Empty when no folder was made or after Release. If Make fails at its chmod, the path is
        // already set, so the folder is still removed here.
        if (native_.empty())
            return;
        RemoveItem(native_);
        IntermediateDone(native_);
    }
    bool Make(const std::string& parent)
    {
        if (!MakeHiddenFolder(parent == "/" ? std::string() : parent, kBuildFolderPrefix, &native_))
            return false;
        // Made private; the bundle gets an ordinary folder's permissions.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        // The mask can be read only by setting another, which is why it was put back at once. With
        // a mask of 022 the folder gets 0777 & ~022 = 0755.
        return ::chmod(native_.c_str(), 0777 & ~mask) == 0;
    }
    Path GetPath() const { return Path(Utf8ToWide(native_)); }
    const std::string& Native() const { return native_; }
    // Call it only once the bundle is in place. Clearing the path keeps the destructor from
    // removing anything there.
    void Release()
    {
        IntermediateDone(native_);
        native_.clear();
    }

private:
    std::string native_;
};

// The text after position, past blanks and line ends, begins with what.
bool FollowedBy(const std::string& text, std::size_t position, const std::string& what)
{
    // The position may equal the text's length, where nothing but an empty string matches, but
    // must not exceed it, since compare would throw.
    while (position < text.size()
        && (text[position] == ' ' || text[position] == '\t' || text[position] == '\n' || text[position] == '\r'))
        ++position;
    return text.compare(position, what.size(), what) == 0;
}

// A property list this large is no bundle's of ours.
constexpr std::int64_t kMostInfoBytes = 1 << 20;

// Checks what can be checked before anything is written.
bool CheckSettings(const screen_saver& settings, std::wstring* failure)
{
    if (settings.name.size() > kSaverNameLimit) {
        SetFailure(failure, L"The screen saver's name is longer than 255 characters.");
        return false;
    }
    if (settings.saver_template.IsEmpty() || !settings.saver_template.IsFolder()) {
        SetFailure(failure,
            L"The screen saver template folder " + Quoted(settings.saver_template.GetText()) + L" was not found.");
        return false;
    }
    if (settings.swf.IsEmpty()) {
        SetFailure(failure, L"The screen saver has no movie.");
        return false;
    }
    // The day number is worked out only to see whether the date is usable and is then dropped;
    // FillSaverResources works it out again and stores it in the config.
    std::int32_t day = 0;
    if (!SaverExpiryDayNumber(settings.expire_year, settings.expire_month, settings.expire_date, &day)) {
        SetFailure(failure, L"The expiry date cannot be used: its year, month or day is out of range.");
        return false;
    }
    const std::wstring problem = ExtraFilesProblem(settings);
    if (!problem.empty()) {
        SetFailure(failure, problem);
        return false;
    }
    return true;
}

} // namespace

// Compares text instead of parsing the property list. Each pair needs its key element followed,
// with only blanks or line ends between, by the string element with exactly that value; the first
// occurrence of the key decides. A list in binary form or with a comment between the two does not
// match, and whatever cannot be read gives false.
bool BundleInfoHasStrings(const Path& bundle, std::initializer_list<std::pair<const char*, const char*>> strings)
{
    Path contents, info;
    std::string native;
    // O_NOFOLLOW below guards only the last part of the path, so the bundle and its Contents
    // folder are checked for being links here.
    if (!IsRealFolder(bundle) || !contents.Combine(kContents, bundle) || !IsRealFolder(contents)
        || !info.Combine(kInfoPlist, contents) || !info.GetNativePath(native))
        return false;
    // Read without following a link, and never from a pipe.
    const int fd = ::open(native.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    std::string text;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMostInfoBytes;
    if (ok) {
        text.resize(static_cast<std::size_t>(st.st_size));
        std::size_t done = 0;
        while (ok && done < text.size()) {
            const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            // Reaching the end before the size fstat gave means the file was cut short, and a
            // partial list is not judged.
            ok = n > 0;
            done += ok ? static_cast<std::size_t>(n) : 0;
        }
    }
    ::close(fd);
    if (!ok)
        return false;
    for (const auto& [key, value] : strings) {
        const std::string keyTag = std::string("<key>") + key + "</key>";
        const std::size_t at = text.find(keyTag);
        if (at == std::string::npos
            || !FollowedBy(text, at + keyTag.size(), std::string("<string>") + value + "</string>"))
            return false;
    }
    return true;
}

// These values must stay equal to those in kPlistKeys: BuildScreenSaver replaces an existing
// folder only when this returns true, so a changed value there would make it refuse savers it had
// built itself.
bool IsScreenSaverBundle(const Path& bundle)
{
    return BundleInfoHasStrings(bundle, {{"CFBundlePackageType", "BNDL"}, {"CFBundleExecutable", "fssx"}});
}

// Overwrites placeholders in place with text of the same length, so nothing else in the executable
// moves; an identifier of another length patches nothing and gives 0. For a placeholder at byte 6,
// the word at 4 does not match, the word at 8 does, and stepping back over two X finds the start
// at 6.
std::int32_t PatchSaverPlaceholders(std::string& bytes, const std::wstring& identifier)
{
    if (identifier.size() != kPlaceholderLength)
        return 0;
    std::int32_t patched = 0;
    for (std::size_t word = 0; word + 4 <= bytes.size(); word += 4) {
        if (bytes.compare(word, 4, "XXXX") != 0)
            continue;
        std::size_t start = word;
        std::size_t stepped = 0;
        // The limit keeps a long stretch of X from being walked back over in full from each of its
        // words.
        while (start > 0 && bytes[start - 1] == 'X' && stepped < kMostLeadingX) {
            --start;
            ++stepped;
        }
        // A run of "X" longer than the scan looks back is no placeholder.
        if (start > 0 && bytes[start - 1] == 'X')
            continue;
        // The start is the first X of its run, so the run must be exactly sixteen long: with
        // twenty, the bytes where Z is expected are still X and the comparison fails.
        if (start + kPlaceholderLength > bytes.size() || bytes.compare(start, kPlaceholderLength, kPlaceholder) != 0)
            continue;
        // The identifier's low bytes are stored, one per character, with no terminator added.
        for (std::size_t i = 0; i < kPlaceholderLength; ++i)
            bytes[start + i] = static_cast<char>(static_cast<std::uint32_t>(identifier[i]) & 0xFF);
        ++patched;
    }
    return patched;
}

// Needs settings.saver_identifier to be made already. Each key is followed by a line end, a tab
// and its string, a gap that FollowedBy skips when the bundle is recognised later.
bool WriteSaverInfoPlist(const screen_saver& settings, const Path& contents)
{
    Path target;
    if (!target.Combine(kInfoPlist, contents))
        return false;
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        L"<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                        L"\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                        L"<plist version=\"1.0\">\n"
                        L"<dict>\n";
    for (const PlistKey& entry : kPlistKeys) {
        text += std::wstring(L"\t<key>") + entry.key + L"</key>\n";
        text += std::wstring(L"\t<string>") + entry.value;
        // The identifier holds only characters that need no escaping.
        if (entry.withIdentifier)
            text += settings.saver_identifier;
        text += L"</string>\n";
    }
    text += L"</dict>\n</plist>\n";
    const std::string bytes = WideToUtf8Lossy(text);
    return WriteFileBytes(target, bytes.data(), bytes.size());
}

// Reads the template's executable whole into memory, bounded by kSaverExecutableLimit, and writes
// the patched copy under the same name; the template itself is not touched.
bool PatchSaverExecutable(const screen_saver& settings, const Path& macos, std::wstring* failure)
{
    Path source;
    Path target;
    if (!source.Combine(kExecutable, settings.saver_template) || !target.Combine(kExecutable, macos)) {
        SetFailure(failure, CouldNotWrite(kExecutable));
        return false;
    }
    SourceFile file;
    const Readable why = file.Open(source, kSaverExecutableLimit);
    if (why != Readable::kOk) {
        SetFailure(failure,
            why == Readable::kMissing ? TemplateLacks(settings, kExecutable)
                                      : L"The screen saver template's " + Quoted(kExecutable) + L" could not be read.");
        return false;
    }
    std::string bytes(static_cast<std::size_t>(file.st.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A read of 0 bytes here means the file became shorter after its size was taken; a
        // truncated executable is refused instead of being padded with the zeros already in the
        // buffer.
        if (n <= 0) {
            SetFailure(failure, L"The screen saver template's " + Quoted(kExecutable) + L" could not be read.");
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    PatchSaverPlaceholders(bytes, settings.saver_identifier);
    // The copy runs like the template: its permission bits go with it.
    const mode_t mode = file.st.st_mode & 0777;
    // WriteFileBytes takes 0 as leaving the permissions alone, so a template without permission
    // bits gets 0755 to keep the copy runnable. The 0777 above also drops set-user-ID and similar
    // bits.
    if (!WriteFileBytes(target, bytes.data(), bytes.size(), mode == 0 ? 0755 : mode)) {
        SetFailure(failure, CouldNotWrite(kExecutable));
        return false;
    }
    return true;
}

// Puts the wrapper movie and the user's movie into Resources and stores the check value in
// settings.config, so it has to run before the config file is written. The user's own movie file
// is only read; uncompressing happens on the copy.
bool AddSaverMovie(screen_saver& settings, const Path& resources, std::wstring* failure)
{
    if (!WriteWrapperMovie(settings, resources)) {
        SetFailure(failure, CouldNotWrite(kWrapperMovie));
        return false;
    }
    Path target;
    if (!target.Combine(kMovie, resources)) {
        SetFailure(failure, CouldNotWrite(kMovie));
        return false;
    }
    SourceFile movie;
    if (movie.Open(settings.swf, std::int64_t(kSwfLengthUnlimited)) != Readable::kOk) {
        SetFailure(failure, L"The movie " + Quoted(settings.swf.GetText()) + L" could not be read.");
        return false;
    }
    if (!CopyOpenFile(movie, target)) {
        SetFailure(failure, CouldNotWrite(kMovie));
        return false;
    }
    // The saver plays, and checks, the plain form.
    if (!DecompressSwfInPlace(target, false)) {
        SetFailure(failure, L"The movie " + Quoted(settings.swf.GetText()) + L" could not be uncompressed.");
        return false;
    }
    // Must follow the uncompressing, because the value has to describe the bytes the bundle ends
    // up holding.
    std::uint32_t check = 0;
    if (!FileCheckWord(target, &check)) {
        SetFailure(failure, CouldNotWrite(kMovie));
        return false;
    }
    // Only the bits set in movie_mask are kept, so the mask must be final by now: a check of
    // 0x12345678 with a mask of 0x00FF00FF is stored as 0x00340078.
    settings.config.movie_check = check & settings.config.movie_mask;
    return true;
}

bool FillSaverResources(screen_saver& settings, const Path& resources, std::wstring* failure)
{
    Path localisation;
    // Stricter than the test in CopyTemplateItem, which would accept a plain file or a link of
    // this name.
    if (!localisation.Combine(kLocalisation, settings.saver_template) || !IsRealFolder(localisation)) {
        SetFailure(failure, TemplateLacks(settings, kLocalisation));
        return false;
    }
    if (!CopyTemplateItem(settings, kLocalisation, resources, failure)
        || !CopyTemplateItem(settings, PluginName(settings), resources, failure))
        return false;
    if (!SaverExpiryDayNumber(
            settings.expire_year, settings.expire_month, settings.expire_date, &settings.config.expiry_day_number)) {
        SetFailure(failure, L"The expiry date cannot be used: its year, month or day is out of range.");
        return false;
    }
    if (!AddSaverMovie(settings, resources, failure))
        return false;
    // Has to come before the copying, which would otherwise overwrite the items placed above.
    const std::wstring problem = ExtraFilesProblem(settings);
    if (!problem.empty()) {
        SetFailure(failure, problem);
        return false;
    }
    if (!CopyExtraFiles(settings, resources, failure))
        return false;
    // Comes last because expiry_day_number and movie_check were set by the steps above; written
    // earlier, the file would hold stale values.
    if (!WriteSaverConfigFile(settings.config, resources)) {
        SetFailure(failure, CouldNotWrite(kConfigFile));
        return false;
    }
    return true;
}

// Leaves a half-filled folder behind when a step fails; BuildScreenSaver's build folder clears it
// away.
bool FillSaverContents(screen_saver& settings, const Path& contents, std::wstring* failure)
{
    if (!WriteSaverInfoPlist(settings, contents)) {
        SetFailure(failure, CouldNotWrite(kInfoPlist));
        return false;
    }
    Path macos;
    if (!MakeFolder(macos, kMacOS, contents)) {
        SetFailure(failure, CouldNotWrite(kMacOS));
        return false;
    }
    if (!PatchSaverExecutable(settings, macos, failure))
        return false;
    Path resources;
    if (!MakeFolder(resources, kResources, contents)) {
        SetFailure(failure, CouldNotWrite(kResources));
        return false;
    }
    return FillSaverResources(settings, resources, failure);
}

bool BuildScreenSaver(
    screen_saver& settings, const Path& output, const SaverBuildOptions& options, std::wstring* failure)
{
    settings.progress = options.progress;
    // This and the identifier below change the caller's settings even when the build is refused
    // afterwards. Both come before the filling, which reads the identifier and adds to the config.
    RandomizeSaverConfig(settings);
    Show(settings.progress, kCreating);
    MakeSaverIdentifier(settings, settings.name);

    std::string target;
    if (!IsSingleComponentName(output.GetFileName()) || !output.GetNativePath(target)) {
        SetFailure(failure, L"The screen saver's name cannot be used as a folder name.");
        return false;
    }
    // A trailing slash would make the search for the parent below stop at the bundle itself:
    // "/tmp/My.saver/" would give "/tmp/My.saver" instead of "/tmp".
    while (target.size() > 1 && target.back() == '/')
        target.pop_back();
    if (ItemExists(output) && !options.replace) {
        SetFailure(failure, L"An item named " + Quoted(output.GetFileName()) + L" is already in the output folder.");
        return false;
    }
    // A folder of the user's own is never swapped out for a saver.
    if (IsRealFolder(output) && !IsScreenSaverBundle(output)) {
        SetFailure(failure,
            L"The folder " + Quoted(output.GetFileName())
                + L" in the output folder is not a screen saver: it is never replaced by one.");
        return false;
    }
    if (!CheckSettings(settings, failure))
        return false;

    // Declared before the filling so that each return below, except after Release, removes the
    // hidden folder and what it holds.
    BuildFolder building;
    const std::string parent = target.substr(0, target.rfind('/'));
    // For "/My.saver" the text before the last slash is empty, which stands for the root.
    if (!building.Make(parent.empty() ? std::string("/") : parent)) {
        SetFailure(failure, L"The screen saver could not be created in the output folder.");
        return false;
    }
    Path contents;
    if (!MakeFolder(contents, kContents, building.GetPath())) {
        SetFailure(failure, CouldNotWrite(kContents));
        return false;
    }
    if (!FillSaverContents(settings, contents, failure))
        return false;
    if (!PutItemInPlace(building.GetPath(), output, options.replace)) {
        SetFailure(failure, L"The screen saver could not be put in place in the output folder.");
        return false;
    }
    // Must follow the successful move: released earlier, the hidden folder would stay behind when
    // the move failed.
    building.Release();
    Show(settings.progress, kCompleted);
    return true;
}
