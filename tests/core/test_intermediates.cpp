#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/intermediates.h"
#include "core/path.h"
#include "core/text_encoding.h"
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
    // Made, and the process gone before it said which file it made.
    RecordIntermediate(out + "/unnoted__.swf", false);
    Touch(out + "/unnoted__.swf", "movie");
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

// A process that makes its items and then waits to be killed; the names of
// its hidden items come back through the pipe.
pid_t StartMaker(const std::string& out)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        if (MakeEveryKind(out) && write(pipefd[1], "k", 1) == 1)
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
    EXPECT_EQ(made.size(), 9u);

    // The next start.
    ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
    const std::map<std::string, std::string> expected = {
        {".installer-*", "folder"},
        {"done__.swf", "output"},
        {"taken__.swf", "someone else's"},
        {"visible", "folder"},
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
