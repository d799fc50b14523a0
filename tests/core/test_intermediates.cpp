#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <optional>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/intermediates.h"
#include "core/path.h"
#include "core/system_reason.h"
#include "core/text_encoding.h"
#include "held_folder_lock.h"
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
    const std::string base = WideToUtf8Lossy(root_) + "/Grüße", tmp = base + "/tmp", cache = base + "/cache";
    const std::string state = base + "/state";
    fs::create_directories(tmp);
    const EnvironmentFor env({{"TMPDIR", tmp.c_str()}, {"XDG_RUNTIME_DIR", nullptr}, {"XDG_CACHE_HOME", cache.c_str()},
        {"XDG_STATE_HOME", state.c_str()}});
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
    for (const auto& e : fs::directory_iterator(cache + "/quillet"))
        privateFolders += e.path().filename().string().rfind("_quillet-", 0) == 0;
    EXPECT_EQ(privateFolders, 1u) << "only this process's own";
    EXPECT_TRUE(fs::is_empty(tmp)) << "nothing goes into the shared temporary folder";

    Path::RemoveAppTempFolder();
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
        env_.emplace(std::vector<std::pair<const char*, const char*>>{{"HOME", home_.c_str()},
            {"TMPDIR", (base_ + "/tmp").c_str()}, {"XDG_RUNTIME_DIR", runtime_.c_str()},
            {"XDG_CACHE_HOME", (base_ + "/cache").c_str()}, {"XDG_STATE_HOME", (base_ + "/state").c_str()},
            {"XDG_CONFIG_HOME", (base_ + "/config").c_str()}});
        Path::RemoveAppTempFolder();
    }
    void TearDown() override
    {
        Path::RemoveAppTempFolder();
        SetNoBirthTimesForTests(false);
        env_.reset();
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

    // Where the key that seals this user's records is kept.
    std::string KeyFile() const { return base_ + "/state/quillet/record-key"; }

    std::string base_, home_, runtime_;
    std::optional<EnvironmentFor> env_;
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
        sx.stx_btime.tv_nsec, sx.stx_size, static_cast<unsigned long long>(sx.stx_mtime.tv_sec), sx.stx_mtime.tv_nsec};
}

// One line of a record: its kind, numbers and path.
struct RecordLine {
    char kind;
    std::vector<unsigned long long> numbers;
    std::string path;
};

// The lines as an unsealed record: what anyone can write.
std::string Unsealed(const std::vector<RecordLine>& lines)
{
    std::string record;
    for (const RecordLine& l : lines)
        record += Line(l.kind, l.numbers, l.path);
    return record;
}

// A process that records the lines, sealed as the program seals its own,
// and is killed: its private folder, as the next start finds it.
std::string SealedByAKilledProcess(const std::vector<RecordLine>& lines)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return std::string();
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        for (const RecordLine& l : lines)
            AppendRecordLineForTests(l.kind, l.numbers, l.path);
        Path own;
        if (own.MakeTempPath(L"x", true)) {
            const std::string folder = WideToUtf8Lossy(own.GetParent(false)) + "\n";
            if (write(pipefd[1], folder.data(), folder.size()) == static_cast<ssize_t>(folder.size()))
                pause();
        }
        _exit(1);
    }
    close(pipefd[1]);
    std::string folder;
    char c = 0;
    while (read(pipefd[0], &c, 1) == 1 && c != '\n')
        folder += c;
    close(pipefd[0]);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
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

// Even a record the program proves it wrote is read back as untrusted
// input: whatever its lines name, the next start removes only items of a
// name the program makes that it can prove it made, and puts back only what
// it stepped aside.
TEST_F(StartTest, ForgedRecordsRemoveNothing)
{
    const std::string h = home_, docs = home_ + "/Documents";
    fs::create_directories(h + "/.ssh");
    fs::create_directories(docs);
    fs::create_directories(h + "/Grüße/.cache.Qq1Ww2");
    fs::create_directories(h + "/.saver-build-Ab3xQz");
    fs::create_directories(h + "/.replaced-Pq4rSt/Contents");
    fs::create_directories(h + "/Bundle.saver/Contents");
    Touch(h + "/.ssh/id_ed25519", "the key");
    Touch(h + "/.bashrc", "alias ll='ls -l'");
    Touch(docs + "/report.txt", "the report");
    Touch(docs + "/Untitled__.swf", "a movie of the user's");
    Touch(docs + "/.notes.backup", "notes");
    Touch(docs + "/.draft.Ab3xQz", "");
    Touch(docs + "/.quillet-tmp-Xy7zQ1", "another user's");
    ASSERT_EQ(::chown((docs + "/.quillet-tmp-Xy7zQ1").c_str(), 4242, 4242), 0);
    Touch(h + "/.saver-build-Ab3xQz/Info.plist", "the user's");
    Touch(h + "/.replaced-Pq4rSt/Contents/Info.plist", "the previous bundle");
    Touch(h + "/Bundle.saver/Contents/Info.plist", "another bundle");
    fs::create_directory_symlink(h + "/.ssh", h + "/.installer-Zz9yY8");
    fs::create_directory_symlink(docs, h + "/linked");
    // Elsewhere, a private folder of a process that is gone, as we make it,
    // to which a link of a private folder's name points.
    const std::string elsewhere = base_ + "/elsewhere";
    fs::create_directories(elsewhere);
    ::chmod(elsewhere.c_str(), 0700);
    const std::string notes = docs + "/.notes.backup", ours = h + "/.saver-build-Ab3xQz";
    const std::vector<unsigned long long> oursId = IdentityOf(ours);
    Touch(elsewhere + "/intermediates", Line('H', {1, 0}, ours) + Line('I', oursId, ours));
    Touch(base_ + "/linked record", Line('H', {1, 0}, ours) + Line('I', oursId, ours));
    const std::map<std::string, std::string> before = Tree(h);
    ASSERT_EQ(before.size(), 21u);

    // Sixteen guesses at which item a name holds, none of them right.
    std::vector<RecordLine> guesses;
    for (unsigned long long i = 1; i <= 16; ++i) {
        std::vector<unsigned long long> wrong = oursId;
        wrong[1] += i;
        guesses.push_back({'I', wrong, ours});
    }
    const auto with = [](std::vector<RecordLine> lines, const std::vector<RecordLine>& more) {
        lines.insert(lines.end(), more.begin(), more.end());
        return lines;
    };
    std::vector<RecordLine> longRecord;
    for (int i = 0; i < 1100; ++i)
        longRecord.push_back({'D', {0, 0}, "/" + std::string(4000, 'x')});

    struct Case {
        const char* what;
        std::vector<RecordLine> record;
        mode_t mode = 0700;
        uid_t owner = ::getuid();
    };
    const std::vector<Case> cases = {
        {"a home dot-folder", {{'H', {0, 0}, h + "/.ssh"}}},
        {"a dot-file", {{'H', {0, 0}, h + "/.bashrc"}}},
        {"a folder's own entry", {{'H', {0, 0}, docs + "/."}, {'H', {0, 0}, h + "/.ssh/."}}},
        {"a folder's parent entry", {{'H', {0, 0}, docs + "/.."}}},
        {"a path back up, with the right identity",
            {{'H', {0, 0}, docs + "/../.saver-build-Ab3xQz"}, {'I', oursId, docs + "/../.saver-build-Ab3xQz"}}},
        {"a plain file", {{'N', {0, 0}, docs + "/report.txt"}}},
        {"a file of a run's movie name", {{'N', {0, 0}, docs + "/Untitled__.swf"}}},
        {"a hidden name like ours", {{'H', {0, 0}, notes}}},
        {"a hidden name like ours, with the right identity", {{'H', {0, 0}, notes}, {'I', IdentityOf(notes), notes}}},
        {"empty items of names like ours",
            {{'H', {0, 0}, docs + "/.draft.Ab3xQz"}, {'H', {0, 0}, h + "/Grüße/.cache.Qq1Ww2"}}},
        {"a folder of our name with another item's identity",
            {{'H', {0, 0}, ours}, {'I', IdentityOf(h + "/.bashrc"), ours}}},
        {"the right identity as the seventeenth guess",
            with(with({{'H', {1, 0}, ours}}, guesses), {{'I', oursId, ours}})},
        {"the right identity under another spelling of the path",
            {{'H', {1, 0}, h + "//.saver-build-Ab3xQz"}, {'I', oursId, h + "//.saver-build-Ab3xQz"},
                {'H', {1, 0}, ours}}},
        {"an item of another user's, with the right identity",
            {{'H', {1, 0}, docs + "/.quillet-tmp-Xy7zQ1"},
                {'I', IdentityOf(docs + "/.quillet-tmp-Xy7zQ1"), docs + "/.quillet-tmp-Xy7zQ1"}}},
        {"a link of our name, with its own identity and its target's",
            {{'H', {0, 0}, h + "/.installer-Zz9yY8"},
                {'I', IdentityOf(h + "/.installer-Zz9yY8"), h + "/.installer-Zz9yY8"},
                {'I', IdentityOf(h + "/.ssh"), h + "/.installer-Zz9yY8"}}},
        {"a path through a link, with the right identity",
            {{'H', {0, 0}, h + "/linked/.draft.Ab3xQz"},
                {'I', IdentityOf(docs + "/.draft.Ab3xQz"), h + "/linked/.draft.Ab3xQz"}}},
        {"an item to put back, not the one stepped aside",
            {{'H', {0, 0}, ours}, {'P', {0, 0}, ours + "/Gone"}, {'I', IdentityOf(h + "/.bashrc"), ours}}},
        {"an item to remove once replaced, not the one stepped aside",
            {{'H', {0, 0}, ours}, {'P', {0, 0}, ours + "/.bashrc"}, {'W', IdentityOf(h + "/.bashrc"), ours}}},
        {"an item stepped aside whose replacement is not at its name",
            {{'H', {1, 0}, h + "/.replaced-Pq4rSt"}, {'P', {1, 0}, h + "/.replaced-Pq4rSt/Bundle.saver"},
                {'I', IdentityOf(h + "/.replaced-Pq4rSt"), h + "/.replaced-Pq4rSt"},
                {'W', IdentityOf(h + "/.ssh"), h + "/.replaced-Pq4rSt"}}},
        {"a record longer than any of ours", with(longRecord, {{'H', {1, 0}, ours}, {'I', oursId, ours}})},
        {"a folder that others may write in, with the right identity", {{'H', {1, 0}, ours}, {'I', oursId, ours}},
            0755},
        {"a folder of another user's, with the right identity", {{'H', {1, 0}, ours}, {'I', oursId, ours}}, 0700, 4242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string folder = SealedByAKilledProcess(c.record);
        ASSERT_FALSE(folder.empty());
        ::chmod(folder.c_str(), c.mode);
        ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // what the next start does first
        EXPECT_EQ(Tree(h), before);
        ::chmod(folder.c_str(), 0700);
        fs::remove_all(folder);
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
    // The same lines in a record of the program's own do remove the items
    // they prove were made.
    ::chown((docs + "/.quillet-tmp-Xy7zQ1").c_str(), ::getuid(), ::getgid());
    ASSERT_FALSE(
        SealedByAKilledProcess({{'H', {1, 0}, ours}, {'I', oursId, ours}, {'H', {1, 0}, docs + "/.quillet-tmp-Xy7zQ1"},
                                   {'I', IdentityOf(docs + "/.quillet-tmp-Xy7zQ1"), docs + "/.quillet-tmp-Xy7zQ1"}})
            .empty());
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_FALSE(fs::exists(docs + "/.quillet-tmp-Xy7zQ1"));
}

// What the start clears never reaches into another file system: a tmpfs,
// or a bind mount that shows the user's own folder, mounted inside the
// private folder of a process that is gone or inside a hidden folder it
// recorded, or at a private folder's name itself, stays with all it holds,
// and the folders that hold it stay until it is unmounted.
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
        const std::string mountedAt = runtime_ + "/_quillet-M0unt1", shown = home_ + "/Privat";
        fs::create_directories(shown);
        ::chmod(shown.c_str(), 0700);
        ASSERT_EQ(::mkdir(mountedAt.c_str(), 0700), 0);
        {
            ScopedMount atTheName(mountedAt, bind ? shown : std::string());
            for (const char* name : {"eins", "zwei", "drei", "vier"})
                Touch(mountedAt + "/" + name, "at the name");
            ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // the next start
            for (const char* name : {"eins", "zwei", "drei", "vier"})
                EXPECT_EQ(ReadNative(mountedAt + "/" + name), "at the name") << name;
        }
        // Unmounted, the private folders left are cleared at the next start
        // after all.
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
        EXPECT_FALSE(fs::exists(privateFolder));
        EXPECT_FALSE(fs::exists(mountedAt));
        fs::remove_all(shown);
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
    std::vector<RecordLine> record;
    for (const Case& c : cases) {
        const std::string item = out + "/" + c.name;
        Touch(item, c.contents);
        const struct statx sx = Statx(item);
        record.push_back({c.name[0] == '.' ? 'H' : 'N', Moved(sx.stx_btime, c.recordedAfterBirth), item});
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
    // Sealed by the program within the second the items were made, as when
    // a process records them just before.
    ASSERT_FALSE(SealedByAKilledProcess(record).empty());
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

// Only a record the program can prove it wrote is acted on: one anyone
// could have written (identities copied from stat, put-back lines, an
// archive's folder unpacked into the temporary folder or into the place the
// program uses), or one of the program's own copied, cut or moved to where
// it does not belong, or sealed with a key anyone else could have read or
// put there, removes and moves nothing of the user's, and is left alone.
TEST_F(StartTest, RecordsThatDoNotProveOursAreLeftAlone)
{
    const std::string h = home_, docs = home_ + "/Documents", cache = base_ + "/cache/quillet";
    fs::create_directories(h + "/.vscode-server/bin");
    fs::create_directories(h + "/proj/pkg");
    fs::create_directories(docs);
    Touch(h + "/.vscode-server/bin/node", "a server");
    Touch(h + "/.npm-global", "packages");
    Touch(h + "/.bashrc.backup", "alias ll='ls -l'");
    Touch(docs + "/thesis__final.docx", "the thesis");
    Touch(h + "/proj/pkg/__init__.py", "");
    // Items of names the program makes: a record of its own that named
    // them with these identities would remove them.
    const std::string temp = docs + "/.quillet-tmp-Ab3xQz", movie = docs + "/Untitled__.swf";
    Touch(temp, "half written");
    Touch(movie, "a movie");
    const std::vector<RecordLine> lines = {
        {'H', {1, 0}, temp},
        {'I', IdentityOf(temp), temp},
        {'N', {1, 0}, movie},
        {'I', IdentityOf(movie), movie},
        {'H', {1, 0}, h + "/.vscode-server"},
        {'I', IdentityOf(h + "/.vscode-server"), h + "/.vscode-server"},
        {'N', {1, 0}, docs + "/thesis__final.docx"},
        {'I', IdentityOf(docs + "/thesis__final.docx"), docs + "/thesis__final.docx"},
    };
    const std::vector<RecordLine> putBack = {
        {'H', {1, 0}, temp},
        {'P', {1, 0}, temp + "/Gestohlen"},
        {'I', IdentityOf(temp), temp},
    };
    const std::map<std::string, std::string> before = Tree(h);
    const auto plantAt = [](const std::string& folder, const std::string& record) {
        fs::create_directories(folder);
        ::chmod(folder.c_str(), 0700);
        Touch(folder + "/intermediates", record);
    };
    const auto replaceKey = [&](const std::string& bytes, mode_t mode) {
        ::unlink(KeyFile().c_str());
        Touch(KeyFile(), bytes);
        ::chmod(KeyFile().c_str(), mode);
    };

    struct Case {
        const char* what;
        std::function<void()> make; // leaves the private folder(s) the next start finds
        bool runtime = true; // whether the runtime folder is there at the start
    };
    const std::vector<Case> cases = {
        {"identities copied from stat", [&] { plantAt(runtime_ + "/_quillet-Forg3d", Unsealed(lines)); }},
        {"put-back lines", [&] { plantAt(runtime_ + "/_quillet-Forg3d", Unsealed(putBack)); }},
        {"an archive's folder in the place the program uses without a runtime folder",
            [&] { plantAt(cache + "/_quillet-Forg3d", Unsealed(lines)); }, false},
        {"an archive's folder in the temporary folder",
            [&] { plantAt(base_ + "/tmp/_quillet-Forg3d", Unsealed(lines)); }, false},
        {"a folder of the program's own moved into the temporary folder",
            [&] {
                const std::string folder = SealedByAKilledProcess(lines);
                fs::rename(folder, base_ + "/tmp/" + fs::path(folder).filename().string());
            },
            false},
        {"a record copied from one of the program's own into a folder of another name",
            [&] {
                const std::string folder = SealedByAKilledProcess(lines);
                plantAt(runtime_ + "/_quillet-Forg3d", ReadNative(folder + "/intermediates"));
                fs::remove_all(folder);
            }},
        {"a record copied from one of the program's own into another folder of its name",
            [&] {
                const std::string folder = SealedByAKilledProcess(lines);
                const std::string record = ReadNative(folder + "/intermediates");
                fs::rename(folder, runtime_ + "/_quillet-Forg3d"); // the next folder made takes another inode
                plantAt(folder, record);
                fs::remove_all(runtime_ + "/_quillet-Forg3d");
            }},
        {"a record of the program's own with a line taken out",
            [&] {
                const std::string folder = SealedByAKilledProcess(
                    {{'H', {1, 0}, temp}, {'I', IdentityOf(temp), temp}, {'D', {1, 0}, temp}, {'H', {1, 0}, temp},
                        {'I', IdentityOf(movie), temp}, {'N', {1, 0}, movie}, {'I', IdentityOf(movie), movie}});
                std::string record = ReadNative(folder + "/intermediates");
                std::size_t start = 0;
                for (int i = 0; i < 3; ++i)
                    start = record.find('\0', start) + 1;
                record.erase(start, record.find('\0', start) + 1 - start); // the line that says it was done
                Touch(folder + "/intermediates", record);
            }},
        {"a key others may read", [&] { SealedByAKilledProcess(lines), ::chmod(KeyFile().c_str(), 0644); }},
        {"a key of another user's",
            [&] { SealedByAKilledProcess(lines), (void)::chown(KeyFile().c_str(), 4242, 4242); }},
        {"a key that is a link",
            [&] {
                SealedByAKilledProcess(lines);
                fs::rename(KeyFile(), base_ + "/key elsewhere");
                fs::create_symlink(base_ + "/key elsewhere", KeyFile());
            }},
        {"another key", [&] { SealedByAKilledProcess(lines), replaceKey(std::string(32, 'k'), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        const EnvironmentFor env(
            {{"XDG_RUNTIME_DIR", c.runtime ? runtime_.c_str() : nullptr}, {"TMPDIR", (base_ + "/tmp").c_str()}});
        // What the start finds in the place it searches, with the record in
        // each folder.
        std::map<std::string, std::string> found;
        const std::string searched = c.runtime ? runtime_ : cache;
        for (const auto& e : fs::directory_iterator(searched))
            found[e.path().string()] = ReadNative(e.path().string() + "/intermediates");
        ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // what the next start does first
        EXPECT_EQ(Tree(h), before);
        // Left as it was: nothing a forged record names is acted on.
        for (const auto& [folder, record] : found)
            EXPECT_EQ(ReadNative(folder + "/intermediates"), record) << folder;
        for (const std::string& place : {runtime_, cache, base_ + "/tmp"}) {
            if (fs::exists(place)) {
                for (const auto& e : fs::directory_iterator(place))
                    fs::remove_all(e.path());
            }
        }
        fs::remove(KeyFile());
    }
    // The program's own record, as it wrote it, removes what it made.
    ASSERT_FALSE(SealedByAKilledProcess(lines).empty());
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
    EXPECT_FALSE(fs::exists(temp));
    EXPECT_FALSE(fs::exists(movie));
    EXPECT_TRUE(fs::exists(h + "/.vscode-server/bin/node"));
    EXPECT_EQ(ReadNative(docs + "/thesis__final.docx"), "the thesis");
}

// The clean-up removes only names of the exact forms the program makes: a
// run's movie "name__.swf" or "name__N.swf" (N from 0 to 999 as the run
// counts), and hidden items with one of the program's own prefixes, or "."
// and an item's name and ".", then a random part as the program makes it.
// The names are tried through a record of the program's own that proves
// each item was made.
TEST_F(StartTest, OnlyTheNamesTheProgramMakesAreRemoved)
{
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    const std::string random = RandomNamePart();
    struct Case {
        std::string name;
        bool hidden;
        bool ours;
    };
    const std::vector<Case> cases = {
        {"Untitled__.swf", false, true},
        {"Untitled__0.swf", false, true},
        {"Untitled__7.swf", false, true},
        {"Grüße__999.swf", false, true},
        {"__init__.py", false, false},
        {"thesis__final.docx", false, false},
        {"Untitled__1000.swf", false, false},
        {"Untitled__07.swf", false, false},
        {"Untitled__ab.swf", false, false},
        {"Untitled__.swf.bak", false, false},
        {"Untitled__.html", false, false},
        {"Untitled__.txt", false, false},
        {".saver-build-" + random, true, true},
        {".installer-" + random, true, true},
        {".quillet-tmp-" + random, true, true},
        {".replaced-" + random, true, true},
        {".Grüße.swf." + random, true, true},
        {".vscode-server", true, false},
        {".npm-global", true, false},
        {".bashrc.backup", true, false},
        {".config.Ab3xQz", true, true},
        {".my-Ab3xQz", true, false},
        {".saver-build-abcdef", true, false},
        {".saver-build-ABC123", true, false},
        {".saver-build-Ab3xQz9", true, false},
        {".saver-build-AbcDef", true, false},
        {".saver-build-Ab3x-z", true, false},
        {".config.Ab3x.z", true, false},
        {"..Ab3xQz", true, false},
    };
    std::vector<RecordLine> lines;
    for (const Case& c : cases) {
        const std::string item = out + "/" + c.name;
        Touch(item, "");
        lines.push_back({c.hidden ? 'H' : 'N', {1, 0}, item});
        lines.push_back({'I', IdentityOf(item), item});
    }
    ASSERT_FALSE(SealedByAKilledProcess(lines).empty());
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
    for (const Case& c : cases)
        EXPECT_EQ(fs::exists(out + "/" + c.name), !c.ours) << c.name;

    // A hidden item of any other form is never made: a kill would leave it
    // for good.
    std::string made;
    for (const char* prefix : {".npm-", ".", "..", "saver-build-", ".saver-build"}) {
        errno = 0;
        EXPECT_FALSE(MakeHiddenFolder(out, prefix, &made)) << prefix;
        EXPECT_EQ(errno, EINVAL) << prefix;
        EXPECT_EQ(MakeHiddenFile(out, prefix, &made), -1) << prefix;
    }
    for (const Case& c : cases) {
        if (!c.hidden || !c.ours)
            continue;
        EXPECT_TRUE(MakeHiddenFolder(out, c.name.substr(0, c.name.size() - 6), &made)) << c.name;
    }
}

namespace {

// Waits until the file system stamps a file later than the time given, so
// that what is written next is not stamped within the same tick.
void PassTheClock(const std::string& folder, const statx_timestamp& time)
{
    const std::string probe = folder + "/.uhr";
    for (struct statx now = Statx(folder); now.stx_mtime.tv_sec < time.tv_sec
         || (now.stx_mtime.tv_sec == time.tv_sec && now.stx_mtime.tv_nsec <= time.tv_nsec);
         now = Statx(probe))
        Touch(probe, "");
    ::unlink(probe.c_str());
}

} // namespace

// A run's movie the program noted is its own only while it is still what
// was noted once it was whole, with birth times and without: a new file at
// its name (taking the freed inode number as often as not), or the user's
// own file written into that name with cp, cp -p or >> (which keep the
// inode and its birth time) is kept, even one of the movie's size or with
// its modification time.
TEST_F(StartTest, ARunsMovieIsOursOnlyWhileItIsWhatWasNoted)
{
    const std::string out = home_ + "/Ausgabe", mine = home_ + "/Grüße";
    fs::create_directories(out);
    const std::string movie = "the run's movie";
    const auto cp = [&](const std::vector<std::string>& options, const std::string& contents) {
        return [&, options, contents](const std::string& item) {
            Touch(mine, contents);
            std::vector<std::string> args = {"cp"};
            args.insert(args.end(), options.begin(), options.end());
            args.insert(args.end(), {mine, item});
            EXPECT_EQ(RunProgram(args), 0);
        };
    };
    struct Case {
        const char* what;
        std::function<void(const std::string&)> after; // what happens to it after the kill
        bool sameFile; // written into the file itself
        bool removed;
    };
    const std::vector<Case> cases = {
        {"left as it was", [](const std::string&) {}, true, true},
        {"a new file at its name",
            [&](const std::string& item) {
                ::unlink(item.c_str());
                Touch(item, "someone else's");
            },
            false, false},
        {"a new file of its size at its name",
            [&](const std::string& item) {
                ::unlink(item.c_str());
                Touch(item, std::string(movie.size(), 'x'));
            },
            false, false},
        {">>",
            [](const std::string& item) {
                const int fd = ::open(item.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
                (void)!::write(fd, " and more", 9);
                ::close(fd);
            },
            true, false},
        {"cp", cp({}, "the user's own movie"), true, false},
        {"cp of a file of its size", cp({}, std::string(movie.size(), 'x')), true, false},
        {"cp -p", cp({"-p"}, "the user's own movie"), true, false},
        {"cp -p of a file with its modification time",
            [&](const std::string& item) {
                Touch(mine, "the user's own movie");
                const struct statx was = Statx(item);
                const timespec times[2]
                    = {{was.stx_atime.tv_sec, was.stx_atime.tv_nsec}, {was.stx_mtime.tv_sec, was.stx_mtime.tv_nsec}};
                ASSERT_EQ(::utimensat(AT_FDCWD, mine.c_str(), times, 0), 0);
                EXPECT_EQ(RunProgram({"cp", "-p", mine, item}), 0);
            },
            true, false},
    };
    for (bool birthTimes : {true, false}) {
        SetNoBirthTimesForTests(!birthTimes);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (birthTimes ? ", with birth times" : ", without birth times"));
            const std::string item = out + "/Untitled__.swf";
            const pid_t pid = StartChild([&] {
                RecordIntermediate(item, false);
                Touch(item, movie);
                IntermediateMade(item);
                return true;
            });
            ASSERT_GT(pid, 0);
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            const ino_t inode = Statx(item).stx_ino;
            PassTheClock(out, Statx(item).stx_mtime);
            c.after(item);
            if (c.sameFile) {
                ASSERT_EQ(Statx(item).stx_ino, inode) << "written into the same file";
            }
            ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // the next start
            EXPECT_EQ(fs::exists(item), !c.removed);
            ::unlink(item.c_str());
        }
    }
}

// A record that does not begin with the program's seal is dismissed before
// it is read any further, however long it is: the start never waits on it.
TEST_F(StartTest, AnUnsealedRecordIsNotReadWhole)
{
    // This user's key is there, as once the program has recorded anything.
    fs::remove_all(SealedByAKilledProcess({{'D', {0, 0}, home_}}));
    ASSERT_TRUE(fs::exists(KeyFile()));
    const std::string temp = home_ + "/.quillet-tmp-Ab3xQz";
    Touch(temp, "");
    std::string record;
    while (record.size() < (3 << 20))
        record += Line('H', {1, 0}, temp) + Line('I', IdentityOf(temp), temp);
    Plant("_quillet-Gr0sse", record);
    const auto bytesRead = [] {
        const std::string io = ReadNative("/proc/self/io");
        const std::size_t at = io.find("rchar: ");
        return at == std::string::npos ? 0ull : std::stoull(io.substr(at + 7));
    };
    const unsigned long long start = bytesRead();
    ASSERT_GT(start, 0u);
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet"));
    EXPECT_LT(bytesRead() - start, 64u << 10);
    EXPECT_TRUE(fs::exists(temp));
}

// A "._" sidecar goes with its own hidden item, or, once the item is gone,
// only when it is the very sidecar the program noted making; any other file
// of a sidecar's name stays, whatever it holds, and so does another user's.
TEST_F(StartTest, ASidecarGoesOnlyWhenItIsProvablyOurs)
{
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    const pid_t pid = StartChild([&] {
        std::string made[4];
        for (std::string& folder : made)
            if (!MakeHiddenFolder(out, ".saver-build-", &folder))
                return false;
        for (int i : {0, 1, 3}) {
            ForkRef fork;
            if (!fork.SetPath(Path(Utf8ToWide(made[i]))) || !SetHasBundle(fork))
                return false;
        }
        // The first one put in place, its sidecar not yet; the second left
        // whole; the third gone, and a file of its sidecar's name made by
        // someone else; the last left whole, its sidecar now another user's.
        if (::rename(made[0].c_str(), (out + "/Ünïcode.saver").c_str()) != 0 || ::rmdir(made[2].c_str()) != 0)
            return false;
        Touch(out + "/._" + made[2].substr(out.size() + 1), "someone else's");
        return ::chown((out + "/._" + made[3].substr(out.size() + 1)).c_str(), 4242, 4242) == 0;
    });
    ASSERT_GT(pid, 0);
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    ASSERT_EQ(Names(out).size(), 7u);
    ASSERT_TRUE(Path::RemoveLeftovers(L"_quillet")); // the next start
    const std::vector<std::string> left = Names(out);
    ASSERT_EQ(left.size(), 3u);
    std::map<std::string, std::string> sidecars; // by what they hold or who owns them
    for (const std::string& name : {left[0], left[1]}) {
        EXPECT_EQ(name.rfind("._.saver-build-", 0), 0u) << name;
        sidecars[Statx(out + "/" + name).stx_uid == 4242 ? "another user's" : ReadNative(out + "/" + name)] = name;
    }
    EXPECT_EQ(sidecars.count("someone else's"), 1u);
    EXPECT_EQ(sidecars.count("another user's"), 1u);
    EXPECT_EQ(left[2], "Ünïcode.saver");
}

// What is still unfinished when the program quits (a run's movie, a hidden
// build folder) goes with its private folder: the record goes too, so no
// later start could find it.
TEST_F(StartTest, WhatIsUnfinishedAtQuitGoesWithThePrivateFolder)
{
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
    Path own;
    ASSERT_TRUE(own.MakeTempPath(L"x", true));
    const std::string privateFolder = WideToUtf8Lossy(own.GetParent(false));
    RecordIntermediate(out + "/Grüße__.swf", false);
    Touch(out + "/Grüße__.swf", "the run's movie");
    IntermediateMade(out + "/Grüße__.swf");
    std::string folder;
    ASSERT_TRUE(MakeHiddenFolder(out, ".saver-build-", &folder));
    Touch(folder + "/Info.plist", "half a bundle");
    Touch(out + "/Grüße.swf", "an output");
    Path::RemoveAppTempFolder(); // quit
    EXPECT_EQ(Names(out), std::vector<std::string>{"Grüße.swf"});
    EXPECT_FALSE(fs::exists(privateFolder));
}

namespace {

// What a process said on standard error, and whether it ended well. Each
// runs in a child of its own: a process says what it has to say of the key
// once in its life.
struct ChildRun {
    bool ok = false;
    std::string said;
};

ChildRun InAChild(const std::function<bool()>& step)
{
    ChildRun run;
    int pipefd[2];
    if (::pipe2(pipefd, O_CLOEXEC) != 0)
        return run;
    const pid_t pid = fork();
    if (pid == 0) {
        ::dup2(pipefd[1], STDERR_FILENO);
        const bool ok = step();
        Path::RemoveAppTempFolder();
        _exit(ok ? 0 : 1);
    }
    ::close(pipefd[1]);
    // Read until the child lets go of the pipe as it ends; one that never
    // does (it waits without end) is ended, so that the test fails instead
    // of hanging.
    char buffer[4096];
    pollfd ended{pipefd[0], POLLIN, 0};
    for (;;) {
        if (::poll(&ended, 1, 120 * 1000) == 0) {
            ::kill(pid, SIGKILL);
            run.said += "(the child never ended)";
            break;
        }
        const ssize_t n = ::read(pipefd[0], buffer, sizeof buffer);
        if (n <= 0 && !(n < 0 && errno == EINTR))
            break;
        if (n > 0)
            run.said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipefd[0]);
    int status = 0;
    run.ok = ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// What a publish run does first with its records: one made and finished,
// which makes the key where there is none to be trusted.
bool RecordAnItem(const std::string& out)
{
    RecordIntermediate(out + "/Grüße__.swf", false);
    IntermediateDone(out + "/Grüße__.swf");
    return true;
}

// What stands at a path, links not followed: its kind, its mode and what it
// holds, as far as the test tells items apart.
std::string Describe(const std::string& path)
{
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0)
        return "nothing";
    const std::string mode = " " + std::to_string(st.st_mode & 07777) + " " + std::to_string(st.st_uid);
    if (S_ISLNK(st.st_mode))
        return "link to " + fs::read_symlink(path).string();
    if (S_ISDIR(st.st_mode)) {
        std::string text = "folder" + mode + " {";
        for (const auto& [name, what] : Tree(path))
            text += name + ": " + what + "; ";
        return text + "}";
    }
    if (S_ISFIFO(st.st_mode))
        return "pipe" + mode;
    if (S_ISSOCK(st.st_mode))
        return "socket" + mode;
    return "file" + mode + " " + ReadNative(path);
}

} // namespace

// Whatever stands at the key's name, and whatever at the name it is put
// aside under, the next record made ends with a good key and says nothing:
// what stood at the key's name is kept under an aside name, and no folder
// at the aside name, nor anything in one, is lost.
TEST_F(StartTest, EveryStateAtTheKeysNamesHeals)
{
    const std::string state = base_ + "/state/quillet", key = KeyFile(), aside = key + ".untrusted";
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    const auto file = [](const std::string& bytes, mode_t mode, uid_t owner = ::getuid()) {
        return [=](const std::string& at) {
            Touch(at, bytes);
            ::chmod(at.c_str(), mode);
            return ::chown(at.c_str(), owner, ::getgid()) == 0;
        };
    };
    const auto folder = [](bool holding) {
        return [=](const std::string& at) {
            fs::create_directory(at);
            if (holding)
                Touch(at + "/Notiz", "kept");
            return true;
        };
    };
    const auto special
        = [](mode_t kind) { return [=](const std::string& at) { return ::mknod(at.c_str(), kind | 0600, 0) == 0; }; };
    using Make = std::function<bool(const std::string&)>;
    const std::string good(32, 'k');
    const std::vector<std::pair<const char*, Make>> atTheKey = {
        {"no key", [](const std::string&) { return true; }},
        {"a good key", file(good, 0600)},
        {"a key cut short", file(std::string(16, 'k'), 0600)},
        {"a key others may read", file(good, 0644)},
        {"a key no one may read", file(good, 0)},
        {"another user's key", file(good, 0600, 4242)},
        {"a link to a key",
            [&](const std::string& at) {
                Touch(base_ + "/Schlüssel", good);
                ::chmod((base_ + "/Schlüssel").c_str(), 0600);
                return ::symlink((base_ + "/Schlüssel").c_str(), at.c_str()) == 0;
            }},
        {"a link to nothing", [&](const std::string& at) { return ::symlink("nirgends", at.c_str()) == 0; }},
        {"an empty folder", folder(false)},
        {"a folder holding a file", folder(true)},
        {"a pipe", special(S_IFIFO)},
        {"a socket", special(S_IFSOCK)},
    };
    const std::vector<std::pair<const char*, Make>> atTheAside = {
        {"nothing", [](const std::string&) { return true; }},
        {"a file", file("put aside before", 0600)},
        {"an empty folder", folder(false)},
        {"a folder holding a file", folder(true)},
        {"a link", [](const std::string& at) { return ::symlink("nirgends", at.c_str()) == 0; }},
        {"a pipe", special(S_IFIFO)},
    };
    for (const auto& [keyWhat, makeKey] : atTheKey) {
        for (const auto& [asideWhat, makeAside] : atTheAside) {
            SCOPED_TRACE(std::string(keyWhat) + " at the key's name, " + asideWhat + " at the aside name");
            fs::remove_all(base_ + "/state");
            fs::remove_all(base_ + "/Schlüssel");
            fs::create_directories(state);
            ::chmod(state.c_str(), 0700);
            ASSERT_TRUE(makeKey(key));
            ASSERT_TRUE(makeAside(aside));
            const std::string keyBefore = Describe(key), asideBefore = Describe(aside);

            const ChildRun run = InAChild([&] { return RecordAnItem(out); });
            EXPECT_TRUE(run.ok);
            EXPECT_EQ(run.said, "");
            struct stat st;
            ASSERT_EQ(::lstat(key.c_str(), &st), 0);
            EXPECT_TRUE(S_ISREG(st.st_mode));
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            EXPECT_EQ(st.st_uid, ::getuid());
            EXPECT_EQ(st.st_size, 32);
            if (std::string(keyWhat) == "a good key") {
                EXPECT_EQ(Describe(key), keyBefore) << "a good key is kept";
                EXPECT_EQ(Describe(aside), asideBefore);
                continue;
            }
            // What stood at the key's name, and a folder at the aside name
            // with what it holds, are still there under the aside names.
            std::vector<std::string> asideNow;
            for (const auto& e : fs::directory_iterator(state))
                if (e.path().filename().string().rfind("record-key.untrusted", 0) == 0)
                    asideNow.push_back(Describe(e.path().string()));
            const auto kept = [&](const std::string& what) {
                return std::find(asideNow.begin(), asideNow.end(), what) != asideNow.end();
            };
            if (keyBefore != "nothing")
                EXPECT_TRUE(kept(keyBefore)) << keyBefore;
            if (asideBefore.find("Notiz") != std::string::npos)
                EXPECT_TRUE(kept(asideBefore)) << asideBefore;
            EXPECT_LE(asideNow.size(), 2u);
        }
    }
}

// What cannot be moved out of the key's way (a file system mounted at its
// name) is named, with the system's reason; no key is made, and the record
// is not sealed with anything else.
TEST_F(StartTest, WhatCannotBeMovedOutOfTheKeysWayIsNamed)
{
    const std::string state = base_ + "/state/quillet", key = KeyFile();
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(key);
    fs::create_directories(out);
    ::chmod(state.c_str(), 0700);
    const ScopedMount mount(key);
    if (!mount.Mounted())
        GTEST_SKIP() << "nothing can be mounted here";
    const ChildRun run = InAChild([&] { return RecordAnItem(out); });
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.said,
        "Quillet: the key that seals its records of temporary items cannot be made in " + state
            + ". \u201Crecord-key\u201D there could not be moved out of the way. "
            + WideToUtf8Lossy(SystemReason(EBUSY))
            + " What a publish run killed on the way leaves beside its outputs stays there until you delete it.\n");
    EXPECT_TRUE(fs::is_directory(key));
}

// Without /proc (a container, a chroot) the key is made at its name, whole,
// and nothing is said; at quit, what the record lists as unfinished still
// goes.
TEST_F(StartTest, WithoutProcTheKeyIsMadeAndTheQuitTidiesUp)
{
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    const ChildRun run = InAChild([&] {
        // /proc hidden in a mount namespace of the child's own.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("quillet-test", "/proc", "tmpfs", 0, "size=64k") != 0 || fs::exists("/proc/self"))
            _exit(2);
        std::string folder;
        if (!MakeHiddenFolder(out, ".saver-build-", &folder))
            return false;
        Touch(folder + "/Info.plist", "half a bundle");
        return true; // quit follows
    });
    if (!run.ok && run.said.empty())
        GTEST_SKIP() << "this system cannot hide /proc from a test";
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.said, "");
    struct stat st;
    ASSERT_EQ(::lstat(KeyFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(Names(out), std::vector<std::string>{});
}

// Another process holding the state folder's lock (another instance stuck
// on a home that stopped answering, say) holds a run up no longer than its
// bound: the run goes on without a key, says so once, and waits no more.
TEST_F(StartTest, ALockHeldElsewhereHoldsNothingUpForLong)
{
    const std::string state = base_ + "/state/quillet";
    const std::string out = home_ + "/Ausgabe";
    fs::create_directories(out);
    std::optional<HeldFolderLock> held(std::in_place, state);
    ASSERT_TRUE(held->Held());
    const EnvironmentFor bound(std::vector<std::pair<const char*, const char*>>{{"QUILLET_KEY_WAIT_SECONDS", "1"}});
    const ChildRun run = InAChild([&] { return RecordAnItem(out) && RecordAnItem(out); });
    held.reset();
    EXPECT_TRUE(run.ok);
    EXPECT_EQ(run.said,
        "Quillet: the key that seals its records of temporary items cannot be made in " + state
            + ". Another process keeps that folder locked and did not let go of it within 1 second. What a publish "
              "run killed on the way leaves beside its outputs stays there until you delete it.\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(KeyFile())));
}
