#pragma once
// The screen saver installer: an application bundle (".app") that installs
// the project's screen saver into the user's "Screen Savers" folder. The
// saver is built in the private temporary folder, described as an installer
// package, and the bundle is assembled around the installer executable of
// the installer template:
//   A                                 the bundle flag in its Finder flags
//   A/Installer                       a relative link to Contents/MacOS/Installer
//   A/Contents/Info.plist, PkgInfo
//   A/Contents/MacOS/Installer        the template's
//   A/Contents/Resources/*.lproj, main.rsrc, installer.icns   the template's
//   A/Contents/Resources/splash.png, ReadMe.txt, License.txt  when asked for
//   A/Contents/Resources/icd0.dat     the installer's step settings
//   A/Contents/Resources/installer.dat, data1.dat…   the package
// Quillet ships no installer template and runs no installer: the bundle is
// an application for another system.
#include <cstdint>
#include <string>

#include "core/path.h"
#include "publish/saver_bundle.h"
#include "publish/screen_saver.h"

class InstallerPackage;

// The largest read-me or licence text a bundle carries.
inline constexpr std::int64_t kInstallerTextLimit = std::int64_t(16) << 20;
// The largest picture read for the splash.
inline constexpr std::int64_t kInstallerPictureLimit = std::int64_t(64) << 20;
// How deep a template's localisation folders are looked through.
inline constexpr int kInstallerTemplateDepth = 32;

// Why the file cannot be the installer's read-me or licence, as a
// sentence (the system's reason where it cannot be read); empty when it is
// an ordinary file of at most kInstallerTextLimit bytes that opens.
std::wstring InstallerTextProblem(const Path& source);
// Why the picture cannot be the installer's custom picture (PictureProblem
// with kInstallerPictureLimit); empty when it draws.
std::wstring InstallerPictureProblem(const Path& source);

// The name the installer's bundle takes for an installer named `name`: the
// whole name with ".app" after it, unless it already ends in ".app". Nothing
// is cut at a dot: "Intro v1.2_Installer" is "Intro v1.2_Installer.app".
std::wstring InstallerBundleName(const std::wstring& name);

// Builds the installer beside the output path, under its bundle name
// (InstallerBundleName). The bundle is made in a hidden folder beside it and
// put in its place only when every part was written; an existing one is
// replaced only with replace. False when anything failed: nothing is left at
// the target but what was there, and failure (when given) says why. The
// temporary saver is removed whichever way the build ends.
bool BuildInstaller(
    screen_saver& settings, const Path& output, const SaverBuildOptions& options, std::wstring* failure = nullptr);

// An installer bundle as BuildInstaller makes it (the ".app" itself); only
// such a folder is replaced by a new one.
bool IsInstallerBundle(const Path& bundle);

// The steps of a build, each into the folder it is given; each false (and
// failure, when given, saying why) when a part could not be written.
bool FillInstallerContents(
    screen_saver& settings, const Path& contents, InstallerPackage& package, std::wstring* failure = nullptr);
bool WriteInstallerInfoPlist(const screen_saver& settings, const Path& contents);
bool WriteInstallerPkgInfo(const screen_saver& settings, const Path& contents);
// The template's "Installer" into the folder, and the link to it at the
// bundle's top (the folder's grandparent).
bool AddInstallerExecutable(const screen_saver& settings, const Path& macos, std::wstring* failure = nullptr);
// A chosen picture, read-me or licence that is gone or cannot be used is
// left out: the build goes on, and a note of the run (RunNotes) names it and
// says why.
bool FillInstallerResources(
    screen_saver& settings, const Path& resources, InstallerPackage& package, std::wstring* failure = nullptr);
// The custom picture drawn into 300 × 200 pixels as "splash.png"; false
// (and no file) when the setting is off or the picture does not draw.
bool WriteCustomSplash(const screen_saver& settings, const Path& folder);
