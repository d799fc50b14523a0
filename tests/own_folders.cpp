// Every test program keeps what it and the programs it starts make in a
// folder of its own in the temporary folder, and removes that folder when
// its tests end, whether they passed or failed: for the run, the temporary
// folder is that folder, and the user's configuration, data, cache, state
// and runtime folders lie in it. A fixture that sets one of them for a test
// puts back the program's own afterwards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Set for the programs a test program starts, which may be test programs
// too: one that finds it works in those folders and leaves their removal
// to the program that made them. A folder for each would nest paths deep
// enough to break the local sockets of the programs started below them.
constexpr char kMarker[] = "QUILLET_TEST_PROGRAM_FOLDER";

class OwnFolders : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (const char* outer = std::getenv(kMarker); outer && *outer)
            return;
        std::string pattern = (fs::temp_directory_path() / "quillet-tests-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr) << "no folder of its own for the program in " << pattern;
        folder_ = pattern;
        ::setenv(kMarker, folder_.c_str(), 1);
        ::setenv("TMPDIR", folder_.c_str(), 1);
        const struct {
            const char* variable;
            const char* name;
        } places[] = {{"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},
            {"XDG_STATE_HOME", "state"}, {"XDG_RUNTIME_DIR", "run"}};
        for (const auto& place : places) {
            const fs::path folder = folder_ / place.name;
            fs::create_directory(folder);
            // A runtime folder is its user's alone, or the program passes
            // it over for its private folders.
            fs::permissions(folder, fs::perms::owner_all);
            ::setenv(place.variable, folder.c_str(), 1);
        }
    }
    void TearDown() override
    {
        if (folder_.empty())
            return;
        // A folder a test left read-only, or one without a way in, still
        // goes with the rest.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(folder_, fs::directory_options::skip_permission_denied, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
        folder_.clear();
    }

private:
    fs::path folder_;
};

// Registered before main runs, so it is there whichever main the program has.
[[maybe_unused]] ::testing::Environment* const registered = ::testing::AddGlobalTestEnvironment(new OwnFolders);

} // namespace
