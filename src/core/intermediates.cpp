#include "core/intermediates.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/file_ops.h"
#include "core/path.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "core/user_dirs.h"

namespace {

// A record holds one line per event, each ended by a NUL (the one byte no
// path holds): its seal (below) as 64 hexadecimal digits, the kind, its
// numbers, each followed by a space, and the path. The first line, 'R',
// names the private folder ("/" and its name). 'H' (a hidden item), 'N' (a
// run's movie), 'P' (the hidden item is an old item stepped aside; the path
// is the hidden item's followed by "/" and the name the old item comes back
// to) and 'D' (done) carry the time they were recorded as seconds and
// nanoseconds; 'I' (an item the path may hold), 'W' (for an old item
// stepped aside, the item that replaces it) and 'S' (the "._" sidecar made
// for a hidden item) carry an identity: device, inode, whether the file
// system keeps birth times, the birth time as seconds and nanoseconds, the
// size, and the modification time as seconds and nanoseconds.
//
// Anyone who can make a folder of a private folder's name can write a
// record, and everything in an identity is what stat shows anyone: a line
// is acted on only when its seal proves this user's program wrote it. The
// seal is a keyed hash (HMAC-SHA-256) under a key only the user can read,
// over the private folder's name and identity, the seal of the line before
// and the line itself: a record copied into another folder, or lines taken
// out of one, or put in from elsewhere, fail.
constexpr char kHeader = 'R';
constexpr char kHidden = 'H';
constexpr char kNamed = 'N';
constexpr char kPutBack = 'P';
constexpr char kIdentity = 'I';
constexpr char kReplacement = 'W';
constexpr char kSidecar = 'S';
constexpr char kDone = 'D';
// A record this long was not written by us: a publish run keeps a few
// lines a file it makes, and the record goes whenever nothing is open.
constexpr off_t kMostRecordBytes = 4 << 20;
// The first line is proven before anything else is read: a record that
// does not begin with our seal is dismissed at once, whatever its size.
constexpr std::size_t kMostHeaderBytes = 512;
// No item of ours is ever recorded as more items than this.
constexpr std::size_t kMostIdentities = 16;
// How much earlier than the record itself a line may say it was written:
// the record's birth time may come from a finer clock than the coarse one
// the lines are stamped with.
constexpr long long kClockSlackSeconds = 1;
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kSealBytes = 32;
constexpr char kKeyName[] = "record-key";
// Where a key that cannot be trusted is put out of the way.
constexpr char kSpoiledKeyName[] = "record-key.untrusted";
// The prefixes of the hidden items the program makes, besides "." and the
// name of the item a hidden file is written for, followed by ".".
constexpr const char* kHiddenPrefixes[] = {".saver-build-", ".installer-", ".quillet-tmp-", ".replaced-"};
constexpr std::size_t kRandomPartLength = 6;

using Seal = std::array<unsigned char, kSealBytes>;

std::atomic<bool> gNoBirthTimes{false};
std::atomic<bool> gKeepsNoRecords{false};

// Which item stands at a name, as far as the file system can tell: an
// inode number alone is taken again by the next file made once its item
// is gone, its birth time is not.
struct Identity {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    bool born = false; // false: the file system keeps no birth times
    long long bornSeconds = 0;
    unsigned long long bornNanoseconds = 0;
    // What a file of ours was when it was noted: a new file given the freed
    // inode number, or one written into since, differs in them.
    unsigned long long size = 0;
    long long modifiedSeconds = 0;
    unsigned long long modifiedNanoseconds = 0;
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
    std::string key;
    std::string binding; // the private folder's name and identity
    Seal last{}; // the seal of the line written last
};

Record& TheRecord()
{
    static Record record;
    return record;
}

std::string FolderOf(const std::string& native) { return native.substr(0, native.rfind('/')); }
std::string NameOf(const std::string& native) { return native.substr(native.rfind('/') + 1); }

// What stands at the name in dir (or at the descriptor dir itself when the
// name is empty); links are never followed.
bool LookAt(int dir, const std::string& name, struct statx& sx)
{
    const int flags = AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT | (name.empty() ? AT_EMPTY_PATH : 0);
    if (::statx(dir, name.c_str(), flags, STATX_BASIC_STATS | STATX_BTIME, &sx) != 0)
        return false;
    if (gNoBirthTimes)
        sx.stx_mask &= ~static_cast<unsigned>(STATX_BTIME);
    return true;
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
    id.size = sx.stx_size;
    id.modifiedSeconds = sx.stx_mtime.tv_sec;
    id.modifiedNanoseconds = sx.stx_mtime.tv_nsec;
    return id;
}

std::vector<unsigned long long> NumbersOf(const Identity& id)
{
    return {id.device, id.inode, id.born ? 1ull : 0ull, static_cast<unsigned long long>(id.bornSeconds),
        id.bornNanoseconds, id.size, static_cast<unsigned long long>(id.modifiedSeconds), id.modifiedNanoseconds};
}

std::string Digits(unsigned long long n)
{
    char digits[24];
    return std::string(digits, std::to_chars(digits, digits + sizeof digits, n).ptr);
}

// ---- the key and the seal

// The user's own state folder for the program ($XDG_STATE_HOME/quillet,
// else ~/.local/state/quillet); empty when there is no home.
std::string StateFolder()
{
    const std::string state = XdgBaseFolder("XDG_STATE_HOME", ".local/state");
    return state.empty() ? state : state + "/quillet";
}

// What stands at the key's name.
enum class KeyFound {
    kGood,
    kNone,
    // Not a key anyone can trust: a link, another user's file, one others
    // may read or write, one cut short; it is put out of the way.
    kSpoiled,
    // It could not be looked at just now (no descriptors or memory left, a
    // failing disk): it is left as it is.
    kUnread,
};

bool IsTransient(int error)
{
    return error == EMFILE || error == ENFILE || error == ENOMEM || error == EINTR || error == EIO;
}

// The key, read only from a plain file of the user's that nobody else may
// read or write, never through a link: a key anyone else could have put
// there or read proves nothing.
KeyFound ReadKey(int folder, const char* name, std::string& key)
{
    key.clear();
    // Only a plain file is ever opened: whatever else stands there (a
    // device, a pipe, a socket) is put out of the way unopened.
    struct statx sx;
    if (!LookAt(folder, name, sx))
        return errno == ENOENT ? KeyFound::kNone : IsTransient(errno) ? KeyFound::kUnread : KeyFound::kSpoiled;
    if (!S_ISREG(sx.stx_mode))
        return KeyFound::kSpoiled;
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? KeyFound::kNone : IsTransient(errno) ? KeyFound::kUnread : KeyFound::kSpoiled;
    KeyFound found = KeyFound::kSpoiled;
    if (!LookAt(fd, "", sx)) {
        found = KeyFound::kUnread;
    } else if (S_ISREG(sx.stx_mode) && sx.stx_uid == ::getuid() && (sx.stx_mode & 07777) == 0600
        && sx.stx_size == kKeyBytes) {
        key.assign(kKeyBytes, '\0');
        const ssize_t n = ::read(fd, key.data(), kKeyBytes);
        found = n == static_cast<ssize_t>(kKeyBytes) ? KeyFound::kGood
            : n < 0 && IsTransient(errno)            ? KeyFound::kUnread
                                                     : KeyFound::kSpoiled;
    }
    ::close(fd);
    if (found != KeyFound::kGood)
        key.clear();
    return found;
}

// Says once in a process that records cannot be sealed, so that what a
// killed run leaves is not cleared later: the user learns why it stays.
void SayNoKey(const std::string& folder, const std::wstring& why)
{
    static std::atomic<bool> said{false};
    if (said.exchange(true))
        return;
    const std::string text = "Quillet: the key that seals its records of temporary items cannot be made in " + folder
        + ". " + WideToUtf8Lossy(why) + " What a publish run killed on the way leaves beside its outputs stays there "
        + "until you delete it.\n";
    (void)!::write(STDERR_FILENO, text.data(), text.size());
}

void SayNoKey(const std::string& folder, int error) { SayNoKey(folder, SystemReason(error != 0 ? error : EIO)); }

// Writes a fresh key at its name in the folder, whole before anyone can
// read it: unnamed until it is linked where the file system can do that,
// else made at its name, where a process killed half-way leaves a key cut
// short that the next one replaces. Never takes the place of an item there.
bool WriteFreshKey(int folder, int& error)
{
    unsigned char bytes[kKeyBytes];
    for (std::size_t got = 0; got < kKeyBytes;) {
        const ssize_t n = ::getrandom(bytes + got, kKeyBytes - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error = n < 0 ? errno : EIO;
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    bool unnamed = false;
    int fd = -1;
#ifdef O_TMPFILE
    // An unnamed file is linked through /proc: without it, the key is made
    // at its name.
    if (::access("/proc/self/fd", X_OK) == 0) {
        fd = ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        unnamed = fd >= 0;
    }
#endif
    if (fd < 0)
        fd = ::openat(folder, kKeyName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = errno;
        return false;
    }
    bool ok = ::fchmod(fd, 0600) == 0 && WriteBookkeepingBytes(fd, bytes, kKeyBytes) && ::fsync(fd) == 0;
    if (ok && unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        ok = ::linkat(AT_FDCWD, self.c_str(), folder, kKeyName, AT_SYMLINK_FOLLOW) == 0;
    }
    error = ok ? 0 : errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok && error == 0)
        error = errno;
    return ok;
}

bool IsRandomPart(const std::string& part);

// Left by earlier versions of the program, which wrote a fresh key under a
// name of its own ("record-key.new-" and a random part) before it took the
// key's name, and left it when they were killed on the way.
void RemoveUnfinishedKeysAt(int folder)
{
    const int listed = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return;
    }
    const std::string prefix = std::string(kKeyName) + ".new-";
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.starts_with(prefix) && IsRandomPart(std::string(name.substr(prefix.size()))))
            names.emplace_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : names)
        ::unlinkat(folder, name.c_str(), 0);
}

// How long a start or a publish waits for another process that holds the
// state folder's lock while it looks at or makes the key: one stuck on a
// home that stopped answering holds nobody up for longer. The environment
// may give another number of whole seconds (QUILLET_KEY_WAIT_SECONDS).
constexpr int kKeyWaitSeconds = 5;
constexpr int kMostKeyWaitSeconds = 600;

int KeyWaitSeconds()
{
    const char* text = std::getenv("QUILLET_KEY_WAIT_SECONDS");
    if (!text || !*text)
        return kKeyWaitSeconds;
    int seconds = 0;
    const char* end = text + std::strlen(text);
    const auto read = std::from_chars(text, end, seconds);
    return read.ec == std::errc() && read.ptr == end && seconds >= 0 && seconds <= kMostKeyWaitSeconds
        ? seconds
        : kKeyWaitSeconds;
}

// Set from a signal handler when the program is to end: no wait goes on.
std::atomic<bool> gStopWaiting{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
// Once a wait has run out, later ones in this process only try the lock:
// each record made would otherwise wait as long again.
std::atomic<bool> gWaitedInVain{false};

// kUnlockable: the file system keeps no such locks; one goes on without.
enum class Locked { kTaken, kBusy, kStopped, kUnlockable };

// Takes the state folder's lock, waiting for another process that holds it
// no longer than its bound, and not at all once the program is to end.
Locked LockStateFolder(int dir, int& seconds)
{
    seconds = gWaitedInVain ? 0 : KeyWaitSeconds();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    for (;;) {
        if (::flock(dir, LOCK_EX | LOCK_NB) == 0)
            return Locked::kTaken;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return Locked::kUnlockable;
        if (gStopWaiting)
            return Locked::kStopped;
        if (std::chrono::steady_clock::now() >= deadline) {
            gWaitedInVain = true;
            return Locked::kBusy;
        }
        // A signal cuts the pause short.
        const timespec pause{0, 10 * 1000 * 1000};
        ::nanosleep(&pause, nullptr);
    }
}

// Why no key was made while another process kept the lock.
std::wstring LockedOut(Locked locked, int seconds)
{
    if (locked == Locked::kStopped)
        return L"Quillet was asked to end while another process kept that folder locked.";
    const std::wstring within = seconds == 0 ? std::wstring(L"at once")
        : seconds == 1                       ? std::wstring(L"within 1 second")
                                             : L"within " + std::to_wstring(seconds) + L" seconds";
    return L"Another process keeps that folder locked and did not let go of it " + within + L".";
}

// Moves whatever stands at the key's name out of the way, to the aside
// name, which then holds the latest item put aside (a file there gives way
// to the next one, as a rename does). Where a folder on either side keeps
// the rename from doing that, the item goes to a fresh aside name of its
// own instead, so that no folder and nothing in one is ever deleted. False
// (error set) when it cannot be moved at all.
bool PutSpoiledKeyAside(int dir, int& error)
{
    if (::renameat(dir, kKeyName, dir, kSpoiledKeyName) == 0 || errno == ENOENT)
        return true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string aside = std::string(kSpoiledKeyName) + "-" + RandomNamePart();
        if (::renameat2(dir, kKeyName, dir, aside.c_str(), RENAME_NOREPLACE) == 0 || errno == ENOENT)
            return true;
        if (errno == EINVAL) {
            // A file system without the no-replace rename: the state
            // folder is the user's own, and the lock keeps other
            // instances out while it is looked at.
            struct statx sx;
            if (!LookAt(dir, aside, sx) && errno == ENOENT) {
                if (::renameat(dir, kKeyName, dir, aside.c_str()) == 0)
                    return true;
            } else {
                errno = EEXIST;
            }
        }
        if (errno != EEXIST) {
            error = errno;
            return false;
        }
    }
    error = EEXIST;
    return false;
}

// Makes the key, or replaces one that cannot be trusted: the state folder
// is the user's own, so whatever stands at the key's name is moved out of
// the way (records sealed under it stay unproven). Where no key can be
// made, says so once, and why.
bool MakeKey(const std::string& folder, std::string& key)
{
    int error = 0;
    const int dir
        = MakeOwnFolder(folder) ? ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
    if (dir < 0) {
        SayNoKey(folder, errno);
        return false;
    }
    // One process at a time looks and makes, so that two starting at once
    // agree on one key and neither moves the other's fresh key away; the
    // lock goes with the descriptor, however the process ends.
    int seconds = 0;
    const Locked locked = LockStateFolder(dir, seconds);
    if (locked == Locked::kBusy || locked == Locked::kStopped) {
        ::close(dir);
        SayNoKey(folder, LockedOut(locked, seconds));
        return false;
    }
    std::wstring why;
    KeyFound found = ReadKey(dir, kKeyName, key);
    if (found == KeyFound::kSpoiled || found == KeyFound::kNone) {
        RemoveUnfinishedKeysAt(dir);
        if (found == KeyFound::kSpoiled && !PutSpoiledKeyAside(dir, error))
            why = L"\u201C" + Utf8ToWide(kKeyName) + L"\u201D there could not be moved out of the way. "
                + SystemReason(error);
        else if (WriteFreshKey(dir, error))
            found = ReadKey(dir, kKeyName, key);
    }
    ::close(dir);
    if (found != KeyFound::kGood && !why.empty())
        SayNoKey(folder, why);
    else if (found != KeyFound::kGood && error != 0)
        SayNoKey(folder, error);
    return found == KeyFound::kGood;
}

// The key of this user's records; made (or replaced) when make is set and
// there is none to be trusted.
bool TheKey(bool make, std::string& key)
{
    const std::string folder = StateFolder();
    if (folder.empty()) {
        if (make)
            SayNoKey("$XDG_STATE_HOME/quillet", ENOENT);
        return false;
    }
    if (ReadKey(AT_FDCWD, (folder + "/" + kKeyName).c_str(), key) == KeyFound::kGood)
        return true;
    return make && MakeKey(folder, key);
}

// What a record's lines are bound to: the name of the private folder they
// are in and which folder it is (device, inode and birth time; its size and
// times change as items come and go).
std::string BindingOf(const std::string& folderName, const struct statx& folder)
{
    const std::vector<unsigned long long> n = NumbersOf(IdentityOf(folder));
    std::string binding = folderName;
    binding.push_back('\0');
    for (std::size_t i = 0; i < 5; ++i)
        binding += Digits(n[i]) + ' ';
    return binding;
}

Seal SealOf(const std::string& key, const std::string& binding, const Seal& before, const std::string& body)
{
    std::string text = binding;
    text.push_back('\0');
    text.append(reinterpret_cast<const char*>(before.data()), before.size());
    text += body;
    Seal seal{};
    unsigned int length = 0;
    ::HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
        text.size(), seal.data(), &length);
    return seal;
}

std::string Hex(const Seal& seal)
{
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char c : seal) {
        hex.push_back(kHex[c >> 4]);
        hex.push_back(kHex[c & 15]);
    }
    return hex;
}

// One write, so that a process killed at any moment leaves whole lines
// behind it.
bool AppendBody(Record& r, const std::string& body)
{
    r.last = SealOf(r.key, r.binding, r.last, body);
    std::string line = Hex(r.last) + body;
    line.push_back('\0');
    return WriteBookkeepingBytes(r.fd, line.data(), line.size());
}

void Append(Record& r, char kind, const std::vector<unsigned long long>& numbers, const std::string& native)
{
    std::string body(1, kind);
    for (unsigned long long n : numbers)
        body += Digits(n) + ' ';
    AppendBody(r, body + native);
}

// Opens the record of the current private folder, made afresh when nothing
// was open; false when there is no private folder or no key to seal with.
bool OpenRecord(Record& r)
{
    if (gKeepsNoRecords)
        return false;
    Path file;
    std::string native;
    if (!file.MakeTempPath(Utf8ToWide(kIntermediatesRecord), true) || !file.GetNativePath(native))
        return false;
    if (r.fd >= 0 && native == r.path)
        return true;
    if (r.fd >= 0)
        ::close(r.fd);
    r.fd = -1;
    r.open.clear();
    r.path = native;
    struct statx folder;
    if (!TheKey(true, r.key) || !LookAt(AT_FDCWD, FolderOf(native), folder) || !S_ISDIR(folder.stx_mode))
        return false;
    // The record takes its name only once its sealed first line is in it:
    // a process killed before leaves no record, never one that cannot be
    // proven.
    const std::string fresh = FolderOf(native) + "/." + kIntermediatesRecord + "-new";
    r.fd = ::open(fresh.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (r.fd < 0)
        return false;
    r.binding = BindingOf(NameOf(FolderOf(native)), folder);
    r.last = Seal{};
    if (!AppendBody(r, std::string(1, kHeader) + "/" + NameOf(FolderOf(native)))
        || ::rename(fresh.c_str(), native.c_str()) != 0) {
        ::close(r.fd);
        r.fd = -1;
        ::unlink(fresh.c_str());
        return false;
    }
    return true;
}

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
    Append(r, kind, NumbersOf(id), native);
}

// The open item recorded for native, as the caller spells it or as the
// record keeps it.
std::map<std::string, Open>::iterator FindOpen(Record& r, const std::string& native)
{
    auto it = r.open.find(native);
    if (it != r.open.end())
        return it;
    const std::string resolved = Resolved(native);
    for (it = r.open.begin(); it != r.open.end(); ++it)
        if (it->second.recorded == resolved)
            break;
    return it;
}

// Records which item stands at other (or is open at fd) as one the open
// item at native may hold (or, for kSidecar, as its sidecar).
void NoteIdentity(const std::string& native, int fd, const std::string& other, char kind = kIdentity)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    if (r.fd < 0)
        return;
    const auto it = FindOpen(r, native);
    struct statx sx;
    if (it == r.open.end() || !LookAt(fd, other, sx))
        return;
    AppendIdentity(r, kind, IdentityOf(sx), it->second.recorded);
}

// ---- reading a record back

// What the record says of one path, its lines taken in order.
struct Entry {
    char kind = 0; // kHidden, kNamed or kDone
    timespec recorded{};
    std::vector<Identity> made; // the items it may hold
    std::vector<Identity> replacements; // for an old item stepped aside
    std::vector<Identity> sidecars; // the "._" sidecars made for it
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
        if (r.ec != std::errc() || r.ptr == end || *r.ptr != ' ' || line.numbers.size() == 8)
            return false;
        line.numbers.push_back(n);
        p = r.ptr + 1;
    }
    if (p == end)
        return false;
    // A path is counted by its normalised form: the same one spelled with
    // more slashes is the same path, with the same cap on its identities.
    line.path.clear();
    for (; p != end; ++p)
        if (*p != '/' || line.path.empty() || line.path.back() != '/')
            line.path.push_back(*p);
    if (line.path.size() > 1 && line.path.back() == '/')
        line.path.pop_back();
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
    case kReplacement:
    case kSidecar: {
        const auto it = entries.find(line.path);
        if (n.size() != 8 || it == entries.end() || (it->second.kind != kHidden && it->second.kind != kNamed))
            break;
        std::vector<Identity>& ids = line.kind == kIdentity ? it->second.made
            : line.kind == kReplacement                     ? it->second.replacements
                                                            : it->second.sidecars;
        if (ids.size() < kMostIdentities)
            ids.push_back(
                {n[0], n[1], n[2] != 0, static_cast<long long>(n[3]), n[4], n[5], static_cast<long long>(n[6]), n[7]});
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

// The random part of a hidden name as RandomNamePart makes it: six letters
// and digits with at least one capital, one small letter and one digit,
// which no word a person puts after a dot or a dash ("backup", "global",
// "server") ever is.
bool IsRandomPart(const std::string& part)
{
    if (part.size() != kRandomPartLength)
        return false;
    bool capital = false, small = false, digit = false;
    for (char c : part) {
        if (!IsRandomLetter(c))
            return false;
        capital = capital || (c >= 'A' && c <= 'Z');
        small = small || (c >= 'a' && c <= 'z');
        digit = digit || (c >= '0' && c <= '9');
    }
    return capital && small && digit;
}

// A hidden name this program makes: "." and one of its own prefixes, or
// "." and the name of the item it is written for followed by ".", then the
// random part.
bool IsHiddenName(const std::string& name)
{
    if (!IsPlainName(name) || name[0] != '.' || name.size() < 2 + kRandomPartLength)
        return false;
    const std::size_t random = name.size() - kRandomPartLength;
    if (!IsRandomPart(name.substr(random)))
        return false;
    const std::string prefix = name.substr(0, random);
    for (const char* own : kHiddenPrefixes)
        if (prefix == own)
            return true;
    // ".<name>." of the item written: its name is at least one character.
    return prefix.size() >= 3 && prefix.back() == '.';
}

// A run's movie: the name of the movie output with "__" and nothing, or a
// number from 0 to 999 as the run counts, before ".swf" ("Untitled__.swf",
// "Untitled__12.swf").
bool IsRunMovieName(const std::string& name)
{
    constexpr std::string_view kExtension = ".swf";
    if (!IsPlainName(name) || name.size() < kExtension.size() + 3
        || name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0)
        return false;
    const std::string stem = name.substr(0, name.size() - kExtension.size());
    const std::size_t mark = stem.rfind("__");
    if (mark == std::string::npos)
        return false;
    const std::string number = stem.substr(mark + 2);
    if (number.size() > 3 || (number.size() > 1 && number[0] == '0'))
        return false;
    for (char c : number)
        if (c < '0' || c > '9')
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

// Whether an identity recorded and the item seen now are the same. An
// inode number is given to the next file made once its item is gone: the
// birth time tells, where the file system keeps one. A name a person may
// write to as well (a run's movie "name__.swf") is the program's only while
// the file is still what was noted once it was whole: cp, cp -p and >> keep
// the inode and its birth time, but never the size and the modification
// time together. A name with a random part of our own making is one no
// person writes to, and a folder of ours is noted empty and filled later:
// there the birth time alone tells, and without birth times the inode
// number alone, as no new item is given such a name.
bool SameItem(const Identity& recorded, const Identity& now, bool randomName)
{
    if (recorded.device != now.device || recorded.inode != now.inode || recorded.born != now.born)
        return false;
    if (recorded.born && (recorded.bornSeconds != now.bornSeconds || recorded.bornNanoseconds != now.bornNanoseconds))
        return false;
    // The very file made empty, still empty, holds nothing anyone could
    // lose, whatever its time says: a build that writes into it opens it
    // emptied first, which moves the time.
    const bool stillEmpty = recorded.born && recorded.size == 0 && now.size == 0;
    return randomName || stillEmpty
        || (recorded.size == now.size && recorded.modifiedSeconds == now.modifiedSeconds
            && recorded.modifiedNanoseconds == now.modifiedNanoseconds);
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
// process died between the two: then only the very sidecar it noted
// making. A sidecar whose item is gone says nothing else of itself that
// anyone could not have made.
void RemoveSidecar(int dir, const std::string& name, const Entry& entry, const Reading& reading, Outcome item)
{
    const std::string sidecar = "._" + name;
    struct statx sx;
    if (item == Outcome::kKept || !LookAt(dir, sidecar, sx) || !S_ISREG(sx.stx_mode) || sx.stx_uid != reading.user)
        return;
    if (item == Outcome::kRemoved || AnySame(entry.sidecars, sx, true))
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

// Reads on until bytes holds limit bytes or the file ends.
bool ReadUpTo(int fd, std::string& bytes, std::size_t limit)
{
    char buffer[65536];
    while (bytes.size() < limit) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, limit - bytes.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

// Whether the line is sealed as the one after the line sealed last; last
// then becomes its seal.
bool Unseal(const std::string& text, const std::string& key, const std::string& binding, Seal& last)
{
    if (text.size() <= kSealBytes * 2)
        return false;
    const Seal seal = SealOf(key, binding, last, text.substr(kSealBytes * 2));
    const std::string hex = Hex(seal);
    // Compared in full whatever differs first.
    unsigned char differ = 0;
    for (std::size_t i = 0; i < hex.size(); ++i)
        differ |= static_cast<unsigned char>(hex[i] ^ text[i]);
    if (differ != 0)
        return false;
    last = seal;
    return true;
}

// Whether bytes begin with our header for the folder, sealed.
bool ProvenHeader(
    const std::string& bytes, const std::string& key, const std::string& binding, const std::string& name, Seal& last)
{
    const std::size_t end = bytes.find('\0');
    if (end == std::string::npos)
        return false;
    const std::string text = bytes.substr(0, end);
    last = Seal{};
    return text.size() > kSealBytes * 2 && text.substr(kSealBytes * 2) == std::string(1, kHeader) + "/" + name
        && Unseal(text, key, binding, last);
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

// Only a name the clean-up knows as ours is made: anything else left by a
// kill would stay for good.
bool IsOurPrefix(const std::string& prefix)
{
    if (!IsHiddenName(prefix + "Ab3xQz")) {
        errno = EINVAL;
        return false;
    }
    return true;
}

std::string RandomNamePart()
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    for (;;) {
        std::string letters;
        for (std::size_t i = 0; i < kRandomPartLength; ++i)
            letters += kLetters[random() % (sizeof kLetters - 1)];
        if (IsRandomPart(letters))
            return letters;
    }
}

bool MakeOwnFolder(const std::string& folder)
{
    if (folder.empty() || folder[0] != '/')
        return false;
    // Each missing part is made for the user alone; parts already there are
    // left as they are.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        struct stat st;
        if (::lstat(part.c_str(), &st) != 0
            && (errno != ENOENT || (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)))
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct statx sx;
    if (!LookAt(AT_FDCWD, folder, sx))
        return false;
    if (!S_ISDIR(sx.stx_mode) || sx.stx_uid != ::getuid()) {
        errno = S_ISDIR(sx.stx_mode) ? EPERM : ENOTDIR;
        return false;
    }
    return (sx.stx_mode & 0077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

void IntermediateSidecarMade(const std::string& native)
{
    NoteIdentity(native, AT_FDCWD, FolderOf(native) + "/._" + NameOf(native), kSidecar);
}

void AppendRecordLineForTests(char kind, const std::vector<unsigned long long>& numbers, const std::string& path)
{
    Record& r = TheRecord();
    std::lock_guard<std::mutex> hold(r.mutex);
    if (OpenRecord(r)) {
        r.open["(test)"].recorded = "(test)";
        Append(r, kind, numbers, path);
    }
}

bool MakeHiddenFolder(const std::string& parent, const std::string& prefix, std::string* made)
{
    if (!IsOurPrefix(prefix))
        return false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = parent + "/" + prefix + RandomNamePart();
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
    if (!IsOurPrefix(prefix))
        return -1;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = parent + "/" + prefix + RandomNamePart();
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
        const std::string name = FolderOf(target) + "/.replaced-" + RandomNamePart();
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

bool RemoveRecordedIntermediates(int privateFolder, const std::string& folderName)
{
    // The record is read only as a plain file of this user's, never
    // through a link.
    const int fd = ::openat(privateFolder, kIntermediatesRecord, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    std::string name = folderName;
    if (name.empty()) {
        char link[PATH_MAX];
        const std::string self = "/proc/self/fd/" + std::to_string(privateFolder);
        const ssize_t n = ::readlink(self.c_str(), link, sizeof link);
        if (n > 0)
            name = NameOf(std::string(link, static_cast<std::size_t>(n)));
    }
    Reading reading;
    reading.user = ::getuid();
    struct statx sx, folder;
    std::string key, bytes;
    bool ok = LookAt(fd, "", sx) && S_ISREG(sx.stx_mode) && sx.stx_uid == reading.user
        && sx.stx_size <= static_cast<std::uint64_t>(kMostRecordBytes) && LookAt(privateFolder, "", folder)
        && TheKey(false, key);
    const std::string binding = ok ? BindingOf(name, folder) : std::string();
    // The first line must be our header for this folder, sealed: until it
    // is, no more than it is read.
    Seal last{};
    if (ok) {
        reading.recordBorn = (sx.stx_mask & STATX_BTIME) != 0;
        reading.recordBornAt.tv_sec = static_cast<time_t>(sx.stx_btime.tv_sec);
        reading.recordBornAt.tv_nsec = static_cast<long>(sx.stx_btime.tv_nsec);
        ok = ReadUpTo(fd, bytes, kMostHeaderBytes + 1) && ProvenHeader(bytes, key, binding, name, last)
            && ReadUpTo(fd, bytes, static_cast<std::size_t>(kMostRecordBytes) + 1)
            && bytes.size() <= static_cast<std::size_t>(kMostRecordBytes);
    }
    ::close(fd);
    if (!ok)
        return false;
    // The lines of each path, in order, say what became of it. One line
    // that is not sealed as the one after its predecessor (taken out, put
    // in or changed) makes the whole record unproven; a last line a kill
    // cut short has no end and is not a line.
    std::map<std::string, Entry> entries;
    Line line;
    std::size_t start = bytes.find('\0') + 1;
    for (std::size_t end; (end = bytes.find('\0', start)) != std::string::npos; start = end + 1) {
        const std::string text = bytes.substr(start, end - start);
        if (!Unseal(text, key, binding, last) || !ParseLine(text.substr(kSealBytes * 2), line))
            return false;
        Apply(line, entries);
    }
    for (const auto& [path, entry] : entries)
        if (entry.kind == kHidden || entry.kind == kNamed)
            CleanUp(path, entry, reading);
    return true;
}

void RemoveUnfinishedKeys()
{
    const std::string folder = StateFolder();
    const int dir = folder.empty() ? -1 : ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0)
        return;
    RemoveUnfinishedKeysAt(dir);
    ::close(dir);
}

void StopWaitingForTheKey() { gStopWaiting = true; }

void SetNoBirthTimesForTests(bool none) { gNoBirthTimes = none; }

void KeepNoRecords() { gKeepsNoRecords = true; }
