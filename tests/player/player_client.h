// One player for a whole test program: play.mjs runs as a server in a child
// process with one headless browser, and every movie the program plays goes
// to it as a request. The movie's clock is frozen until it has loaded and is
// then stepped one frame at a time, so a screenshot at movie time T shows
// frame floor(T * fps / 1000) at any machine load. The server ends when the
// program ends, however it ends: it reads its requests from a pipe whose far
// end dies with us, and the kernel sends it SIGTERM when we die.
#pragma once

#include <gtest/gtest.h>

#include "test_paths.h"
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace playertest {

struct PlayShot {
    int ms = 0;
    std::filesystem::path png;
};

struct PlayClick {
    int x = 0, y = 0;
    int ms = 0; // movie time of the click
    std::optional<std::pair<int, int>> away; // where the pointer goes a frame after the release
};

// A movie to play (movie), or a published page opened as a browser would
// (folder and page, a file inside it).
struct PlayRequest {
    std::filesystem::path movie;
    std::filesystem::path folder;
    std::string page;
    int width = 550, height = 400;
    std::vector<PlayShot> shots;
    std::string flashvars;
    bool open_urls = false; // window.open calls logged as "[open] URL TARGET"
    bool stub_open = false; // page mode: "[window.open] [args]"
    bool allow_script_access = false;
    std::optional<PlayClick> click;
    int load_seconds = 300; // a movie that has not loaded by then fails
    std::filesystem::path log; // receives the console and any reason
};

namespace detail {

inline std::string JsonString(const std::string& s)
{
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

inline std::string RequestJson(long id, const PlayRequest& r)
{
    std::string j = "{\"id\":" + std::to_string(id);
    if (!r.page.empty()) {
        j += ",\"page\":" + JsonString(r.page) + ",\"folder\":" + JsonString(r.folder.string());
    } else {
        j += ",\"movie\":" + JsonString(r.movie.string());
    }
    j += ",\"width\":" + std::to_string(r.width) + ",\"height\":" + std::to_string(r.height);
    j += ",\"shots\":[";
    for (std::size_t i = 0; i < r.shots.size(); ++i) {
        if (i)
            j += ",";
        j += "{\"ms\":" + std::to_string(r.shots[i].ms) + ",\"png\":" + JsonString(r.shots[i].png.string()) + "}";
    }
    j += "]";
    if (!r.flashvars.empty())
        j += ",\"flashvars\":" + JsonString(r.flashvars);
    if (r.open_urls)
        j += ",\"openUrls\":true";
    if (r.stub_open)
        j += ",\"stubOpen\":true";
    if (r.allow_script_access)
        j += ",\"allowScriptAccess\":true";
    if (r.click)
        j += ",\"click\":{\"x\":" + std::to_string(r.click->x) + ",\"y\":" + std::to_string(r.click->y)
            + ",\"ms\":" + std::to_string(r.click->ms)
            + (r.click->away ? ",\"away\":{\"x\":" + std::to_string(r.click->away->first)
                        + ",\"y\":" + std::to_string(r.click->away->second) + "}"
                             : "")
            + "}";
    j += ",\"loadSeconds\":" + std::to_string(r.load_seconds);
    j += ",\"log\":" + JsonString(r.log.string()) + "}\n";
    return j;
}

} // namespace detail

class PlayerServer {
public:
    // The program's one server, started on first use. It ends with the
    // program's tests, before the program's own folder goes: an environment
    // added now is torn down before the one that made that folder, so
    // nothing of the browser still writes there when it is removed.
    static PlayerServer& Get()
    {
        static PlayerServer server;
        static const bool ends_with_the_tests = [] {
            ::testing::AddGlobalTestEnvironment(new Ender);
            return true;
        }();
        (void)ends_with_the_tests;
        return server;
    }

    // The server's process id (0 before it has started).
    pid_t Pid() const { return pid_; }

    // Plays one request; returns 0 when the movie played and every shot was
    // taken, 1 when it did not (the log says why), 2 for a bad request and
    // -1 when the server itself could not be reached.
    int Play(const PlayRequest& r)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!Start())
            return -1;
        const long id = ++next_id_;
        const std::string line = detail::RequestJson(id, r);
        if (!WriteAll(line)) {
            Stop();
            return -1;
        }
        for (;;) {
            std::string answer;
            if (!ReadLine(answer)) {
                Stop();
                return -1;
            }
            std::istringstream in(answer);
            long got = 0;
            int status = -1;
            if (in >> got >> status && got == id)
                return status;
        }
    }

    PlayerServer(const PlayerServer&) = delete;
    PlayerServer& operator=(const PlayerServer&) = delete;

private:
    class Ender : public ::testing::Environment {
    public:
        void TearDown() override
        {
            PlayerServer& server = Get();
            std::lock_guard<std::mutex> lock(server.mutex_);
            server.Stop();
        }
    };

    PlayerServer() = default;
    ~PlayerServer() { Stop(); }

    static std::filesystem::path Script()
    {
        return std::filesystem::path(QUILLET_SOURCE_DIR) / "tests" / "player" / "play.mjs";
    }

    bool Start()
    {
        if (pid_ > 0)
            return true;
        int in[2], out[2];
        if (pipe2(in, O_CLOEXEC) != 0)
            return false;
        if (pipe2(out, O_CLOEXEC) != 0) {
            close(in[0]);
            close(in[1]);
            return false;
        }
        const std::string script = Script().string();
        const pid_t parent = getpid();
        const pid_t pid = fork();
        if (pid == 0) {
            // Ends with us even when we are killed.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent)
                _exit(127);
            dup2(in[0], 0);
            dup2(out[1], 1);
            const char* argv[] = {"node", script.c_str(), "--serve", nullptr};
            execvp(argv[0], const_cast<char* const*>(argv));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        if (pid < 0) {
            close(in[1]);
            close(out[0]);
            return false;
        }
        pid_ = pid;
        to_ = in[1];
        from_ = out[0];
        return true;
    }

    void Stop()
    {
        if (pid_ <= 0)
            return;
        // Closing its input ends the server: it closes the browser first.
        close(to_);
        close(from_);
        to_ = from_ = -1;
        int status = 0;
        for (int i = 0; i < 300; ++i) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = 0;
                return;
            }
            usleep(100000);
        }
        kill(pid_, SIGTERM);
        waitpid(pid_, &status, 0);
        pid_ = 0;
    }

    bool WriteAll(const std::string& s)
    {
        // A server that died must not kill us with SIGPIPE.
        std::signal(SIGPIPE, SIG_IGN);
        std::size_t done = 0;
        while (done < s.size()) {
            const ssize_t n = write(to_, s.data() + done, s.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    bool ReadLine(std::string& line)
    {
        for (;;) {
            const auto nl = buffer_.find('\n');
            if (nl != std::string::npos) {
                line = buffer_.substr(0, nl);
                buffer_.erase(0, nl + 1);
                return true;
            }
            char chunk[256];
            const ssize_t n = read(from_, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }

    std::mutex mutex_;
    pid_t pid_ = 0;
    int to_ = -1, from_ = -1;
    long next_id_ = 0;
    std::string buffer_;
};

// Plays a request on the program's server and returns the log's text.
inline std::string PlayMovie(PlayRequest r, int& status)
{
    if (r.log.empty()) {
        const std::filesystem::path first = r.shots.empty() ? r.movie : r.shots.front().png;
        r.log = first.parent_path() / (first.stem().string() + ".log");
    }
    std::error_code ec;
    std::filesystem::remove(r.log, ec);
    status = PlayerServer::Get().Play(r);
    std::ifstream in(r.log);
    std::stringstream s;
    s << in.rdbuf();
    if (status < 0)
        return s.str() + "the player server could not be reached\n";
    return s.str();
}

// Turns play.mjs's one-shot options (--flashvars Q, --open-urls,
// --click X,Y, --away X,Y after a click, --stub-open, --allow-script-access;
// --movie-time is always so) into a request: a click comes at ms, the shot
// 1200 ms later.
inline bool ApplyOptions(PlayRequest& r, int ms, const std::vector<std::string>& extra)
{
    auto point = [](const std::string& xy, int& x, int& y) {
        const char* end = xy.data() + xy.size();
        auto [p, e1] = std::from_chars(xy.data(), end, x);
        if (e1 != std::errc() || p == end || *p != ',')
            return false;
        auto [q, e2] = std::from_chars(p + 1, end, y);
        return e2 == std::errc() && q == end;
    };
    int shot = ms;
    for (std::size_t i = 0; i < extra.size(); ++i) {
        const std::string& a = extra[i];
        if (a == "--movie-time") {
        } else if (a == "--open-urls") {
            r.open_urls = true;
        } else if (a == "--stub-open") {
            r.stub_open = true;
        } else if (a == "--allow-script-access") {
            r.allow_script_access = true;
        } else if (a == "--flashvars" && i + 1 < extra.size()) {
            r.flashvars = extra[++i];
        } else if (a == "--click" && i + 1 < extra.size()) {
            PlayClick c;
            if (!point(extra[++i], c.x, c.y))
                return false;
            c.ms = ms;
            r.click = c;
            shot = ms + 1200;
        } else if (a == "--away" && i + 1 < extra.size() && r.click) {
            std::pair<int, int> away;
            if (!point(extra[++i], away.first, away.second))
                return false;
            r.click->away = away;
        } else {
            return false;
        }
    }
    for (PlayShot& s : r.shots)
        if (s.ms == ms)
            s.ms = shot;
    return true;
}

} // namespace playertest
