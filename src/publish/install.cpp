#include "publish/install.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <string_view>
#include <unordered_map>

#include "core/file_ops.h"
#include "core/sidecar_bytes.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"
#include "core/xml_document.h"

InstallProgressProc InstallProgressCallback = nullptr;
std::uint32_t InstallProgressContext = 0;

namespace {

const wchar_t kDescriptionFile[] = L"installer.dat";
const wchar_t kScreenSavers[] = L"Screen Savers";
// Old items deeper than this are left where they are rather than holding
// a descriptor open for every level.
constexpr int kMaxRemoveDepth = 256;

void Progress()
{
    if (InstallProgressCallback)
        InstallProgressCallback(InstallProgressContext);
}

std::wstring Quoted(const std::wstring& text) { return L"\u201C" + text + L"\u201D"; }

bool Fail(InstallContext& context, const std::wstring& why, int error = 0)
{
    if (context.failure.empty())
        context.failure = WithSystemReason(why, error);
    return false;
}

std::string NativeOf(const Path& path)
{
    std::string native;
    return path.GetNativePath(native) ? native : std::string();
}

// What stands at the path itself, links not followed; false when nothing.
bool LookAt(const std::string& native, struct stat& st) { return !native.empty() && ::lstat(native.c_str(), &st) == 0; }

bool IsFolderItself(const std::string& native)
{
    struct stat st;
    return LookAt(native, st) && S_ISDIR(st.st_mode);
}

// What stands at the name in the folder, links not followed.
bool LookAt(int dir, const std::string& name, struct stat& st)
{
    return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The folder at the name in `dir` (or at the path when `dir` is AT_FDCWD),
// opened only when it is a folder itself and not a link to one.
int OpenFolderAt(int dir, const std::string& name)
{
    return ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

std::string SidecarName(const std::string& name) { return "._" + name; }

// Removes whatever stands at the name (a folder with everything in it),
// through descriptors, so a link met on the way is removed, never followed.
void RemoveAt(int dir, const std::string& name, int depth = 0)
{
    struct stat st;
    if (!LookAt(dir, name, st))
        return;
    if (!S_ISDIR(st.st_mode)) {
        ::unlinkat(dir, name.c_str(), 0);
        return;
    }
    if (depth > kMaxRemoveDepth)
        return;
    const int fd = OpenFolderAt(dir, name);
    if (fd < 0)
        return;
    // A locked folder is unlocked first, or its items could not go.
    ::fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
    DIR* listing = ::fdopendir(fd);
    if (!listing) {
        ::close(fd);
        return;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..")
            names.push_back(child);
    }
    for (const std::string& child : names)
        RemoveAt(::dirfd(listing), child, depth + 1);
    ::closedir(listing);
    ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
}

InstallRenameHook g_renameHook;

// Every rename of an install, in one folder; false with errno set.
bool RenameAt(int dir, const std::string& from, const std::string& to, unsigned flags)
{
    if (g_renameHook)
        if (const int error = g_renameHook(from, to, flags)) {
            errno = error;
            return false;
        }
    return ::renameat2(dir, from.c_str(), dir, to.c_str(), flags) == 0;
}

// Gives `a` the name `b` and `b` the name `a`; when only one of them is
// there, it takes the other's name. False (errno set) when the folder's
// file system cannot do it.
bool SwapNames(int dir, const std::string& a, const std::string& b)
{
    struct stat st;
    const bool hasA = LookAt(dir, a, st);
    const bool hasB = LookAt(dir, b, st);
    if (hasA && hasB)
        return RenameAt(dir, a, b, RENAME_EXCHANGE);
    if (hasA)
        return RenameAt(dir, a, b, 0);
    if (hasB)
        return RenameAt(dir, b, a, 0);
    return true;
}

bool WriteWhole(int fd, const char* bytes, std::size_t length)
{
    for (std::size_t done = 0; done < length;) {
        const ssize_t n = ::write(fd, bytes + done, length - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

// A new file at the name in the folder holding the bytes; never through a
// link, never over anything. False with errno set.
bool CreateFileAt(int dir, const std::string& name, const std::string& bytes)
{
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    bool ok = WriteWhole(fd, bytes.data(), bytes.size());
    int error = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    errno = error;
    return ok;
}

// The bytes of a payload file of the package; false with a reason.
bool ReadPayload(InstallContext& context, const std::wstring& name, std::vector<std::uint8_t>& bytes)
{
    Path file;
    if (!IsInstallName(name) || !file.Combine(name, context.package_folder))
        return Fail(context, L"The payload " + Quoted(name) + L" is not the name of a file in the package.");
    const std::string native = NativeOf(file);
    struct stat st;
    if (!LookAt(native, st))
        return Fail(context, L"The payload " + Quoted(name) + L" is missing from the package.", errno);
    // Compressed forks may come out a little larger than the forks.
    const std::uint64_t cap = context.max_fork_bytes + context.max_fork_bytes / 64 + 1024;
    if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > cap
        || !ReadRegularFile(native, static_cast<std::int64_t>(cap), &bytes))
        return Fail(context, L"The payload " + Quoted(name) + L" cannot be read as a file of the package.");
    return true;
}

// The zlib stream expanded, no larger than the cap.
bool Inflate(const std::vector<std::uint8_t>& packed, std::uint64_t cap, std::string& out)
{
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    out.clear();
    stream.next_in = const_cast<Bytef*>(packed.data());
    std::size_t fed = 0;
    int rc = Z_OK;
    char chunk[64 * 1024];
    while (rc == Z_OK) {
        if (stream.avail_in == 0 && fed < packed.size()) {
            const std::size_t n = std::min<std::size_t>(packed.size() - fed, 1u << 30);
            stream.next_in = const_cast<Bytef*>(packed.data() + fed);
            stream.avail_in = static_cast<uInt>(n);
            fed += n;
        }
        stream.next_out = reinterpret_cast<Bytef*>(chunk);
        stream.avail_out = sizeof chunk;
        rc = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof chunk - stream.avail_out;
        if (out.size() + produced > cap) {
            rc = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, produced);
        if (rc == Z_BUF_ERROR && stream.avail_in == 0 && fed == packed.size())
            break; // the stream ends before its end
        if (rc == Z_BUF_ERROR)
            rc = Z_OK;
    }
    inflateEnd(&stream);
    return rc == Z_STREAM_END;
}

bool ExpandPayload(
    InstallContext& context, const std::wstring& name, const std::vector<std::uint8_t>& packed, std::string& fork)
{
    if (Inflate(packed, context.max_fork_bytes, fork))
        return true;
    return Fail(context,
        L"The payload " + Quoted(name) + L" is damaged or expands beyond the largest fork an installer takes ("
            + std::to_wstring(context.max_fork_bytes) + L" bytes).");
}

// The name an object is installed under.
const std::wstring& NameOf(const install_item& item)
{
    static const std::wstring kNone;
    if (item.kind == kInstallFolderKind)
        return static_cast<const install_folder&>(item).name;
    if (item.kind == kInstallFileKind)
        return static_cast<const install_file&>(item).name;
    return kNone;
}

// The first child (in order) whose name another child of the folder also
// has, or that is "._" and the name of another child (that child's
// sidecar); null when none. Names are compared exactly, as the file system
// compares them, and each is looked up once, so a folder of a hundred
// thousand files is checked as fast as its names are hashed.
const std::wstring* FirstClash(const std::vector<std::unique_ptr<install_item>>& children)
{
    std::unordered_map<std::wstring_view, std::size_t> later; // how often a name stands from here on
    later.reserve(children.size());
    for (const auto& child : children)
        ++later[NameOf(*child)];
    for (const auto& child : children) {
        const std::wstring& name = NameOf(*child);
        const std::size_t after = --later[name];
        if (name.empty())
            continue;
        if (after > 0)
            return &name;
        const std::wstring_view view(name);
        if (view.substr(0, 2) == L"._" && later.count(view.substr(2)) != 0)
            return &name;
    }
    return nullptr;
}

bool CheckAt(const install_item& item, int depth, std::wstring* failure)
{
    const auto fail = [failure](const std::wstring& why) {
        if (failure)
            *failure = L"The package cannot be installed: " + why + L".";
        return false;
    };
    if (depth > install_item::kMaxDepth)
        return fail(L"its folders are nested deeper than " + std::to_wstring(install_item::kMaxDepth) + L" levels");
    if (!item.refused.empty())
        return fail(item.refused);
    if (item.kind == kInstallFolderKind) {
        const auto& folder = static_cast<const install_folder&>(item);
        if (!IsInstallName(folder.name))
            return fail(L"the folder name " + Quoted(folder.name.substr(0, 64)) + L" is not the name of one item");
    } else if (item.kind == kInstallFileKind) {
        const auto& file = static_cast<const install_file&>(item);
        if (!IsInstallName(file.name))
            return fail(L"the file name " + Quoted(file.name.substr(0, 64)) + L" is not the name of one item");
        if ((file.has_data_payload && !IsInstallName(file.data_payload))
            || (file.has_resource_payload && !IsInstallName(file.resource_payload)))
            return fail(L"a payload of " + Quoted(file.name) + L" is not the name of a file in the package");
    }
    // Two items of one folder under one name, or one under the name of
    // another's sidecar, would overwrite each other.
    if (const std::wstring* clash = FirstClash(item.children))
        return fail(Quoted(clash->substr(0, 64)) + L" stands twice in one folder, or as another item's sidecar");
    for (const auto& child : item.children)
        if (!CheckAt(*child, depth + 1, failure))
            return false;
    return true;
}

// The Finder information a file without a sidecar reads as: written only
// when it says more than that.
bool IsUnknownFileInfo(std::uint32_t type, std::uint32_t creator, std::uint16_t flags)
{
    return type == FourCC("????") && creator == FourCC("????") && flags == 0;
}

// One install: every object is built beside its target under a hidden name
// first, and only when all of them are whole are they swapped in, so a
// failure anywhere leaves every destination as it was. Everything is made
// through descriptors of folders opened without following links, never by a
// path looked at earlier.
class InstallRun {
public:
    explicit InstallRun(InstallContext& context)
        : context_(context)
    {
    }
    InstallRun(const InstallRun&) = delete;
    InstallRun& operator=(const InstallRun&) = delete;
    ~InstallRun()
    {
        // Whatever was built and not put in place goes, and a folder made
        // for this run goes with it while it is still empty. What a failed
        // roll-back left under a hidden name is the user's old item: it
        // stays, and the failure said where.
        for (auto it = staged_.rbegin(); it != staged_.rend(); ++it) {
            if (!it->HoldsOldItem())
                RemoveAt(it->dir, it->built);
            if (!it->HoldsOldSidecar())
                ::unlinkat(it->dir, SidecarName(it->built).c_str(), 0);
        }
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            ::unlinkat(it->first, it->second.c_str(), AT_REMOVEDIR);
        for (int fd : folders_)
            ::close(fd);
    }

    // The folder at the path, opened once; -1 with a reason. The caller's
    // own folder may be reached through a link, a folder a resolver found
    // (and looked at) must be the folder itself.
    int OpenFolder(const Path& folder, bool itself = false)
    {
        const std::string native = NativeOf(folder);
        const int fd = native.empty()
            ? -1
            : ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (itself ? O_NOFOLLOW : 0));
        if (fd < 0)
            return Fail(context_, Quoted(folder.GetFullPath()) + L" is no folder to install into.", errno), -1;
        folders_.push_back(fd);
        return fd;
    }

    // A top-level item: its children into the folder its location names.
    bool StageItem(const install_item& item, const Path& folder)
    {
        if (!CheckInstallable(item, &context_.failure))
            return false;
        const std::int32_t folderDomain = InstallFolderDomain(item.domain);
        Path destination = folder;
        const bool resolved = item.location == kLocationApplication || item.location == kLocationScreenSaver;
        if (resolved) {
            const std::wstring what = item.location == kLocationApplication ? L"Applications" : L"Library";
            if (!context_.resolver || !context_.resolver(item.location, folderDomain, destination))
                return Fail(context_, L"There is no " + what + L" folder to install into.");
        }
        int dir = OpenFolder(destination, resolved);
        if (dir < 0)
            return false;
        if (item.location == kLocationScreenSaver) {
            Path savers;
            if (!savers.Combine(kScreenSavers, destination))
                return Fail(context_, L"There is no Library folder to install into.");
            std::string name;
            WideToUtf8(kScreenSavers, name);
            struct stat st;
            if (!LookAt(dir, name, st)) {
                if (::mkdirat(dir, name.c_str(), 0777) != 0)
                    return Fail(
                        context_, L"The folder " + Quoted(savers.GetFullPath()) + L" could not be made.", errno);
                made_.emplace_back(dir, name);
            }
            dir = OpenFolderAt(dir, name);
            if (dir < 0)
                return Fail(context_, Quoted(savers.GetFullPath()) + L" is no folder to install into.", errno);
            folders_.push_back(dir);
            destination = savers;
        }
        if (!StageChildren(item, dir, destination, item.replace == kReplaceNever))
            return false;
        Progress();
        return true;
    }

    bool StageChildren(const install_item& item, int dir, const Path& shown, bool never)
    {
        for (const auto& child : item.children)
            if (!Stage(*child, dir, shown, never))
                return false;
        return true;
    }

    // A folder or file into the folder open at `dir` (shown as `shown`):
    // built beside what stands at its name, or, where nothing may be
    // replaced, left as it is (a folder receives its children).
    bool Stage(const install_item& object, int dir, const Path& shown, bool never)
    {
        never = never || object.replace == kReplaceNever;
        const std::wstring& name = NameOf(object);
        Path target;
        std::string native;
        if (!IsInstallName(name) || !WideToUtf8(name, native) || !target.Combine(name, shown))
            return Fail(context_, L"The name " + Quoted(name.substr(0, 64)) + L" is not the name of one item.");
        struct stat st;
        const bool exists = LookAt(dir, native, st);
        if (exists && never) {
            if (object.kind != kInstallFolderKind) {
                Progress();
                return true;
            }
            if (!S_ISDIR(st.st_mode))
                return Fail(context_, Quoted(target.GetFullPath()) + L" is there and is no folder to install into.");
            const int inner = OpenFolderAt(dir, native);
            if (inner < 0)
                return Fail(context_, Quoted(target.GetFullPath()) + L" is no folder to install into.", errno);
            folders_.push_back(inner);
            if (!StageChildren(object, inner, target, never))
                return false;
            Progress();
            return true;
        }
        Staged staged{dir, native, {}, exists, target.GetFullPath()};
        static unsigned counter = 0;
        for (int attempt = 0;; ++attempt) {
            staged.built = ".installing-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
            struct stat taken;
            if (!LookAt(dir, staged.built, taken) && !LookAt(dir, SidecarName(staged.built), taken))
                break;
            if (attempt > 1000)
                return Fail(context_, L"The item " + Quoted(target.GetFullPath()) + L" could not be made.", EEXIST);
        }
        Path built;
        staged.shownBuilt
            = built.Combine(Utf8ToWide(staged.built), shown) ? built.GetFullPath() : Utf8ToWide(staged.built);
        // Recorded before it is made, so that a failure half-way removes it.
        staged_.push_back(staged);
        return Build(object, dir, staged.built, target);
    }

    // Puts every built object in its place; on a failure the ones already
    // put back are swapped back out, so the destinations are as they were.
    bool Commit()
    {
        for (std::size_t i = 0; i < staged_.size(); ++i) {
            if (PutInPlace(staged_[i]))
                continue;
            const int error = errno;
            std::wstring failure
                = WithSystemReason(L"The item " + Quoted(staged_[i].shown) + L" could not be put in place.", error);
            for (std::size_t j = i + 1; j-- > 0;)
                failure += TakeBack(staged_[j]);
            return Fail(context_, failure);
        }
        // The old items now carry the hidden names and go with them.
        for (const Staged& s : staged_) {
            RemoveAt(s.dir, s.built);
            ::unlinkat(s.dir, SidecarName(s.built).c_str(), 0);
        }
        staged_.clear();
        made_.clear();
        return true;
    }

private:
    struct Staged {
        int dir; // the folder both names are in
        std::string target; // the name it is installed under
        std::string built; // the hidden name it is built under
        bool replaces; // something stood at the target when it was built
        std::wstring shown; // the target's path, for messages
        std::wstring shownBuilt; // the hidden name's path, for messages
        bool swapped = false; // the built item and the target have traded names
        bool sidecarsSwapped = false; // and so have their sidecars

        // While the names are traded, the hidden names hold what stood at
        // the target before.
        bool HoldsOldItem() const { return swapped && replaces; }
        bool HoldsOldSidecar() const { return sidecarsSwapped; }
    };

    bool Build(const install_item& object, int dir, const std::string& name, const Path& target)
    {
        if (object.kind == kInstallFolderKind)
            return BuildFolder(static_cast<const install_folder&>(object), dir, name, target);
        if (object.kind == kInstallFileKind)
            return BuildFile(static_cast<const install_file&>(object), dir, name, target);
        return Fail(context_, L"The package holds an item that is neither a folder nor a file.");
    }

    bool BuildFolder(const install_folder& folder, int dir, const std::string& name, const Path& target)
    {
        if (::mkdirat(dir, name.c_str(), 0777) != 0)
            return Fail(context_, L"The folder " + Quoted(target.GetFullPath()) + L" could not be made.", errno);
        FolderFinderInfo info;
        info.finderFlags = folder.finder_flags;
        const std::string sidecar = FolderSidecarBytes(info);
        if (!sidecar.empty() && !CreateFileAt(dir, SidecarName(name), sidecar))
            return Fail(
                context_, L"The Finder flags of " + Quoted(target.GetFullPath()) + L" could not be set.", errno);
        const int inner = OpenFolderAt(dir, name);
        if (inner < 0)
            return Fail(context_, L"The folder " + Quoted(target.GetFullPath()) + L" could not be made.", errno);
        folders_.push_back(inner);
        // The folder is new: its items are made under their own names.
        for (const auto& child : folder.children) {
            std::string childName;
            Path childTarget;
            const std::wstring& wide = NameOf(*child);
            if (!IsInstallName(wide) || !WideToUtf8(wide, childName) || !childTarget.Combine(wide, target))
                return Fail(context_, L"The name " + Quoted(wide.substr(0, 64)) + L" is not the name of one item.");
            if (!Build(*child, inner, childName, childTarget))
                return false;
        }
        Progress();
        return true;
    }

    bool BuildFile(const install_file& file, int dir, const std::string& name, const Path& target)
    {
        // Every payload is read and expanded before anything is made.
        std::vector<std::uint8_t> bytes;
        std::string data, resource;
        if (file.has_data_payload) {
            if (!ReadPayload(context_, file.data_payload, bytes))
                return false;
            if (file.cmp) {
                if (!ExpandPayload(context_, file.data_payload, bytes, data))
                    return false;
            } else if (bytes.size() > context_.max_fork_bytes) {
                return Fail(context_, L"The payload " + Quoted(file.data_payload) + L" is larger than a fork may be.");
            } else {
                data.assign(bytes.begin(), bytes.end());
            }
        }
        // Resource payloads are always compressed.
        if (file.has_resource_payload
            && (!ReadPayload(context_, file.resource_payload, bytes)
                || !ExpandPayload(context_, file.resource_payload, bytes, resource)))
            return false;
        // The type, creator and flags are kept even for a file without
        // forks, which would lose them otherwise.
        FileFinderInfo info;
        if (!IsUnknownFileInfo(file.file_type, file.creator_type, file.finder_flags)) {
            info.type = file.file_type;
            info.creator = file.creator_type;
            info.finderFlags = file.finder_flags;
        }
        const std::string sidecar = FileSidecarBytes(info, resource);
        if (!CreateFileAt(dir, name, data) || (!sidecar.empty() && !CreateFileAt(dir, SidecarName(name), sidecar)))
            return Fail(context_, L"The file " + Quoted(target.GetFullPath()) + L" could not be written.", errno);
        Progress();
        return true;
    }

    // The built object takes the target's name, its sidecar the target's
    // sidecar's; what stood there before takes the hidden names. False with
    // errno set; what was traded already is noted, for TakeBack.
    static bool PutInPlace(Staged& s)
    {
        struct stat st;
        const bool there = LookAt(s.dir, s.target, st);
        if (there != s.replaces) {
            errno = there ? EEXIST : ENOENT; // something changed the folder meanwhile
            return false;
        }
        if (!RenameAt(s.dir, s.built, s.target, there ? RENAME_EXCHANGE : RENAME_NOREPLACE))
            return false;
        s.swapped = true;
        if (!SwapNames(s.dir, SidecarName(s.built), SidecarName(s.target)))
            return false;
        s.sidecarsSwapped = true;
        return true;
    }

    // Trades back what PutInPlace traded. Empty when the target is as it
    // was; else what is left where, with the system's reason, as lines to
    // add to the failure. Nothing of the old item is ever removed: what
    // could not go back keeps the hidden name, and the message names it.
    static std::wstring TakeBack(Staged& s)
    {
        std::wstring left;
        const auto note
            = [&left](const std::wstring& what, int error) { left += L"\n" + WithSystemReason(what, error); };
        // What stood at the target's sidecar, if anything, keeps the hidden
        // sidecar's name.
        const auto oldSidecarStays = [&s, &note](int error) {
            struct stat st;
            if (!LookAt(s.dir, SidecarName(s.built), st)) {
                s.sidecarsSwapped = false; // a sidecar only the new item had
                return;
            }
            note(L"What stood at " + Quoted(SidecarPath(s.shown)) + L" before could not be put back: it is "
                    + Quoted(SidecarPath(s.shownBuilt)) + L" now.",
                error);
        };
        if (s.swapped) {
            const bool back = s.replaces ? RenameAt(s.dir, s.built, s.target, RENAME_EXCHANGE)
                                         : RenameAt(s.dir, s.target, s.built, RENAME_NOREPLACE);
            const int error = errno;
            if (!back) {
                // The sidecars stay beside their items.
                struct stat st;
                const bool sidecar = s.sidecarsSwapped && LookAt(s.dir, SidecarName(s.built), st);
                if (s.replaces)
                    note(L"What stood at " + Quoted(s.shown) + L" before could not be put back: it is "
                            + Quoted(s.shownBuilt) + L" now"
                            + (sidecar ? L", with its sidecar " + Quoted(SidecarPath(s.shownBuilt)) : L"") + L".",
                        error);
                else
                    note(L"The new item at " + Quoted(s.shown) + L" could not be taken back out: it stays there.",
                        error);
                if (s.sidecarsSwapped && !s.replaces)
                    oldSidecarStays(error);
                return left;
            }
            s.swapped = false;
        }
        if (s.sidecarsSwapped) {
            if (SwapNames(s.dir, SidecarName(s.built), SidecarName(s.target)))
                s.sidecarsSwapped = false;
            else
                oldSidecarStays(errno);
        }
        return left;
    }

    // The sidecar's path beside an item's path.
    static std::wstring SidecarPath(const std::wstring& item)
    {
        const std::size_t slash = item.rfind(L'/');
        return slash == std::wstring::npos ? L"._" + item : item.substr(0, slash + 1) + L"._" + item.substr(slash + 1);
    }

    InstallContext& context_;
    std::vector<Staged> staged_;
    std::vector<std::pair<int, std::string>> made_;
    std::vector<int> folders_;
};

} // namespace

void SetInstallRenameHookForTests(InstallRenameHook hook) { g_renameHook = std::move(hook); }

std::int32_t InstallFolderDomain(std::int32_t domain)
{
    return domain >= kDomainSystem && domain <= kDomainClassic ? domain : kDomainCurrentUser;
}

bool CheckInstallable(const install_item& item, std::wstring* failure) { return CheckAt(item, 0, failure); }

InstallFolderResolver RootedInstallFolders(const Path& root)
{
    return [root](std::int32_t location, std::int32_t domain, Path& folder) {
        const wchar_t* name = location == kLocationApplication ? L"Applications"
            : location == kLocationScreenSaver                 ? L"Library"
                                                               : nullptr;
        Path candidate;
        if (!name || domain != kDomainCurrentUser || !root.IsFolder() || !candidate.Combine(name, root))
            return false;
        const std::string native = NativeOf(candidate);
        struct stat st;
        if (location == kLocationScreenSaver && !LookAt(native, st) && ::mkdir(native.c_str(), 0777) != 0)
            return false;
        if (!IsFolderItself(native))
            return false;
        folder = candidate;
        return true;
    };
}

bool install_item::InstallChildren(const Path& folder, InstallContext& context)
{
    if (!CheckInstallable(*this, &context.failure))
        return false;
    InstallRun run(context);
    const int dir = run.OpenFolder(folder);
    return dir >= 0 && run.StageChildren(*this, dir, folder, replace == kReplaceNever) && run.Commit();
}

bool install_item::Install(const Path& folder, InstallContext& context)
{
    InstallRun run(context);
    return run.StageItem(*this, folder) && run.Commit();
}

bool install_folder::Install(const Path& parent, InstallContext& context)
{
    if (!CheckInstallable(*this, &context.failure))
        return false;
    InstallRun run(context);
    const int dir = run.OpenFolder(parent);
    return dir >= 0 && run.Stage(*this, dir, parent, false) && run.Commit();
}

bool install_file::Install(const Path& parent, InstallContext& context)
{
    if (!CheckInstallable(*this, &context.failure))
        return false;
    InstallRun run(context);
    const int dir = run.OpenFolder(parent);
    return dir >= 0 && run.Stage(*this, dir, parent, false) && run.Commit();
}

namespace {

// Whether the text holds a character reference the reader decodes as a
// character 0, which ends the text it stands in: a name cut there would
// install under what is left of it. Each reference is given to the reader's
// own decoder, which answers nothing for it exactly then.
bool HoldsCharacterZero(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char kReference[] = "&#x";
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    for (std::size_t at = text.find(kReference); at != std::string_view::npos; at = text.find(kReference, at + 1)) {
        const std::string_view reference = text.substr(at, 40);
        if (DecodeXmlEntities(std::wstring(reference.begin(), reference.end())).empty())
            return true;
    }
    return false;
}

} // namespace

bool ReadInstallerDescription(
    const Path& file, std::vector<std::unique_ptr<install_item>>& items, std::wstring* failure)
{
    const auto fail = [failure](const std::wstring& why) {
        if (failure)
            *failure = why;
        return false;
    };
    items.clear();
    const std::string native = NativeOf(file);
    struct stat st;
    if (!LookAt(native, st) || !S_ISREG(st.st_mode))
        return fail(L"The package has no description " + Quoted(kDescriptionFile) + L".");
    if (st.st_size > kMaxDescriptionBytes)
        return fail(L"The package description is larger than an installer reads.");
    std::vector<std::uint8_t> bytes;
    if (!ReadRegularFile(native, kMaxDescriptionBytes, &bytes))
        return fail(L"The package description cannot be read.");
    if (HoldsCharacterZero(bytes))
        return fail(L"The package description holds a character 0, which would cut a name short.");
    XmlDocument document;
    XmlElement root;
    if (!document.Load(file) || !document.GetRoot(root))
        return fail(L"The package description cannot be read.");
    // The pseudo-root "xml" holds the "installer" element.
    XmlElement installer;
    WString rootName;
    if (root.GetName(rootName) && rootName.Get() && std::wstring(rootName.Get()) == L"installer") {
        installer = root;
    } else {
        XmlChildren top;
        root.GetChildren(top);
        for (std::int32_t i = 0; i < top.Count() && installer.IsEmpty(); ++i) {
            XmlElement child;
            WString name;
            if (top.At(i, child) && child.GetName(name) && name.Get() && std::wstring(name.Get()) == L"installer")
                installer = child;
        }
    }
    if (installer.IsEmpty())
        return fail(L"The package description holds no installer.");
    XmlChildren list;
    installer.GetChildren(list);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        XmlElement child;
        WString name;
        if (list.At(i, child) && child.GetName(name) && name.Get() && std::wstring(name.Get()) == L"install_item") {
            auto item = std::make_unique<install_item>();
            item->ReadXml(child);
            items.push_back(std::move(item));
        }
    }
    return true;
}

bool InstallPackage(const Path& folder, InstallContext& context)
{
    Path description;
    std::vector<std::unique_ptr<install_item>> items;
    if (!description.Combine(kDescriptionFile, context.package_folder))
        return Fail(context, L"There is no package folder.");
    if (!ReadInstallerDescription(description, items, &context.failure))
        return false;
    for (const auto& item : items)
        if (!CheckInstallable(*item, &context.failure))
            return false;
    // Every item is built before the first is put in place.
    InstallRun run(context);
    for (const auto& item : items)
        if (!run.StageItem(*item, folder))
            return false;
    return run.Commit();
}
