#pragma once
// Installing a package: every item finds its destination folder from its
// location and domain, and its folders and files are created there with
// their Finder flags, their forks restored from the payload files and their
// Finder type and creator set. The installer application the publish run
// builds does this with the package of its "installer.dat"; here it is a
// library operation, so that a package can be proved by installing it.
//
// Nothing is created outside the folders the resolver and the caller give:
// every name in a package must be one path component, payloads are read
// only from the package folder, and a package that is damaged anywhere
// fails before anything is installed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/path.h"
#include "publish/install_item.h"

// The folder that serves a location in a domain: the Applications folder
// for `application`, the Library folder for `screensaver` (the install
// makes "Screen Savers" inside it). The domain is one of InstallDomain.
// False when the domain has no such folder.
using InstallFolderResolver = std::function<bool(std::int32_t location, std::int32_t domain, Path& folder)>;

// The folders of a user whose home is the root: "Applications" (when it is
// there) and "Library" (made when missing) inside it, for the current
// user's domain only. A link in either place is refused, so nothing it
// resolves lies outside the root.
InstallFolderResolver RootedInstallFolders(const Path& root);

struct InstallContext {
    // A fork larger than this is never installed (the packer's own limit).
    static constexpr std::uint64_t kMaxForkBytes = std::uint64_t{1} << 30;

    InstallFolderResolver resolver;
    Path package_folder; // where the payload files are read from
    std::uint64_t max_fork_bytes = kMaxForkBytes;
    // Why the install failed, as a sentence; empty while it has not.
    std::wstring failure;
};

// Called after every item, folder and file that was installed, with the
// context word. Process-wide; both start empty and only tests set them.
using InstallProgressProc = void (*)(std::uint32_t context);
extern InstallProgressProc InstallProgressCallback;
extern std::uint32_t InstallProgressContext;

// For tests: asked before every rename an install makes in a folder, with
// the two names and the renameat2 flags; an error number it answers makes
// that rename fail with it, 0 lets it go ahead. Empty (the default): none.
using InstallRenameHook = std::function<int(const std::string& from, const std::string& to, unsigned flags)>;
void SetInstallRenameHookForTests(InstallRenameHook hook);

// The folder domain a description's `domain` stands for: values outside the
// table are the current user's.
std::int32_t InstallFolderDomain(std::int32_t domain);

// Whether the object and everything below it can be installed: every name
// one path component, every payload named so, nothing the reader refused,
// no deeper than install_item::kMaxDepth. The reason goes to `failure`.
bool CheckInstallable(const install_item& item, std::wstring* failure);

// The items of a description file ("installer.dat"); false with a reason
// when the file cannot be read, is larger than kMaxDescriptionBytes or
// holds no "installer" element.
inline constexpr std::int64_t kMaxDescriptionBytes = 4 * 1024 * 1024;
bool ReadInstallerDescription(
    const Path& file, std::vector<std::unique_ptr<install_item>>& items, std::wstring* failure);

// Reads "installer.dat" of the context's package folder and installs every
// item in order, `folder` serving the locations without a folder of their
// own. Every item is checked before the first is installed.
bool InstallPackage(const Path& folder, InstallContext& context);
