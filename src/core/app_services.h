#pragma once
// Small services the rest of the program takes from its environment: help,
// icons and other resources by type and id, the process, random numbers,
// the two easing curves of the effects, and the current date.
//
// Resources live in files under <resource root>/rsrc/<type>/<id>, where
// <type> is the four-character code with every character other than a
// letter or digit written as "%" and two upper-case hex digits ('snd ' is
// "snd%20"), and <id> is the decimal id; the file may carry an extension
// after the id ("128.swf").
#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/path.h"

// ---- help

// Remembers the help file. True when it exists, or else when the help book
// (<resource root>/help/) is there.
bool RegisterHelp(const Path& helpFile);
// Opens the remembered help file, or else the help book's page (its start
// page without one); the anchor is not used by the desktop's opener. The
// opener's process number goes to `opener` and the file handed to it to
// `shown`, when asked for.
bool ShowHelp(const wchar_t* page, const wchar_t* anchor, pid_t* opener = nullptr, Path* shown = nullptr);

// ---- resources

struct AppResource {
    uint32_t type = 0;
    int16_t id = 0;
    std::vector<uint8_t> bytes;
};
using AppResourceHandle = AppResource*;

// True and a handle (released with ReleaseAppResource) when the resource
// exists; false with a null handle otherwise.
bool GetAppResource(uint32_t type, int16_t id, AppResourceHandle* handle, uint32_t* size = nullptr);
// The same through the resource folder opened once and kept.
bool GetSharedAppResource(uint32_t type, int16_t id, AppResourceHandle* handle, uint32_t* size = nullptr);
bool ReleaseAppResource(AppResourceHandle handle);

// A folder of resources laid out as above.
struct ResourceFile {
    Path root;
};
bool OpenResourceFile(const Path& folder, ResourceFile* file);
bool GetResourceFrom(
    const ResourceFile& file, uint32_t type, int16_t id, AppResourceHandle* handle, uint32_t* size = nullptr);

// ---- icons

struct AppIcon {
    uint32_t type = 0;
    AppResourceHandle data = nullptr; // the 'icns' resource
};
using AppIconRef = AppIcon*;
// Registers the icon family 'icns' of that id under the type; a type of 0
// is replaced by a fresh one, never the same as the last handed out.
bool RegisterAppIcon(int16_t id, uint32_t type, AppIconRef* icon);
bool UnregisterAppIcon(uint32_t type, AppIconRef icon);

// ---- process

bool GetCurrentProcess(pid_t* process);
bool BringProcessToFront(pid_t process);
bool IsProcessRunning(pid_t process);

// ---- random numbers

// The program's one source of random numbers, 0 to 0x7FFFFFFF. It starts
// from seed 1 until seeded, so that runs can be repeated.
int32_t Random();
void SeedRandom(uint32_t seed);
// low + Random() modulo (high − low + 1); low when high is below low.
int32_t RandomInRange(int32_t high, int32_t low);
// How many numbers Random has handed out since the program started: a
// build that drew none made what the same input makes again.
uint64_t RandomDraws();

// ---- easing, t from 0 to d (a duration of 0 gives the end value b + c)

double EaseInQuad(double t, double b, double c, double d);
double EaseOutQuad(double t, double b, double c, double d);

// ---- the clock

// Seconds since 2001-01-01 00:00:00 UTC, from the system clock or the fixed
// time.
double GetAbsoluteTime();
// Fixes "now" to a Unix time (tests); nullopt follows the system clock again.
void SetFixedClock(std::optional<std::time_t> unixTime);

// The date of "now" in the system time zone.
class CurrentDate {
public:
    CurrentDate();
    int32_t GetMonth() const { return month_; } // 1 to 12
    int32_t GetDay() const { return day_; } // 1 to 31
    int32_t GetYear() const { return year_; }
    int32_t GetHour() const { return hour_; }
    int32_t GetMinute() const { return minute_; }
    int32_t GetSecond() const { return second_; }
    double GetAbsolute() const { return absolute_; }

private:
    double absolute_ = 0;
    int32_t year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0;
};

// Back to the state of a fresh process: seed 1, the system clock, no help
// file, no shared resource folder, no icon types handed out.
void ResetAppServicesForTests();
