// A virtual X display with a window manager for the tests that need a real
// one: Xvfb on the first free display number and openbox on it, both
// started here and ended with the test, and a few questions asked of the X
// server directly (which window is framed and shown, which has the input
// focus) where Qt's own answer would only repeat what Qt believes.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace x11test {

// A program on the path; empty when there is none.
inline std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(folder.empty() ? "." : folder) / name;
        if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate))
            return candidate.string();
    }
    return {};
}

// A process started here and ended (SIGTERM, then SIGKILL) with the test.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Stop(); }

    // Starts the program with its output discarded; `keep` is a descriptor
    // of ours that the child gets as `as`.
    bool Start(
        const std::vector<std::string>& args, const std::vector<std::string>& extra_env, int keep = -1, int as = -1)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> env_text;
        for (char** e = environ; *e; ++e)
            env_text.emplace_back(*e);
        env_text.insert(env_text.end(), extra_env.begin(), extra_env.end());
        std::vector<char*> envp;
        for (const std::string& e : env_text)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (keep >= 0)
            posix_spawn_file_actions_adddup2(&actions, keep, as);
        const int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            pid_ = -1;
        return rc == 0;
    }
    bool Running() const { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }
    void Stop()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        for (int i = 0; i < 100; ++i) {
            if (waitpid(pid_, nullptr, WNOHANG) != 0) {
                pid_ = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The display number a display server writes to the descriptor once it
// listens; empty when none comes within the time.
inline std::string ReadDisplay(int fd, std::chrono::seconds limit)
{
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char chunk[32];
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got <= 0)
            break;
        text.append(chunk, size_t(got));
        if (text.find('\n') != std::string::npos)
            return text.substr(0, text.find('\n'));
    }
    return {};
}

inline xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

inline xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

// Whether a window manager has announced itself on the root window.
inline bool ManagerRuns(xcb_connection_t* c)
{
    const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
    xcb_get_property_reply_t* reply
        = xcb_get_property_reply(c, xcb_get_property(c, 0, Root(c), check, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool runs = reply && xcb_get_property_value_length(reply) == 4;
    free(reply);
    return runs;
}

// The client's ancestor just below the root: the frame the window manager
// put around it, or the client itself while it is not framed.
inline xcb_window_t TopOf(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_window_t root = Root(c);
    xcb_window_t top = window;
    for (int depth = 0; depth < 64; ++depth) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr);
        if (!tree)
            return XCB_WINDOW_NONE;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root || parent == XCB_WINDOW_NONE)
            return top;
        top = parent;
    }
    return XCB_WINDOW_NONE;
}

// Whether the window and all its ancestors are mapped, as the X server
// sees it.
inline bool Viewable(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    return viewable;
}

// The window that has the keyboard's input focus, as the X server sees it.
inline xcb_window_t InputFocus(xcb_connection_t* c)
{
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const xcb_window_t focus = reply ? reply->focus : xcb_window_t(XCB_WINDOW_NONE);
    free(reply);
    return focus;
}

// Whether `inner` is `outer` or lies inside it.
inline bool Within(xcb_connection_t* c, xcb_window_t inner, xcb_window_t outer)
{
    for (int depth = 0; depth < 64 && inner != XCB_WINDOW_NONE; ++depth) {
        if (inner == outer)
            return true;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, inner), nullptr);
        if (!tree)
            return false;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == Root(c))
            return false;
        inner = parent;
    }
    return false;
}

// Waits until the window manager has handled everything it was asked
// before: it answers a request for the frame extents of a window of ours,
// and it handles its requests in order. False when it does not answer in
// the time.
inline bool SyncWithManager(xcb_connection_t* c, std::chrono::seconds limit = std::chrono::seconds(30))
{
    const xcb_window_t window = xcb_generate_id(c);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
        screen->root_visual, 0, nullptr);
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t ask{};
    ask.response_type = XCB_CLIENT_MESSAGE;
    ask.format = 32;
    ask.window = window;
    ask.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
        reinterpret_cast<const char*>(&ask));
    xcb_flush(c);
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!answered && std::chrono::steady_clock::now() < deadline) {
        xcb_get_property_reply_t* reply
            = xcb_get_property_reply(c, xcb_get_property(c, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr);
        answered = reply && xcb_get_property_value_length(reply) == 16;
        free(reply);
        if (!answered)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    xcb_destroy_window(c, window);
    xcb_flush(c);
    return answered;
}

// Xvfb with openbox on it. Start says why it could not (the test is then
// skipped: neither program is installed, or one did not come up).
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay()
    {
        connection_.reset();
        manager_.Stop();
        server_.Stop();
    }

    // Empty when both run; else why not.
    std::string Start(int width, int height)
    {
        const std::string xvfb = FindProgram("Xvfb");
        const std::string openbox = FindProgram("openbox");
        if (xvfb.empty() || openbox.empty())
            return "Xvfb or openbox is not installed (scripts/install-deps installs them)";
        // The display, on the first free number; it says which once it
        // listens.
        int pipe_fds[2];
        if (pipe2(pipe_fds, O_CLOEXEC) != 0)
            return "no pipe for the display's number";
        const int as = pipe_fds[1] == 9 ? 8 : 9;
        const bool started = server_.Start(
            {xvfb, "-displayfd", std::to_string(as), "-screen", "0",
                std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
            {}, pipe_fds[1], as);
        close(pipe_fds[1]);
        const std::string number = started ? ReadDisplay(pipe_fds[0], std::chrono::seconds(30)) : std::string();
        close(pipe_fds[0]);
        if (number.empty())
            return "Xvfb did not start";
        name_ = ":" + number;
        if (!manager_.Start({openbox, "--sm-disable"}, {"DISPLAY=" + name_}))
            return "openbox did not start";
        connection_.reset(xcb_connect(name_.c_str(), nullptr));
        if (!connection_ || xcb_connection_has_error(connection_.get()))
            return "no connection to " + name_;
        // Bounded: a manager that never comes ends the test, not the run.
        bool managed = false;
        for (int i = 0; i < 300 && !managed && manager_.Running(); ++i) {
            managed = ManagerRuns(connection_.get());
            if (!managed)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!managed)
            return "openbox did not start on " + name_;
        return {};
    }
    const std::string& Name() const { return name_; }
    xcb_connection_t* X() const { return connection_.get(); }

private:
    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    Child server_, manager_;
    std::string name_;
    std::unique_ptr<xcb_connection_t, Disconnect> connection_;
};

} // namespace x11test
