// Times the application's start from outside, as a whole process: from
// starting build/bin/quillet (beside this program) to its main window being
// mapped on a virtual X display of the bench's own (Xvfb, no window
// manager), and `quillet --version` from start to exit. What is timed is
// how long a user waits, so it is wall time.
//
//   quillet-start-bench [--runs N] [--versions N] [--cpu N]
//
// Every start runs with settings, data and runtime folders of the run's own,
// so the bench never reads or changes the user's; the first start of the
// run, which also writes the settings, is a warm-up and printed apart. Each
// start is ended with SIGTERM once its main window is up. --cpu pins the
// programs timed to that processor; the display server stays unpinned.
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"

extern char** environ;

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A start whose main window has not shown by then, or a program that has
// not ended this long after SIGTERM, ends the bench.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kQuitLimit = std::chrono::seconds(10);

struct Options {
    int runs = 10;
    int versions = 20;
    int cpu = -1;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A program on the path; empty when there is none.
std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder.empty() ? "." : folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0 && fs::is_regular_file(candidate))
            return candidate.string();
    }
    return {};
}

// Starts the program with its output discarded and these variables set on
// top of ours; `keep` is a descriptor of ours that the child gets as `as`.
pid_t Spawn(const std::vector<std::string>& args, const std::vector<std::string>& set, int keep = -1, int as = -1)
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (std::none_of(set.begin(), set.end(), [&](const std::string& s) { return s.starts_with(name + "="); }))
            env.push_back(entry);
    }
    env.insert(env.end(), set.begin(), set.end());
    std::vector<char*> argv, envp;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (keep >= 0)
        posix_spawn_file_actions_adddup2(&actions, keep, as);
    pid_t pid = -1;
    const int rc = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// Ends a process we started: SIGTERM, then SIGKILL after the limit. True
// when it ended by itself on SIGTERM.
bool End(pid_t pid)
{
    ::kill(pid, SIGTERM);
    const auto deadline = Clock::now() + kQuitLimit;
    while (Clock::now() < deadline) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

// The display number the server writes to the descriptor once it listens.
std::string ReadDisplay(int fd)
{
    std::string text;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0)
            continue;
        char chunk[32];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        text.append(chunk, std::size_t(got));
        if (text.find('\n') != std::string::npos)
            return text.substr(0, text.find('\n'));
    }
    return {};
}

xcb_atom_t Atom(xcb_connection_t* x, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The watch on the display: which of the windows mapped on it is the main
// window, by its title.
class Display {
public:
    bool Connect(const std::string& name)
    {
        x_ = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(x_))
            return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        net_wm_name_ = Atom(x_, "_NET_WM_NAME");
        utf8_ = Atom(x_, "UTF8_STRING");
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x_);
        return true;
    }
    ~Display()
    {
        if (x_)
            xcb_disconnect(x_);
    }

    // Forgets what an earlier start mapped.
    void Reset()
    {
        Drain();
        mapped_.clear();
    }

    // Waits until a window titled "Quillet: …" is mapped: the time it was
    // seen, or nothing when the process ended first or the limit passed.
    std::optional<Clock::time_point> WaitForMainWindow(pid_t pid)
    {
        const auto deadline = Clock::now() + kStartLimit;
        while (Clock::now() < deadline) {
            if (Drain())
                return Clock::now();
            if (xcb_connection_has_error(x_) || ::waitpid(pid, nullptr, WNOHANG) == pid)
                return std::nullopt;
            pollfd p{xcb_get_file_descriptor(x_), POLLIN, 0};
            ::poll(&p, 1, 50);
        }
        return std::nullopt;
    }

private:
    // Handles every event queued; true once the main window is mapped.
    bool Drain()
    {
        bool shown = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
            const auto type = event->response_type & 0x7f;
            if (type == XCB_MAP_NOTIFY) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect) {
                    mapped_.insert(map->window);
                    shown = shown || IsMain(map->window);
                    // The title may come after the window is mapped.
                    const std::uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(x_, map->window, XCB_CW_EVENT_MASK, &mask);
                    xcb_flush(x_);
                }
            } else if (type == XCB_UNMAP_NOTIFY) {
                mapped_.erase(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window);
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (mapped_.count(property->window)
                    && (property->atom == net_wm_name_ || property->atom == XCB_ATOM_WM_NAME))
                    shown = shown || IsMain(property->window);
            }
            std::free(event);
        }
        return shown;
    }

    bool IsMain(xcb_window_t window)
    {
        for (const auto& [atom, type] :
            {std::pair{net_wm_name_, utf8_}, std::pair{xcb_atom_t(XCB_ATOM_WM_NAME), xcb_atom_t(XCB_ATOM_STRING)}}) {
            xcb_get_property_reply_t* reply
                = xcb_get_property_reply(x_, xcb_get_property(x_, 0, window, atom, type, 0, 256), nullptr);
            std::string title;
            if (reply)
                title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                    std::size_t(xcb_get_property_value_length(reply)));
            std::free(reply);
            if (title.starts_with("Quillet: "))
                return true;
        }
        return false;
    }

    xcb_connection_t* x_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t net_wm_name_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE;
    std::set<xcb_window_t> mapped_;
};

void PrintSpread(const char* what, std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    std::printf("%s: min %.3f  median %.3f  max %.3f  (%zu runs)\n", what, values.front(), values[values.size() / 2],
        values.back(), values.size());
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--versions" && i + 1 < argc) {
            options.versions = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--cpu" && i + 1 < argc) {
            options.cpu = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--versions N] [--cpu N]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

// `quillet --version`, start to exit, after one run unrecorded.
bool TimeVersion(const std::string& quillet, int runs)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        const Clock::time_point start = Clock::now();
        const pid_t pid = Spawn({quillet, "--version"}, {});
        int status = 0;
        if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::printf("quillet --version failed\n");
            return false;
        }
        if (i > 0)
            times.push_back(Seconds(Clock::now() - start));
    }
    PrintSpread("quillet --version, s", times);
    return true;
}

// Starts to the main window on the display; the first is the warm-up.
bool TimeStarts(const std::string& quillet, const std::string& display, Display& watch,
    const std::vector<std::string>& env, int runs)
{
    std::vector<double> times;
    for (int i = 0; i <= runs; ++i) {
        watch.Reset();
        const Clock::time_point start = Clock::now();
        const pid_t pid = Spawn({quillet}, env);
        if (pid <= 0) {
            std::printf("quillet could not be started\n");
            return false;
        }
        const std::optional<Clock::time_point> shown = watch.WaitForMainWindow(pid);
        const bool ended = End(pid);
        if (!shown) {
            std::printf("no main window appeared on %s\n", display.c_str());
            return false;
        }
        const double seconds = Seconds(*shown - start);
        if (i == 0) {
            std::printf("warm-up  %.3f%s\n", seconds, ended ? "" : "  (did not end on SIGTERM)");
        } else {
            std::printf("start %-3d %.3f%s\n", i, seconds, ended ? "" : "  (did not end on SIGTERM)");
            times.push_back(seconds);
        }
        std::fflush(stdout);
    }
    PrintSpread("start to the main window, s", times);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    const std::string quillet = (self.parent_path() / "quillet").string();
    if (ec || ::access(quillet.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "quillet is not beside this program\n");
        return 1;
    }
    const std::string xvfb = FindProgram("Xvfb");
    if (xvfb.empty()) {
        std::fprintf(stderr, "Xvfb is not installed (scripts/install-deps installs it)\n");
        return 1;
    }

    const fs::path dir = bench::ScratchFolders("quillet-start-bench");
    if (dir.empty())
        return 1;
    fs::create_directories(dir / "home");

    // The display, on the first free number; it says which once it listens.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return 1;
    const int as = fds[1] == 9 ? 8 : 9;
    const pid_t server = Spawn(
        {xvfb, "-displayfd", std::to_string(as), "-screen", "0", "1400x1000x24", "-nolisten", "tcp", "-noreset"}, {},
        fds[1], as);
    ::close(fds[1]);
    const std::string number = server > 0 ? ReadDisplay(fds[0]) : std::string();
    ::close(fds[0]);
    int status = 1;
    Display watch;
    if (number.empty() || !watch.Connect(":" + number)) {
        std::fprintf(stderr, "Xvfb did not start\n");
    } else {
        if (options.cpu >= 0 && bench::PinToOneCore(options.cpu) >= 0)
            std::printf("programs pinned to processor %d\n", options.cpu);
        const std::string display = ":" + number;
        const std::vector<std::string> env = {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
            "XDG_CONFIG_HOME=" + (dir / "config").string(), "XDG_DATA_HOME=" + (dir / "data").string(),
            "XDG_RUNTIME_DIR=" + (dir / "run").string(), "HOME=" + (dir / "home").string()};
        std::printf("wall time in seconds, on Xvfb %s\n", display.c_str());
        if (TimeStarts(quillet, display, watch, env, options.runs) && TimeVersion(quillet, options.versions))
            status = 0;
    }
    if (server > 0)
        End(server);
    fs::remove_all(dir, ec);
    return status;
}
