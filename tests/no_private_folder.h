// The places where no private temporary folder can be had, as users meet
// them: no runtime folder and a home that can only be read, the cache
// folder's quillet/ a link, and another user's quillet/ in a cache folder
// that several users share. Each sets the environment for its life, below
// the given scratch folder (under a name beyond ASCII), and gives the text
// the program must show: that no private folder could be made and where
// it was looked for.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "core/scoped_mount.h"
#include "core/text_encoding.h"
#include "environment_for.h"

namespace noprivatefolder {

enum class Place { kReadOnlyHome, kCacheFolderIsALink, kAnotherUsersFolder };
inline constexpr Place kPlaces[] = {Place::kReadOnlyHome, Place::kCacheFolderIsALink, Place::kAnotherUsersFolder};

class WithoutPrivateFolder {
public:
    WithoutPrivateFolder(Place place, const std::filesystem::path& scratch)
        : place_(place)
    {
        namespace fs = std::filesystem;
        const fs::path base = scratch / "Grüße";
        fs::path looked;
        switch (place) {
        case Place::kReadOnlyHome: {
            const fs::path home = base / "home";
            fs::create_directories(home);
            environment_.emplace(Environment({{"HOME", home.c_str()}, {"XDG_CACHE_HOME", nullptr}}));
            mount_.emplace(home.string(), std::string(), true);
            ready_ = mount_->Mounted();
            looked = home / ".cache" / "quillet";
            line_ = L" could not be made. The disk can only be read, not written.";
            break;
        }
        case Place::kCacheFolderIsALink: {
            const fs::path cache = base / "cache";
            fs::create_directories(base / "elsewhere");
            fs::permissions(base / "elsewhere", fs::perms::owner_all);
            fs::create_directories(cache);
            fs::create_directory_symlink(base / "elsewhere", cache / "quillet");
            environment_.emplace(Environment({{"XDG_CACHE_HOME", cache.c_str()}}));
            looked = cache / "quillet";
            line_ = L" is a link.";
            ready_ = true;
            break;
        }
        case Place::kAnotherUsersFolder: {
            const fs::path shared = base / "shared";
            fs::create_directories(shared / "quillet");
            fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
            fs::permissions(shared / "quillet", fs::perms::owner_all);
            environment_.emplace(Environment({{"XDG_CACHE_HOME", shared.c_str()}}));
            looked = shared / "quillet";
            line_ = L" belongs to another user.";
            // Only root can give a folder to someone else.
            ready_ = ::chown(looked.c_str(), ::getuid() + 4242, ::getgid()) == 0;
            break;
        }
        }
        line_ = L"\u201C" + Utf8ToWide(looked.string()) + L"\u201D" + line_;
    }
    WithoutPrivateFolder(const WithoutPrivateFolder&) = delete;
    WithoutPrivateFolder& operator=(const WithoutPrivateFolder&) = delete;

    // False where this machine cannot make the place (no read-only file
    // system could be mounted, or the test does not run as root).
    bool Ready() const { return ready_; }
    const char* What() const
    {
        switch (place_) {
        case Place::kReadOnlyHome: return "no runtime folder, a home that can only be read";
        case Place::kCacheFolderIsALink: return "no runtime folder, the cache folder's quillet/ a link";
        case Place::kAnotherUsersFolder: return "no runtime folder, another user's quillet/ in a shared cache folder";
        }
        return "";
    }
    // The whole text the program gives, each place looked at on its line.
    std::wstring Why() const
    {
        return L"No private folder for temporary files could be made.\n$XDG_RUNTIME_DIR is not set.\n" + line_;
    }

private:
    // No runtime folder in every place, with the place's own variables.
    static std::vector<std::pair<const char*, const char*>> Environment(
        std::vector<std::pair<const char*, const char*>> values)
    {
        values.emplace_back("XDG_RUNTIME_DIR", nullptr);
        return values;
    }

    Place place_;
    std::optional<EnvironmentFor> environment_;
    std::optional<ScopedMount> mount_;
    std::wstring line_;
    bool ready_ = false;
};

} // namespace noprivatefolder
