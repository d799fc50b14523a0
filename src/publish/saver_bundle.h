#pragma once
// The screen saver bundle: a ".saver" folder holding the property list, the
// saver executable and the player plug-in taken from the saver template, the
// movie, the wrapper movie with the expiry message, the user's extra files
// and the configuration record:
//   P/Contents/Info.plist
//   P/Contents/MacOS/fssx                  the template's, its placeholder patched
//   P/Contents/Resources/English.lproj     the template's
//   P/Contents/Resources/Flash Player.plugin (universal_binary) or fprx
//   P/Contents/Resources/_ssaver.swf       the wrapper movie
//   P/Contents/Resources/ssaver.swf        the movie, uncompressed
//   P/Contents/Resources/<extra files>     under their own names, in list order
//   P/Contents/Resources/ssc0.dat          the configuration record
// Quillet ships no template: the publish run finds it in the components
// folder (publish_components.h) and sets it in the settings' working fields.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/path.h"
#include "publish/screen_saver.h"

struct SaverBuildOptions {
    // An existing item at the output path may be replaced.
    bool replace = false;
    // Receives the build's progress texts; none keeps the build silent.
    SaverProgress progress;
};

// The longest saver name a build accepts.
inline constexpr std::size_t kSaverNameLimit = 255;
// The largest extra file a bundle carries.
inline constexpr std::int64_t kSaverExtraFileLimit = std::int64_t(512) << 20;
// The largest executable template read for patching.
inline constexpr std::int64_t kSaverExecutableLimit = std::int64_t(64) << 20;

// Builds the bundle at the output path from the settings (their movie, name,
// record settings, extra files and saver template). The bundle is made in a
// hidden folder beside the output and put in its place only when every item
// was written; an existing item there is removed only then, and only with
// replace. False when anything failed (an existing item and no replace
// included): nothing is left at the output but what was there, and failure
// (when given) says why.
bool BuildScreenSaver(
    screen_saver& settings, const Path& output, const SaverBuildOptions& options, std::wstring* failure = nullptr);

// Whether a real folder (not a link) at the path holds a real
// "Contents/Info.plist" whose dictionary gives every key its string value:
// how a bundle made before is told from a folder of the user's own.
bool BundleInfoHasStrings(const Path& bundle, std::initializer_list<std::pair<const char*, const char*>> strings);
// A screen saver bundle as BuildScreenSaver makes it; only such a folder is
// replaced by a new one.
bool IsScreenSaverBundle(const Path& bundle);

// The steps of a build, each into the folder it is given; each false (and
// failure, when given, saying why) when an item could not be written.
bool FillSaverContents(screen_saver& settings, const Path& contents, std::wstring* failure = nullptr);
// "Info.plist": the bundle's keys with the settings' saver identifier.
bool WriteSaverInfoPlist(const screen_saver& settings, const Path& contents);
// The template's "fssx" with every placeholder replaced by the identifier.
bool PatchSaverExecutable(const screen_saver& settings, const Path& macos, std::wstring* failure = nullptr);
bool FillSaverResources(screen_saver& settings, const Path& resources, std::wstring* failure = nullptr);
// The wrapper movie, then the movie as "ssaver.swf" in its plain form, and
// the two check words.
bool AddSaverMovie(screen_saver& settings, const Path& resources, std::wstring* failure = nullptr);

// Replaces, in place, every 24-byte placeholder "XXXXXXXXXXXXXXXXZZZZZZZZ"
// that the scan finds (by words of four bytes, stepping back over at most
// 99 "X" before a word "XXXX") by the identifier's low bytes. Returns how
// many were replaced.
std::int32_t PatchSaverPlaceholders(std::string& bytes, const std::wstring& identifier);
