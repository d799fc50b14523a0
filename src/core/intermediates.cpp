#include "core/intermediates.h"

#include <cerrno>
#include <charconv>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"

namespace {

// A record holds one line per event, each ended by a NUL (the one byte no
// path holds): the kind ('H' hidden, 'N' named, 'I' the named item's
// identity, 'D' done), two numbers (the time it was recorded as seconds and
// nanoseconds; for 'I' the device and the inode) and the path.
constexpr char kHidden = 'H';
constexpr char kNamed = 'N';
constexpr char kIdentity = 'I';
constexpr char kDone = 'D';
// A record this long was not written by us.
constexpr off_t kMostRecordBytes = 16 << 20;

struct Record {
    std::mutex mutex;
    int fd = -1;
    std::string path; // where fd was opened: the private folder may change
    std::map<std::string, int> open; // items recorded and not yet done
};

Record& TheRecord()
{
    static Record record;
    return record;
}

// Opens the record of the current private folder, made afresh when nothing
// was open; false when there is no private folder.
bool OpenRecord(Record& r)
{
    Path file;
    std::string native;
    if (!file.MakeTempPath(Utf8ToWide(kIntermediatesRecord), true) || !file.GetNativePath(native))
        return false;
    if (r.fd >= 0 && native == r.path)
        return true;
    if (r.fd >= 0)
        ::close(r.fd);
    r.open.clear();
    r.path = native;
    r.fd = ::open(native.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    return r.fd >= 0;
}

// One write, so that a process killed at any moment leaves whole lines
// behind it.
void Append(
    Record& r, char kind, const std::string& native, unsigned long long first = 0, unsigned long long second = 0)
{
    if (kind != kIdentity) {
        // Coarse, as the file system's own time stamps are.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        first = static_cast<unsigned long long>(now.tv_sec);
        second = static_cast<unsigned long long>(now.tv_nsec);
    }
    std::string line(1, kind);
    line += std::to_string(first) + " " + std::to_string(second) + " " + native;
    line.push_back('\0');
    WriteAllBytes(r.fd, line.data(), line.size());
}

std::string NameOf(const std::string& native) { return native.substr(native.rfind('/') + 1); }

std::string SidecarOf(const std::string& native)
{
    const std::size_t slash = native.rfind('/');
    return native.substr(0, slash + 1) + "._" + native.substr(slash + 1);
}

void RemoveHidden(const std::string& native)
{
    struct stat st;
    if (::lstat(native.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            DeleteFolderTree(Path(Utf8ToWide(native)));
        else
            ::unlink(native.c_str());
    }
    ::unlink(SidecarOf(native).c_str());
}

// What the record says of one path, its lines taken in order.
struct Entry {
    char kind = 0; // kHidden, kNamed or kDone
    timespec recorded{};
    bool identified = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// A named item is ours only while it is the plain file that was made; when
// the process died before it could say which file that was, a plain file
// changed after the item was recorded. A file the user put at that name
// before is kept.
void RemoveNamed(const std::string& native, const Entry& entry)
{
    struct stat st;
    if (::lstat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    if (entry.identified) {
        if (st.st_dev != entry.device || st.st_ino != entry.inode)
            return;
    } else {
        const timespec& changed = st.st_ctim;
        const timespec& recorded = entry.recorded;
        if (changed.tv_sec < recorded.tv_sec
            || (changed.tv_sec == recorded.tv_sec && changed.tv_nsec < recorded.tv_nsec))
            return;
    }
    ::unlink(native.c_str());
}

struct Line {
    char kind = 0;
    unsigned long long first = 0;
    unsigned long long second = 0;
    std::string path;
};

bool ParseLine(const std::string& text, Line& line)
{
    if (text.size() < 2)
        return false;
    line.kind = text[0];
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data() + 1, end, line.first);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != ' ')
        return false;
    r = std::from_chars(r.ptr + 1, end, line.second);
    if (r.ec != std::errc() || r.ptr == end || *r.ptr != ' ')
        return false;
    line.path.assign(r.ptr + 1, end);
    return !line.path.empty() && line.path[0] == '/';
}

void Apply(const Line& line, Entry& entry)
{
    switch (line.kind) {
    case kHidden:
    case kNamed:
        entry = Entry();
        entry.kind = line.kind;
        entry.recorded.tv_sec = static_cast<time_t>(line.first);
        entry.recorded.tv_nsec = static_cast<long>(line.second % 1000000000ull);
        break;
    case kIdentity:
        entry.identified = entry.kind == kNamed;
        entry.device = static_cast<dev_t>(line.first);
        entry.inode = static_cast<ino_t>(line.second);
        break;
    case kDone: entry.kind = kDone; break;
    default: break;
    }
}

// The letters of the random part of a hidden name.
std::string RandomLetters()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::string letters;
    for (int i = 0; i < 6; ++i)
        letters += kLetters[random() % (sizeof kLetters - 1)];
    return letters;
}

} // namespace

void RecordIntermediate(const std::string& native, bool hidden)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    if (!OpenRecord(r))
        return;
    Append(r, hidden ? kHidden : kNamed, native);
    ++r.open[native];
}

void IntermediateMade(const std::string& native)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    struct stat st;
    if (r.fd < 0 || r.open.count(native) == 0 || ::lstat(native.c_str(), &st) != 0)
        return;
    Append(
        r, kIdentity, native, static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
}

void IntermediateDone(const std::string& native)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    const auto it = r.open.find(native);
    if (r.fd < 0 || it == r.open.end())
        return;
    Append(r, kDone, native);
    if (--it->second == 0)
        r.open.erase(it);
    // Nothing open: the record goes, so it never grows with the length of a
    // session and the private folder holds only what is in use.
    if (r.open.empty()) {
        ::unlink(r.path.c_str());
        ::close(r.fd);
        r.fd = -1;
        r.path.clear();
    }
}

bool MakeHiddenFolder(const std::string& parent, const std::string& prefix, std::string* made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = parent + "/" + prefix + RandomLetters();
        RecordIntermediate(name, true);
        if (::mkdir(name.c_str(), 0700) == 0) {
            *made = name;
            return true;
        }
        const int error = errno;
        // Someone else's item of that name is not ours to remove later.
        IntermediateDone(name);
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

int MakeHiddenFile(const std::string& parent, const std::string& prefix, std::string* made)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = parent + "/" + prefix + RandomLetters();
        RecordIntermediate(name, true);
        const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            *made = name;
            return fd;
        }
        const int error = errno;
        IntermediateDone(name);
        errno = error;
        if (error != EEXIST)
            return -1;
    }
    return -1;
}

void RemoveRecordedIntermediates(const std::string& privateFolder)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadRegularFile(privateFolder + "/" + kIntermediatesRecord, kMostRecordBytes, &bytes))
        return;
    // The lines of each path, in order, say what became of it.
    std::map<std::string, Entry> entries;
    std::string text;
    for (std::uint8_t byte : bytes) {
        if (byte != 0) {
            text.push_back(static_cast<char>(byte));
            continue;
        }
        Line line;
        if (ParseLine(text, line))
            Apply(line, entries[line.path]);
        text.clear();
    }
    for (const auto& [path, entry] : entries) {
        if (entry.kind == kHidden && NameOf(path).rfind('.', 0) == 0)
            RemoveHidden(path);
        else if (entry.kind == kNamed)
            RemoveNamed(path, entry);
    }
}
