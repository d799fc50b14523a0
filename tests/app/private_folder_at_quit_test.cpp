// The private temporary folder goes with the run: at the quit command, and
// when the program is ended by SIGTERM (a logout) or SIGINT. Nothing of the
// form "_quillet-*" stays for the next start to clear away.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <string>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "core/scoped_mount.h"
#include "held_folder_lock.h"
#include "longest_wait.h"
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

namespace {

// The program itself, started with every folder it may use under home
// (made here) and the environment's extra entries; what it writes on
// standard error goes to the file. -1 when it could not be started.
pid_t StartProgram(const fs::path& home, const std::vector<std::string>& extra, const fs::path& errors)
{
    const fs::path program = fs::path(QUILLET_BINARY_DIR) / "bin" / "quillet";
    for (const char* sub : {"config", "data", "cache", "state", "run", "tmp"})
        fs::create_directories(home / sub);
    fs::permissions(home / "run", fs::perms::owner_all);
    // Started with its environment made here: nothing but exec runs in a
    // child of this threaded process.
    std::vector<std::string> env = {"HOME=" + home.string(), "XDG_CONFIG_HOME=" + (home / "config").string(),
        "XDG_DATA_HOME=" + (home / "data").string(), "XDG_CACHE_HOME=" + (home / "cache").string(),
        "XDG_STATE_HOME=" + (home / "state").string(), "XDG_RUNTIME_DIR=" + (home / "run").string(),
        "TMPDIR=" + (home / "tmp").string(), "QT_QPA_PLATFORM=offscreen"};
    // The sanitizers' options go along too: without its suppressions a
    // sanitizer build of the program reports the libraries' own leaks at
    // exit and ends with a status of its own.
    for (const char* kept : {"PATH", "LANG", "LC_ALL", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
        if (const char* value = std::getenv(kept))
            env.push_back(std::string(kept) + "=" + value);
    env.insert(env.end(), extra.begin(), extra.end());
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string path = program.string();
    char* argv[] = {path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// Waits for the program to end, or (with home) to have its private folder
// there; a program that does neither in the longest wait is ended and
// reported. True when it ended, with its status.
bool Await(pid_t pid, int& status, const fs::path& home = fs::path())
{
    bool ended = false;
    if (PollUntil([&] {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            return ended || (!home.empty() && !PrivateFolders(home).empty());
        }))
        return ended;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ADD_FAILURE() << (home.empty() ? "the program did not end"
                                   : "the program neither made its private folder nor ended");
    return true;
}

std::string Slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// The program itself, as a session ends it, with every folder it may use
// under a name beyond ASCII of the test's own.
TEST_F(ProgramAtQuitTest, TheProgramEndedBySignalRemovesItsPrivateFolder)
{
    for (const auto& [name, sig] : {std::pair{"SIGTERM", SIGTERM}, std::pair{"SIGINT", SIGINT}}) {
        SCOPED_TRACE(name);
        const fs::path home = scratch / (std::string("Grüße ") + name);
        const pid_t pid = StartProgram(home, {}, scratch / "errors");
        ASSERT_GT(pid, 0);
        // The signal is sent once the run has its private folder; one that
        // came before the event loop would still end the run the same way.
        int status = 0;
        ASSERT_FALSE(Await(pid, status, home)) << "the program ended by itself with status " << status;
        ::kill(pid, sig);
        Await(pid, status);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "; the program said:\n"
                                                                   << Slurp(scratch / "errors");
        EXPECT_EQ(PrivateFolders(home), std::vector<std::string>{});
    }
}

// Another process holds the folder where the key of the records is made
// (another instance stuck on a home that stopped answering, say), and the
// wait for it is bound far away: SIGTERM still ends the program at once,
// whenever it comes, and the program says at most once, and truly, that it
// has no key.
TEST_F(ProgramAtQuitTest, ALockHeldElsewhereKeepsNothingFromEndingBySignal)
{
    const fs::path home = scratch / "Grüße";
    const fs::path state = home / "state" / "quillet";
    std::optional<HeldFolderLock> held(std::in_place, state);
    ASSERT_TRUE(held->Held());
    const pid_t pid = StartProgram(home, {"QUILLET_KEY_WAIT_SECONDS=600"}, home / "errors");
    ASSERT_GT(pid, 0);
    int status = 0;
    const bool ended = Await(pid, status, home);
    if (!ended) {
        ::kill(pid, SIGTERM);
        Await(pid, status);
    }
    held.reset();
    EXPECT_FALSE(ended) << "the program ended by itself with status " << status;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    EXPECT_EQ(PrivateFolders(home), std::vector<std::string>{});
    const std::string said = Slurp(home / "errors");
    const std::string line = "Quillet: the key that seals its records of temporary items cannot be made in "
        + state.string()
        + ". Quillet was asked to end while another process kept that folder locked. What a publish run killed on "
          "the way leaves beside its outputs stays there until you delete it.\n";
    // Said where the run needed the key, at most once.
    const std::size_t at = said.find("Quillet: the key");
    if (at != std::string::npos) {
        EXPECT_EQ(said.substr(at, line.size()), line);
        EXPECT_EQ(said.find("Quillet: the key", at + 1), std::string::npos) << said;
    }
    EXPECT_FALSE(fs::exists(state / "record-key"));
}

// The same held lock with a bound of a second: the start goes on without a
// key, the window comes up with the project, and the run ends as ever.
TEST_F(PrivateFolderAtQuitTest, ALockHeldElsewhereHoldsUpTheStartOnlyForItsBound)
{
    const fs::path project = scratch / "Grüße.qlt";
    fs::copy_file(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", project);
    const HeldFolderLock held(scratch / "state" / "quillet");
    ASSERT_TRUE(held.Held());
    const apptest::ScopedEnv bound("QUILLET_KEY_WAIT_SECONDS", "1");
    Path::RemoveAppTempFolder();
    std::wstring title;
    Later([&] {
        title = (*Application::Get()->GetMainWindow()->GetWindowRefPtr())->title;
        Application::Get()->GetMainWindow()->OnCommand(toolbox::Code("quit"), nullptr);
    });
    RunApplication({Path(Utf8ToWide(project.string()))});
    EXPECT_EQ(title, L"Quillet: " + Utf8ToWide(project.string()));
    EXPECT_FALSE(fs::exists(scratch / "state" / "quillet" / "record-key"));
}

namespace {

class ReadOnlyRuntimeTest : public apptest::RecordingPlayerAppTest { };

// The alert in front, noted and answered "Don't Save" (or OK); false when
// none is shown.
bool NoteAndAnswer(std::vector<std::wstring>& asked)
{
    toolbox::AlertInfo info;
    if (!toolbox::GetAlertInfo(toolbox::FrontWindow(), &info))
        return false;
    asked.push_back(info.title + L": " + info.message);
    toolbox::ControlRef answer = apptest::FrontButton(L"Don't Save");
    toolbox::ClickControl(answer ? answer : apptest::FrontButton(L"OK"));
    return true;
}

} // namespace

// A runtime folder where nothing can be made (mounted read-only): the user
// starts Quillet with a project, previews it and quits. Nothing is asked at
// the start, the preview plays, the title shows no mark and Quit asks
// nothing: the private folder is made in the cache folder's place instead.
TEST_F(ReadOnlyRuntimeTest, StartPreviewAndQuitAskNothing)
{
    const fs::path project = scratch / "Grüße.qlt";
    fs::copy_file(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", project);
    const apptest::ScopedEnv cache("XDG_CACHE_HOME", (scratch / "cache").string());
    const ScopedMount readOnly((scratch / "run").string(), std::string(), true);
    if (!readOnly.Mounted())
        GTEST_SKIP() << "no file system that can only be read can be mounted here";
    Path::RemoveAppTempFolder();
    std::vector<std::wstring> asked;
    bool previewed = false, marked = true;
    std::wstring title;
    // A question at the start would be open when the loop first runs.
    Later([&] {
        NoteAndAnswer(asked);
        Later([&] {
            MainWindow* main = Main();
            // An alert of a preview that failed is answered as it comes.
            QTimer::singleShot(0, qApp, [&] { NoteAndAnswer(asked); });
            previewed = main->PreviewAll();
            const auto& calls = static_cast<RecordingPlayerHost*>(main->GetPreviewWindow().GetHost())->calls;
            previewed = previewed
                && std::any_of(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("load"); });
            toolbox::WindowRef window = *main->GetWindowRefPtr();
            title = window->title;
            marked = toolbox::IsWindowModified(window);
            // A question at quit is answered as it comes.
            QTimer::singleShot(0, qApp, [&] { NoteAndAnswer(asked); });
            main->OnCommand(toolbox::Code("quit"), nullptr);
        });
    });
    RunApplication({Path(Utf8ToWide(project.string()))});
    EXPECT_EQ(asked, std::vector<std::wstring>{});
    EXPECT_TRUE(previewed);
    EXPECT_EQ(title, L"Quillet: " + Utf8ToWide(project.string()));
    EXPECT_FALSE(marked);
    EXPECT_EQ(PrivateFolders(scratch), std::vector<std::string>{});
}
