#include "core/file_ops.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/intermediates.h"
#include "core/run_notes.h"
#include "core/sidecar_bytes.h"
#include "core/text_encoding.h"
#include "core/wide_string.h"

namespace {

constexpr std::uint32_t kAppleDoubleMagic = 0x00051607;
constexpr std::uint32_t kAppleDoubleVersion = 0x00020000;
constexpr std::uint32_t kEntryResourceFork = 2;
constexpr std::uint32_t kEntryFinderInfo = 9;
constexpr size_t kFinderInfoSize = 32;
// A sidecar larger than this is not ours to read.
constexpr off_t kMaxSidecarSize = 64 * 1024 * 1024;

std::string Native(const Path& p)
{
    std::string out;
    p.GetNativePath(out);
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

std::string ParentOf(const std::string& native)
{
    const size_t slash = native.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return native.substr(0, slash);
}

std::string NameOf(const std::string& native)
{
    const size_t slash = native.rfind('/');
    return slash == std::string::npos ? native : native.substr(slash + 1);
}

std::string SidecarOf(const std::string& native) { return ParentOf(native) + "/._" + NameOf(native); }

void PutBE32(std::string& s, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        s.push_back(static_cast<char>((v >> shift) & 0xFF));
}
void PutBE16(unsigned char* p, std::uint16_t v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}
void PutBE32(unsigned char* p, std::uint32_t v)
{
    PutBE16(p, static_cast<std::uint16_t>(v >> 16));
    PutBE16(p + 2, static_cast<std::uint16_t>(v));
}
std::uint16_t GetBE16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }
std::uint32_t GetBE32(const unsigned char* p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool ReadWholeFile(const std::string& native, std::string& data, off_t limit)
{
    data.clear();
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > limit) {
        ::close(fd);
        return false;
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0)
            break;
        data.append(buf, static_cast<size_t>(n));
        if (static_cast<off_t>(data.size()) > limit) {
            ::close(fd);
            return false;
        }
    }
    ::close(fd);
    return true;
}

// A new file in folder without a name until it is linked: a save killed
// while writing it leaves nothing behind. -1 where the file system (or a
// missing /proc, through which it is linked) cannot make one; a named
// temporary file then stands in.
int OpenUnnamedFile(const std::string& folder)
{
#ifdef O_TMPFILE
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
#else
    (void)folder;
    return -1;
#endif
}

// Links the unnamed file behind fd at path; fails when path exists.
bool LinkUnnamedFile(int fd, const std::string& path)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// Links the unnamed file behind fd under a fresh hidden name beside target
// and renames it over target. Only the moment between the two calls ever
// shows the file under a name of its own.
bool LinkUnnamedFileOver(int fd, const std::string& target)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The random part as every hidden name of ours has it, so that the
        // start's clean-up knows the name as ours.
        const std::string name = ParentOf(target) + "/." + NameOf(target) + "." + RandomNamePart();
        RecordIntermediate(name, true);
        IntermediateIsFile(name, fd);
        if (!LinkUnnamedFile(fd, name)) {
            const int error = errno;
            IntermediateDone(name);
            if (error == EEXIST)
                continue;
            errno = error;
            return false;
        }
        const bool renamed = ::rename(name.c_str(), target.c_str()) == 0;
        const int error = errno;
        if (!renamed)
            ::unlink(name.c_str());
        IntermediateDone(name);
        errno = error;
        return renamed;
    }
    return false;
}

// Writes a small file atomically: beside it, then renamed over it.
bool WriteFileAtomically(const std::string& native, const std::string& data)
{
    const int unnamed = OpenUnnamedFile(ParentOf(native));
    if (unnamed >= 0) {
        bool ok = WriteAllBytes(unnamed, data.data(), data.size()) && LinkUnnamedFileOver(unnamed, native);
        ok = (::close(unnamed) == 0) && ok;
        return ok;
    }
    std::string templ;
    const int fd = MakeHiddenFile(ParentOf(native), ".quillet-tmp-", &templ);
    if (fd < 0)
        return false;
    bool ok = WriteAllBytes(fd, data.data(), data.size());
    ok = (::close(fd) == 0) && ok;
    if (ok)
        ok = ::rename(templ.c_str(), native.c_str()) == 0;
    if (!ok)
        ::unlink(templ.c_str());
    IntermediateDone(templ);
    return ok;
}

struct Sidecar {
    unsigned char finderInfo[kFinderInfoSize] = {};
    std::string resourceFork;

    bool IsEmpty() const
    {
        for (unsigned char b : finderInfo)
            if (b)
                return false;
        return resourceFork.empty();
    }
};

// A missing or unreadable sidecar reads as an empty one.
Sidecar ReadSidecar(const std::string& item)
{
    Sidecar sidecar;
    std::string data;
    if (!ReadWholeFile(SidecarOf(item), data, kMaxSidecarSize) || data.size() < 26)
        return sidecar;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    if (GetBE32(p) != kAppleDoubleMagic)
        return sidecar;
    const std::uint16_t count = GetBE16(p + 24);
    for (std::uint16_t i = 0; i < count; ++i) {
        const size_t at = 26 + size_t(i) * 12;
        if (at + 12 > data.size())
            break;
        const std::uint32_t id = GetBE32(p + at);
        const std::uint64_t offset = GetBE32(p + at + 4);
        const std::uint64_t length = GetBE32(p + at + 8);
        if (offset + length > data.size())
            continue;
        if (id == kEntryFinderInfo) {
            std::memcpy(sidecar.finderInfo, p + offset, std::min<size_t>(length, kFinderInfoSize));
        } else if (id == kEntryResourceFork) {
            sidecar.resourceFork.assign(data, offset, length);
        }
    }
    return sidecar;
}

std::string EncodeSidecar(const Sidecar& sidecar)
{
    const bool hasResource = !sidecar.resourceFork.empty();
    const std::uint16_t count = hasResource ? 2 : 1;
    std::string out;
    PutBE32(out, kAppleDoubleMagic);
    PutBE32(out, kAppleDoubleVersion);
    out.append(16, '\0');
    out.push_back(static_cast<char>(count >> 8));
    out.push_back(static_cast<char>(count & 0xFF));
    const std::uint32_t finderAt = 26 + 12u * count;
    PutBE32(out, kEntryFinderInfo);
    PutBE32(out, finderAt);
    PutBE32(out, kFinderInfoSize);
    if (hasResource) {
        PutBE32(out, kEntryResourceFork);
        PutBE32(out, finderAt + kFinderInfoSize);
        PutBE32(out, static_cast<std::uint32_t>(sidecar.resourceFork.size()));
    }
    out.append(reinterpret_cast<const char*>(sidecar.finderInfo), kFinderInfoSize);
    out += sidecar.resourceFork;
    return out;
}

bool WriteSidecar(const std::string& item, const Sidecar& sidecar)
{
    const std::string path = SidecarOf(item);
    if (sidecar.IsEmpty()) {
        return ::unlink(path.c_str()) == 0 || errno == ENOENT;
    }
    if (!WriteFileAtomically(path, EncodeSidecar(sidecar)))
        return false;
    // Beside a hidden item being made, the sidecar is the item's to remove
    // after a kill.
    IntermediateSidecarMade(item);
    return true;
}

bool IsDefaultInfo(const FileTypeInfo& info)
{
    return info.creator == FourCC("????") && info.type == FourCC("????") && !info.invisible;
}

bool ApplyTypeInfo(const std::string& native, const FileTypeInfo* info)
{
    if (!info)
        return true;
    if (!IsDefaultInfo(*info)) {
        Sidecar sidecar;
        PutBE32(sidecar.finderInfo, info->type);
        PutBE32(sidecar.finderInfo + 4, info->creator);
        PutBE16(sidecar.finderInfo + 8, info->invisible ? kFinderFlagInvisible : 0);
        if (!WriteSidecar(native, sidecar))
            return false;
    }
    if (info->locked && !SetLocked(Path(Utf8ToWide(native)), true))
        return false;
    return true;
}

bool RemoveItemAndSidecar(const std::string& native)
{
    struct stat st;
    if (lstat(native.c_str(), &st) != 0)
        return false;
    const int rc = S_ISDIR(st.st_mode) ? ::rmdir(native.c_str()) : ::unlink(native.c_str());
    if (rc != 0)
        return false;
    ::unlink(SidecarOf(native).c_str());
    return true;
}

int ErrnoToFileError(int e)
{
    switch (e) {
    case ENOENT: return kFileNotFound;
    case EEXIST: return kFileDuplicateName;
    case ENOTEMPTY: return kFileBusy;
    case EACCES:
    case EPERM:
    case EROFS: return kFilePermissionError;
    case ENOTDIR: return kFileNotADirectory;
    case ENOMEM: return kFileMemoryError;
    default: return kFileIoError;
    }
}

// The folders that tests, where they may mount nothing, count as another
// file system's (device and inode).
std::vector<std::pair<dev_t, ino_t>>& TestMountPoints()
{
    static std::vector<std::pair<dev_t, ino_t>> points;
    return points;
}

// What stands at the name in dir (or at the descriptor itself when the name
// is empty), links not followed, with the mount it was reached through.
bool MountStat(int dir, const char* name, struct statx& sx)
{
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (name[0] == 0 ? AT_EMPTY_PATH : 0);
    return ::statx(dir, name, flags, STATX_BASIC_STATS | STATX_MNT_ID, &sx) == 0;
}

// Whether a folder met inside another lies on a different file system: a
// tmpfs or a disk mounted there, or a bind mount of some other folder
// (which keeps the device of the folder it shows, but not its mount). Such
// a folder is where someone put the user's files in view; emptying it
// would delete them.
bool OnOtherFileSystem(const struct statx& folder, const struct statx& inside)
{
    if (inside.stx_dev_major != folder.stx_dev_major || inside.stx_dev_minor != folder.stx_dev_minor)
        return true;
    if ((inside.stx_mask & folder.stx_mask & STATX_MNT_ID) != 0 && inside.stx_mnt_id != folder.stx_mnt_id)
        return true;
    const std::pair<dev_t, ino_t> item(makedev(inside.stx_dev_major, inside.stx_dev_minor), inside.stx_ino);
    const auto& points = TestMountPoints();
    return std::find(points.begin(), points.end(), item) != points.end();
}

// Whether the folder (at the descriptor dir, or the name in it) is another
// file system's mount point: what is mounted there is not the folder's to
// clear, however it came to stand at a name of ours. Its ".." is the
// folder that holds the mount point, on the mount the folder belongs to.
bool IsMountPoint(int dir, const std::string& name, const struct statx& folder)
{
    struct statx parent;
    const std::string up = name.empty() ? std::string("..") : name + "/..";
    return !MountStat(dir, up.c_str(), parent) || OnOtherFileSystem(parent, folder);
}

int DeleteTree(const std::string& folder, int depth)
{
    if (depth > 2048)
        return kFileIoError;
    struct statx st;
    if (!MountStat(AT_FDCWD, folder.c_str(), st))
        return ErrnoToFileError(errno);
    if (!S_ISDIR(st.stx_mode))
        return kFileNotADirectory;
    if (depth == 0 && IsMountPoint(AT_FDCWD, folder, st))
        return kFileBusy;
    // Locked folders get their owner's rights back so their contents can go.
    ::chmod(folder.c_str(), (st.stx_mode & 07777) | S_IRWXU);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return ErrnoToFileError(errno);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        names.emplace_back(e->d_name);
    }
    ::closedir(dir);
    bool busy = false;
    for (const std::string& name : names) {
        const std::string child = folder + "/" + name;
        struct statx cs;
        if (!MountStat(AT_FDCWD, child.c_str(), cs))
            continue;
        if (S_ISDIR(cs.stx_mode)) {
            // Another file system mounted inside stays as it is, and so
            // do the folders that hold it; the rest goes all the same.
            const int err = OnOtherFileSystem(st, cs) ? kFileBusy : DeleteTree(child, depth + 1);
            busy = busy || err == kFileBusy;
            if (err != kFileOk && err != kFileBusy)
                return err;
        } else if (::unlink(child.c_str()) != 0 && errno != ENOENT) {
            return ErrnoToFileError(errno);
        }
    }
    if (busy)
        return kFileBusy;
    if (::rmdir(folder.c_str()) != 0)
        return ErrnoToFileError(errno);
    return kFileOk;
}

int CopyFileData(const std::string& from, const std::string& to, const struct stat& st)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return ErrnoToFileError(errno);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        const int err = ErrnoToFileError(errno);
        ::close(in);
        return err;
    }
    int err = kFileOk;
    std::vector<char> buf(256 * 1024);
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            err = ErrnoToFileError(errno);
            break;
        }
        if (n == 0)
            break;
        if (!WriteAllBytes(out, buf.data(), static_cast<size_t>(n))) {
            err = ErrnoToFileError(errno);
            break;
        }
    }
    ::close(in);
    if (err == kFileOk && ::fchmod(out, st.st_mode & 07777) != 0)
        err = ErrnoToFileError(errno);
    if (err == kFileOk) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    if (::close(out) != 0 && err == kFileOk)
        err = kFileIoError;
    if (err != kFileOk)
        ::unlink(to.c_str());
    return err;
}

// Copies one item that is not a folder: a regular file or a symbolic link
// (copied as a link, never followed). Devices, pipes and sockets are refused:
// reading a pipe could wait forever.
int CopyLeaf(const std::string& from, const std::string& to, const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return CopyFileData(from, to, st);
    if (S_ISLNK(st.st_mode)) {
        std::vector<char> target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1);
        const ssize_t n = ::readlink(from.c_str(), target.data(), target.size() - 1);
        if (n < 0)
            return ErrnoToFileError(errno);
        target[static_cast<size_t>(n)] = '\0';
        return ::symlink(target.data(), to.c_str()) == 0 ? kFileOk : ErrnoToFileError(errno);
    }
    return kFileParamError;
}

int CopyFolderTree(const std::string& from, const std::string& to, const struct stat& topStat)
{
    if (::mkdir(to.c_str(), 0700) != 0)
        return ErrnoToFileError(errno);
    // Folder permissions are applied at the end, deepest first, so a
    // read-only source folder still gets its contents.
    std::vector<std::pair<std::string, mode_t>> folders{{to, topStat.st_mode}};
    std::deque<std::pair<std::string, std::string>> queue{{from, to}};
    int err = kFileOk;
    while (!queue.empty() && err == kFileOk) {
        auto [src, dst] = queue.front();
        queue.pop_front();
        DIR* dir = ::opendir(src.c_str());
        if (!dir) {
            err = ErrnoToFileError(errno);
            break;
        }
        while (dirent* e = ::readdir(dir)) {
            if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
                continue;
            const std::string s = src + "/" + e->d_name;
            const std::string d = dst + "/" + e->d_name;
            struct stat st;
            if (lstat(s.c_str(), &st) != 0) {
                err = ErrnoToFileError(errno);
                break;
            }
            if (S_ISDIR(st.st_mode)) {
                if (::mkdir(d.c_str(), 0700) != 0) {
                    err = ErrnoToFileError(errno);
                    break;
                }
                folders.emplace_back(d, st.st_mode);
                queue.emplace_back(s, d);
            } else if ((err = CopyLeaf(s, d, st)) != kFileOk) {
                break;
            }
        }
        ::closedir(dir);
    }
    if (err == kFileOk) {
        for (auto it = folders.rbegin(); it != folders.rend(); ++it)
            ::chmod(it->first.c_str(), it->second & 07777);
    }
    return err;
}

// True when folder is the item at `ancestor` or lies inside it.
bool IsSameOrInside(const std::string& folder, const struct stat& ancestor)
{
    std::string current = folder;
    for (int guard = 0; guard < 4096; ++guard) {
        struct stat st;
        if (::stat(current.c_str(), &st) != 0)
            return false;
        if (st.st_dev == ancestor.st_dev && st.st_ino == ancestor.st_ino)
            return true;
        if (current == "/")
            return false;
        current = ParentOf(current);
    }
    return true; // absurdly deep: refuse rather than guess
}

} // namespace

bool MakeRecordedEmptyFile(const std::string& native)
{
    const int unnamed = OpenUnnamedFile(ParentOf(native));
    if (unnamed >= 0) {
        IntermediateIsFile(native, unnamed);
        const bool linked = LinkUnnamedFile(unnamed, native);
        const int error = errno;
        ::close(unnamed);
        errno = error;
        return linked;
    }
    // Without unnamed files the file is known the moment after it is made;
    // a process killed in between leaves an empty file only just born.
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    IntermediateIsFile(native, fd);
    ::close(fd);
    return true;
}

Path SidecarPath(const Path& item)
{
    const std::string native = Native(item);
    return native.empty() ? Path() : Path(Utf8ToWide(SidecarOf(native)));
}

bool CreateFileAt(const Path& path, const FileTypeInfo* info, bool replace)
{
    const std::string native = Native(path);
    if (native.empty() || path.HasDirectoryPath() || !IsSingleComponentName(path.GetFileName()))
        return false;
    struct stat st;
    if (lstat(native.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode) || !replace)
            return false;
        if (!RemoveItemAndSidecar(native))
            return false;
    }
    const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0)
        return false;
    if (::close(fd) != 0)
        return false;
    ::unlink(SidecarOf(native).c_str()); // never inherit a stale one
    return ApplyTypeInfo(native, info);
}

bool SetInvisible(const Path& item, bool invisible)
{
    ForkRef fork;
    fork.SetPath(item);
    FileFinderInfo info;
    info.mask = FileFinderInfo::kFlags;
    GetFileFinderInfo(fork, info);
    info.mask = FileFinderInfo::kFlags;
    info.finderFlags
        = invisible ? (info.finderFlags | kFinderFlagInvisible) : (info.finderFlags & ~kFinderFlagInvisible);
    return SetFileFinderInfo(fork, info);
}

bool SetLocked(const Path& item, bool locked)
{
    const std::string native = Native(item);
    struct stat st;
    if (native.empty() || lstat(native.c_str(), &st) != 0 || S_ISLNK(st.st_mode))
        return false;
    mode_t mode = st.st_mode & 07777;
    mode = locked ? (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH)) : (mode | S_IWUSR);
    return ::chmod(native.c_str(), mode) == 0;
}

bool IsLocked(const Path& item)
{
    const std::string native = Native(item);
    struct stat st;
    return !native.empty() && lstat(native.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)
        && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

bool DeleteRef(const Path& item)
{
    const std::string native = Native(item);
    return !native.empty() && RemoveItemAndSidecar(native);
}

bool RenameRef(const Path& item, const std::wstring& newName, Path* renamed)
{
    if (!IsSingleComponentName(newName))
        return false;
    const std::string native = Native(item);
    std::string name;
    if (native.empty() || !WideToUtf8(newName, name))
        return false;
    const std::string target = ParentOf(native) + "/" + name;
    // Never replace an item that happens to carry the new name.
    if (::renameat2(AT_FDCWD, native.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
        return false;
    const std::string oldSidecar = SidecarOf(native);
    if (::access(oldSidecar.c_str(), F_OK) == 0)
        ::rename(oldSidecar.c_str(), SidecarOf(target).c_str());
    if (renamed)
        renamed->Assign(Utf8ToWide(target));
    return true;
}

bool RenameAtPath(const Path& item, const std::wstring& newName) { return RenameRef(item, newName, nullptr); }

// ---- ForkRef

ForkRef::~ForkRef()
{
    // Like the platform's fork references, destruction does not close an open
    // fork's pending work for the caller; the descriptor itself is not leaked.
    if (fd_ >= 0)
        ::close(fd_);
}

bool ForkRef::SetPath(const Path& path)
{
    url_ = Path(path.GetFullPath());
    return true;
}

bool ForkRef::OpenDataFork(int permission)
{
    int flags;
    if (permission & kRead)
        flags = O_RDONLY;
    else if (permission & kWrite)
        flags = O_WRONLY;
    else if (permission & kReadWrite)
        flags = O_RDWR;
    else {
        lastError = kFileParamError;
        return false;
    }
    if (forkRef_ != 0) {
        lastError = kFileBusy;
        return false;
    }
    const std::string native = Native(url_);
    if (native.empty()) {
        lastError = kFileNotFound;
        return false;
    }
    fd_ = ::open(native.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd_ < 0) {
        lastError = static_cast<std::int16_t>(ErrnoToFileError(errno));
        return false;
    }
    struct stat st;
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        lastError = kFileParamError;
        return false;
    }
    forkRef_ = 1;
    writable_ = flags != O_RDONLY;
    lastError = kFileOk;
    return true;
}

bool ForkRef::OpenResourceFork(int permission)
{
    if (!(permission & (kRead | kWrite | kReadWrite))) {
        lastError = kFileParamError;
        return false;
    }
    if (forkRef_ != 0) {
        lastError = kFileBusy;
        return false;
    }
    if (!url_.Exists()) {
        lastError = kFileNotFound;
        return false;
    }
    resource_ = ReadSidecar(Native(url_)).resourceFork;
    resourcePos_ = 0;
    forkRef_ = 2;
    writable_ = !(permission & kRead);
    lastError = kFileOk;
    return true;
}

bool ForkRef::Close()
{
    if (forkRef_ == 0)
        return false;
    bool ok = true;
    if (forkRef_ == 1) {
        ok = ::close(fd_) == 0;
        fd_ = -1;
    } else if (writable_) {
        const std::string native = Native(url_);
        Sidecar sidecar = ReadSidecar(native);
        sidecar.resourceFork = resource_;
        ok = WriteSidecar(native, sidecar);
    }
    forkRef_ = 0;
    resource_.clear();
    lastError = ok ? kFileOk : kFileIoError;
    return ok;
}

std::int32_t ForkRef::Write(const void* bytes, std::int32_t count)
{
    if (forkRef_ == 0 || !writable_ || count < 0 || (!bytes && count > 0)) {
        lastError = kFileParamError;
        return 0;
    }
    if (forkRef_ == 2) {
        if (resource_.size() < resourcePos_ + count)
            resource_.resize(resourcePos_ + count);
        std::memcpy(resource_.data() + resourcePos_, bytes, static_cast<size_t>(count));
        resourcePos_ += static_cast<size_t>(count);
        lastError = kFileOk;
        return count;
    }
    std::int32_t done = 0;
    const char* p = static_cast<const char*>(bytes);
    while (done < count) {
        const ssize_t n = ::write(fd_, p + done, static_cast<size_t>(count - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            NoteWriteError(errno);
            lastError = static_cast<std::int16_t>(errno == ENOSPC ? -34 : kFileIoError);
            return done;
        }
        done += static_cast<std::int32_t>(n);
    }
    lastError = kFileOk;
    return done;
}

std::int32_t ForkRef::Read(void* bytes, std::int32_t count)
{
    if (forkRef_ == 0 || count < 0 || (!bytes && count > 0)) {
        lastError = kFileParamError;
        return 0;
    }
    if (forkRef_ == 2) {
        const size_t n
            = std::min<size_t>(static_cast<size_t>(count), resource_.size() - std::min(resourcePos_, resource_.size()));
        std::memcpy(bytes, resource_.data() + resourcePos_, n);
        resourcePos_ += n;
        lastError = kFileOk;
        return static_cast<std::int32_t>(n);
    }
    for (;;) {
        const ssize_t n = ::read(fd_, bytes, static_cast<size_t>(count));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            lastError = kFileIoError;
            return 0;
        }
        lastError = kFileOk;
        return static_cast<std::int32_t>(n);
    }
}

// ---- Finder information

bool GetFileFinderInfo(const ForkRef& fork, FileFinderInfo& info)
{
    const std::string native = Native(fork.GetPath());
    if (native.empty() || !fork.GetPath().Exists())
        return true;
    const Sidecar s = ReadSidecar(native);
    // A file nobody gave a type to has the unknown type and creator.
    info.type = GetBE32(s.finderInfo) ? GetBE32(s.finderInfo) : FourCC("????");
    info.creator = GetBE32(s.finderInfo + 4) ? GetBE32(s.finderInfo + 4) : FourCC("????");
    info.finderFlags = GetBE16(s.finderInfo + 8);
    info.location[0] = static_cast<std::int16_t>(GetBE16(s.finderInfo + 10));
    info.location[1] = static_cast<std::int16_t>(GetBE16(s.finderInfo + 12));
    info.reserved = GetBE16(s.finderInfo + 14);
    return true;
}

bool SetFileFinderInfo(const ForkRef& fork, const FileFinderInfo& info)
{
    const std::string native = Native(fork.GetPath());
    if (native.empty() || !fork.GetPath().Exists())
        return false;
    Sidecar s = ReadSidecar(native);
    if (info.mask & FileFinderInfo::kType)
        PutBE32(s.finderInfo, info.type);
    if (info.mask & FileFinderInfo::kCreator)
        PutBE32(s.finderInfo + 4, info.creator);
    if (info.mask & FileFinderInfo::kFlags)
        PutBE16(s.finderInfo + 8, info.finderFlags);
    if (info.mask & FileFinderInfo::kLocation) {
        PutBE16(s.finderInfo + 10, static_cast<std::uint16_t>(info.location[0]));
        PutBE16(s.finderInfo + 12, static_cast<std::uint16_t>(info.location[1]));
    }
    if (info.mask & FileFinderInfo::kReserved)
        PutBE16(s.finderInfo + 14, info.reserved);
    return WriteSidecar(native, s);
}

bool GetFolderFinderInfo(const ForkRef& fork, FolderFinderInfo& info)
{
    const std::string native = Native(fork.GetPath());
    if (native.empty() || !fork.GetPath().Exists())
        return true;
    const Sidecar s = ReadSidecar(native);
    for (int i = 0; i < 4; ++i)
        info.windowBounds[i] = static_cast<std::int16_t>(GetBE16(s.finderInfo + 2 * i));
    info.finderFlags = GetBE16(s.finderInfo + 8);
    info.location[0] = static_cast<std::int16_t>(GetBE16(s.finderInfo + 10));
    info.location[1] = static_cast<std::int16_t>(GetBE16(s.finderInfo + 12));
    info.reserved = GetBE16(s.finderInfo + 14);
    return true;
}

bool SetFolderFinderInfo(const ForkRef& fork, const FolderFinderInfo& info)
{
    const std::string native = Native(fork.GetPath());
    if (native.empty() || !fork.GetPath().Exists())
        return false;
    Sidecar s = ReadSidecar(native);
    if (info.mask & FolderFinderInfo::kWindowBounds)
        for (int i = 0; i < 4; ++i)
            PutBE16(s.finderInfo + 2 * i, static_cast<std::uint16_t>(info.windowBounds[i]));
    if (info.mask & FolderFinderInfo::kFlags)
        PutBE16(s.finderInfo + 8, info.finderFlags);
    if (info.mask & FolderFinderInfo::kLocation) {
        PutBE16(s.finderInfo + 10, static_cast<std::uint16_t>(info.location[0]));
        PutBE16(s.finderInfo + 12, static_cast<std::uint16_t>(info.location[1]));
    }
    return WriteSidecar(native, s);
}

std::string FileSidecarBytes(const FileFinderInfo& info, const std::string& resourceFork)
{
    Sidecar s;
    PutBE32(s.finderInfo, info.type);
    PutBE32(s.finderInfo + 4, info.creator);
    PutBE16(s.finderInfo + 8, info.finderFlags);
    PutBE16(s.finderInfo + 10, static_cast<std::uint16_t>(info.location[0]));
    PutBE16(s.finderInfo + 12, static_cast<std::uint16_t>(info.location[1]));
    PutBE16(s.finderInfo + 14, info.reserved);
    s.resourceFork = resourceFork;
    return s.IsEmpty() ? std::string() : EncodeSidecar(s);
}

std::string FolderSidecarBytes(const FolderFinderInfo& info)
{
    Sidecar s;
    for (int i = 0; i < 4; ++i)
        PutBE16(s.finderInfo + 2 * i, static_cast<std::uint16_t>(info.windowBounds[i]));
    PutBE16(s.finderInfo + 8, info.finderFlags);
    PutBE16(s.finderInfo + 10, static_cast<std::uint16_t>(info.location[0]));
    PutBE16(s.finderInfo + 12, static_cast<std::uint16_t>(info.location[1]));
    PutBE16(s.finderInfo + 14, info.reserved);
    return s.IsEmpty() ? std::string() : EncodeSidecar(s);
}

bool SetHasBundle(const ForkRef& fork)
{
    FileFinderInfo info;
    GetFileFinderInfo(fork, info);
    info.mask = FileFinderInfo::kFlags;
    info.finderFlags |= kFinderFlagHasBundle;
    return SetFileFinderInfo(fork, info);
}

bool ReadResourceFork(const Path& item, std::string& data)
{
    const std::string native = Native(item);
    if (native.empty() || !item.Exists())
        return false;
    data = ReadSidecar(native).resourceFork;
    return true;
}

bool WriteResourceFork(const Path& item, const std::string& data)
{
    const std::string native = Native(item);
    if (native.empty() || !item.Exists())
        return false;
    Sidecar s = ReadSidecar(native);
    s.resourceFork = data;
    return WriteSidecar(native, s);
}

bool SetApplicationMemorySize(const Path& application, std::uint32_t preferred, std::uint32_t minimum)
{
    std::string fork;
    if (!ReadResourceFork(application, fork) || fork.size() < 16)
        return false;
    auto* p = reinterpret_cast<unsigned char*>(fork.data());
    const size_t size = fork.size();
    const std::uint64_t dataOffset = GetBE32(p);
    const std::uint64_t mapOffset = GetBE32(p + 4);
    if (mapOffset + 28 > size)
        return false;
    const std::uint64_t typeList = mapOffset + GetBE16(p + mapOffset + 24);
    if (typeList + 2 > size)
        return false;
    const int types = GetBE16(p + typeList) + 1;
    for (int t = 0; t < types && types != 0x10000; ++t) {
        const std::uint64_t entry = typeList + 2 + std::uint64_t(t) * 8;
        if (entry + 8 > size)
            return false;
        if (GetBE32(p + entry) != FourCC("SIZE"))
            continue;
        const int count = GetBE16(p + entry + 4) + 1;
        const std::uint64_t refs = typeList + GetBE16(p + entry + 6);
        for (int r = 0; r < count; ++r) {
            const std::uint64_t ref = refs + std::uint64_t(r) * 12;
            if (ref + 12 > size)
                return false;
            if (static_cast<std::int16_t>(GetBE16(p + ref)) != -1)
                continue;
            const std::uint64_t at = dataOffset + ((std::uint64_t(p[ref + 5]) << 16) | (p[ref + 6] << 8) | p[ref + 7]);
            if (at + 4 > size)
                return false;
            const std::uint64_t length = GetBE32(p + at);
            if (length < 10 || at + 4 + length > size)
                return false;
            PutBE32(p + at + 4 + 2, preferred);
            PutBE32(p + at + 4 + 6, minimum);
            return WriteResourceFork(application, fork);
        }
    }
    return false;
}

// ---- tree operations

int CopyObjectTree(const Path& source, const Path& destinationFolder, int duplicateAction, Path* copy)
{
    if (source.IsEmpty() || destinationFolder.IsEmpty())
        return kFileParamError;
    const std::string from = Native(source);
    const std::string folder = Native(destinationFolder);
    if (from.empty() || folder.empty())
        return kFileParamError;
    struct stat srcStat;
    if (lstat(from.c_str(), &srcStat) != 0)
        return ErrnoToFileError(errno);
    struct stat dstStat;
    if (::stat(folder.c_str(), &dstStat) != 0)
        return ErrnoToFileError(errno);
    if (!S_ISDIR(dstStat.st_mode))
        return kFileDestinationNotAFolder;
    if (S_ISDIR(srcStat.st_mode) && IsSameOrInside(folder, srcStat))
        return kFileCopyIntoItself;

    const std::string name = NameOf(from);
    const std::string to = (folder == "/" ? std::string() : folder) + "/" + name;
    std::string aside; // the old item, moved out of the way while copying
    struct stat existing;
    if (lstat(to.c_str(), &existing) == 0) {
        if (existing.st_dev == srcStat.st_dev && existing.st_ino == srcStat.st_ino)
            return kFileCopyIntoItself;
        if (duplicateAction != 1)
            return kFileDuplicateName;
        aside = folder + "/.DeleteMe";
        for (int i = 0; ::renameat2(AT_FDCWD, to.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) != 0; ++i) {
            if (errno != EEXIST || i > 999)
                return ErrnoToFileError(errno);
            aside = folder + "/.DeleteMe" + std::to_string(i);
        }
        ::rename(SidecarOf(to).c_str(), SidecarOf(aside).c_str());
    }

    int err = S_ISDIR(srcStat.st_mode) ? CopyFolderTree(from, to, srcStat) : CopyLeaf(from, to, srcStat);
    if (err == kFileOk) {
        // The item's own sidecar travels with it.
        const std::string sidecar = SidecarOf(from);
        struct stat sc;
        ::unlink(SidecarOf(to).c_str());
        if (lstat(sidecar.c_str(), &sc) == 0 && S_ISREG(sc.st_mode))
            err = CopyFileData(sidecar, SidecarOf(to), sc);
    }
    if (err != kFileOk) {
        struct stat partial;
        if (lstat(to.c_str(), &partial) == 0) {
            if (S_ISDIR(partial.st_mode))
                DeleteTree(to, 0);
            else
                ::unlink(to.c_str());
        }
        ::unlink(SidecarOf(to).c_str());
        if (!aside.empty()) {
            ::rename(aside.c_str(), to.c_str());
            ::rename(SidecarOf(aside).c_str(), SidecarOf(to).c_str());
        }
        return err;
    }
    if (!aside.empty()) {
        struct stat old;
        if (lstat(aside.c_str(), &old) == 0) {
            if (S_ISDIR(old.st_mode))
                DeleteTree(aside, 0);
            else
                ::unlink(aside.c_str());
        }
        ::unlink(SidecarOf(aside).c_str());
    }
    if (copy)
        copy->Assign(Utf8ToWide(to));
    return kFileOk;
}

namespace {

// Deeper than this, a folder's items are left: each level holds a
// descriptor open.
constexpr int kMostEmptyDepth = 256;

bool EmptyFolderAt(int folder, int depth)
{
    struct statx st;
    if (depth > kMostEmptyDepth || !MountStat(folder, "", st) || !S_ISDIR(st.stx_mode))
        return false;
    // The folders inside are judged on the way down; the one it starts
    // from must be on the mount of the folder that holds it.
    if (depth == 0 && IsMountPoint(folder, std::string(), st))
        return false;
    ::fchmod(folder, (st.stx_mode & 07777) | S_IRWXU);
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir))
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            names.emplace_back(e->d_name);
    ::closedir(dir);
    bool emptied = true;
    for (const std::string& name : names) {
        struct stat cs;
        if (::fstatat(folder, name.c_str(), &cs, AT_SYMLINK_NOFOLLOW) != 0) {
            emptied = emptied && errno == ENOENT;
            continue;
        }
        if (!S_ISDIR(cs.st_mode)) {
            if (::unlinkat(folder, name.c_str(), 0) != 0 && errno != ENOENT)
                emptied = false;
            continue;
        }
        const int child = ::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            emptied = emptied && errno == ENOENT;
            continue;
        }
        // The folder is judged by the descriptor that would be emptied: a
        // file system mounted at its name stays as it is.
        struct statx held;
        const bool ours = MountStat(child, "", held) && !OnOtherFileSystem(st, held);
        if (ours)
            EmptyFolderAt(child, depth + 1);
        ::close(child);
        if (!ours || (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT))
            emptied = false;
    }
    return emptied;
}

} // namespace

bool EmptyFolderAt(int folder) { return EmptyFolderAt(folder, 0); }

void CountAsMountPointForTests(const Path& folder)
{
    struct stat st;
    const std::string native = Native(folder);
    if (native.empty())
        TestMountPoints().clear();
    else if (::lstat(native.c_str(), &st) == 0)
        TestMountPoints().emplace_back(st.st_dev, st.st_ino);
}

int DeleteFolderTree(const Path& folder)
{
    const std::string native = Native(folder);
    if (native.empty())
        return kFileParamError;
    const int err = DeleteTree(native, 0);
    if (err == kFileOk)
        ::unlink(SidecarOf(native).c_str());
    return err;
}

// ---- putting built items in place

namespace {

// Deletes whatever stands at the path (a folder with its contents), with
// its sidecar. kFileOk once it is gone; kFileBusy when what another file
// system mounted inside it holds stays, with the folders that lead to it;
// else why some of it is still there.
int RemoveAnyItem(const std::string& native)
{
    struct stat st;
    if (lstat(native.c_str(), &st) != 0)
        return kFileOk;
    int err = kFileOk;
    if (S_ISDIR(st.st_mode))
        err = DeleteTree(native, 0);
    else if (::unlink(native.c_str()) != 0)
        err = ErrnoToFileError(errno);
    ::unlink(SidecarOf(native).c_str());
    return err != kFileOk && lstat(native.c_str(), &st) != 0 && errno == ENOENT ? kFileOk : err;
}

// What could not be removed of the item that was replaced stays under its
// hidden name, for good: the run's closing message says so, and where.
void TellLeftBehind(const Path& target, const std::string& left, int err)
{
    if (err == kFileOk)
        return;
    const wchar_t* why
        = err == kFileBusy ? L"a file system mounted inside it is kept as it is" : L"some of it could not be deleted";
    RunNotes::Tell(L"The old \u201C" + target.GetFileName()
        + L"\u201D was replaced, but not all of it could be removed (" + why + L"): what is left of it is in \u201C"
        + Utf8ToWide(left) + L"\u201D.");
}

// The built item's sidecar becomes the target's; a target without one loses
// the old item's.
void MoveSidecar(const std::string& built, const std::string& target)
{
    if (::rename(SidecarOf(built).c_str(), SidecarOf(target).c_str()) != 0)
        ::unlink(SidecarOf(target).c_str());
}

} // namespace

bool PutItemInPlace(const Path& built, const Path& target, bool replace)
{
    const std::string from = Native(built);
    const std::string to = Native(target);
    if (from.empty() || to.empty() || !IsSingleComponentName(target.GetFileName())) {
        errno = EINVAL;
        return false;
    }
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        MoveSidecar(from, to);
        return true;
    }
    if (errno != EEXIST && errno != EINVAL)
        return false;
    struct stat st;
    if (lstat(to.c_str(), &st) != 0) {
        // A file system without the no-replace rename, and nothing there.
        if (::rename(from.c_str(), to.c_str()) != 0)
            return false;
        MoveSidecar(from, to);
        return true;
    }
    if (!replace) {
        errno = EEXIST;
        return false;
    }
    // Once swapped, the built item's name holds the old item: a process
    // killed before it is deleted leaves that to the next start.
    IntermediateWillHold(from, to);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        MoveSidecar(from, to);
        // The old item now carries the built one's name.
        TellLeftBehind(target, from, RemoveAnyItem(from));
        return true;
    }
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // No swap on this file system: the old item steps aside and comes back
    // when the new one cannot take its place. Should the process die
    // between the two renames, the next start puts it back.
    std::string aside;
    if (!StepAside(to, from, &aside))
        return false;
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int error = errno;
        // Still aside, it stays recorded: the next start puts it back.
        if (::rename(aside.c_str(), to.c_str()) == 0)
            IntermediateDone(aside);
        errno = error;
        return false;
    }
    MoveSidecar(from, to);
    TellLeftBehind(target, aside, RemoveAnyItem(aside));
    IntermediateDone(aside);
    return true;
}

// ---- Why a save failed

namespace {

thread_local WriteErrorWatch* g_watch = nullptr;
int g_write_fault = 0;

} // namespace

WriteErrorWatch::WriteErrorWatch()
    : outer_(g_watch)
{
    g_watch = this;
}

WriteErrorWatch::~WriteErrorWatch() { g_watch = outer_; }

void NoteWriteError(int error)
{
    for (WriteErrorWatch* w = g_watch; w && error != 0; w = w->outer_)
        if (w->error_ == 0)
            w->error_ = error;
}

void SetWriteFaultForTests(int error) { g_write_fault = error; }

// ---- AtomicFile

AtomicFile::~AtomicFile() { Abort(); }

bool AtomicFile::Fail(int error)
{
    failed_ = true;
    if (error_ == 0)
        error_ = error;
    NoteWriteError(error);
    return false;
}

bool AtomicFile::Open(const Path& target, const FileTypeInfo* info, bool replace)
{
    Abort();
    error_ = 0;
    const std::string native = Native(target);
    if (native.empty() || target.HasDirectoryPath() || !IsSingleComponentName(target.GetFileName()))
        return Fail(native.size() >= PATH_MAX || NameOf(native).size() > NAME_MAX ? ENAMETOOLONG : EINVAL);
    struct stat st;
    if (lstat(native.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || !replace))
        return Fail(S_ISDIR(st.st_mode) ? EISDIR : EEXIST);
    fd_ = OpenUnnamedFile(ParentOf(native));
    unnamed_ = fd_ >= 0;
    std::string templ;
    if (!unnamed_) {
        fd_ = MakeHiddenFile(ParentOf(native), "." + NameOf(native) + ".", &templ);
        if (fd_ < 0)
            return Fail(errno);
    }
    // mkstemp makes the file private; a saved file gets the usual rights.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    tempName_ = templ;
    target_ = Path(Utf8ToWide(native));
    replace_ = replace;
    failed_ = false;
    hasInfo_ = info != nullptr;
    if (info)
        info_ = *info;
    return true;
}

namespace {

bool WriteAll(int fd, const void* data, std::size_t size, bool watched)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that took nothing without an error ran out of room.
            if (n == 0)
                errno = ENOSPC;
            if (watched)
                NoteWriteError(errno);
            return false;
        }
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

bool WriteAllBytes(int fd, const void* data, std::size_t size) { return WriteAll(fd, data, size, true); }

bool WriteBookkeepingBytes(int fd, const void* data, std::size_t size) { return WriteAll(fd, data, size, false); }

bool AtomicFile::Write(const void* data, std::size_t size)
{
    if (fd_ < 0)
        return Fail(EBADF);
    if (!WriteAllBytes(fd_, data, size))
        return Fail(errno);
    return true;
}

void AtomicFile::SetFailed(int error)
{
    failed_ = true;
    if (error != 0)
        Fail(error);
}

bool AtomicFile::Commit()
{
    if (fd_ < 0)
        return false;
    bool ok = !failed_;
    // The last chance for the disk to refuse: a full disk or quota, or a
    // failing device, often shows only when the data is flushed.
    if (ok && g_write_fault != 0)
        ok = Fail(g_write_fault);
    if (ok && ::fsync(fd_) != 0)
        ok = Fail(errno);
    const std::string native = Native(target_);
    // A target that is itself an intermediate (a run's movie) is known by
    // the file that takes its name before it takes it.
    if (ok)
        IntermediateIsFile(native, fd_);
    if (unnamed_) {
        // The file gets its name while it is still open: closed unnamed, it
        // would be gone.
        if (ok && replace_) {
            struct stat st;
            if (lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                ok = Fail(EISDIR);
            else if (!LinkUnnamedFileOver(fd_, native))
                ok = Fail(errno);
        } else if (ok && !LinkUnnamedFile(fd_, native)) {
            // linkat refuses to replace an item that appeared meanwhile.
            ok = Fail(errno);
        }
        if (::close(fd_) != 0 && ok)
            ok = Fail(errno);
        fd_ = -1;
        unnamed_ = false;
        if (!ok)
            return false;
        ::unlink(SidecarOf(native).c_str());
        return ApplyTypeInfo(native, hasInfo_ ? &info_ : nullptr);
    }
    if (::close(fd_) != 0 && ok)
        ok = Fail(errno);
    fd_ = -1;
    if (ok) {
        if (replace_) {
            struct stat st;
            if (lstat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                ok = Fail(EISDIR);
            else if (::rename(tempName_.c_str(), native.c_str()) != 0)
                ok = Fail(errno);
        } else if (::link(tempName_.c_str(), native.c_str()) != 0) {
            // link() refuses to replace an item that appeared meanwhile.
            ok = Fail(errno);
        }
    }
    ::unlink(tempName_.c_str());
    IntermediateDone(tempName_);
    tempName_.clear();
    if (!ok)
        return false;
    ::unlink(SidecarOf(native).c_str()); // the replaced file's information goes with it
    return ApplyTypeInfo(native, hasInfo_ ? &info_ : nullptr);
}

void AtomicFile::Abort()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    unnamed_ = false;
    if (!tempName_.empty()) {
        ::unlink(tempName_.c_str());
        IntermediateDone(tempName_);
    }
    tempName_.clear();
}

bool ReadRegularFile(const std::string& native, int64_t maxBytes, std::vector<uint8_t>* bytes)
{
    // O_NONBLOCK so that a pipe without a writer is refused below instead of
    // holding the open; reads of a regular file are not affected by it.
    int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= maxBytes;
    if (ok) {
        try {
            bytes->resize(size_t(st.st_size));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    size_t done = 0;
    while (ok && done < bytes->size()) {
        ssize_t n = ::read(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ok = false;
        else
            done += size_t(n);
    }
    ::close(fd);
    return ok;
}
