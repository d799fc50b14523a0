// A runtime folder of the test's own on a small file system that is full,
// for the object's life: the private temporary folder is made there first,
// then every page of the file system is taken. Undone at the end, the
// private folder first.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/path.h"
#include "core/scoped_mount.h"
#include "core/text_encoding.h"
#include "environment_for.h"

class FullRuntimeFolder {
public:
    explicit FullRuntimeFolder(const std::filesystem::path& at)
        : mount_(Made(at))
    {
        if (!mount_.Mounted())
            return;
        environment_.emplace(std::vector<std::pair<const char*, const char*>>{{"XDG_RUNTIME_DIR", at.c_str()}});
        Path::RemoveAppTempFolder();
        Path probe;
        if (!probe.MakeTempPath(L"probe", true))
            return;
        private_ = std::filesystem::path(WideToUtf8Lossy(probe.GetText())).parent_path().string();
        if (std::filesystem::path(private_).parent_path() != at)
            private_.clear();
        FillUp(at / "Füllung");
    }
    ~FullRuntimeFolder() { Path::RemoveAppTempFolder(); }
    FullRuntimeFolder(const FullRuntimeFolder&) = delete;
    FullRuntimeFolder& operator=(const FullRuntimeFolder&) = delete;

    // False where no small file system can be mounted here.
    bool Ready() const { return !private_.empty(); }
    // The private folder, which the alerts name.
    const std::string& PrivateFolder() const { return private_; }

private:
    // The folder made for the user alone, to mount on.
    static std::string Made(const std::filesystem::path& at)
    {
        std::filesystem::create_directories(at);
        std::filesystem::permissions(at, std::filesystem::perms::owner_all);
        return at.string();
    }

    ScopedMount mount_;
    std::optional<EnvironmentFor> environment_;
    std::string private_;
};
