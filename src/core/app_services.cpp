/*
 * Provides process-wide help pages, file-based resources, icons, process queries, random numbers,
 * easing and the clock. A resource lookup turns a type and an id into a path below the resource
 * root, reads that file and hands its bytes to the caller as an owned handle; icons are loaded the
 * same way. The state these services share sits in one object, so what one call sets, later calls
 * see until it is reset.
 */
#include "core/app_services.h"
#include "core/file_ops.h"
#include "core/resource_limits.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <new>
#include <random>

namespace {

// Seconds from the Unix epoch to 2001-01-01 00:00:00 UTC.
constexpr double kReferenceDateOffset = 978307200.0;

struct State {
    Path helpFile;
    bool haveSharedFile = false;
    ResourceFile sharedFile;
    uint32_t lastIconType = 0;
    uint32_t iconCounter = 0;
    std::mt19937 random{1u};
    uint64_t randomDraws = 0;
    std::optional<std::time_t> fixedClock;
};

State& Services()
{
    static State state;
    return state;
}

// Letters and digits stand as they are and other bytes become % and two hex digits, so a slash or
// a zero byte can't break the path: 'snd ' gives snd%20. The % sign is escaped too, which keeps
// the names of different types different.
std::wstring TypeFolderName(uint32_t type)
{
    static const wchar_t kHex[] = L"0123456789ABCDEF";
    std::wstring name;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned c = (type >> shift) & 0xFF;
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (plain) {
            name.push_back(wchar_t(c));
        } else {
            name.push_back(L'%');
            name.push_back(kHex[c >> 4]);
            name.push_back(kHex[c & 15]);
        }
    }
    return name;
}

// The file whose name is the id, alone or followed by an extension.
bool FindResourceFile(const Path& root, uint32_t type, int16_t id, std::string* native)
{
    Path folder;
    if (!folder.Combine(L"rsrc", root) || !folder.Combine(TypeFolderName(type), Path(folder)))
        return false;
    std::string folderNative;
    if (!folder.GetNativePath(folderNative))
        return false;
    const std::string stem = std::to_string(id);
    const std::string exact = folderNative + "/" + stem;
    struct stat st;
    if (stat(exact.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        *native = exact;
        return true;
    }
    // Otherwise the first "<id>.<extension>" in name order, so the choice
    // does not depend on the file system's listing order.
    std::error_code ec;
    std::string best;
    // With the error code passed in, a missing folder gives an empty loop instead of an exception.
    // For id 12, 12.png matches, but 123.png fails the dot test and a bare "12." is too short.
    for (const auto& entry : std::filesystem::directory_iterator(folderNative, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.size() > stem.size() + 1 && name.compare(0, stem.size(), stem) == 0 && name[stem.size()] == '.'
            && entry.is_regular_file(ec) && (best.empty() || name < best))
            best = name;
    }
    if (best.empty())
        return false;
    *native = folderNative + "/" + best;
    return true;
}

bool ReadResource(const std::string& native, std::vector<uint8_t>* bytes)
{
    return ReadRegularFile(native, kMaxAppResourceBytes, bytes);
}

} // namespace

// ---- help

bool RegisterHelp(const Path& helpFile)
{
    // Kept even when no such file exists: ShowHelp tests the path again at each call and otherwise
    // turns to the help folder.
    Services().helpFile = helpFile;
    if (helpFile.IsRegularFile())
        return true;
    Path book;
    return book.Combine(L"help", GetResourceRoot()) && book.IsFolder();
}

bool ShowHelp(const wchar_t* page, const wchar_t* anchor, pid_t* opener, Path* shown)
{
    (void)anchor;
    if (opener)
        *opener = 0;
    const Path& helpFile = Services().helpFile;
    if (!helpFile.IsEmpty() && helpFile.IsRegularFile()) {
        if (shown)
            *shown = helpFile;
        return helpFile.OpenInFinder(opener);
    }
    Path book;
    if (!book.Combine(L"help", GetResourceRoot()))
        return false;
    // The page must stay inside the book.
    std::wstring name = page != nullptr && *page != 0 ? page : L"index.html";
    Path target;
    if (!target.Combine(name, book))
        return false;
    if (shown)
        *shown = target;
    return target.IsRegularFile() && target.OpenInFinder(opener);
}

// ---- resources

bool OpenResourceFile(const Path& folder, ResourceFile* file)
{
    if (file == nullptr || !folder.IsFolder())
        return false;
    file->root = folder;
    return true;
}

// On success the caller owns the handle and gives it back through ReleaseAppResource. On failure
// the handle is null and size is left untouched.
bool GetResourceFrom(const ResourceFile& file, uint32_t type, int16_t id, AppResourceHandle* handle, uint32_t* size)
{
    if (handle == nullptr)
        return false;
    *handle = nullptr;
    std::string native;
    if (!FindResourceFile(file.root, type, id, &native))
        return false;
    auto* resource = new (std::nothrow) AppResource;
    if (resource == nullptr)
        return false;
    if (!ReadResource(native, &resource->bytes)) {
        delete resource;
        return false;
    }
    resource->type = type;
    resource->id = id;
    *handle = resource;
    if (size != nullptr)
        *size = uint32_t(resource->bytes.size());
    return true;
}

bool GetAppResource(uint32_t type, int16_t id, AppResourceHandle* handle, uint32_t* size)
{
    if (handle != nullptr)
        *handle = nullptr;
    ResourceFile file;
    if (!OpenResourceFile(GetResourceRoot(), &file))
        return false;
    return GetResourceFrom(file, type, id, handle, size);
}

// Keeps the resource root found by the first successful open, where GetAppResource asks for it
// anew each time. A failed open is not remembered, so the next call tries again.
bool GetSharedAppResource(uint32_t type, int16_t id, AppResourceHandle* handle, uint32_t* size)
{
    if (handle != nullptr)
        *handle = nullptr;
    State& s = Services();
    if (!s.haveSharedFile) {
        s.haveSharedFile = OpenResourceFile(GetResourceRoot(), &s.sharedFile);
        if (!s.haveSharedFile) {
            s.sharedFile = ResourceFile{};
            return false;
        }
    }
    return GetResourceFrom(s.sharedFile, type, id, handle, size);
}

bool ReleaseAppResource(AppResourceHandle handle)
{
    delete handle;
    return true;
}

// ---- icons

bool RegisterAppIcon(int16_t id, uint32_t type, AppIconRef* icon)
{
    if (icon == nullptr)
        return false;
    *icon = nullptr;
    State& s = Services();
    if (type == 0) {
        // Made types are told apart from real four-character codes by their
        // high byte, which no printable code has.
        do {
            // The mask holds the counter to 24 bits, so the high byte stays 1: the first made type
            // is 0x01000001. The number is used up even if the icon then fails to load.
            type = 0x01000000u | (++s.iconCounter & 0x00FFFFFFu);
        } while (type == s.lastIconType);
        s.lastIconType = type;
    }
    AppResourceHandle data = nullptr;
    if (!GetSharedAppResource(0x69636E73u /* 'icns' */, id, &data))
        return false;
    *icon = new AppIcon{type, data};
    return true;
}

bool UnregisterAppIcon(uint32_t, AppIconRef icon)
{
    if (icon != nullptr) {
        ReleaseAppResource(icon->data);
        delete icon;
    }
    return true;
}

// ---- process

bool GetCurrentProcess(pid_t* process)
{
    if (process == nullptr)
        return false;
    *process = ::getpid();
    return true;
}

bool BringProcessToFront(pid_t process) { return IsProcessRunning(process); }

bool IsProcessRunning(pid_t process)
{
    if (process <= 0)
        return false;
    // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but may not
    // be signalled. Zero and negative values are refused above because kill takes them as process
    // groups.
    return ::kill(process, 0) == 0 || errno == EPERM;
}

// ---- random numbers

int32_t Random()
{
    ++Services().randomDraws;
    // Dropping one of the 32 bits leaves 0 to 2147483647, so the result is never negative, which
    // the remainder in RandomInRange relies on.
    return int32_t(Services().random() >> 1);
}

uint64_t RandomDraws() { return Services().randomDraws; }

void SeedRandom(uint32_t seed) { Services().random.seed(seed); }

// Both ends are included, and the upper one comes first. RandomInRange(6, 1) has a span of 6, so a
// draw of 13 gives 1 + 13 % 6 = 2. The span is 64-bit because it can exceed int32_t. A reversed
// range returns low without a draw.
int32_t RandomInRange(int32_t high, int32_t low)
{
    if (high < low)
        return low;
    const int64_t span = int64_t(high) - int64_t(low) + 1;
    return int32_t(int64_t(low) + int64_t(Random()) % span);
}

// ---- easing

double EaseInQuad(double t, double b, double c, double d)
{
    // A zero duration counts as finished and gives the end value instead of dividing by zero.
    if (d == 0.0)
        return b + c;
    const double u = t / d;
    return u * (u * c) + b;
}

double EaseOutQuad(double t, double b, double c, double d)
{
    if (d == 0.0)
        return b + c;
    const double u = t / d;
    // With b 10, c 20 and u 0.5 this gives 25, where EaseInQuad gives 15: the change is fast at
    // first and slows towards the end.
    return -c * u * (u - 2.0) + b;
}

// ---- the clock

double GetAbsoluteTime()
{
    const State& s = Services();
    if (s.fixedClock)
        return double(*s.fixedClock) - kReferenceDateOffset;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count() - kReferenceDateOffset;
}

void SetFixedClock(std::optional<std::time_t> unixTime) { Services().fixedClock = unixTime; }

CurrentDate::CurrentDate()
{
    absolute_ = GetAbsoluteTime();
    const double unixSeconds = absolute_ + kReferenceDateOffset;
    // Floor rather than truncation, so a moment before 1970 falls in the right second: -0.5
    // becomes -1, not 0.
    const std::time_t whole = std::time_t(std::floor(unixSeconds));
    std::tm local{};
    if (::localtime_r(&whole, &local) == nullptr)
        return;
    year_ = local.tm_year + 1900;
    month_ = local.tm_mon + 1;
    day_ = local.tm_mday;
    hour_ = local.tm_hour;
    minute_ = local.tm_min;
    second_ = local.tm_sec;
}

// Replaces the whole state at once: the generator is back at seed 1, the counters at 0, the cached
// resource root and help path are dropped, and the system clock runs again.
void ResetAppServicesForTests() { Services() = State{}; }
