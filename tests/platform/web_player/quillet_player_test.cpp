// quillet-player, the external preview's program, offscreen: it shows the
// movie and ends with exit code 0 when asked with SIGTERM; a file that is no
// movie ends it at once with an error.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "longest_wait.h"

namespace {

namespace fs = std::filesystem;

const fs::path kPlayer = fs::path(QUILLET_BINARY_DIR) / "bin" / "quillet-player";

// A one-frame movie of 100 x 50 pixels on a green stage.
const std::vector<std::uint8_t> kMovie = {'F', 'W', 'S', 6, 29, 0, 0, 0,
    // stage rectangle, 14 bits a value: 0, 2000, 0, 1000 twips
    0x70, 0x00, 0x03, 0xe8, 0x00, 0x00, 0x1f, 0x40,
    // 12 frames a second, one frame
    0x00, 12, 1, 0,
    // background colour, show frame, end
    0x43, 0x02, 0x00, 0xc0, 0x00, 0x40, 0x00, 0x00};

struct PlayerRun {
    pid_t pid = 0;
    int out = -1;
};

// Starts the player with its output into a pipe we read.
PlayerRun Start(const fs::path& movie)
{
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
    std::string program = kPlayer.string(), file = movie.string();
    char* argv[] = {program.data(), file.data(), nullptr};
    PlayerRun run;
    if (posix_spawn(&run.pid, argv[0], &actions, nullptr, argv, environ) != 0)
        run.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipe_ends[1]);
    run.out = pipe_ends[0];
    return run;
}

// Reads the player's output until the line shows up or the output ends,
// within the page's load limit and some.
bool SaysPlaying(int out)
{
    std::string text;
    char buffer[256];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(330);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        const ssize_t n = read(out, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        text.append(buffer, size_t(n));
        if (text.find("Playing movie.swf") != std::string::npos)
            return true;
    }
    return false;
}

// The exit status; -1 for a player still running after the longest wait,
// which is then ended. The web engine may take long to start and to end on
// a crowded machine.
int ExitStatus(pid_t pid)
{
    int status = 0;
    if (PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }))
        return status;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return -1;
}

class QuilletPlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fs::exists(kPlayer));
        // The player shares the machine with builds: its load gets as long
        // as a crowded machine needs.
        setenv("QUILLET_PLAYER_LOAD_SECONDS", "300", 1);
        dir = fs::temp_directory_path() / ("quillet-player-" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return dir / name;
    }
    fs::path dir;
};

TEST_F(QuilletPlayerTest, PlaysTheMovieAndEndsWithZeroOnSigterm)
{
    PlayerRun run = Start(Write("movie.swf", kMovie));
    ASSERT_GT(run.pid, 0);
    EXPECT_TRUE(SaysPlaying(run.out));
    kill(run.pid, SIGTERM);
    const int status = ExitStatus(run.pid);
    close(run.out);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(QuilletPlayerTest, AFileThatIsNoMovieEndsItWithAnError)
{
    PlayerRun run = Start(Write("movie.swf", {'<', 'h', 't', 'm', 'l', '>'}));
    ASSERT_GT(run.pid, 0);
    const int status = ExitStatus(run.pid);
    close(run.out);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

} // namespace
