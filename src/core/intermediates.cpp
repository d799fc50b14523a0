#include "core/intermediates.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/text_encoding.h"

namespace {

// A record holds one line per event, each ended by a NUL (the one byte no
// path holds): the kind, its numbers, each followed by a space, and the
// path. 'H' (a hidden item), 'N' (a run's movie), 'P' (the hidden item is
// an old item stepped aside; the path is the hidden item's followed by "/"
// and the name the old item comes back to) and 'D' (done) carry the time
// they were recorded as seconds and nanoseconds; 'I' (an item the path may
// hold) and 'W' (for an old item stepped aside, the item that replaces it)
// carry an identity: device, inode, whether the file system keeps birth
// times, and the birth time as seconds and nanoseconds.
constexpr char kHidden = 'H';
constexpr char kNamed = 'N';
constexpr char kPutBack = 'P';
constexpr char kIdentity = 'I';
constexpr char kReplacement = 'W';
constexpr char kDone = 'D';
// A record this long was not written by us.
constexpr off_t kMostRecordBytes = 16 << 20;
// No item of ours is ever recorded as more items than this.
constexpr std::size_t kMostIdentities = 16;
// How much earlier than the record itself a line may say it was written:
// the record's birth time may come from a finer clock than the coarse one
// the lines are stamped with.
constexpr long long kClockSlackSeconds = 1;

// Which item stands at a name, as far as the file system can tell: an
// inode number alone is taken again by the next file made once its item
// is gone, its birth time is not.
struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool born = false; // false: the file system keeps no birth times
    long long bornSeconds = 0;
    unsigned long long bornNanoseconds = 0;
};

// An item recorded and not yet done.
struct Open {
    int count = 0;
    std::string recorded; // its path as the record has it
};

struct Record {
    std::mutex mutex;
    int fd = -1;
    std::string path; // where fd was opened: the private folder may change
    std::map<std::string, Open> open; // by the path the caller gives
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

std::string FolderOf(const std::string& native) { return native.substr(0, native.rfind('/')); }
std::string NameOf(const std::string& native) { return native.substr(native.rfind('/') + 1); }

// The path with its folder's links resolved, as the record keeps it: the
// clean-up then finds the item without following any link.
std::string Resolved(const std::string& native)
{
    const std::string folder = FolderOf(native);
    char* real = ::realpath(folder.empty() ? "/" : folder.c_str(), nullptr);
    if (!real)
        return native;
    std::string path = real;
    std::free(real);
    if (path.back() != '/')
        path += '/';
    return path + NameOf(native);
}

// What stands at the name in dir (or at the descriptor dir itself when the
// name is empty); links are never followed.
bool LookAt(int dir, const std::string& name, struct statx& sx)
{
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (name.empty() ? AT_EMPTY_PATH : 0);
    return ::statx(dir, name.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &sx) == 0;
}

Identity IdentityOf(const struct statx& sx)
{
    Identity id;
    id.device = (static_cast<unsigned long long>(sx.stx_dev_major) << 32) | sx.stx_dev_minor;
    id.inode = sx.stx_ino;
    id.born = (sx.stx_mask & STATX_BTIME) != 0;
    if (id.born) {
        id.bornSeconds = sx.stx_btime.tv_sec;
        id.bornNanoseconds = sx.stx_btime.tv_nsec;
    }
    return id;
}

// One write, so that a process killed at any moment leaves whole lines
// behind it.
void Append(Record& r, char kind, const std::vector<unsigned long long>& numbers, const std::string& native)
{
    std::string line(1, kind);
    for (unsigned long long n : numbers) {
        char digits[24];
        line.append(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
        line += ' ';
    }
    line += native;
    line.push_back('\0');
    WriteAllBytes(r.fd, line.data(), line.size());
}

void AppendNow(Record& r, char kind, const std::string& native)
{
    // Coarse, as the file system's own time stamps are.
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    Append(
        r, kind, {static_cast<unsigned long long>(now.tv_sec), static_cast<unsigned long long>(now.tv_nsec)}, native);
}

void AppendIdentity(Record& r, char kind, const Identity& id, const std::string& native)
{
    Append(r, kind,
        {id.device, id.inode, id.born ? 1ull : 0ull, static_cast<unsigned long long>(id.bornSeconds),
            id.bornNanoseconds},
        native);
}

// Records which item stands at other (or is open at fd) as one the open
// item at native may hold.
void NoteIdentity(const std::string& native, int fd, const std::string& other)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    const auto it = r.open.find(native);
    struct statx sx;
    if (r.fd < 0 || it == r.open.end() || !LookAt(fd, other, sx))
        return;
    AppendIdentity(r, kIdentity, IdentityOf(sx), it->second.recorded);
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

// ---- reading a record back

// What the record says of one path, its lines taken in order.
struct Entry {
    char kind = 0; // kHidden, kNamed or kDone
    timespec recorded{};
    std::vector<Identity> made; // the items it may hold
    std::vector<Identity> replacements; // for an old item stepped aside
    std::string putBack; // the name an old item stepped aside from
};

struct Line {
    char kind = 0;
    std::vector<unsigned long long> numbers;
    std::string path;
};

bool ParseLine(const std::string& text, Line& line)
{
    if (text.size() < 2)
        return false;
    line.kind = text[0];
    line.numbers.clear();
    const char* p = text.data() + 1;
    const char* end = text.data() + text.size();
    while (p != end && *p != '/') {
        unsigned long long n = 0;
        const auto r = std::from_chars(p, end, n);
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != ' ' || line.numbers.size() == 5)
            return false;
        line.numbers.push_back(n);
        p = r.ptr + 1;
    }
    if (p == end)
        return false;
    line.path.assign(p, end);
    return true;
}

void Apply(const Line& line, std::map<std::string, Entry>& entries)
{
    const std::vector<unsigned long long>& n = line.numbers;
    switch (line.kind) {
    case kHidden:
    case kNamed:
        if (n.size() == 2) {
            Entry& entry = entries[line.path];
            entry = Entry();
            entry.kind = line.kind;
            entry.recorded.tv_sec = static_cast<time_t>(n[0]);
            entry.recorded.tv_nsec = static_cast<long>(n[1] % 1000000000ull);
        }
        break;
    case kIdentity:
    case kReplacement: {
        const auto it = entries.find(line.path);
        if (n.size() != 5 || it == entries.end() || (it->second.kind != kHidden && it->second.kind != kNamed))
            break;
        std::vector<Identity>& ids = line.kind == kIdentity ? it->second.made : it->second.replacements;
        if (ids.size() < kMostIdentities)
            ids.push_back({n[0], n[1], n[2] != 0, static_cast<long long>(n[3]), n[4]});
        break;
    }
    case kPutBack: {
        const std::size_t slash = line.path.rfind('/');
        const auto it = entries.find(line.path.substr(0, slash));
        if (n.size() == 2 && it != entries.end() && it->second.kind == kHidden)
            it->second.putBack = line.path.substr(slash + 1);
        break;
    }
    case kDone: {
        const auto it = entries.find(line.path);
        if (it != entries.end())
            it->second.kind = kDone;
        break;
    }
    default: break;
    }
}

bool Before(long long aSeconds, long long aNanoseconds, long long bSeconds, long long bNanoseconds)
{
    return aSeconds < bSeconds || (aSeconds == bSeconds && aNanoseconds < bNanoseconds);
}

// A name that is one component and goes nowhere else.
bool IsPlainName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

bool IsRandomLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// A hidden name this program makes: "." and a prefix ending in "." or "-",
// then the six letters of its random part.
bool IsHiddenName(const std::string& name)
{
    if (!IsPlainName(name) || name[0] != '.' || name.size() < 8)
        return false;
    const std::size_t random = name.size() - 6;
    for (std::size_t i = random; i < name.size(); ++i)
        if (!IsRandomLetter(name[i]))
            return false;
    return name[random - 1] == '.' || name[random - 1] == '-';
}

// A run's movie: the name of an output with "__" and at most a few letters
// or digits before its extension ("Untitled__.swf", "Untitled__12.swf").
bool IsRunMovieName(const std::string& name)
{
    if (!IsPlainName(name))
        return false;
    const std::size_t dot = name.rfind('.');
    const std::string stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
    const std::size_t mark = stem.rfind("__");
    if (mark == std::string::npos || stem.size() - (mark + 2) > 8)
        return false;
    for (std::size_t i = mark + 2; i < stem.size(); ++i)
        if (!IsRandomLetter(stem[i]))
            return false;
    return true;
}

// A full path without "." or ".." among its parts.
bool IsPlainPath(const std::string& path)
{
    if (path.empty() || path[0] != '/')
        return false;
    std::size_t start = 1;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "." || part == "..")
            return false;
        if (slash == std::string::npos)
            return true;
        start = slash + 1;
    }
}

// What is known of the record being read back.
struct Reading {
    uid_t user = 0;
    bool recordBorn = false; // when the record itself was made
    timespec recordBornAt{};
};

// A line cannot have been written before the record it is in was made: a
// time from before (0, say) was never ours.
bool Plausible(const Entry& entry, const Reading& reading)
{
    return !reading.recordBorn
        || !Before(entry.recorded.tv_sec, entry.recorded.tv_nsec, reading.recordBornAt.tv_sec - kClockSlackSeconds,
            reading.recordBornAt.tv_nsec);
}

// Born at or after the entry was recorded, as far as the file system can
// tell (a change time says nothing: a chmod makes an old file look new).
bool BornSince(const struct statx& sx, const Entry& entry)
{
    return (sx.stx_mask & STATX_BTIME) != 0
        && !Before(sx.stx_btime.tv_sec, sx.stx_btime.tv_nsec, entry.recorded.tv_sec, entry.recorded.tv_nsec);
}

// Whether an identity recorded and the item seen now are the same. Without
// birth times an inode number could have been given to a new file at the
// name; only a name with a random part of our own making then tells.
bool SameItem(const Identity& recorded, const Identity& now, bool randomName)
{
    if (recorded.device != now.device || recorded.inode != now.inode)
        return false;
    if (recorded.born)
        return now.born && recorded.bornSeconds == now.bornSeconds && recorded.bornNanoseconds == now.bornNanoseconds;
    return !now.born && randomName;
}

bool AnySame(const std::vector<Identity>& ids, const struct statx& sx, bool randomName)
{
    const Identity now = IdentityOf(sx);
    for (const Identity& id : ids)
        if (SameItem(id, now, randomName))
            return true;
    return false;
}

// Whether the item seen is the one the entry recorded. One whose identity
// the process had no time to note (it died between making the item and
// noting it) can only be empty then: it is taken as ours when it is empty
// and was born after the entry was recorded.
bool IsOurs(const Entry& entry, const struct statx& sx, const Reading& reading, bool hidden)
{
    if (sx.stx_uid != reading.user)
        return false;
    if (!entry.made.empty())
        return AnySame(entry.made, sx, hidden);
    if (!entry.putBack.empty() || !Plausible(entry, reading) || !BornSince(sx, entry))
        return false;
    return S_ISDIR(sx.stx_mode) || sx.stx_size == 0;
}

enum class Outcome { kAbsent, kKept, kRemoved };

// Removes the entry's item from the folder open at dir when it is still the
// one recorded.
Outcome RemoveIfOurs(int dir, const std::string& name, const Entry& entry, const Reading& reading, bool hidden)
{
    struct statx sx;
    if (!LookAt(dir, name, sx))
        return errno == ENOENT ? Outcome::kAbsent : Outcome::kKept;
    if (S_ISREG(sx.stx_mode))
        return IsOurs(entry, sx, reading, hidden) && ::unlinkat(dir, name.c_str(), 0) == 0 ? Outcome::kRemoved
                                                                                           : Outcome::kKept;
    if (!S_ISDIR(sx.stx_mode) || !hidden)
        return Outcome::kKept;
    // The folder is judged by its descriptor, so what is emptied is what
    // was judged, whatever the name holds meanwhile.
    const int fd = ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return Outcome::kKept;
    Outcome outcome = Outcome::kKept;
    if (LookAt(fd, "", sx) && IsOurs(entry, sx, reading, hidden)) {
        // One not identified is removed only while it is empty.
        if (!entry.made.empty())
            EmptyFolderAt(fd);
        if (::unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0)
            outcome = Outcome::kRemoved;
    }
    ::close(fd);
    return outcome;
}

// The "._" sidecar of a hidden item goes with it, or after it when the
// process died between the two: then only one made after the item was
// recorded.
void RemoveSidecar(int dir, const std::string& name, const Entry& entry, const Reading& reading, Outcome item)
{
    const std::string sidecar = "._" + name;
    struct statx sx;
    if (item == Outcome::kKept || !LookAt(dir, sidecar, sx) || !S_ISREG(sx.stx_mode) || sx.stx_uid != reading.user)
        return;
    if (item == Outcome::kRemoved
        || (!entry.made.empty() && reading.recordBorn && Plausible(entry, reading) && BornSince(sx, entry)))
        ::unlinkat(dir, sidecar.c_str(), 0);
}

// An old item stepped aside for its replacement goes back to its name when
// nothing stands there, and goes once its replacement stands there;
// anything else at its name leaves it where it is.
void PutBackOrRemove(int dir, const std::string& name, const Entry& entry, const Reading& reading)
{
    struct statx sx, there;
    if (!LookAt(dir, name, sx) || !AnySame(entry.made, sx, true))
        return;
    if (!LookAt(dir, entry.putBack, there)) {
        if (errno != ENOENT)
            return;
        if (::renameat2(dir, name.c_str(), dir, entry.putBack.c_str(), RENAME_NOREPLACE) == 0 || errno != EINVAL)
            return;
        // A file system without the no-replace rename: looked at again just
        // before.
        if (!LookAt(dir, entry.putBack, there) && errno == ENOENT)
            ::renameat(dir, name.c_str(), dir, entry.putBack.c_str());
        return;
    }
    if (AnySame(entry.replacements, there, true))
        RemoveIfOurs(dir, name, entry, reading, true);
}

// The folder at a full path, each of its parts a real folder: a link on
// the way (the record keeps paths with links resolved) fails.
int OpenFolderWithoutLinks(const std::string& folder)
{
    int fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    std::size_t start = 0;
    while (fd >= 0 && start < folder.size()) {
        std::size_t slash = folder.find('/', start);
        if (slash == std::string::npos)
            slash = folder.size();
        const std::string part = folder.substr(start, slash - start);
        start = slash + 1;
        if (part.empty())
            continue;
        const int next = ::openat(fd, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    return fd;
}

void CleanUp(const std::string& path, const Entry& entry, const Reading& reading)
{
    const bool hidden = entry.kind == kHidden;
    const std::string name = NameOf(path);
    if (!IsPlainPath(path) || !(hidden ? IsHiddenName(name) : IsRunMovieName(name)))
        return;
    if (!entry.putBack.empty() && (!hidden || !IsPlainName(entry.putBack)))
        return;
    const int dir = OpenFolderWithoutLinks(FolderOf(path));
    if (dir < 0)
        return;
    if (!entry.putBack.empty()) {
        PutBackOrRemove(dir, name, entry, reading);
    } else {
        const Outcome item = RemoveIfOurs(dir, name, entry, reading, hidden);
        if (hidden)
            RemoveSidecar(dir, name, entry, reading, item);
    }
    ::close(dir);
}

} // namespace

void RecordIntermediate(const std::string& native, bool hidden)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    if (!OpenRecord(r))
        return;
    Open& item = r.open[native];
    item.recorded = Resolved(native);
    AppendNow(r, hidden ? kHidden : kNamed, item.recorded);
    ++item.count;
}

void IntermediateMade(const std::string& native) { NoteIdentity(native, AT_FDCWD, native); }

void IntermediateIsFile(const std::string& native, int fd) { NoteIdentity(native, fd, std::string()); }

void IntermediateWillHold(const std::string& native, const std::string& other)
{
    NoteIdentity(native, AT_FDCWD, other);
}

void IntermediateDone(const std::string& native)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    const auto it = r.open.find(native);
    if (r.fd < 0 || it == r.open.end())
        return;
    AppendNow(r, kDone, it->second.recorded);
    if (--it->second.count == 0)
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
            IntermediateMade(name);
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
            IntermediateIsFile(name, fd);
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

bool StepAside(const std::string& target, const std::string& replacement, std::string* aside)
{
    struct statx old, built;
    if (!LookAt(AT_FDCWD, target, old))
        return false;
    const bool haveReplacement = LookAt(AT_FDCWD, replacement, built);
    Record& r = TheRecord();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = FolderOf(target) + "/.replaced-" + RandomLetters();
        {
            // Which item goes aside, and which takes its place, is known
            // before it moves.
            std::lock_guard<std::mutex> hold(r.mutex);
            if (OpenRecord(r)) {
                Open& item = r.open[name];
                item.recorded = Resolved(name);
                AppendNow(r, kHidden, item.recorded);
                ++item.count;
                AppendNow(r, kPutBack, item.recorded + "/" + NameOf(target));
                AppendIdentity(r, kIdentity, IdentityOf(old), item.recorded);
                if (haveReplacement)
                    AppendIdentity(r, kReplacement, IdentityOf(built), item.recorded);
            }
        }
        bool moved = ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
        if (!moved && errno == EINVAL) {
            // A file system without the no-replace rename.
            struct statx sx;
            if (LookAt(AT_FDCWD, name, sx))
                errno = EEXIST;
            else if (errno == ENOENT)
                moved = ::rename(target.c_str(), name.c_str()) == 0;
        }
        if (moved) {
            *aside = name;
            return true;
        }
        const int error = errno;
        IntermediateDone(name);
        errno = error;
        if (error != EEXIST)
            return false;
    }
    return false;
}

void RemoveRecordedIntermediates(int privateFolder)
{
    // The record is read only as a plain file of this user's, never
    // through a link.
    const int fd = ::openat(privateFolder, kIntermediatesRecord, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    Reading reading;
    reading.user = ::getuid();
    struct statx sx;
    std::string bytes;
    bool ok = LookAt(fd, "", sx) && S_ISREG(sx.stx_mode) && sx.stx_uid == reading.user
        && sx.stx_size <= static_cast<std::uint64_t>(kMostRecordBytes);
    if (ok) {
        reading.recordBorn = (sx.stx_mask & STATX_BTIME) != 0;
        reading.recordBornAt.tv_sec = static_cast<time_t>(sx.stx_btime.tv_sec);
        reading.recordBornAt.tv_nsec = static_cast<long>(sx.stx_btime.tv_nsec);
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                ok = n == 0;
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(n));
            if (bytes.size() > static_cast<std::size_t>(kMostRecordBytes)) {
                ok = false;
                break;
            }
        }
    }
    ::close(fd);
    if (!ok)
        return;
    // The lines of each path, in order, say what became of it.
    std::map<std::string, Entry> entries;
    std::string text;
    Line line;
    for (char byte : bytes) {
        if (byte != '\0') {
            text.push_back(byte);
            continue;
        }
        if (ParseLine(text, line))
            Apply(line, entries);
        text.clear();
    }
    for (const auto& [path, entry] : entries)
        if (entry.kind == kHidden || entry.kind == kNamed)
            CleanUp(path, entry, reading);
}
