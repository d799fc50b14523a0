#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/intermediates.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "rename_exchange_refused.h"
#include "scoped_mount.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

void Touch(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0) {
        (void)!::write(fd, text.data(), text.size());
        ::close(fd);
    }
}

// What a child makes in the folder before it is killed, each item in one of
// the states a run can leave it in. Returns false when a step failed.
bool MakeEveryKind(const std::string& out)
{
    std::string folder, file, finished;
    if (!MakeHiddenFolder(out, ".saver-build-", &folder))
        return false;
    Touch(folder + "/Info.plist", "half a bundle");
    Touch(out + "/._" + folder.substr(out.size() + 1), "its sidecar");
    const int fd = MakeHiddenFile(out, ".Untitled.", &file);
    if (fd < 0)
        return false;
    ::close(fd);
    if (!MakeHiddenFolder(out, ".installer-", &finished))
        return false;
    IntermediateDone(finished);

    // The run's movie, made and known.
    RecordIntermediate(out + "/movie__.swf", false);
    Touch(out + "/movie__.swf", "movie");
    IntermediateMade(out + "/movie__.swf");
    // Made, and the process gone before it said which file it made: it
    // can only be empty then.
    RecordIntermediate(out + "/unnoted__.swf", false);
    Touch(out + "/unnoted__.swf", "");
    // A file written at that name without it being noted is not provably
    // the one made: it stays.
    RecordIntermediate(out + "/written__.swf", false);
    Touch(out + "/written__.swf", "movie");
    // Made, then another file took its name: that one is not ours.
    RecordIntermediate(out + "/taken__.swf", false);
    Touch(out + "/taken__.swf", "movie");
    IntermediateMade(out + "/taken__.swf");
    Touch(out + "/other", "someone else's");
    if (::rename((out + "/other").c_str(), (out + "/taken__.swf").c_str()) != 0)
        return false;
    // Made and finished with: it is an output now.
    RecordIntermediate(out + "/done__.swf", false);
    Touch(out + "/done__.swf", "output");
    IntermediateMade(out + "/done__.swf");
    IntermediateDone(out + "/done__.swf");
    // A name that is not hidden is never removed as a hidden item.
    RecordIntermediate(out + "/visible", true);
    return ::mkdir((out + "/visible").c_str(), 0700) == 0 && !finished.empty();
}

// A process that makes what make() makes and then waits to be killed.
pid_t StartChild(const std::function<bool()>& make)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        if (make() && write(pipefd[1], "k", 1) == 1)
            pause();
        _exit(1);
    }
    close(pipefd[1]);
    char c = 0;
    const bool made = read(pipefd[0], &c, 1) == 1;
    close(pipefd[0]);
    if (!made) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

// A process that makes its items and then waits to be killed.
pid_t StartMaker(const std::string& out)
{
    return StartChild([&] { return MakeEveryKind(out); });
}

std::map<std::string, std::string> Listing(const std::string& folder)
{
    std::map<std::string, std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) {
        std::string name = e.path().filename().string();
        // The random part of a hidden name is not the test's business.
        for (const char* prefix : {".saver-build-", "._.saver-build-", ".Untitled.", ".installer-"})
            if (name.rfind(prefix, 0) == 0)
                name = std::string(prefix) + "*";
        names[name] = e.is_directory() ? "folder" : ReadNative(e.path().string());
    }
    return names;
}

} // namespace

// What a killed process was making in the user's folders is listed in its
// private folder; the next start removes exactly what was not finished and
// leaves alone what a running process is making and what is not ours.
TEST_F(ScratchTest, WhatAKilledProcessWasMakingGoesAtTheNextStart)
{
    const std::string tmp = WideToUtf8Lossy(root_) + "/tmp";
    fs::create_directories(tmp);
    setenv("TMPDIR", tmp.c_str(), 1);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedRuntime = runtime ? runtime : "";
    unsetenv("XDG_RUNTIME_DIR");
    Path::RemoveAppTempFolder();

    const std::string killedOut = NativeAt(L"killed"), runningOut = NativeAt(L"running");
    fs::create_directories(killedOut);
    fs::create_directories(runningOut);
    const pid_t killed = StartMaker(killedOut);
    ASSERT_GT(killed, 0);
    const pid_t running = StartMaker(runningOut);
    ASSERT_GT(running, 0);
    kill(killed, SIGKILL);
    waitpid(killed, nullptr, 0);
    const std::map<std::string, std::string> made = Listing(killedOut);
    EXPECT_EQ(made.size(), 10u);

    // The next start.
    ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
    const std::map<std::string, std::string> expected = {
        {".installer-*", "folder"},
        {"done__.swf", "output"},
        {"taken__.swf", "someone else's"},
        {"visible", "folder"},
        {"written__.swf", "movie"},
    };
    EXPECT_EQ(Listing(killedOut), expected);
    EXPECT_EQ(Listing(runningOut), made) << "a running process keeps what it makes";

    // The same again at any later time, once the second process is gone.
    kill(running, SIGKILL);
    waitpid(running, nullptr, 0);
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
    EXPECT_EQ(Listing(runningOut), expected);
    std::size_t privateFolders = 0;
    for (const auto& e : fs::directory_iterator(tmp))
        privateFolders += e.path().filename().string().rfind("_quillet-", 0) == 0;
    EXPECT_EQ(privateFolders, 1u) << "only this process's own";

    Path::RemoveAppTempFolder();
    unsetenv("TMPDIR");
    if (runtime)
        setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
}

namespace {

// The environment of a start: home, temporary and runtime folders of the
// test's own, under a name beyond ASCII.
class StartTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        base_ = WideToUtf8Lossy(root_) + "/Grüße 家";
        home_ = base_ + "/home";
        runtime_ = base_ + "/run";
        for (const std::string& folder : {home_, base_ + "/tmp", runtime_})
            fs::create_directories(folder);
        ::chmod(runtime_.c_str(), 0700);
        for (const char* name : {"HOME", "TMPDIR", "XDG_RUNTIME_DIR"}) {
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
        setenv("HOME", home_.c_str(), 1);
        setenv("TMPDIR", (base_ + "/tmp").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        Path::RemoveAppTempFolder();
    }
    void TearDown() override
    {
        Path::RemoveAppTempFolder();
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        ScratchTest::TearDown();
    }

    // A private folder as a process that is gone leaves it, with its record.
    std::string Plant(const std::string& name, const std::string& record, mode_t mode = 0700) const
    {
        const std::string folder = runtime_ + "/" + name;
        EXPECT_EQ(::mkdir(folder.c_str(), 0700), 0);
        Touch(folder + "/intermediates", record);
        ::chmod(folder.c_str(), mode);
        return folder;
    }

    std::string base_, home_, runtime_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// A line of a record as the program writes it: the kind, its numbers each
// followed by a space, the path, a NUL.
std::string Line(char kind, const std::vector<unsigned long long>& numbers, const std::string& path)
{
    std::string line(1, kind);
    for (unsigned long long n : numbers)
        line += std::to_string(n) + " ";
    return line + path + std::string(1, '\0');
}

struct statx Statx(const std::string& path)
{
    struct statx sx { };
    EXPECT_EQ(::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &sx), 0) << path;
    return sx;
}

// The numbers of an identity line for the item at path: device, inode,
// whether there is a birth time, and that time.
std::vector<unsigned long long> IdentityOf(const std::string& path)
{
    const struct statx sx = Statx(path);
    return {(static_cast<unsigned long long>(sx.stx_dev_major) << 32) | sx.stx_dev_minor, sx.stx_ino,
        (sx.stx_mask & STATX_BTIME) ? 1ull : 0ull, static_cast<unsigned long long>(sx.stx_btime.tv_sec),
        sx.stx_btime.tv_nsec};
}

// Whether the file system keeps birth times: without them, what a killed
// process had no time to identify is never proven its own, and stays.
bool KeepsBirthTimes(const std::string& folder) { return (Statx(folder).stx_mask & STATX_BTIME) != 0; }

// A time as a record line carries it: seconds and nanoseconds, moved by
// the nanoseconds given.
std::vector<unsigned long long> Moved(const statx_timestamp& t, long long nanoseconds)
{
    long long sec = t.tv_sec, nsec = static_cast<long long>(t.tv_nsec) + nanoseconds;
    while (nsec < 0) {
        nsec += 1000000000;
        --sec;
    }
    while (nsec >= 1000000000) {
        nsec -= 1000000000;
        ++sec;
    }
    return {static_cast<unsigned long long>(sec), static_cast<unsigned long long>(nsec)};
}

// Everything under a folder, links not followed: kind and contents.
std::map<std::string, std::string> Tree(const std::string& folder)
{
    std::map<std::string, std::string> tree;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string path = e.path().string();
        const std::string name = path.substr(folder.size());
        if (e.is_symlink())
            tree[name] = "link to " + fs::read_symlink(e.path()).string();
        else if (e.is_directory())
            tree[name] = "folder";
        else
            tree[name] = ReadNative(path);
    }
    return tree;
}

} // namespace

// A record is read back as untrusted input: whatever a record in a private
// folder names (a folder unpacked from an archive into the temporary
// folder, say), the next start removes only items it can prove it made.
TEST_F(StartTest, ForgedRecordsRemoveNothing)
{
    const std::string h = home_, docs = home_ + "/Documents";
    fs::create_directories(h + "/.ssh");
    fs::create_directories(docs);
    fs::create_directories(h + "/Grüße/.cache.Qq1Ww2");
    fs::create_directories(h + "/.saver-build-Ab3xQz");
    Touch(h + "/.ssh/id_ed25519", "the key");
    Touch(h + "/.bashrc", "alias ll='ls -l'");
    Touch(docs + "/report.txt", "the report");
    Touch(docs + "/Untitled__.swf", "a movie of the user's");
    Touch(docs + "/.notes.backup", "notes");
    Touch(docs + "/.draft.Ab3xQz", "");
    Touch(h + "/.saver-build-Ab3xQz/Info.plist", "the user's");
    fs::create_directory_symlink(h + "/.ssh", h + "/.installer-Zz9yY8");
    fs::create_directory_symlink(docs, h + "/linked");
    // Elsewhere, a private folder of a process that is gone, as we make it,
    // to which a link of a private folder's name points.
    const std::string elsewhere = base_ + "/elsewhere";
    fs::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    const std::string notes = docs + "/.notes.backup";
    Touch(elsewhere + "/intermediates", Line('H', {1, 0}, notes) + Line('I', IdentityOf(notes), notes));
    Touch(base_ + "/linked record", Line('H', {1, 0}, notes) + Line('I', IdentityOf(notes), notes));
    const std::map<std::string, std::string> before = Tree(h);
    ASSERT_EQ(before.size(), 14u);

    struct Case {
        const char* what;
        std::string record;
        mode_t mode = 0700;
    };
    const std::vector<Case> cases = {
        {"a home dot-folder", Line('H', {0, 0}, h + "/.ssh")},
        {"a dot-file", Line('H', {0, 0}, h + "/.bashrc")},
        {"a folder's own entry", Line('H', {0, 0}, docs + "/.") + Line('H', {0, 0}, h + "/.ssh/.")},
        {"a folder's parent entry", Line('H', {0, 0}, docs + "/..")},
        {"a path back up, with the right identity",
            Line('H', {0, 0}, docs + "/../.saver-build-Ab3xQz")
                + Line('I', IdentityOf(h + "/.saver-build-Ab3xQz"), docs + "/../.saver-build-Ab3xQz")},
        {"a plain file", Line('N', {0, 0}, docs + "/report.txt")},
        {"a file of a run's movie name", Line('N', {0, 0}, docs + "/Untitled__.swf")},
        {"a hidden name like ours", Line('H', {0, 0}, notes)},
        {"empty items of names like ours",
            Line('H', {0, 0}, docs + "/.draft.Ab3xQz") + Line('H', {0, 0}, h + "/Grüße/.cache.Qq1Ww2")},
        {"a folder of our name with another item's identity",
            Line('H', {0, 0}, h + "/.saver-build-Ab3xQz")
                + Line('I', IdentityOf(h + "/.bashrc"), h + "/.saver-build-Ab3xQz")},
        {"a link of our name, with its own identity and its target's",
            Line('H', {0, 0}, h + "/.installer-Zz9yY8")
                + Line('I', IdentityOf(h + "/.installer-Zz9yY8"), h + "/.installer-Zz9yY8")
                + Line('I', IdentityOf(h + "/.ssh"), h + "/.installer-Zz9yY8")},
        {"a path through a link, with the right identity",
            Line('H', {0, 0}, h + "/linked/.notes.backup") + Line('I', IdentityOf(notes), h + "/linked/.notes.backup")},
        {"an item to put back, not the one stepped aside",
            Line('H', {0, 0}, h + "/.saver-build-Ab3xQz") + Line('P', {0, 0}, h + "/.saver-build-Ab3xQz/Gone")
                + Line('I', IdentityOf(h + "/.bashrc"), h + "/.saver-build-Ab3xQz")},
        {"an item to remove once replaced, not the one stepped aside",
            Line('H', {0, 0}, notes) + Line('P', {0, 0}, notes + "/report.txt")
                + Line('W', IdentityOf(docs + "/report.txt"), notes)},
        {"a folder that others may write in, with the right identity",
            Line('H', {1, 0}, notes) + Line('I', IdentityOf(notes), notes), 0755},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::string name = "_quillet-row" + std::string(i < 10 ? "00" : "0") + std::to_string(i);
        Plant(name, cases[i].record, cases[i].mode);
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // what the next start does first
        EXPECT_EQ(Tree(h), before);
    }
    {
        SCOPED_TRACE("a record that is a link, with the right identity");
        const std::string folder = Plant("_quillet-record", "");
        ASSERT_EQ(::unlink((folder + "/intermediates").c_str()), 0);
        fs::create_symlink(base_ + "/linked record", folder + "/intermediates");
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
        EXPECT_EQ(Tree(h), before);
    }
    {
        SCOPED_TRACE("a private folder that is a link, with the right identity");
        fs::create_directory_symlink(elsewhere, runtime_ + "/_quillet-linked");
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
        EXPECT_EQ(Tree(h), before);
        EXPECT_TRUE(fs::exists(elsewhere + "/intermediates"));
    }
    // The same record in a private folder as we make them does remove the
    // item it proves was made.
    const std::string ours = docs + "/.quillet-tmp-Ab3xQz";
    Touch(ours, "half written");
    Plant("_quillet-ours01", Line('H', {1, 0}, ours) + Line('I', IdentityOf(ours), ours));
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
    EXPECT_EQ(Tree(h), before);
}

// What the start clears never reaches into another file system: a tmpfs,
// or a bind mount that shows the user's own folder, mounted inside the
// private folder of a process that is gone or inside a hidden folder it
// recorded, stays with all it holds, and the folders that hold it stay
// until it is unmounted.
TEST_F(StartTest, AFileSystemMountedInsideWhatIsClearedIsKept)
{
    const std::string out = home_ + "/Ausgabe", documents = home_ + "/Dokumente";
    fs::create_directories(out);
    fs::create_directories(documents);
    Touch(documents + "/Grüße.txt", "the user's");
    const std::string where = base_ + "/where";
    for (bool bind : {false, true}) {
        SCOPED_TRACE(bind ? "bind mounts" : "tmpfs");
        // A process that made its private folder and a hidden build folder,
        // each with a folder inside, then was killed.
        const pid_t pid = StartChild([&] {
            std::string hidden;
            Path file;
            std::string own;
            if (!MakeHiddenFolder(out, ".saver-build-", &hidden) || !file.MakeTempPath(L"x", true)
                || !file.GetNativePath(own))
                return false;
            own = own.substr(0, own.rfind('/'));
            Touch(where, own + "\n" + hidden);
            return ::mkdir((own + "/Grüße").c_str(), 0700) == 0 && ::mkdir((hidden + "/Grüße").c_str(), 0700) == 0;
        });
        ASSERT_GT(pid, 0);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        const std::string both = ReadNative(where);
        const std::string privateFolder = both.substr(0, both.find('\n'));
        const std::string hidden = both.substr(both.find('\n') + 1);
        {
            ScopedMount inPrivate(privateFolder + "/Grüße", bind ? documents : std::string());
            ScopedMount inHidden(hidden + "/Grüße", bind ? documents : std::string());
            Touch(privateFolder + "/Grüße/kept", "in the private folder");
            Touch(hidden + "/Grüße/kept too", "in the hidden folder");
            ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // the next start
            EXPECT_EQ(ReadNative(privateFolder + "/Grüße/kept"), "in the private folder");
            EXPECT_EQ(ReadNative(hidden + "/Grüße/kept too"), "in the hidden folder");
            EXPECT_EQ(ReadNative(documents + "/Grüße.txt"), "the user's");
        }
        // Unmounted, the private folder left is cleared at the next start
        // after all.
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
        EXPECT_FALSE(fs::exists(privateFolder));
        EXPECT_EQ(ReadNative(documents + "/Grüße.txt"), "the user's");
        fs::remove_all(hidden);
        fs::remove(documents + "/kept");
        fs::remove(documents + "/kept too");
    }
}

namespace {

std::string FindName(const std::string& folder, const std::string& prefix)
{
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            return e.path().string();
    }
    return std::string();
}

} // namespace

// What a killed process made is known by more than its inode number: a
// file put at a leftover's name after the kill takes the freed inode
// number as often as not, and is still kept.
TEST_F(StartTest, ANewItemAtALeftoversNameIsKept)
{
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    int reused = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t pid = StartChild([&] {
            RecordIntermediate(out + "/movie__.swf", false);
            Touch(out + "/movie__.swf", "the run's movie");
            IntermediateMade(out + "/movie__.swf");
            std::string file, folder;
            const int fd = MakeHiddenFile(out, ".Untitled.", &file);
            if (fd < 0 || !MakeHiddenFolder(out, ".saver-build-", &folder))
                return false;
            ::close(fd);
            Touch(folder + "/Info.plist", "half a bundle");
            return true;
        });
        ASSERT_GT(pid, 0);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        // Another program puts its own items at those names.
        const std::vector<std::string> items
            = {out + "/movie__.swf", FindName(out, ".Untitled."), FindName(out, ".saver-build-")};
        for (const std::string& item : items) {
            const ino_t old = Statx(item).stx_ino;
            fs::remove_all(item);
            Touch(item, "someone else's");
            reused += Statx(item).stx_ino == old;
        }
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // the next start
        for (const std::string& item : items)
            EXPECT_EQ(ReadNative(item), "someone else's") << item;
        for (const std::string& item : items)
            ::unlink(item.c_str());
    }
    std::cout << "[ reused ] " << reused << " of 30 items took the inode number of the leftover they replaced\n";
}

// An item whose identity the process had no time to note is taken as its
// own only when it was born after the record says it was about to be made
// and is still empty; a status change since (a chmod) does not make an
// older file look new.
TEST_F(StartTest, AnItemBornBeforeItWasRecordedIsKept)
{
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    if (!KeepsBirthTimes(out))
        GTEST_SKIP() << "this file system keeps no birth times";
    // The record is there before the items, as when a process makes them.
    const std::string folder = Plant("_quillet-Killed", "");
    struct Case {
        const char* name;
        const char* contents;
        long long recordedAfterBirth; // nanoseconds
        bool changedAfterRecord;
        bool removed;
    };
    const Case cases[] = {
        {"early__.swf", "", 1, false, false},
        {"late__.swf", "", -1, false, true},
        {"chmodded__.swf", "", 1, true, false},
        {"written__.swf", "the user's", -1, false, false},
        {".Untitled.Early1", "", 1, false, false},
        {".Untitled.Late01", "", -1, false, true},
    };
    std::string record;
    for (const Case& c : cases) {
        const std::string item = out + "/" + c.name;
        Touch(item, c.contents);
        const struct statx sx = Statx(item);
        record += Line(c.name[0] == '.' ? 'H' : 'N', Moved(sx.stx_btime, c.recordedAfterBirth), item);
        if (c.changedAfterRecord) {
            // The status changes once the file system's clock has passed
            // the record's time.
            const std::vector<unsigned long long> at = Moved(sx.stx_btime, c.recordedAfterBirth);
            for (struct statx now = sx; now.stx_ctime.tv_sec < static_cast<long long>(at[0])
                 || (now.stx_ctime.tv_sec == static_cast<long long>(at[0]) && now.stx_ctime.tv_nsec <= at[1]);
                 now = Statx(item))
                ::chmod(item.c_str(), (now.stx_mode & 0777) ^ 0040);
        }
    }
    Touch(folder + "/intermediates", record);
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
    for (const Case& c : cases) {
        struct stat st;
        EXPECT_EQ(::lstat((out + "/" + c.name).c_str(), &st) != 0, c.removed) << c.name;
    }
}

namespace {

// Runs body in a child traced by this process, and kills the child just
// before it renames an item away with a plain rename (no swap, no refusal
// to replace) when at(the item's path) says so: 1 when it was killed
// there, 0 when the child ended without that, -1 when this system does not
// let a test follow its child's system calls or filter them (the child
// exits with 3 or 4).
int KilledBeforeRenaming(const std::function<void()>& body, const std::function<bool(const std::string&)>& at)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(3);
        ::raise(SIGSTOP);
        body();
        _exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status))
        return -1;
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int pass = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, pass) != 0)
            return -1;
        pass = 0;
        if (::waitpid(pid, &status, 0) != pid)
            return -1;
        if (WIFEXITED(status))
            return WEXITSTATUS(status) == 3 || WEXITSTATUS(status) == 4 ? -1 : 0;
        if (WIFSIGNALED(status))
            return 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            pass = WSTOPSIG(status);
            continue;
        }
        __ptrace_syscall_info info{};
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0)
            return -1;
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY)
            continue;
        std::uint64_t from = 0;
        const std::uint64_t nr = info.entry.nr;
#ifdef SYS_rename
        if (nr == SYS_rename)
            from = info.entry.args[0];
#endif
        if (nr == SYS_renameat || (nr == SYS_renameat2 && info.entry.args[4] == 0))
            from = info.entry.args[1];
        if (from == 0)
            continue;
        // The path, read word by word from the child.
        std::string path;
        for (bool end = false; !end && path.size() < PATH_MAX; from += sizeof(long)) {
            errno = 0;
            const long word = ::ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(from), nullptr);
            if (errno != 0)
                break;
            const char* bytes = reinterpret_cast<const char*>(&word);
            for (std::size_t i = 0; i < sizeof word && !end; ++i) {
                end = bytes[i] == '\0';
                if (!end)
                    path.push_back(bytes[i]);
            }
        }
        if (at(path)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return 1;
        }
    }
}

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// Where the file system cannot swap two items, the old one steps aside
// before the new one takes its name: a process killed between the two
// leaves the next start to put the old one back, and one killed after
// leaves it to remove the old one; neither is ever lost.
TEST_F(StartTest, AnOldBundleSteppedAsideComesBackAfterAKill)
{
    const std::string out = home_ + "/Ausgabe";
    const std::string target = out + "/Ünïcode.saver";
    struct Case {
        const char* what;
        const char* killedAt; // the path renamed away when the child is killed
        bool targetThere; // right after the kill
        const char* expected; // what the target's Info.plist holds after the next start
    };
    for (const Case& c : {Case{"killed between the renames", "/.saver-build-", false, "old"},
             Case{"killed once the new one is in place", "/._.saver-build-", true, "new"}}) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out);
        fs::create_directories(target + "/Contents");
        if (!KeepsBirthTimes(out))
            GTEST_SKIP() << "this file system keeps no birth times";
        Touch(target + "/Contents/Info.plist", "old");
        Touch(out + "/._Ünïcode.saver", "the old one's sidecar");
        const int killed = KilledBeforeRenaming(
            [&] {
                // The bundle is built as a screen saver is, in a recorded
                // hidden folder with a sidecar of its own.
                std::string built;
                if (!MakeHiddenFolder(out, ".saver-build-", &built))
                    return;
                fs::create_directories(built + "/Contents");
                Touch(built + "/Contents/Info.plist", "new");
                ForkRef fork;
                if (!fork.SetPath(Path(Utf8ToWide(built))) || !SetHasBundle(fork))
                    return;
                if (!RefuseRenameExchange())
                    _exit(4);
                PutItemInPlace(Path(Utf8ToWide(built)), Path(Utf8ToWide(target)), true);
            },
            [&](const std::string& path) { return path.rfind(out + c.killedAt, 0) == 0; });
        if (killed < 0)
            GTEST_SKIP() << "this system does not let a test follow or filter its child's system calls";
        ASSERT_EQ(killed, 1);
        EXPECT_EQ(fs::exists(target), c.targetThere);

        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // the next start
        EXPECT_EQ(ReadNative(target + "/Contents/Info.plist"), c.expected);
        EXPECT_EQ(Names(out), (std::vector<std::string>{"._Ünïcode.saver", "Ünïcode.saver"}));
    }
}
