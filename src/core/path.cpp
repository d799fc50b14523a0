#include "core/path.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/intermediates.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/user_dirs.h"
#include "core/wide_string.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// The name of the private temporary folder once created (e.g. "_quillet-Ab3xQz").
std::wstring& AppTempFolderName()
{
    static std::wstring name;
    return name;
}

// The folder that holds it, with one trailing "/": the runtime folder, or
// the cache folder's place when the runtime folder could not hold one.
std::wstring& AppTempFolderParent()
{
    static std::wstring parent;
    return parent;
}

// The private temporary folder of this process, held open and locked for as
// long as the process runs; the system drops the lock however the process
// ends, so a folder of our name whose lock can be taken is left over.
int& TempLockDescriptor()
{
    static int fd = -1;
    return fd;
}

// Opens folder and takes its lock; -1 when someone else holds it.
int LockFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Takes the lock of a fresh private folder and keeps it for the whole run.
// Another process clearing left-over folders can take the lock between
// mkdtemp and here and delete the folder; then the lock is refused, or the
// folder held is no longer the one of that name, and a new one is made.
bool LockTempFolder(const std::string& folder)
{
    const int fd = LockFolder(folder);
    if (fd < 0)
        return false;
    struct stat held, named;
    if (::fstat(fd, &held) != 0 || ::lstat(folder.c_str(), &named) != 0 || held.st_dev != named.st_dev
        || held.st_ino != named.st_ino) {
        ::close(fd);
        return false;
    }
    if (TempLockDescriptor() >= 0)
        ::close(TempLockDescriptor());
    TempLockDescriptor() = fd;
    return true;
}

// Deletes the private folders "<prefix>-XXXXXX" in parent that this user's
// processes left behind, with what their records list as made in the
// user's folders and never finished. Only a folder as we make them is
// touched: a real folder (not a link), the user's own, of mode 0700, whose
// lock nobody holds, and whose record, if it has one, proves to be ours;
// anything else of that name (an archive unpacked there, say) is not
// ours. The lock is kept while the folder is deleted, so its
// maker, should it still be starting, sees it taken and makes another.
void RemoveLeftTempFolders(const std::string& parent, const std::string& prefix)
{
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parentFd < 0)
        return;
    const int listed = ::openat(parentFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        ::close(parentFd);
        return;
    }
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() == prefix.size() + 7 && name.compare(0, prefix.size() + 1, prefix + "-") == 0)
            candidates.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : candidates) {
        const int fd = ::openat(parentFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) != 0 || st.st_uid != ::getuid() || (st.st_mode & 07777) != 0700
            || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        // A record that does not prove to be ours leaves the folder as it
        // is: nothing it holds is acted on.
        if (!RemoveRecordedIntermediates(fd, name)) {
            ::close(fd);
            continue;
        }
        EmptyFolderAt(fd);
        ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);
        ::close(fd);
    }
    ::close(parentFd);
}

std::wstring EnvFolder(const char* variable, const char* homeFallback)
{
    return Utf8ToWide(XdgBaseFolder(variable, homeFallback));
}

// The first line of every alert that says no private folder can be had;
// the lines after it name each place looked at.
const wchar_t kNoPrivateFolder[] = L"No private folder for temporary files could be made.";

// A folder's path in quotes, as an alert names it.
std::wstring Quoted(std::wstring folder)
{
    while (folder.size() > 1 && folder.back() == L'/')
        folder.pop_back();
    return L"\u201C" + folder + L"\u201D";
}

// What keeps the item looked at (lstat) from being a folder of the user's
// own: a link, no folder, or another user's; empty when it is one.
std::wstring NotOwnFolder(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return L"is a link.";
    if (!S_ISDIR(st.st_mode))
        return L"is not a folder.";
    if (st.st_uid != ::getuid())
        return L"belongs to another user.";
    return {};
}

// Why the runtime folder the environment names is not used for private
// folders; empty when it is: a real folder (not a link), the user's own,
// that nobody else may enter.
std::wstring RuntimeFolderProblem(const char* runtime)
{
    if (!runtime || !*runtime)
        return L"$XDG_RUNTIME_DIR is not set.";
    const std::wstring named = L"The runtime folder " + Quoted(Utf8ToWide(runtime)) + L" ($XDG_RUNTIME_DIR) ";
    if (runtime[0] != '/')
        return named + L"is not a full path.";
    struct stat st;
    if (::lstat(runtime, &st) != 0)
        return named + L"cannot be used. " + SystemReason(errno);
    if (const std::wstring problem = NotOwnFolder(st); !problem.empty())
        return named + problem;
    if ((st.st_mode & 07777) != 0700)
        return named + L"may be entered by other users.";
    return {};
}

// Why a folder of the user's own could not be had at the path, from what
// stands there and the error the attempt met.
std::wstring OwnFolderProblem(const std::string& folder, int error)
{
    const std::wstring named = Quoted(Utf8ToWide(folder)) + L" ";
    struct stat st;
    if (::lstat(folder.c_str(), &st) != 0)
        return named + L"could not be made. " + SystemReason(error);
    if (const std::wstring problem = NotOwnFolder(st); !problem.empty())
        return named + problem;
    return named + L"could not be made yours alone. " + SystemReason(error);
}

// The cache folder's place for private folders ($XDG_CACHE_HOME/quillet),
// made for the user alone; empty, with what stood in its way for the
// alert, when it cannot be had.
std::string CachePlace(std::wstring& problem)
{
    const std::wstring cache = EnvFolder("XDG_CACHE_HOME", ".cache");
    std::string folder;
    if (cache.empty()) {
        problem = L"No cache folder is known: neither $XDG_CACHE_HOME nor $HOME names one.";
        return {};
    }
    if (!WideToUtf8(cache + L"/quillet", folder) || !MakeOwnFolder(folder)) {
        problem = OwnFolderProblem(folder, errno);
        return {};
    }
    return folder;
}

// The places where private folders are made that exist now as folders of
// the user's own, without making any: where left-over ones are looked for.
std::vector<std::string> PrivatePlaces()
{
    std::vector<std::string> places;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (RuntimeFolderProblem(runtime).empty())
        places.emplace_back(runtime);
    std::string cache;
    struct stat st;
    if (const std::wstring base = EnvFolder("XDG_CACHE_HOME", ".cache"); !base.empty()
        && WideToUtf8(base + L"/quillet", cache) && ::lstat(cache.c_str(), &st) == 0 && NotOwnFolder(st).empty())
        places.push_back(cache);
    for (std::string& place : places)
        while (place.size() > 1 && place.back() == '/')
            place.pop_back();
    return places;
}

// Makes and locks a private folder "<prefix>-XXXXXX" in parent; false with
// the line of the alert that says why not.
bool MakePrivateFolderIn(const std::string& parent, const std::string& prefix, std::wstring& problem)
{
    Path place(Utf8ToWide(parent));
    place.AddTrailingSlash();
    std::string templ;
    if (!Path(place.GetText() + Utf8ToWide(prefix) + L"-XXXXXX").GetNativePath(templ)) {
        problem = Quoted(place.GetText()) + L" could not hold one. " + SystemReason(EINVAL);
        return false;
    }
    for (int attempt = 0; attempt < 10; ++attempt) {
        std::vector<char> buf(templ.begin(), templ.end());
        buf.push_back('\0');
        if (!mkdtemp(buf.data())) { // mkdtemp makes it 0700
            problem = Quoted(place.GetText()) + L" could not hold one. " + SystemReason(errno);
            return false;
        }
        if (LockTempFolder(buf.data())) {
            AppTempFolderName() = Path(Utf8ToWide(buf.data())).GetFileName();
            AppTempFolderParent() = place.GetText();
            return true;
        }
        ::rmdir(buf.data());
    }
    problem = Quoted(place.GetText()) + L" could not hold one: each folder made there was taken by another process.";
    return false;
}

std::wstring ExecutableFolder()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec)
        return std::wstring();
    return Utf8ToWide(exe.parent_path().string());
}

std::vector<std::wstring> SplitComponents(const std::wstring& text)
{
    std::vector<std::wstring> parts;
    size_t start = 0;
    for (;;) {
        size_t slash = text.find(L'/', start);
        if (slash == std::wstring::npos) {
            parts.push_back(text.substr(start));
            break;
        }
        parts.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// The components of a full path without the empty and "." ones in its
// middle and with each ".." taken back, as reading the path again resolves
// them; the root's empty first component and a folder's empty last one
// stay.
std::vector<std::wstring> NormalComponents(const std::vector<std::wstring>& parts)
{
    std::vector<std::wstring> normal;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::wstring& p = parts[i];
        const bool first = i == 0, last = i + 1 == parts.size();
        if (first) {
            normal.push_back(p);
        } else if (p == L"..") {
            if (normal.size() > 1)
                normal.pop_back();
            if (last)
                normal.push_back(std::wstring());
        } else if (p == L".") {
            if (last)
                normal.push_back(std::wstring());
        } else if (!p.empty() || last) {
            normal.push_back(p);
        }
    }
    return normal;
}

struct FolderListing {
    fs::directory_iterator it;
    bool open = false;
    fs::path folder;
};

FolderListing& Listing()
{
    static FolderListing listing;
    return listing;
}

// Sidecars are our own bookkeeping, not items of their own.
bool IsSidecarOfSibling(const fs::path& entry)
{
    const std::string name = entry.filename().string();
    if (name.size() < 3 || name.compare(0, 2, "._") != 0)
        return false;
    std::error_code ec;
    return fs::exists(fs::symlink_status(entry.parent_path() / name.substr(2), ec));
}

bool NextListed(Path& item, bool* isFolder)
{
    FolderListing& l = Listing();
    std::error_code ec;
    while (l.open && l.it != fs::directory_iterator()) {
        const fs::directory_entry entry = *l.it;
        l.it.increment(ec);
        if (ec)
            l.open = false;
        if (IsSidecarOfSibling(entry.path()))
            continue;
        const bool folder = entry.is_directory(ec) && !entry.is_symlink(ec);
        item.Assign(Utf8ToWide(entry.path().string()) + (folder ? L"/" : L""));
        if (isFolder)
            *isFolder = folder;
        return true;
    }
    l.open = false;
    return false;
}

// The reaping threads are detached and may finish while the program exits:
// what they touch is never destroyed, so a late one cannot corrupt the heap.
std::mutex& LaunchedMutex()
{
    static auto* m = new std::mutex;
    return *m;
}
std::set<pid_t>& LaunchedProcesses()
{
    static auto* pids = new std::set<pid_t>;
    return *pids;
}
// How the processes we started ended (the wait status), the latest few.
std::map<pid_t, int>& EndedProcesses()
{
    static auto* ended = new std::map<pid_t, int>;
    return *ended;
}
constexpr size_t kEndedKept = 64;

// Starts argv[0] (searched in PATH when searchPath) with no shell; a waiting
// thread reaps the child so it never lingers as a zombie.
bool Spawn(const std::vector<std::string>& args, bool searchPath, pid_t* pid)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    const int rc = searchPath ? posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ)
                              : posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ);
    if (rc != 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(LaunchedMutex());
        LaunchedProcesses().insert(child);
        EndedProcesses().erase(child);
    }
    std::thread([child] {
        int status = 0;
        pid_t reaped = 0;
        while ((reaped = waitpid(child, &status, 0)) < 0 && errno == EINTR) { }
        std::lock_guard<std::mutex> lock(LaunchedMutex());
        LaunchedProcesses().erase(child);
        // A child someone else reaped ended in a way nobody knows.
        if (reaped != child)
            return;
        auto& ended = EndedProcesses();
        if (ended.size() >= kEndedKept)
            ended.erase(ended.begin());
        ended[child] = status;
    }).detach();
    if (pid)
        *pid = child;
    return true;
}

} // namespace

bool IsSingleComponentName(const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L"..")
        return false;
    for (wchar_t c : name)
        if (c == 0 || IsSeparator(c))
            return false;
    return true;
}

bool Path::AssignFromURL(const std::wstring& url)
{
    static const std::wstring kLocal = L"file://localhost/";
    static const std::wstring kPlain = L"file:///";
    size_t start;
    if (CompareNoCase(url.substr(0, kPlain.size()).c_str(), kPlain.c_str()) == 0)
        start = kPlain.size() - 1;
    else if (CompareNoCase(url.substr(0, kLocal.size()).c_str(), kLocal.c_str()) == 0)
        start = kLocal.size() - 1;
    else
        return false;
    // Percent escapes stand for UTF-8 bytes.
    std::string bytes;
    for (size_t i = start; i < url.size(); ++i) {
        const wchar_t c = url[i];
        if (c == L'?' || c == L'#')
            break;
        if (c == L'%') {
            auto hex = [](wchar_t h) {
                return h >= L'0' && h <= L'9' ? h - L'0'
                    : h >= L'a' && h <= L'f'  ? h - L'a' + 10
                    : h >= L'A' && h <= L'F'  ? h - L'A' + 10
                                              : -1;
            };
            if (i + 2 >= url.size() || hex(url[i + 1]) < 0 || hex(url[i + 2]) < 0)
                return false;
            const int byte = hex(url[i + 1]) * 16 + hex(url[i + 2]);
            if (byte == 0)
                return false;
            bytes.push_back(static_cast<char>(byte));
            i += 2;
        } else {
            std::string utf8;
            if (!WideToUtf8(std::wstring(1, c), utf8))
                return false;
            bytes += utf8;
        }
    }
    text_ = Utf8ToWide(bytes);
    if (!HasDirectoryPath() && IsFolder())
        AddTrailingSlash();
    return true;
}

bool Path::AssignFromFSRef(const Path& reference)
{
    std::string native;
    if (!reference.GetNativePath(native))
        return false;
    std::error_code ec;
    const fs::path resolved = fs::canonical(native, ec);
    if (ec)
        return false;
    text_ = Utf8ToWide(resolved.string());
    return true;
}

// ---- text operations

std::wstring Path::GetFullPath(int style) const
{
    if (text_.empty())
        return std::wstring();
    std::wstring full = text_;
    if (IsRelative()) {
        Path app(GetApplicationPath());
        app.AddTrailingSlash();
        full = app.text_ + text_;
    }
    if (style == 1) {
        // HFS: the volume name first, components joined by ":"; a folder ends
        // with ":". Our volumes are the root folder, named after nothing.
        std::wstring hfs;
        const bool folder = !full.empty() && full.back() == L'/';
        std::vector<std::wstring> parts = SplitComponents(full);
        for (const std::wstring& p : parts) {
            if (p.empty())
                continue;
            if (!hfs.empty())
                hfs += L':';
            std::wstring q = p;
            std::replace(q.begin(), q.end(), L':', L'/');
            hfs += q;
        }
        if (folder)
            hfs += L':';
        return hfs;
    }
    return full;
}

void Path::AddTrailingSlash()
{
    if (text_.empty())
        return;
    while (!text_.empty() && IsSeparator(text_.back()))
        text_.pop_back();
    text_ += L'/';
}

bool Path::IsRelative() const { return !text_.empty() && !IsSeparator(text_[0]); }

int Path::GetPathStyle() const
{
    if (text_.find(L':') != std::wstring::npos && text_.find(L'/') == std::wstring::npos
        && text_.find(L"://") == std::wstring::npos)
        return 1;
    return 0;
}

std::wstring Path::GetParent(bool trailingSlash) const
{
    if (text_.empty())
        return std::wstring();
    std::wstring t = text_;
    while (t.size() > 1 && IsSeparator(t.back()))
        t.pop_back();
    size_t cut = std::wstring::npos;
    for (size_t i = t.size(); i > 0; --i)
        if (IsSeparator(t[i - 1])) {
            cut = i - 1;
            break;
        }
    std::wstring parent;
    if (cut == std::wstring::npos) {
        parent = L"."; // a bare relative name lies in the current folder
    } else if (cut == 0) {
        parent = L"/";
        return parent;
    } else {
        parent = t.substr(0, cut);
    }
    if (trailingSlash)
        parent += L'/';
    return parent;
}

std::wstring Path::GetFileName(bool withoutExtension) const
{
    if (text_.empty())
        return std::wstring();
    std::wstring t = text_;
    while (t.size() > 1 && IsSeparator(t.back()))
        t.pop_back();
    size_t start = 0;
    for (size_t i = t.size(); i > 0; --i)
        if (IsSeparator(t[i - 1])) {
            start = i;
            break;
        }
    std::wstring name = t.substr(start);
    if (withoutExtension) {
        const size_t dot = name.rfind(L'.');
        if (dot != std::wstring::npos)
            name.erase(dot);
    }
    return name;
}

std::wstring Path::GetExtension(bool withDot) const
{
    const std::wstring name = GetFileName(false);
    const size_t dot = name.rfind(L'.');
    if (dot == std::wstring::npos)
        return std::wstring();
    return name.substr(withDot ? dot : dot + 1);
}

bool Path::SetFileName(const std::wstring& name)
{
    if (!IsSingleComponentName(name))
        return false;
    if (text_.empty()) {
        text_ = name;
        return true;
    }
    if (IsSeparator(text_.back())) {
        AddTrailingSlash();
        text_ += name;
        return true;
    }
    size_t cut = std::wstring::npos;
    for (size_t i = text_.size(); i > 0; --i)
        if (IsSeparator(text_[i - 1])) {
            cut = i - 1;
            break;
        }
    text_ = (cut == std::wstring::npos) ? name : text_.substr(0, cut) + L"/" + name;
    return true;
}

void Path::ReplaceExtension(const std::wstring& extension)
{
    size_t lastSep = std::wstring::npos;
    for (size_t i = text_.size(); i > 0; --i)
        if (IsSeparator(text_[i - 1])) {
            lastSep = i - 1;
            break;
        }
    const size_t dot = text_.rfind(L'.');
    if (dot != std::wstring::npos && (lastSep == std::wstring::npos || dot > lastSep))
        text_.erase(dot);
    text_ += extension;
}

bool Path::Combine(const std::wstring& name, const Path& folder)
{
    if (!IsSingleComponentName(name))
        return false;
    Path f(folder.GetFullPath());
    if (f.IsEmpty())
        f.text_ = L"/";
    f.AddTrailingSlash();
    text_ = f.text_ + name;
    return true;
}

bool Path::InApplicationFolder(const std::wstring& name, bool processFile)
{
    const std::wstring folder = processFile ? ExecutableFolder() : GetApplicationPath();
    if (folder.empty())
        return false;
    Path f(folder);
    f.AddTrailingSlash();
    text_ = f.text_ + name;
    return true;
}

std::wstring Path::MakeRelative(const Path& base, const Path& target)
{
    const std::wstring t = target.GetFullPath();
    if (t.empty())
        return std::wstring();
    const std::wstring b = base.GetFullPath();
    const size_t slash = b.rfind(L'/');
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : b.substr(0, slash);
    const std::vector<std::wstring> d = NormalComponents(SplitComponents(folder));
    const std::vector<std::wstring> tc = NormalComponents(SplitComponents(t));
    size_t shared = 0;
    while (shared < d.size() && shared < tc.size() && d[shared] == tc[shared])
        ++shared;
    std::wstring result;
    for (size_t i = shared; i < d.size(); ++i)
        result += L"../";
    if (result.empty())
        result = L"./";
    for (size_t i = shared; i < tc.size(); ++i) {
        result += tc[i];
        if (i + 1 < tc.size())
            result += L'/';
    }
    return result;
}

std::wstring Path::MakeAbsolute(const Path& relative, const Path& base)
{
    if (!relative.IsRelative())
        return relative.GetFullPath();
    std::wstring buffer = base.IsFolder() ? base.GetFullPath() : Path(base.GetFullPath()).GetParent(false);
    if (!buffer.empty() && IsSeparator(buffer.back()))
        buffer.pop_back();
    const std::wstring& r = relative.text_;
    size_t i = 0;
    while (i < r.size()) {
        if (IsSeparator(r[i])) {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < r.size() && !IsSeparator(r[j]))
            ++j;
        const std::wstring token = r.substr(i, j - i);
        i = j;
        if (token == L"..") {
            while (!buffer.empty() && IsSeparator(buffer.back()))
                buffer.pop_back();
            size_t cut = std::wstring::npos;
            for (size_t k = buffer.size(); k > 0; --k)
                if (IsSeparator(buffer[k - 1])) {
                    cut = k - 1;
                    break;
                }
            buffer = cut == std::wstring::npos ? std::wstring() : buffer.substr(0, cut);
        } else if (token == L".") {
            if (buffer.empty() || !IsSeparator(buffer.back()))
                buffer += L'/';
        } else {
            if (buffer.empty() || !IsSeparator(buffer.back()))
                buffer += L'/';
            buffer += token;
        }
    }
    if (buffer.empty())
        return L"/";
    Path result(buffer);
    if (result.IsFolder()) {
        result.AddTrailingSlash();
        return result.GetFullPath();
    }
    return buffer;
}

bool Path::operator!=(const Path& other) const
{
    return CompareNoCase(GetFullPath().c_str(), other.GetFullPath().c_str()) != 0;
}

bool Path::CompareFileNames(const Path& a, const Path& b)
{
    return CompareNoCase(a.GetFileName().c_str(), b.GetFileName().c_str()) < 0;
}

// ---- queries

bool Path::GetNativePath(std::string& out) const
{
    out.clear();
    const std::wstring full = GetFullPath();
    if (full.empty() || full.find(L'\0') != std::wstring::npos)
        return false;
    return WideToUtf8(full, out);
}

bool Path::Exists() const
{
    std::string native;
    if (!GetNativePath(native))
        return false;
    struct stat st;
    return lstat(native.c_str(), &st) == 0;
}

bool Path::HasDirectoryPath() const { return !text_.empty() && IsSeparator(text_.back()); }

bool Path::IsFolder() const
{
    std::string native;
    if (!GetNativePath(native))
        return false;
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Path::IsRegularFile() const
{
    std::string native;
    if (!GetNativePath(native))
        return false;
    struct stat st;
    return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

Path Path::GetFSRef() const
{
    std::wstring full = GetFullPath();
    if (full.empty())
        return Path();
    if (full.size() >= 2 && full.back() == L'/')
        full.pop_back();
    Path item(full);
    if (item.Exists())
        return item;
    Path parent(item.GetParent(true));
    return parent.Exists() ? parent : Path();
}

Path Path::GetParentFSRef() const
{
    Path parent(Path(GetFullPath()).GetParent(true));
    return parent.Exists() ? parent : Path();
}

// ---- special places

std::wstring Path::GetApplicationPath()
{
    // Our data tree stands where the application bundle stood: relative
    // paths (such as FX/...) are resolved inside it.
    return GetResourceRoot().GetText();
}

Path Path::GetTempFolder(std::wstring* why)
{
    // Only a place no other user and no unpacked archive puts things in:
    // the user's runtime folder when it is really theirs alone, else a
    // folder of ours in the user's cache folder. A shared temporary folder
    // (/tmp, $TMPDIR) is never used: whatever stands there under our
    // folders' names could be anyone's.
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::wstring runtimeProblem = RuntimeFolderProblem(runtime);
    if (runtimeProblem.empty()) {
        folder = runtime;
    } else {
        std::wstring cacheProblem;
        folder = CachePlace(cacheProblem);
        if (folder.empty()) {
            if (why)
                *why = std::wstring(kNoPrivateFolder) + L"\n" + runtimeProblem + L"\n" + cacheProblem;
            return Path();
        }
    }
    Path p(Utf8ToWide(folder));
    p.AddTrailingSlash();
    return p;
}

Path Path::GetDesktopFolder()
{
    // A folder the environment names is meant for this process (and made
    // when missing); else the one the desktop names, else ~/Desktop when it
    // exists, else home.
    const char* value = std::getenv("XDG_DESKTOP_DIR");
    Path p(value && value[0] == '/' ? Utf8ToWide(value) : Utf8ToWide(DesktopFolder()));
    if (p.IsEmpty())
        return p;
    p.CreateFolder();
    p.AddTrailingSlash();
    return p;
}

Path Path::GetConfigFolder()
{
    std::wstring base = EnvFolder("XDG_CONFIG_HOME", ".config");
    if (base.empty())
        return Path();
    return Path(base + L"/quillet/");
}

Path Path::GetUserDataFolder()
{
    std::wstring base = EnvFolder("XDG_DATA_HOME", ".local/share");
    if (base.empty())
        return Path();
    return Path(base + L"/quillet/");
}

bool Path::SetToBundleResource(const std::wstring& name)
{
    if (name.empty() || name.find(L'\0') != std::wstring::npos)
        return false;
    // The name may reach into a subfolder of the data tree, never above it.
    for (const std::wstring& part : SplitComponents(name))
        if (part == L".." || part.empty())
            return false;
    Path root = GetResourceRoot();
    if (root.IsEmpty())
        return false;
    root.AddTrailingSlash();
    Path candidate(root.text_ + name);
    if (!candidate.Exists())
        return false;
    *this = candidate;
    return true;
}

bool Path::MakeTempPath(const std::wstring& name, bool inSubfolder, std::wstring* why)
{
    if (!IsSingleComponentName(name))
        return false;
    if (!inSubfolder) {
        Path folder = GetTempFolder(why);
        if (folder.IsEmpty())
            return false;
        text_ = folder.text_ + name;
        return true;
    }
    // Temporary files never go straight into the shared folder, where
    // another user could have placed a file of the same name first.
    if (AppTempFolderName().empty() && !CreateAppTempFolder(L"_quillet", why))
        return false;
    text_ = AppTempFolderParent() + AppTempFolderName() + L"/" + name;
    return true;
}

bool Path::CreateAppTempFolder(const std::wstring& name, std::wstring* why)
{
    std::string prefix;
    if (!IsSingleComponentName(name) || !WideToUtf8(name, prefix))
        return false;
    if (!AppTempFolderName().empty() && Path(AppTempFolderParent() + AppTempFolderName()).IsFolder())
        return true;
    RemoveLeftovers(name);
    // The runtime folder when it is the user's alone and can hold one (a
    // read-only one cannot), else the cache folder's place; the alert names
    // each place looked at and what stood in its way.
    std::wstring lines, problem;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    problem = RuntimeFolderProblem(runtime);
    if (problem.empty() && MakePrivateFolderIn(runtime, prefix, problem))
        return true;
    lines += L"\n" + problem;
    const std::string cache = CachePlace(problem);
    if (!cache.empty() && MakePrivateFolderIn(cache, prefix, problem))
        return true;
    lines += L"\n" + problem;
    if (why)
        *why = kNoPrivateFolder + lines;
    return false;
}

std::wstring Path::TempWriteFailure(const std::wstring& what, int error)
{
    return WithSystemReason(what + L" could not be written in the temporary folder "
            + Quoted(AppTempFolderParent() + AppTempFolderName()) + L".",
        error != 0 ? error : EIO);
}

bool Path::RemoveLeftovers(const std::wstring& name)
{
    std::string prefix;
    if (!IsSingleComponentName(name) || !WideToUtf8(name, prefix))
        return false;
    // Both places: a run whose runtime folder could not hold its private
    // folder left it in the cache folder's place.
    const std::vector<std::string> places = PrivatePlaces();
    for (const std::string& parent : places)
        RemoveLeftTempFolders(parent, prefix);
    RemoveUnfinishedKeys();
    return !places.empty();
}

void Path::RemoveAppTempFolder()
{
    if (AppTempFolderName().empty())
        return;
    Path folder(AppTempFolderParent() + AppTempFolderName());
    // What the record still lists as unfinished goes first: without the
    // record, no later start could find it.
    if (TempLockDescriptor() >= 0)
        RemoveRecordedIntermediates(TempLockDescriptor(), WideToUtf8Lossy(AppTempFolderName()));
    DeleteFolderTree(folder);
    AppTempFolderName().clear();
    AppTempFolderParent().clear();
    if (TempLockDescriptor() >= 0)
        ::close(TempLockDescriptor());
    TempLockDescriptor() = -1;
}

// ---- actions

bool Path::CreateFolder()
{
    if (Exists())
        return true;
    std::string native;
    if (!GetNativePath(native))
        return false;
    while (native.size() > 1 && native.back() == '/')
        native.pop_back();
    if (mkdir(native.c_str(), 0777) != 0)
        return false;
    return true;
}

bool Path::CreateFile(const FileTypeInfo* info, bool replace) { return CreateFileAt(*this, info, replace); }

bool Path::DeleteFile(bool force)
{
    if (!Exists())
        return true;
    return DeleteRef(*this);
}

bool Path::Delete(bool recursive)
{
    if (!Exists())
        return false;
    if (DeleteRef(*this))
        return true;
    if (recursive && IsFolder())
        return DeleteFolderTree(*this) == kFileOk;
    return false;
}

bool Path::Rename(const std::wstring& newName)
{
    if (!IsSingleComponentName(newName))
        return false;
    Path renamed;
    if (RenameRef(*this, newName, &renamed)) {
        *this = renamed;
        return true;
    }
    Path other(GetParent(true) + newName);
    if (!other.Exists() || !other.DeleteFile(false))
        return false;
    if (!RenameRef(*this, newName, &renamed))
        return false;
    *this = renamed;
    return true;
}

bool Path::RenameToBackup(const Path& source, bool replace)
{
    if (!source.Exists())
        return false;
    std::wstring full = source.GetFullPath();
    while (full.size() > 1 && full.back() == L'/')
        full.pop_back();
    Path backup(full + L"~");
    if (backup.Exists()) {
        if (!replace || !backup.Delete(true))
            return false;
    }
    if (!RenameRef(Path(full), backup.GetFileName(), nullptr))
        return false;
    *this = backup;
    return true;
}

bool Path::MakeUnique(const Path& path)
{
    const std::wstring ext = path.GetExtension(true);
    std::wstring stem = path.GetFullPath();
    stem.erase(stem.size() - ext.size());
    Path candidate(stem + L"__" + ext);
    if (!candidate.Exists()) {
        *this = candidate;
        return true;
    }
    for (int i = 0; i <= 999; ++i) {
        candidate.Assign(stem + L"__" + IntToWideString(i) + ext);
        if (!candidate.Exists()) {
            *this = candidate;
            return true;
        }
    }
    return false;
}

bool Path::Copy(const Path& destinationFolder, int duplicateAction)
{
    return CopyObjectTree(*this, destinationFolder, duplicateAction, nullptr) == kFileOk;
}

FILE* Path::OpenFile(const char* mode) const
{
    std::string native;
    if (!mode || !GetNativePath(native))
        return nullptr;
    return std::fopen(native.c_str(), mode);
}

bool Path::OpenFStream(std::fstream& stream, std::ios_base::openmode mode) const
{
    std::string native;
    if (!GetNativePath(native))
        return false;
    stream.open(native, mode);
    return stream.is_open();
}

// ---- listing

bool Path::FindFirstItem(Path& item, bool* isFolder) const
{
    CloseFolderIterator();
    std::string native;
    if (!GetNativePath(native))
        return false;
    FolderListing& l = Listing();
    std::error_code ec;
    l.it = fs::directory_iterator(native, ec);
    if (ec)
        return false;
    l.open = true;
    return NextListed(item, isFolder);
}

bool Path::FindNextItem(Path& item, bool* isFolder) { return NextListed(item, isFolder); }

bool CloseFolderIterator()
{
    FolderListing& l = Listing();
    l.it = fs::directory_iterator();
    l.open = false;
    return true;
}

// ---- applications

bool Path::LaunchApplication(pid_t* pid) const { return LaunchApplication({}, pid); }

bool Path::LaunchApplication(const std::vector<std::string>& arguments, pid_t* pid) const
{
    if (pid)
        *pid = 0;
    std::string native;
    if (!GetNativePath(native) || !IsRegularFile() || access(native.c_str(), X_OK) != 0)
        return false;
    std::vector<std::string> args{native};
    args.insert(args.end(), arguments.begin(), arguments.end());
    return Spawn(args, false, pid);
}

bool Path::OpenInFinder(pid_t* opener) const
{
    if (opener)
        *opener = 0;
    std::string native;
    if (!GetNativePath(native) || !Exists())
        return false;
    return Spawn({"xdg-open", native}, true, opener);
}

bool Path::OpenURL(const std::string& url)
{
    if (url.empty() || url[0] == '-')
        return false;
    return Spawn({"xdg-open", url}, true, nullptr);
}

bool Path::IsApplicationRunning(pid_t pid)
{
    std::lock_guard<std::mutex> lock(LaunchedMutex());
    return pid > 0 && LaunchedProcesses().count(pid) != 0;
}

bool Path::GetExitStatus(pid_t pid, int* status)
{
    std::lock_guard<std::mutex> lock(LaunchedMutex());
    auto it = EndedProcesses().find(pid);
    if (pid <= 0 || it == EndedProcesses().end())
        return false;
    if (status)
        *status = it->second;
    return true;
}

namespace {

// Signals a process only when we started it, it has not been reaped, and it
// still runs the program at the path: a reused process number is never hit.
bool SignalLaunched(const Path& program, pid_t pid, int signal)
{
    // Held across the check and the signal, so the reaper cannot free the
    // number in between.
    std::lock_guard<std::mutex> lock(LaunchedMutex());
    if (pid <= 0 || !LaunchedProcesses().count(pid))
        return false;
    std::string native;
    if (!program.GetNativePath(native))
        return false;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ec);
    if (ec || !fs::equivalent(exe, native, ec))
        return false;
    return kill(pid, signal) == 0;
}

} // namespace

bool Path::QuitApplication(pid_t pid) const { return SignalLaunched(*this, pid, SIGTERM); }

bool Path::KillApplication(pid_t pid) const { return SignalLaunched(*this, pid, SIGKILL); }

// ---- PathList

void PathList::Add(const Path& path) { items_.push_back(new Path(path.GetFullPath())); }

void PathList::Clear()
{
    for (Path* p : items_)
        delete p;
    items_.clear();
}

void PathList::Sort()
{
    std::sort(
        items_.begin(), items_.end(), [](const Path* a, const Path* b) { return Path::CompareFileNames(*a, *b); });
}

PathList& GetProjectPathList()
{
    static PathList list;
    return list;
}

// ---- resource root

#ifndef QUILLET_SOURCE_RESOURCE_DIR
#define QUILLET_SOURCE_RESOURCE_DIR ""
#endif

Path GetResourceRoot()
{
    const char* env = std::getenv("QUILLET_RESOURCE_DIR");
    if (env && env[0] == '/')
        return Path(Utf8ToWide(env));
    const std::wstring exe = ExecutableFolder();
    if (!exe.empty()) {
        Path installed(exe + L"/../share/quillet");
        if (installed.IsFolder()) {
            std::error_code ec;
            std::string native;
            installed.GetNativePath(native);
            fs::path canonical = fs::weakly_canonical(native, ec);
            return ec ? installed : Path(Utf8ToWide(canonical.string()));
        }
    }
    return Path(Utf8ToWide(QUILLET_SOURCE_RESOURCE_DIR));
}
