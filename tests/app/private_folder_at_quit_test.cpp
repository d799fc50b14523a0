// The private temporary folder goes with the run: at the quit command, and
// when the program is ended by SIGTERM (a logout) or SIGINT. Nothing of the
// form "_quillet-*" stays for the next start to clear away.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "qt_app_fixture.h"
#include "test_paths.h"

namespace {

namespace fs = std::filesystem;

// The private folders anywhere under the folder, links not followed.
std::vector<std::string> PrivateFolders(const fs::path& folder)
{
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        if (it->is_directory(ec) && !it->is_symlink(ec) && it->path().filename().string().rfind("_quillet-", 0) == 0)
            found.push_back(it->path().string());
    }
    return found;
}

// The folder this process's temporary files go to.
fs::path OwnPrivateFolder()
{
    Path file;
    std::string native;
    if (!file.MakeTempPath(L"x", true) || !file.GetNativePath(native))
        return {};
    return fs::path(native).parent_path();
}

class PrivateFolderAtQuitTest : public apptest::QtAppTest { };
class ProgramAtQuitTest : public apptest::AppTest { };

} // namespace

TEST_F(PrivateFolderAtQuitTest, TheQuitCommandRemovesIt)
{
    fs::path during;
    Later([&] {
        during = OwnPrivateFolder();
        ASSERT_TRUE(Application::Get()->GetMainWindow()->OnCommand(toolbox::Code("quit"), nullptr));
    });
    RunApplication({});
    ASSERT_FALSE(during.empty()) << "the run had a private folder";
    EXPECT_FALSE(fs::exists(fs::symlink_status(during))) << during;
    EXPECT_EQ(PrivateFolders(scratch), std::vector<std::string>{});
}

// The program itself, as a session ends it, with every folder it may use
// under a name beyond ASCII of the test's own.
TEST_F(ProgramAtQuitTest, TheProgramEndedBySignalRemovesItsPrivateFolder)
{
    const fs::path program = fs::path(QUILLET_BINARY_DIR) / "bin" / "quillet";
    ASSERT_TRUE(fs::exists(program)) << program;
    for (const auto& [name, sig] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGINT", SIGINT}}) {
        SCOPED_TRACE(name);
        const fs::path home = scratch / (std::string("Grüße ") + name);
        for (const char* sub : {"config", "data", "cache", "state", "run", "tmp"})
            fs::create_directories(home / sub);
        fs::permissions(home / "run", fs::perms::owner_all);
        // Started with its environment made here: nothing but exec runs
        // in a child of this threaded process.
        std::vector<std::string> env = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
            "XDG_DATA_HOME=" + (home / "data").string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
            "XDG_STATE_HOME=" + (home / "state").string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
            "TMPDIR=" + (home / "tmp").string(), "QT_QPA_PLATFORM=offscreen"};
        for (const char* kept : {"PATH", "LANG", "LC_ALL"})
            if (const char* value = std::getenv(kept))
                env.push_back(std::string(kept) + "=" + value);
        std::vector<char*> envp;
        for (std::string& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::string path = program.string();
        char* argv[] = {path.data(), nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, envp.data()), 0);
        ASSERT_GT(pid, 0);
        // The signal is sent once the run has its private folder; one that
        // came before the event loop would still end the run the same way.
        bool started = false;
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 3000 && !started && !ended; ++i) {
            started = !PrivateFolders(home).empty();
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!started && !ended)
                ::usleep(20000);
        }
        ASSERT_FALSE(ended) << "the program ended by itself with status " << status;
        if (!started) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            FAIL() << "the program made no private folder";
        }
        ::kill(pid, sig);
        for (int i = 0; i < 3000 && !ended; ++i) {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            if (!ended)
                ::usleep(20000);
        }
        if (!ended) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
            FAIL() << "the program did not end on " << name;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        EXPECT_EQ(PrivateFolders(home), std::vector<std::string>{});
    }
}
