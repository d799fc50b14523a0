// The player harness itself: a screenshot at movie time T shows frame
// floor(T * fps / 1000) however busy the machine is, the same shot comes out
// the same byte for byte, a movie that cannot play fails alone, and the
// player ends with the program that started it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "longest_wait.h"
#include "player_support.h"
#include "swf/actions.h"
#include "swf/control_tags.h"
#include "swf/define_shape_tag.h"
#include "swf/display_list_tags.h"
#include "swf/do_action_tag.h"
#include "swf/swf_file_writer.h"
#include "swf/swf_styles.h"

using namespace playertest;

namespace {

constexpr int kWidth = 400, kHeight = 40;
constexpr int kFrames = 100;

// A movie that counts its frames: frame k adds a black column 2 pixels wide
// at x = 2k, so frame k shows a bar of 2 (k + 1) pixels; it stops on its
// last frame.
void WriteCountingMovie(const fs::path& file, float fps)
{
    SwfFileWriter w(false);
    w.SetMovie(kWidth * 20, kHeight * 20, fps, 6);
    ASSERT_TRUE(w.Begin(Path(file.wstring()), false));
    w.AddTag(std::make_unique<SetBackgroundColorTag>(255, 255, 255));
    auto shape = std::make_unique<DefineShape3Tag>();
    shape->SetId(1);
    auto fill = std::make_unique<SwfFillStyle>(true);
    fill->type = 0x00;
    fill->colour = std::make_unique<SwfRgba>(0, 0, 0, 255);
    shape->MakeRectangle(0, 0, 40, 400, std::move(fill), nullptr);
    w.AddTag(std::move(shape));
    for (int k = 0; k < kFrames; ++k) {
        auto p = std::make_unique<PlaceObject2Tag>();
        p->SetCharacterId(1);
        p->depth = static_cast<std::uint16_t>(k + 1);
        auto m = std::make_unique<SwfMatrix>();
        m->translateX = k * 40;
        m->translateY = 200;
        p->SetMatrix(std::move(m));
        w.AddTag(std::move(p));
        if (k == kFrames - 1) {
            auto stop = std::make_unique<DoActionTag>();
            stop->AddAction(std::make_unique<ActionStop>());
            w.AddTag(std::move(stop));
        }
        w.AddTag(std::make_unique<ShowFrameTag>());
    }
    w.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(w.End(), 0u);
}

// The frame a screenshot of the counting movie shows, from its bar.
int FrameShown(const Picture& pic)
{
    int dark = 0;
    for (int x = 0; x < pic.width; ++x)
        if (pic.At(x, 20).r < 128)
            ++dark;
    return dark / 2 - 1;
}

struct ClockCase {
    float fps;
    int ms;
    int frame;
};

// Written from the rule, frame = floor(ms * fps / 1000): the first frame,
// the last moment before the second, one period in, whole seconds and a
// moment between two frames.
const ClockCase kClockCases[] = {
    {12, 0, 0},
    {12, 83, 0},
    {12, 84, 1},
    {12, 1000, 12},
    {12, 1250, 15},
    {12, 2500, 30},
    {30, 0, 0},
    {30, 33, 0},
    {30, 34, 1},
    {30, 1000, 30},
    {30, 1250, 37},
    {30, 2500, 75},
};

class MovieClock : public PlayerFixture {
protected:
    // Plays each counting movie once and shoots all its times on the way.
    void ExpectEveryFrame(const std::string& tag)
    {
        for (float fps : {12.0f, 30.0f}) {
            const std::string name = tag + "_" + std::to_string(static_cast<int>(fps)) + ".swf";
            ASSERT_NO_FATAL_FAILURE(WriteCountingMovie(dir_ / name, fps));
            std::vector<int> times;
            std::vector<int> frames;
            for (const ClockCase& c : kClockCases) {
                if (c.fps == fps) {
                    times.push_back(c.ms);
                    frames.push_back(c.frame);
                }
            }
            std::vector<Picture> pics(times.size());
            std::vector<Picture*> out;
            for (Picture& p : pics)
                out.push_back(&p);
            int status = 0;
            const std::string log = PlayAt(name, times, kWidth, kHeight, out, status);
            ASSERT_EQ(status, 0) << log;
            EXPECT_FALSE(HasErrors(log)) << log;
            for (std::size_t i = 0; i < times.size(); ++i)
                EXPECT_EQ(FrameShown(pics[i]), frames[i]) << fps << " fps at " << times[i] << " ms (" << tag << ")";
        }
    }
};

// Four busy processes per core for as long as it lives (and never longer
// than a few minutes), in a process group of its own.
class MachineLoad {
public:
    MachineLoad()
    {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const std::string workers = std::to_string(4 * cores);
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            // Its notes on being stopped early are of no interest here.
            const int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            execlp("stress-ng", "stress-ng", "--cpu", workers.c_str(), "--timeout", "300s", "--quiet", nullptr);
            _exit(127);
        }
        if (pid_ > 0)
            setpgid(pid_, pid_);
    }
    ~MachineLoad()
    {
        if (pid_ <= 0)
            return;
        kill(-pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
    }
    // True while the load runs (stress-ng found and started).
    bool Running() const
    {
        int status = 0;
        return pid_ > 0 && waitpid(pid_, &status, WNOHANG) == 0;
    }

private:
    pid_t pid_ = -1;
};

TEST_F(MovieClock, AScreenshotShowsTheFrameOfItsMovieTime) { ExpectEveryFrame("quiet"); }

TEST_F(MovieClock, AScreenshotShowsTheSameFrameOnALoadedMachine)
{
    MachineLoad load;
    // Give the workers a moment to start before the first request.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(load.Running()) << "stress-ng did not start: run scripts/install-deps";
    ExpectEveryFrame("loaded");
}

TEST_F(MovieClock, TheSameShotComesOutTheSameEveryTime)
{
    ASSERT_NO_FATAL_FAILURE(WriteCountingMovie(dir_ / "again.swf", 12));
    std::string first;
    for (int run = 0; run < 5; ++run) {
        PlayRequest r;
        r.movie = dir_ / "again.swf";
        r.width = kWidth;
        r.height = kHeight;
        r.shots = {{1250, dir_ / ("again" + std::to_string(run) + ".png")}};
        int status = 0;
        const std::string log = PlayMovie(r, status);
        ASSERT_EQ(status, 0) << log;
        const std::string png = Slurp(r.shots[0].png);
        ASSERT_FALSE(png.empty());
        if (run == 0)
            first = png;
        else
            EXPECT_TRUE(png == first) << "run " << run << " differs from run 0";
    }
}

// Each request that cannot play fails alone, with its reason, and the next
// movie plays as usual.
TEST_F(MovieClock, AMovieThatCannotPlayFailsAloneWithItsReason)
{
    ASSERT_NO_FATAL_FAILURE(WriteCountingMovie(dir_ / "good.swf", 12));
    std::ofstream(dir_ / "garbage.swf") << "this is not a movie";
    fs::create_directories(dir_ / "site");
    std::ofstream(dir_ / "site" / "empty.html") << "<!doctype html><html><body><p>no movie here</p></body></html>";

    struct BadCase {
        const char* what;
        PlayRequest request;
        const char* reason;
    } cases[] = {
        {"not a movie", {}, "the player reported"},
        {"no such file", {}, "no such file"},
        {"a page whose movie never loads", {}, "did not load in 3 s"},
    };
    cases[0].request.movie = dir_ / "garbage.swf";
    cases[1].request.movie = dir_ / "missing.swf";
    cases[2].request.folder = dir_ / "site";
    cases[2].request.page = "empty.html";
    cases[2].request.load_seconds = 3;
    for (BadCase& c : cases) {
        c.request.width = kWidth;
        c.request.height = kHeight;
        c.request.shots = {{0, dir_ / "bad.png"}};
        int status = 0;
        std::string log = PlayMovie(c.request, status);
        EXPECT_EQ(status, 1) << c.what << "\n" << log;
        std::transform(log.begin(), log.end(), log.begin(), [](unsigned char ch) { return std::tolower(ch); });
        EXPECT_NE(log.find(c.reason), std::string::npos) << c.what << "\n" << log;

        PlayRequest good;
        good.movie = dir_ / "good.swf";
        good.width = kWidth;
        good.height = kHeight;
        good.shots = {{1000, dir_ / "good.png"}};
        const std::string played = PlayMovie(good, status);
        ASSERT_EQ(status, 0) << "after " << c.what << "\n" << played;
        Picture pic;
        ASSERT_TRUE(pic.Load(good.shots[0].png));
        EXPECT_EQ(FrameShown(pic), 12) << "after " << c.what;
    }
}

// What the next test runs in a program of its own: it starts the player,
// says the server's process id and waits to be killed.
TEST_F(MovieClock, HoldsAPlayerUntilKilled)
{
    if (!std::getenv("QUILLET_HOLD_PLAYER"))
        GTEST_SKIP() << "run by ThePlayerEndsWhenItsProgramIsKilled";
    ASSERT_NO_FATAL_FAILURE(WriteCountingMovie(dir_ / "held.swf", 12));
    Picture pic;
    int status = 0;
    Play("held.swf", 0, kWidth, kHeight, pic, status);
    std::ofstream(std::getenv("QUILLET_HOLD_PLAYER")) << PlayerServer::Get().Pid() << "\n";
    for (;;)
        pause();
}

// The processes below pid: its children, theirs, and so on.
std::set<pid_t> Descendants(pid_t root)
{
    std::multimap<pid_t, pid_t> children;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit))
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        children.emplace(ppid, static_cast<pid_t>(std::stol(name)));
    }
    std::set<pid_t> found;
    std::vector<pid_t> todo = {root};
    while (!todo.empty()) {
        const pid_t p = todo.back();
        todo.pop_back();
        auto [from, to] = children.equal_range(p);
        for (auto it = from; it != to; ++it)
            if (found.insert(it->second).second)
                todo.push_back(it->second);
    }
    return found;
}

// Alive and not a zombie waiting to be reaped.
bool Alive(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line))
        return false;
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

// The processes of a player, held by process descriptors: on a busy machine
// a process number is soon given again to some other test's process, which
// must be neither signalled nor waited for.
class HeldProcesses {
public:
    explicit HeldProcesses(const std::set<pid_t>& pids)
    {
        for (pid_t p : pids) {
            const int fd = static_cast<int>(syscall(SYS_pidfd_open, p, 0));
            if (fd >= 0)
                held_.emplace(p, fd);
        }
    }
    ~HeldProcesses()
    {
        for (const auto& [pid, fd] : held_)
            close(fd);
    }
    HeldProcesses(const HeldProcesses&) = delete;
    HeldProcesses& operator=(const HeldProcesses&) = delete;

    void Kill() const
    {
        for (const auto& [pid, fd] : held_)
            syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
    }

    // Waits until each has ended, as long as the bound lets it; says what
    // still runs then.
    std::string Running(std::chrono::seconds bound) const
    {
        const auto until = std::chrono::steady_clock::now() + bound;
        std::vector<pollfd> waiting;
        for (const auto& [pid, fd] : held_)
            waiting.push_back({fd, POLLIN, 0});
        while (!waiting.empty()) {
            const auto left
                = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || poll(waiting.data(), waiting.size(), static_cast<int>(left.count())) < 0)
                break;
            std::erase_if(waiting, [](const pollfd& p) { return p.revents != 0; });
        }
        std::string running;
        for (const auto& [pid, fd] : held_)
            if (std::any_of(waiting.begin(), waiting.end(), [fd = fd](const pollfd& p) { return p.fd == fd; }))
                running += " " + std::to_string(pid) + " (" + Slurp("/proc/" + std::to_string(pid) + "/comm") + ")";
        return running;
    }

private:
    std::map<pid_t, int> held_;
};

// One line from fd, waiting for it as long as the bound lets it.
bool ReadLineWithin(int fd, std::string& line, std::chrono::seconds bound)
{
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        const auto left
            = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        char c = 0;
        if (read(fd, &c, 1) != 1)
            return false;
        if (c == '\n')
            return true;
        line += c;
    }
}

TEST_F(MovieClock, ThePlayerEndsWhenItsProgramIsKilled)
{
    const fs::path said = dir_ / "server.pid";
    const pid_t child = fork();
    if (child == 0) {
        setenv("QUILLET_HOLD_PLAYER", said.c_str(), 1);
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
        execl("/proc/self/exe", "held", "--gtest_filter=MovieClock.HoldsAPlayerUntilKilled", nullptr);
        _exit(127);
    }
    ASSERT_GT(child, 0);
    // Bounded by the test's own limit only: the child says when its player
    // has played.
    pid_t server = 0;
    for (;;) {
        std::ifstream in(said);
        if (in >> server && server > 0)
            break;
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, WNOHANG), 0) << "the holding program ended early";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::set<pid_t> player = Descendants(server);
    player.insert(server);
    EXPECT_TRUE(std::any_of(player.begin(), player.end(), [](pid_t p) {
        std::ifstream comm("/proc/" + std::to_string(p) + "/comm");
        std::string name;
        std::getline(comm, name);
        return name.find("chrom") != std::string::npos;
    })) << "no browser below the server";

    const HeldProcesses held(player);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    // Every process of the player goes; the wait is only a bound.
    EXPECT_EQ(held.Running(kLongestWait), "") << "still running";
    held.Kill();
}

// What the next test runs in a program of its own, with a folder of its
// own: it plays a movie and, once the program's environments are torn down
// (its own folder removed with them), says whether its player still runs.
TEST_F(MovieClock, PlaysAndSaysWhetherItsPlayerOutlivedItsFolder)
{
    const char* said = std::getenv("QUILLET_SAY_PLAYER_AT_END");
    if (!said)
        GTEST_SKIP() << "run by TheProgramsFolderGoesOnlyOnceItsPlayerHasEnded";
    ASSERT_NO_FATAL_FAILURE(WriteCountingMovie(dir_ / "once.swf", 12));
    Picture pic;
    int status = 0;
    const std::string log = Play("once.swf", 1000, kWidth, kHeight, pic, status);
    ASSERT_EQ(status, 0) << log;
    struct AtTheEnd : ::testing::EmptyTestEventListener {
        AtTheEnd(pid_t player, std::string file)
            : player(player)
            , file(std::move(file))
        {
        }
        void OnEnvironmentsTearDownEnd(const ::testing::UnitTest&) override
        {
            std::ofstream(file) << (Alive(player) ? "running" : "ended") << "\n";
        }
        pid_t player;
        std::string file;
    };
    ::testing::UnitTest::GetInstance()->listeners().Append(new AtTheEnd(PlayerServer::Get().Pid(), said));
}

// A test program's own folder goes when its tests end, whatever its browser
// is still doing: the player has ended by then, and nothing is left.
TEST_F(MovieClock, TheProgramsFolderGoesOnlyOnceItsPlayerHasEnded)
{
    const fs::path said = dir_ / "said";
    const fs::path temporary = dir_ / "tmp";
    fs::create_directory(temporary);
    const pid_t child = fork();
    if (child == 0) {
        setenv("QUILLET_SAY_PLAYER_AT_END", said.c_str(), 1);
        setenv("TMPDIR", temporary.c_str(), 1);
        unsetenv("QUILLET_TEST_PROGRAM_FOLDER");
        unsetenv("GTEST_TOTAL_SHARDS");
        unsetenv("GTEST_SHARD_INDEX");
        execl("/proc/self/exe", "once", "--gtest_filter=MovieClock.PlaysAndSaysWhetherItsPlayerOutlivedItsFolder",
            nullptr);
        _exit(127);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(Slurp(said), "ended\n");
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(temporary))
        left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{});
}

// The folders /tmp holds for players started by that process.
std::vector<fs::path> ShortFoldersOf(pid_t pid)
{
    std::vector<fs::path> found;
    const std::string prefix = "quillet-play-" + std::to_string(pid) + ".";
    for (const auto& entry : fs::directory_iterator("/tmp"))
        if (entry.path().filename().string().starts_with(prefix))
            found.push_back(entry.path());
    return found;
}

// The browser binds a local socket in its temporary folder, whose path a
// socket's address must hold: the player starts however long the caller's
// temporary folder is (here longer than such an address, beyond ASCII),
// and the short
// folder it then makes elsewhere goes when it ends, or, when it was killed
// outright, when the next player starts.
TEST_F(MovieClock, ThePlayerStartsWhereverTheTemporaryFolderLies)
{
    ASSERT_NO_FATAL_FAILURE(WriteCountingMovie(dir_ / "long.swf", 12));
    const fs::path temporary = dir_ / ("Temporäre Dateien " + std::string(100, 'x'));
    fs::create_directory(temporary);
    const std::string script = (Harness() / "play.mjs").string();

    // A player that serves, is asked for a shot and answers, then is killed
    // outright with its browser.
    int in[2], out[2];
    ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    const pid_t server = fork();
    if (server == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        setenv("TMPDIR", temporary.c_str(), 1);
        unsetenv("XDG_RUNTIME_DIR");
        execlp("node", "node", script.c_str(), "--serve", nullptr);
        _exit(127);
    }
    ASSERT_GT(server, 0);
    close(in[0]);
    close(out[1]);
    PlayRequest r;
    r.movie = dir_ / "long.swf";
    r.width = kWidth;
    r.height = kHeight;
    r.shots = {{1000, dir_ / "long.png"}};
    r.log = dir_ / "long.log";
    const std::string request = detail::RequestJson(1, r);
    EXPECT_EQ(write(in[1], request.data(), request.size()), ssize_t(request.size()));
    // Bounded well inside the test program's own limit, so that a player
    // that never answers fails here with what it logged.
    std::string answer;
    EXPECT_TRUE(ReadLineWithin(out[0], answer, std::chrono::seconds(600))) << "no answer: " << Slurp(r.log);
    EXPECT_EQ(answer, "1 0") << Slurp(r.log);
    Picture pic;
    if (pic.Load(r.shots[0].png)) {
        EXPECT_EQ(FrameShown(pic), 12);
    }
    const std::vector<fs::path> killed = ShortFoldersOf(server);
    EXPECT_EQ(killed.size(), 1u);
    std::set<pid_t> player = Descendants(server);
    player.insert(server);
    const HeldProcesses held(player);
    held.Kill();
    int status = 0;
    waitpid(server, &status, 0);
    close(in[1]);
    close(out[0]);
    // What it left in the caller's temporary folder is the caller's to
    // remove, once nothing of it runs.
    ASSERT_EQ(held.Running(kLongestWait), "") << "still running";
    for (const auto& entry : fs::directory_iterator(temporary))
        fs::remove_all(entry.path());

    // The next player, from a terminal's one-shot form.
    const fs::path log = dir_ / "next.log";
    pid_t next = 0;
    EXPECT_EQ(RunProgram({"node", script, (dir_ / "long.swf").string(), (dir_ / "next.png").string(), "--ms", "2500",
                             "--size", "400x40", "--limit", "600"},
                  log, {{"TMPDIR", temporary.c_str()}, {"XDG_RUNTIME_DIR", nullptr}}, &next),
        0)
        << Slurp(log);
    if (pic.Load(dir_ / "next.png")) {
        EXPECT_EQ(FrameShown(pic), 30);
    }
    for (const fs::path& folder : killed)
        EXPECT_FALSE(fs::exists(folder)) << folder;
    EXPECT_EQ(ShortFoldersOf(next), std::vector<fs::path>{});
    EXPECT_TRUE(fs::is_empty(temporary));
}

} // namespace
