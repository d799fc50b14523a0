// Publishing killed at any moment leaves nothing the user keeps seeing. A
// child process publishes every output over the outputs of an earlier run
// while this process follows its system calls and kills it just before or
// just after its k-th change to a file system (an item made, linked,
// renamed or removed), for k spread over every such step of a whole run,
// also where the file system cannot swap two items. Then the next start,
// or the next publish into the folder, must leave exactly the outputs, each
// whole.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <poll.h>
#include <set>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "held_folder_lock.h"
#include "installer_test_support.h"
#include "platform/toolbox/backend.h"
#include "platform/toolbox/input.h"
#include "projector_test_support.h"
#include "publish/publish_data.h"
#include "publish_run_fixture.h"
#include "publish_test_support.h"
#include "rename_exchange_refused.h"
#include "saver_test_support.h"
#include "ui/nib_file.h"
#include "ui/window.h"

using namespace publishtest;

namespace {

const std::vector<std::string> kEveryOutput = {"._Untitled", "._Untitled_Installer.app", "Untitled", "Untitled.exe",
    "Untitled.html", "Untitled.mov", "Untitled.saver", "Untitled.swf", "Untitled_Installer.app"};
const std::vector<std::string> kAllButTheMovie = {"._Untitled", "._Untitled_Installer.app", "Untitled", "Untitled.exe",
    "Untitled.html", "Untitled.mov", "Untitled.saver", "Untitled_Installer.app"};

// Writes a small movie: header, one frame, end.
bool WriteMovie(const Path& target, bool, void*, std::wstring*)
{
    static const unsigned char kMovie[] = {'F', 'W', 'S', 6, 17, 0, 0, 0, 0x00, 0x00, 12, 1, 0, 0x40, 0x00, 0x00, 0x00};
    std::ofstream(Narrow(target.GetText()), std::ios::binary)
        .write(reinterpret_cast<const char*>(kMovie), sizeof kMovie);
    return true;
}

// Writes the same movie as the application writes its movies: beside the
// target, renamed over it once whole.
bool WriteMovieAtomically(const Path& target, bool, void*, std::wstring*)
{
    static const unsigned char kMovie[] = {'F', 'W', 'S', 6, 17, 0, 0, 0, 0x00, 0x00, 12, 1, 0, 0x40, 0x00, 0x00, 0x00};
    AtomicFile file;
    return file.Open(target, nullptr, true) && file.Write(kMovie, sizeof kMovie) && file.Commit();
}

// Whether the system call about to run changes what a folder holds.
bool ChangesAFolder(std::uint64_t nr, const std::uint64_t* args)
{
    switch (nr) {
#ifdef SYS_mkdir
    case SYS_mkdir:
    case SYS_rename:
    case SYS_link:
    case SYS_unlink:
    case SYS_rmdir:
    case SYS_symlink:
    case SYS_creat:
#endif
    case SYS_mkdirat:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_linkat:
    case SYS_unlinkat:
    case SYS_symlinkat: return true;
#ifdef SYS_open
    case SYS_open: return (args[1] & (O_CREAT | O_TMPFILE)) != 0;
#endif
    case SYS_openat: return (args[2] & (O_CREAT | O_TMPFILE)) != 0;
    default: return false;
    }
}

class KilledPublishTest : public PublishRunFixture {
protected:
    KilledPublishTest()
        : PublishRunFixture("out")
    {
    }

    // The selected outputs, every question answered with Replace.
    bool PublishEverything()
    {
        for (int i = 0; i < 16; ++i)
            toolbox::Headless().Script([] {
                toolbox::WindowRef front = toolbox::FrontWindow();
                if (!front)
                    return;
                toolbox::ControlRef replace
                    = toolbox::FindControlByText(front, toolbox::ControlKind::PushButton, L"Replace");
                toolbox::ClickControl(
                    replace ? replace : toolbox::FindControlByText(front, toolbox::ControlKind::PushButton, L"OK"));
            });
        // The same random words each time, so that each run makes the same
        // bytes.
        SeedRandom(85);
        publish_data settings;
        settings.SetOutputFolder(Path(Wide(out_.string())));
        settings.SetBuildCallback(atomicBuild_ ? WriteMovieAtomically : WriteMovie, nullptr);
        settings.components_folder = components_;
        for (PublishOutput o : {kPublishHtml, kPublishMacProjector, kPublishWinProjector, kPublishQuickTime,
                 kPublishScreenSaver, kPublishInstaller})
            settings.SetPublish(o, true);
        // Without the SWF output the run builds its own movie beside the
        // outputs.
        settings.SetPublish(kPublishSwf, withMovie_);
        PublishTargets targets;
        const bool ok = publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr());
        toolbox::Headless().Clear();
        return ok;
    }

    // Publishes in a traced child, killed just before its k-th change to a
    // folder, or just after it (never with 0). Returns the changes it made
    // when it was not killed, -1 when it was; -2 when the child cannot be
    // traced here, or its renames kept from swapping items.
    int PublishInChild(int killAt, bool after = false)
    {
        // The child makes a private folder of its own, as a new process does.
        Path::RemoveAppTempFolder();
        const pid_t pid = fork();
        if (pid == 0) {
            if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
                _exit(3);
            ::raise(SIGSTOP);
            if ((!exchange_ && !RefuseRenameExchange()) || (!unnamed_ && !RefuseUnnamedFiles()))
                _exit(3);
            _exit(PublishEverything() ? 0 : 1);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
            return -2;
        ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
        int changes = 0;
        int pass = 0;
        bool killAtExit = false;
        for (;;) {
            if (::ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0)
                return -2;
            pass = 0;
            if (::waitpid(pid, &status, 0) != pid)
                return -2;
            if (WIFEXITED(status))
                return WEXITSTATUS(status) == 0 ? changes : WEXITSTATUS(status) == 3 ? -2 : -3;
            if (WIFSIGNALED(status))
                return -3;
            if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
                pass = WSTOPSIG(status);
                continue;
            }
            __ptrace_syscall_info info{};
            if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0)
                return -2;
            if (info.op == PTRACE_SYSCALL_INFO_EXIT && killAtExit) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
            if (info.op != PTRACE_SYSCALL_INFO_ENTRY || !ChangesAFolder(info.entry.nr, info.entry.args))
                continue;
            if (++changes == killAt) {
                if (after) {
                    killAtExit = true;
                    continue;
                }
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                return -1;
            }
        }
    }

    // What is in the output folder besides the outputs, and in the
    // temporary folder besides this process's private folder.
    std::vector<std::string> Leftovers() const
    {
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(out_)) {
            const std::string name = e.path().filename().string();
            if (std::find(Outputs().begin(), Outputs().end(), name) == Outputs().end())
                left.push_back("out/" + name);
        }
        Path own;
        own.MakeTempPath(L"x", true);
        const fs::path ownFolder = fs::path(Narrow(own.GetText())).parent_path();
        for (const char* place : {"tmp", "cache/quillet"})
            for (const auto& e : fs::directory_iterator(dir_ / place))
                if (e.path() != ownFolder)
                    left.push_back(std::string(place) + "/" + e.path().filename().string());
        return left;
    }

    // Publishes every output twice in a child process with the environment
    // set so, its standard error read back; true when both runs published.
    // A child that never ends (it waits without end) is ended, and fails.
    bool PublishTwiceInAChild(const std::vector<std::pair<const char*, const char*>>& environment, std::string& said)
    {
        int pipefd[2];
        if (::pipe2(pipefd, O_CLOEXEC) != 0)
            return false;
        // The child makes a private folder of its own, as a new process does.
        Path::RemoveAppTempFolder();
        const pid_t pid = fork();
        if (pid == 0) {
            ::dup2(pipefd[1], STDERR_FILENO);
            for (const auto& [name, value] : environment)
                setenv(name, value, 1);
            _exit(PublishEverything() && PublishEverything() ? 0 : 1);
        }
        ::close(pipefd[1]);
        char buffer[4096];
        pollfd ended{pipefd[0], POLLIN, 0};
        for (ssize_t n = 1; n > 0 || (n < 0 && errno == EINTR);) {
            if (::poll(&ended, 1, 300 * 1000) == 0) {
                ::kill(pid, SIGKILL);
                said += "(the child never ended)";
                break;
            }
            if ((n = ::read(pipefd[0], buffer, sizeof buffer)) > 0)
                said.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(pipefd[0]);
        int status = 0;
        return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // What a process says when it cannot make the key in the folder.
    static std::string NoKey(const std::string& folder, const std::string& why)
    {
        return "Quillet: the key that seals its records of temporary items cannot be made in " + folder + ". " + why
            + " What a publish run killed on the way leaves beside its outputs stays there until you delete it.\n";
    }

    static std::size_t Times(const std::string& text, const std::string& part)
    {
        std::size_t times = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++times;
        return times;
    }

    // Every item in the output folder, links not followed: a folder, or a
    // file's bytes.
    std::map<std::string, std::string> Contents() const
    {
        std::map<std::string, std::string> tree;
        for (const auto& e : fs::recursive_directory_iterator(out_)) {
            const std::string name = e.path().string().substr(out_.string().size() + 1);
            tree[name] = e.is_symlink() ? "link" : e.is_directory() ? "folder" : Slurp(e.path());
        }
        return tree;
    }

    // The outputs that are missing, and those that differ from the ones
    // the same settings made before (a bundle by anything in it).
    void Compare(const std::map<std::string, std::string>& made, int& lost, int& corrupt) const
    {
        const std::map<std::string, std::string> now = Contents();
        const auto part = [](const std::map<std::string, std::string>& tree, const std::string& output) {
            std::map<std::string, std::string> items;
            for (const auto& [name, contents] : tree)
                if (name == output || name.rfind(output + "/", 0) == 0)
                    items[name] = contents;
            return items;
        };
        for (const std::string& output : Outputs()) {
            if (now.count(output) == 0) {
                ++lost;
                ADD_FAILURE() << output << " is lost";
            } else if (part(now, output) != part(made, output)) {
                ++corrupt;
                ADD_FAILURE() << output << " is not what was made";
            }
        }
    }

    std::vector<std::string> Listing() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(out_))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    const std::vector<std::string>& Outputs() const { return withMovie_ ? kEveryOutput : kAllButTheMovie; }

    // Kills runs at steps spread over a whole run; the figures go to the log.
    void KillThroughoutARun(const char* what);

    bool withMovie_ = true;
    bool exchange_ = true; // false: the file system cannot swap two items
    bool unnamed_ = true; // false: the file system cannot make a file without a name
    bool atomicBuild_ = false; // the movie is written beside its name
    int first_ = 1; // the first step killed
};

void KilledPublishTest::KillThroughoutARun(const char* what)
{
    ASSERT_TRUE(PublishEverything());
    ASSERT_EQ(Listing(), Outputs());
    // The same settings make the same bytes: every output after a kill and
    // the clean-up is the old one or the new one, and both are these.
    const std::map<std::string, std::string> made = Contents();
    const int steps = PublishInChild(0);
    if (steps == -2)
        GTEST_SKIP() << "this system does not let a test follow or filter its child's system calls";
    SCOPED_TRACE(what);
    ASSERT_GT(steps, 20) << "a whole run, followed to its end";
    ASSERT_EQ(Listing(), Outputs());
    ASSERT_EQ(Contents(), made);

    // The steps of a run, every third one (each configuration from its own
    // first step, so that together they meet different moments), each
    // killed once just before it and once just after; every one of them
    // when QUILLET_KILL_EVERY_CHANGE is set (a few minutes). After a kill,
    // in turn, the next start clears up, or the next publish does it alone.
    const int stride = std::getenv("QUILLET_KILL_EVERY_CHANGE") ? 1 : (steps + 99) / 100;
    int trials = 0, killsThatLeftSomething = 0, leftInFolder = 0, leftAfterStart = 0, leftAfterPublish = 0;
    int lost = 0, corrupt = 0;
    for (int k = first_; k <= steps; k += stride) {
        for (bool after : {false, true}) {
            SCOPED_TRACE(std::string("killed ") + (after ? "after" : "before") + " change " + std::to_string(k) + " of "
                + std::to_string(steps));
            ASSERT_EQ(PublishInChild(k, after), -1);
            const std::vector<std::string> left = Leftovers();
            const auto inFolder = std::count_if(
                left.begin(), left.end(), [](const std::string& item) { return item.rfind("out/", 0) == 0; });
            leftInFolder += int(inFolder);
            killsThatLeftSomething += inFolder != 0;
            // No old output is ever lost on the way where items are
            // swapped; elsewhere an old bundle may stand aside until the
            // next start puts it back.
            if (exchange_) {
                for (const std::string& name : Outputs())
                    EXPECT_TRUE(fs::exists(fs::symlink_status(out_ / name))) << name;
            }
            if (trials++ % 2 == 0) {
                ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // what the next start does first
                const std::vector<std::string> afterStart = Leftovers();
                leftAfterStart += int(afterStart.size());
                EXPECT_EQ(afterStart, std::vector<std::string>{});
                Compare(made, lost, corrupt);
            } else {
                EXPECT_TRUE(PublishEverything());
                const std::vector<std::string> afterPublish = Leftovers();
                leftAfterPublish += int(afterPublish.size());
                EXPECT_EQ(Listing(), Outputs());
                Compare(made, lost, corrupt);
            }
        }
    }
    std::cout << "[ kill run ] " << what << ": " << trials << " kills over the " << steps << " changes of a whole run; "
              << killsThatLeftSomething << " left " << leftInFolder << " items in the output folder; " << leftAfterStart
              << " left after the next start (" << (trials + 1) / 2 << " starts), " << leftAfterPublish
              << " after the next publish (" << trials / 2 << " publishes); " << lost << " outputs lost, " << corrupt
              << " corrupt\n";
}

TEST_F(KilledPublishTest, EveryOutputKilledThroughoutARun) { KillThroughoutARun("every output"); }

// The run's own movie is made beside the outputs; a run killed after
// making it leaves it to the next start.
TEST_F(KilledPublishTest, OutputsFromTheRunsOwnMovieKilledThroughoutARun)
{
    withMovie_ = false;
    first_ = 2;
    KillThroughoutARun("every output but the SWF movie");
}

// The run's own movie as the application writes it: an empty file takes
// the name, and the built movie, written beside it, replaces it; or written
// into the empty file itself. A run killed at every step up to the
// projectors' first (the empty file's and the built movie's steps among
// them) leaves nothing after the next start, the outputs of the run before
// untouched.
TEST_F(KilledPublishTest, TheRunsOwnMovieKilledWhileItIsMadeLeavesNothing)
{
    withMovie_ = false;
    for (bool atomic : {true, false}) {
        atomicBuild_ = atomic;
        ASSERT_TRUE(PublishEverything());
        const std::map<std::string, std::string> made = Contents();
        for (int k = 1; k <= 16; ++k) {
            for (bool after : {false, true}) {
                SCOPED_TRACE(std::string(atomic ? "written beside it" : "written into the empty file") + ", killed "
                    + (after ? "after" : "before") + " change " + std::to_string(k));
                const int killed = PublishInChild(k, after);
                if (killed == -2)
                    GTEST_SKIP() << "this system does not let a test follow or filter its child's system calls";
                ASSERT_EQ(killed, -1);
                ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // what the next start does first
                EXPECT_EQ(Leftovers(), std::vector<std::string>{});
                int lost = 0, corrupt = 0;
                Compare(made, lost, corrupt);
            }
        }
    }
}

// Where the file system cannot swap two items, an old bundle steps aside
// while the new one takes its name.
TEST_F(KilledPublishTest, EveryOutputKilledThroughoutARunWithoutSwaps)
{
    exchange_ = false;
    first_ = 3;
    KillThroughoutARun("every output, items never swapped");
}

// A key that cannot be trusted (one others may read, another user's, a
// link, one cut short) is replaced at the next publish, so that a run killed
// on the way leaves nothing after the next start, however far the run came,
// also while the key itself was being replaced, and where the file system
// cannot make a file without a name. The state folder then holds the key
// and the one put out of its way, nothing else.
TEST_F(KilledPublishTest, ASpoiledKeyIsReplacedSoAKilledRunLeavesNothing)
{
    withMovie_ = false;
    ASSERT_TRUE(PublishEverything());
    const fs::path state = dir_ / "state" / "quillet", key = state / "record-key";
    const std::string good = Slurp(key);
    ASSERT_EQ(good.size(), 32u);
    const int steps = PublishInChild(0);
    if (steps == -2)
        GTEST_SKIP() << "this system does not let a test follow its child's system calls";
    ASSERT_GT(steps, 20);
    struct Spoil {
        const char* what;
        std::function<void()> spoil;
    };
    const Spoil spoils[] = {
        {"others may read it",
            [&] {
                fs::permissions(key,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
            }},
        {"another user's", [&] { ASSERT_EQ(::chown(key.c_str(), 4242, 4242), 0); }},
        {"a link",
            [&] {
                fs::rename(key, state / "Schlüssel");
                fs::create_symlink(state / "Schlüssel", key);
            }},
        {"cut short", [&] { fs::resize_file(key, 16); }},
    };
    for (const Spoil& spoil : spoils) {
        for (bool unnamed : {true, false}) {
            unnamed_ = unnamed;
            for (int k : {1, 2, 3, 4, 5, 6, steps / 2, steps - 1}) {
                for (bool after : {false, true}) {
                    SCOPED_TRACE(std::string(spoil.what) + (unnamed ? "" : ", without unnamed files") + ", killed "
                        + (after ? "after" : "before") + " change " + std::to_string(k) + " of "
                        + std::to_string(steps));
                    fs::remove_all(state);
                    fs::create_directories(state);
                    std::ofstream(key, std::ios::binary) << good;
                    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
                    spoil.spoil();
                    // What an earlier version left when it was killed while
                    // it wrote a key.
                    std::ofstream(state / "record-key.new-Ab3xQz") << "half a key";
                    ASSERT_EQ(PublishInChild(k, after), -1);
                    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // what the next start does first
                    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
                    for (const auto& e : fs::directory_iterator(state)) {
                        const std::string name = e.path().filename().string();
                        EXPECT_TRUE(name == "record-key" || name == "record-key.untrusted" || name == "Schlüssel")
                            << name;
                    }
                }
            }
        }
    }
    unnamed_ = true;
    // The next run finds the key it made and keeps it.
    ASSERT_TRUE(PublishEverything());
    const std::string fresh = Slurp(key);
    EXPECT_EQ(fresh.size(), 32u);
    EXPECT_NE(fresh, good);
    EXPECT_EQ(fs::status(key).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(PublishEverything());
    EXPECT_EQ(Slurp(key), fresh);
}

// Where no key can be made (the state folder cannot be written), publishing
// works as before, and standard error says once why what a killed run
// leaves will stay.
TEST_F(KilledPublishTest, WithoutAKeyARunSaysSoOnceAndPublishes)
{
    withMovie_ = false;
    std::ofstream(dir_ / "Grüße") << "a file where a folder would be";
    const std::string state = (dir_ / "Grüße" / "state").string();
    std::string said;
    EXPECT_TRUE(PublishTwiceInAChild({{"XDG_STATE_HOME", state.c_str()}}, said));
    EXPECT_EQ(Listing(), Outputs());
    EXPECT_EQ(Times(said, NoKey(state + "/quillet", "A part of the path is not a folder.")), 1u) << said;
}

// Another process holds the state folder's lock while the key must be made
// (another instance stuck on a home that stopped answering, say): a run
// waits for it no longer than its bound, publishes without a key, says so
// once, and the next run does not wait again.
TEST_F(KilledPublishTest, ALockHeldElsewhereHoldsARunUpOnlyForItsBound)
{
    withMovie_ = false;
    const fs::path state = dir_ / "state" / "quillet";
    std::string said;
    {
        const HeldFolderLock held(state);
        ASSERT_TRUE(held.Held());
        EXPECT_TRUE(PublishTwiceInAChild({{"QUILLET_KEY_WAIT_SECONDS", "1"}}, said));
    }
    EXPECT_EQ(Listing(), Outputs());
    EXPECT_EQ(Times(said,
                  NoKey(state.string(),
                      "Another process keeps that folder locked and did not let go of it within 1 second.")),
        1u)
        << said;
    EXPECT_FALSE(fs::exists(state / "record-key"));
}

} // namespace
