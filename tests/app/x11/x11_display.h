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

#include <cerrno>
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
    pid_t Pid() const { return pid_; }
    // The exit status once the process ended within the time; empty while
    // it runs.
    std::optional<int> Wait(std::chrono::seconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (pid_ > 0) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return status;
            }
            if (std::chrono::steady_clock::now() >= deadline)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }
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

// The first line the descriptor gives (the display number a display server
// writes once it listens, say); empty when the writer ends without one.
// It waits for the one or the other as long as that takes: a writer that
// does neither is ended by the test's own time-out.
inline std::string ReadLine(int fd)
{
    std::string text;
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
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
inline bool SyncWithManager(xcb_connection_t* c, std::chrono::seconds limit = std::chrono::seconds(300))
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
    bool answered = false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (int round = 0; !answered && std::chrono::steady_clock::now() < deadline; ++round) {
        // Asked again now and then: openbox may leave a request it has read
        // unhandled until something else reaches it.
        if (round % 50 == 0) {
            xcb_send_event(c, 0, screen->root,
                XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                reinterpret_cast<const char*>(&ask));
            xcb_flush(c);
        }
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

// The root window's property changes (the window manager's list of
// clients, its active window, its usable area) come to the connection as
// events, for UntilEvent to wait on.
inline void WatchRoot(xcb_connection_t* c)
{
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, Root(c), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
}

// Waits until `done` holds, reading the connection's events in between: it
// asks again after each one, never after a set time. False when the
// connection broke, or when nothing at all happened for `quiet` (a limit
// for a wait that no event will end, not a time anything should take).
template <typename Done> bool UntilEvent(xcb_connection_t* c, Done done, std::chrono::seconds quiet)
{
    while (!done()) {
        // Events read meanwhile (by the questions `done` asked) count too.
        if (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            free(event);
            continue;
        }
        if (xcb_connection_has_error(c))
            return false;
        pollfd ready{xcb_get_file_descriptor(c), POLLIN, 0};
        if (poll(&ready, 1, int(std::chrono::milliseconds(quiet).count())) <= 0)
            return false;
    }
    return true;
}

// A rectangle in root coordinates.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

// A client window as the window manager shows it: the frame it put around
// it (the client's ancestor just below the root) and the client itself, in
// root coordinates. Empty while the window is not framed and shown.
inline std::optional<std::pair<Box, Box>> Framed(xcb_connection_t* c, xcb_window_t client)
{
    const xcb_window_t root = Root(c);
    xcb_window_t frame = client;
    for (;;) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, frame), nullptr);
        if (!tree)
            return std::nullopt;
        const xcb_window_t parent = tree->parent;
        free(tree);
        if (parent == root)
            break;
        frame = parent;
    }
    if (frame == client)
        return std::nullopt; // not (yet) framed
    xcb_get_window_attributes_reply_t* attributes
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, frame), nullptr);
    const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable)
        return std::nullopt;
    xcb_get_geometry_reply_t* outer = xcb_get_geometry_reply(c, xcb_get_geometry(c, frame), nullptr);
    xcb_get_geometry_reply_t* inner = xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr);
    xcb_translate_coordinates_reply_t* at
        = xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr);
    std::optional<std::pair<Box, Box>> result;
    if (outer && inner && at) {
        const int border = outer->border_width;
        result = std::pair{
            Box{outer->x, outer->y, outer->x + outer->width + 2 * border, outer->y + outer->height + 2 * border},
            Box{at->dst_x, at->dst_y, at->dst_x + inner->width, at->dst_y + inner->height}};
    }
    free(outer);
    free(inner);
    free(at);
    return result;
}

// Whether the box lies wholly inside the other.
inline bool Inside(const Box& outer, const Box& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

// The usable area the window manager announces: the screen less the room
// its docks and panels keep (_NET_WORKAREA of the first desktop).
inline std::optional<Box> Workarea(xcb_connection_t* c)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4), nullptr);
    std::optional<Box> area;
    if (reply && xcb_get_property_value_length(reply) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        area = Box{int(v[0]), int(v[1]), int(v[0] + v[2]), int(v[1] + v[3])};
    }
    free(reply);
    return area;
}

// A dock along the bottom of the screen, as a desktop's panel is: it keeps
// `height` pixels that the window manager takes out of the usable area.
// It lives as long as the connection.
inline void AddBottomDock(xcb_connection_t* c, int height)
{
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t dock = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, dock, screen->root, 0, int16_t(screen->height_in_pixels - height),
        screen->width_in_pixels, uint16_t(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const xcb_atom_t type = Atom(c, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, Atom(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    const uint32_t strut[12] = {0, 0, 0, uint32_t(height), 0, 0, 0, 0, 0, 0, 0, uint32_t(screen->width_in_pixels - 1)};
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, dock, Atom(c, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12, strut);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, dock, Atom(c, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    // Where it was made, as a panel asks: along the bottom.
    const uint32_t hints[18]
        = {1 | 2, 0, uint32_t(screen->height_in_pixels - height), screen->width_in_pixels, uint32_t(height)};
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, dock, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
    xcb_map_window(c, dock);
    xcb_flush(c);
}

// The client window of the process, among those the window manager
// manages (_NET_CLIENT_LIST, _NET_WM_PID); none while it has none.
inline xcb_window_t ClientOf(xcb_connection_t* c, pid_t pid)
{
    xcb_window_t found = XCB_WINDOW_NONE;
    xcb_get_property_reply_t* list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, Root(c), Atom(c, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, 0, 1024), nullptr);
    const xcb_atom_t pid_atom = Atom(c, "_NET_WM_PID");
    const int count = list ? xcb_get_property_value_length(list) / 4 : 0;
    const auto* windows = list ? static_cast<const xcb_window_t*>(xcb_get_property_value(list)) : nullptr;
    for (int i = 0; i < count && found == XCB_WINDOW_NONE; ++i) {
        xcb_get_property_reply_t* owner
            = xcb_get_property_reply(c, xcb_get_property(c, 0, windows[i], pid_atom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        if (owner && xcb_get_property_value_length(owner) == 4
            && *static_cast<const uint32_t*>(xcb_get_property_value(owner)) == uint32_t(pid))
            found = windows[i];
        free(owner);
    }
    free(list);
    return found;
}

// The key code that types the key symbol in the server's keyboard map; 0
// when none does.
inline xcb_keycode_t KeycodeOf(xcb_connection_t* c, xcb_keysym_t symbol)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map
        = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, xcb_keycode_t(first), uint8_t(count)), nullptr);
    xcb_keycode_t found = 0;
    if (map) {
        const xcb_keysym_t* symbols = xcb_get_keyboard_mapping_keysyms(map);
        const int per = map->keysyms_per_keycode;
        for (int i = 0; i < count && found == 0; ++i)
            for (int j = 0; j < per && found == 0; ++j)
                if (symbols[i * per + j] == symbol)
                    found = xcb_keycode_t(first + i);
    }
    free(map);
    return found;
}

// A key pressed and let go, with the modifier state given (4: Control),
// delivered to the window that has the keyboard's input focus, as the X
// server delivers a key to it.
inline void TypeKey(xcb_connection_t* c, xcb_keysym_t symbol, uint16_t state = 0)
{
    const xcb_window_t focus = InputFocus(c);
    for (const uint8_t kind : {uint8_t(XCB_KEY_PRESS), uint8_t(XCB_KEY_RELEASE)}) {
        xcb_key_press_event_t key{};
        key.response_type = kind;
        key.detail = KeycodeOf(c, symbol);
        key.time = XCB_CURRENT_TIME;
        key.root = Root(c);
        key.event = focus;
        key.child = XCB_WINDOW_NONE;
        key.state = state;
        key.same_screen = 1;
        xcb_send_event(c, 1, focus, kind == XCB_KEY_PRESS ? XCB_EVENT_MASK_KEY_PRESS : XCB_EVENT_MASK_KEY_RELEASE,
            reinterpret_cast<const char*>(&key));
    }
    xcb_flush(c);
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
        const std::string number = started ? ReadLine(pipe_fds[0]) : std::string();
        close(pipe_fds[0]);
        if (number.empty())
            return "Xvfb did not start";
        name_ = ":" + number;
        if (!manager_.Start({openbox, "--sm-disable"}, {"DISPLAY=" + name_}))
            return "openbox did not start";
        connection_.reset(xcb_connect(name_.c_str(), nullptr));
        if (!connection_ || xcb_connection_has_error(connection_.get()))
            return "no connection to " + name_;
        // openbox announces itself on the root window; one that never does
        // (it failed, or nothing happens for long) ends the test, not the
        // run.
        xcb_connection_t* c = connection_.get();
        WatchRoot(c);
        UntilEvent(
            c, [&] { return ManagerRuns(c) || !manager_.Running(); }, std::chrono::seconds(300));
        if (!ManagerRuns(c))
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
