// The preview of a stage larger than the screen, on a real X display with a
// window manager (Xvfb at 1024 x 768 and openbox, a dock keeping 40 pixels
// along the bottom, all started here): the built-in preview window and the
// external player each open with their whole frame, as the window manager
// drew it, inside the usable area the manager announces, the movie scaled
// down with its aspect kept; a stage that fits keeps its size. Each takes
// the keyboard as it opens, the movie's view holding it, so Escape and
// Ctrl+W, typed as the X server delivers keys to the focused window, close
// it. The test waits on the events of the display and of the program for
// what it needs, never for a set time, and leaves the display before it
// ends. Without Xvfb or openbox the tests are skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../movie_head.h"
#include "../qt_app_fixture.h"
#include "app/main_window.h"
#include "platform/player/player_module.h"
#include "x11_display.h"

using namespace toolbox;
namespace fs = std::filesystem;
using XBox = x11test::Box;

namespace {

constexpr int kScreenWidth = 1024, kScreenHeight = 768, kDock = 40;
constexpr xcb_keysym_t kEscape = 0xff1b, kW = 0x77;
constexpr uint16_t kControl = 4;
// The longest quiet on the display a wait puts up with: the players share
// the machine with builds (see QUILLET_PLAYER_LOAD_SECONDS below).
constexpr std::chrono::seconds kQuiet{600};

// Less than a pixel from the stage's aspect.
bool KeepsAspect(const XBox& client, int width, int height)
{
    const long w = client.right - client.left, h = client.bottom - client.top;
    return std::labs(w * height - h * width) < std::max(width, height);
}

class PreviewOnX11Test : public apptest::QtAppTest {
protected:
    // One display, window manager, dock and Qt application for the suite;
    // Qt ends before its display does (a Qt that loses its display ends the
    // process).
    static void SetUpTestSuite()
    {
        display = new x11test::VirtualDisplay;
        skipped = display->Start(kScreenWidth, kScreenHeight);
        if (!skipped.empty())
            return;
        // A dock mapped while openbox still starts is never managed.
        if (!x11test::SyncWithManager(display->X())) {
            skipped = "openbox did not answer";
            return;
        }
        x11test::WatchRoot(display->X());
        x11test::AddBottomDock(display->X(), kDock);
        const XBox expected{0, 0, kScreenWidth, kScreenHeight - kDock};
        x11test::UntilEvent(
            display->X(), [&] { return x11test::Workarea(display->X()) == expected; }, kQuiet);
        if (const auto area = x11test::Workarea(display->X()); area != expected) {
            std::ostringstream said;
            said << "openbox did not take the dock out of the usable area: ";
            if (area)
                said << *area;
            else
                said << "none announced";
            skipped = said.str();
            return;
        }
        setenv("DISPLAY", display->Name().c_str(), 1);
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // The players share the machine with builds: they wait for the
        // movie as long as they may.
        setenv("QUILLET_PLAYER_LOAD_SECONDS", "600", 1);
        // As the program does, for the web engine loaded later.
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        static int argc = 1;
        static char name[] = "test_app_x11";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
    }
    void SetUp() override
    {
        if (!skipped.empty())
            GTEST_SKIP() << skipped;
        QtAppTest::SetUp();
        area = *x11test::Workarea(X());
    }
    void TearDown() override
    {
        if (!skipped.empty())
            return;
        QtAppTest::TearDown();
    }
    static void TearDownTestSuite()
    {
        // Qt, the web engine's drawing with it, leaves the display before
        // the display ends: a connection the server drops under it ends the
        // process with an I/O error, whatever the tests said.
        delete app;
        app = nullptr;
        delete display;
        display = nullptr;
    }
    static xcb_connection_t* X() { return display->X(); }
    // A round trip on Qt's own connection: the X server has handled every
    // request the program made before (a window shown or hidden).
    static void SyncQt()
    {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>())
            free(xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
    }

    // The client's frame and content once the window manager has framed it
    // and left it in place (the same twice in a row, each look after the
    // manager has handled all it was asked); empty when that does not come
    // in many looks. `wait` lets the caller's events run.
    template <typename Wait> static std::optional<std::pair<XBox, XBox>> Settled(xcb_window_t client, Wait wait)
    {
        std::optional<std::pair<XBox, XBox>> last;
        for (int i = 0, steady = 0; i < 600; ++i) {
            x11test::SyncWithManager(X());
            wait();
            const auto now = client == XCB_WINDOW_NONE ? std::nullopt : x11test::Framed(X(), client);
            steady = now && now == last ? steady + 1 : 0;
            last = now;
            if (steady >= 2)
                return last;
        }
        return std::nullopt;
    }
    static inline x11test::VirtualDisplay* display = nullptr;
    static inline QApplication* app = nullptr;
    static inline std::string skipped;
    XBox area;
};

struct Case {
    const char* what;
    int width, height;
    bool fits;
    xcb_keysym_t key;
    uint16_t state;
};
const Case kCases[] = {
    {"2000 x 2000, Escape", 2000, 2000, false, kEscape, 0},
    {"1280 x 720, Ctrl+W", 1280, 720, false, kW, kControl},
    {"320 x 240, Escape", 320, 240, true, kEscape, 0},
};

// The frame inside the usable area, as large as it leaves when the stage
// does not fit, the stage's own size when it does.
void ExpectFits(const XBox& area, const std::pair<XBox, XBox>& framed, const Case& c)
{
    const auto& [frame, client] = framed;
    EXPECT_TRUE(x11test::Inside(area, frame)) << frame << " in " << area;
    EXPECT_LT(frame.top, client.top) << "no title bar";
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (c.fits) {
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
        return;
    }
    EXPECT_TRUE(KeepsAspect(client, c.width, c.height)) << client;
    EXPECT_TRUE(
        frame.right - frame.left == area.right - area.left || frame.bottom - frame.top == area.bottom - area.top)
        << frame << " in " << area;
}

TEST_F(PreviewOnX11Test, TheExternalPlayerOpensWithinTheUsableAreaAndEscapeOrCtrlWCloseIt)
{
    // Beside this program, as beside the application.
    const fs::path player = fs::read_symlink("/proc/self/exe").parent_path() / "quillet-player";
    ASSERT_TRUE(fs::exists(player));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const fs::path movie = scratch / "Grüße.swf";
        const std::vector<std::uint8_t> bytes = apptest::MovieHead(c.width * 20, c.height * 20, 17,
            {0x43, 0x02, 0x00, 0xc0, 0x00, 0x40, 0x00}); // a green background, show frame
        std::ofstream(movie, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        x11test::Child run;
        ASSERT_TRUE(run.Start({player.string(), movie.string()}, {}, out[1], 1));
        close(out[1]);
        // It says so once the movie plays and its window is fitted.
        const std::string said = x11test::ReadLine(out[0]);
        close(out[0]);
        ASSERT_NE(said.find("Playing"), std::string::npos) << said;
        xcb_window_t client = XCB_WINDOW_NONE;
        x11test::UntilEvent(
            X(), [&] { return (client = x11test::ClientOf(X(), run.Pid())) != XCB_WINDOW_NONE; }, kQuiet);
        const auto framed = Settled(client, [] {});
        ASSERT_TRUE(framed) << "the window manager did not show the player's window";
        ExpectFits(area, *framed, c);
        // Started by the user's command, the player has the keyboard.
        ASSERT_TRUE(x11test::UntilEvent(
            X(), [&] { return x11test::Within(X(), x11test::InputFocus(X()), client); }, kQuiet))
            << "the player's window does not have the keyboard";
        x11test::TypeKey(X(), c.key, c.state);
        const std::optional<int> status = run.Wait(kQuiet);
        ASSERT_TRUE(status) << "the key did not close the player";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << *status;
    }
}

TEST_F(PreviewOnX11Test, TheBuiltInPreviewOpensWithinTheUsableAreaAndEscapeOrCtrlWCloseIt)
{
    // The preview's own player, loaded as the program loads it.
    InstallPlayerModule();
    const fs::path project = scratch / "Grüße.qlt";
    std::ofstream(project) << R"(<xml version="1.0" encoding="UTF-8">
<quillet version_major="1" version_minor="121" platform="mac">
<text_data width="2000" height="2000" fps="12" bgcolor="0" >
<text_items>
<text_item txt="Hello" fnt_name="Liberation Sans" font_size="40" color="255" x="10" y="10" start_time="0" >
<text_fx name="[None]" />
</text_item>
</text_items>
</text_data>
</quillet>
</xml>
)";
    // The web engine may take long to start on a crowded machine, and
    // nothing shows meanwhile: the watchdog puts up with a quiet longer
    // than the players' own wait for the movie.
    watchdog.Start(2 * kQuiet);
    MainWindow* main = nullptr;
    const auto events = [] {
        QApplication::processEvents();
        SyncQt();
    };
    // Each key closes the preview of the project's stage once.
    const auto close_with = [&](const Case& c) {
        SwfPreviewWindow& preview = main->GetPreviewWindow();
        ASSERT_TRUE(main->PreviewAll());
        QWidget* peer = session->WindowPeer(*preview.GetWindowRefPtr());
        ASSERT_NE(peer, nullptr);
        const xcb_window_t client = xcb_window_t(peer->winId());
        const auto framed = Settled(client, events);
        ASSERT_TRUE(framed) << "the window manager did not show the preview";
        ExpectFits(area, *framed, c);
        // The preview takes the keyboard as it opens, the movie's view
        // holding it, with no click into it.
        ControlRef pane = nullptr;
        GetControlByID(*preview.GetWindowRefPtr(), SwfPreviewWindow::kPlayerPane, &pane);
        QWidget* pane_peer = pane ? session->ControlPeer(pane) : nullptr;
        ASSERT_NE(pane_peer, nullptr);
        QWidget* view = pane_peer->findChild<QWidget*>();
        ASSERT_NE(view, nullptr);
        // As Qt and the X server both see it (Qt may take the window for
        // active before the server has moved the focus).
        const auto holds_keyboard = [&] {
            QWidget* focus = QApplication::focusWidget();
            return QApplication::activeWindow() == peer && focus && focus != pane_peer
                && (focus == view || view->isAncestorOf(focus) || view->focusProxy() == focus)
                && x11test::Within(X(), x11test::InputFocus(X()), client);
        };
        ASSERT_TRUE(Until(holds_keyboard))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "no focus");
        x11test::TypeKey(X(), c.key, c.state);
        EXPECT_TRUE(Until([&] { return !preview.IsVisible(); })) << "the key did not close the preview";
        EXPECT_FALSE(preview.IsPlaying());
        SyncQt();
        EXPECT_FALSE(x11test::Viewable(X(), client));
    };
    Later([&] {
        main = Application::Get()->GetMainWindow();
        for (const Case& c : {kCases[0], Case{"2000 x 2000, Ctrl+W", 2000, 2000, false, kW, kControl}}) {
            SCOPED_TRACE(c.what);
            close_with(c);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({Path(Utf8ToWide(project.string()))});
}

} // namespace
