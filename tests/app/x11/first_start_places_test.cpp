// The first start on a real X display with a window manager: Xvfb at
// 1400 x 1000 and openbox, both started here, then the application's own
// start-up on Qt's xcb platform with no stored places. The windows' places
// are read back from the X server as the window manager framed them: the
// Effects and Effect Properties palettes lie beside the main window, to its
// right, covering neither it nor each other. Without Xvfb or openbox the
// test is skipped.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/app_settings.h"
#include "app/application.h"
#include "platform/qt/qt_backend.h"
#include "platform/toolbox/toolbox.h"
#include "x11_display.h"

namespace fs = std::filesystem;
using x11test::Box;
using x11test::Framed;
using x11test::Root;

namespace {

constexpr int kScreenWidth = 1400, kScreenHeight = 1000;

long Overlap(const Box& a, const Box& b)
{
    const long w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const long h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}

toolbox::WindowRef Named(const char* name)
{
    for (toolbox::WindowRef w : toolbox::Windows())
        if (w->name == name)
            return w;
    return nullptr;
}

} // namespace

TEST(FirstStartOnX11Test, ThePalettesOpenBesideTheMainWindowFramedByTheWindowManager)
{
    // A fresh account: no settings, so no stored places.
    std::string pattern = (fs::temp_directory_path() / "quillet-x11-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path scratch = pattern;
    struct Cleanup {
        fs::path folder;
        ~Cleanup()
        {
            std::error_code ec;
            fs::remove_all(folder, ec);
        }
    } cleanup{scratch};
    fs::create_directories(scratch / "run");
    fs::permissions(scratch / "run", fs::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (scratch / "run").c_str(), 1);
    setenv("HOME", (scratch / "home").c_str(), 1);
    fs::create_directories(scratch / "home");

    x11test::VirtualDisplay server;
    if (const std::string why = server.Start(kScreenWidth, kScreenHeight); !why.empty())
        GTEST_SKIP() << why;
    const std::string display = server.Name();
    xcb_connection_t* x = server.X();

    // The application's own start-up on that display.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "test_app_x11";
    static char* argv[] = {name, nullptr};
    // Ended before the display is: a Qt that loses its display ends the
    // process.
    auto qt = std::make_unique<QApplication>(argc, argv);
    QApplication* app = qt.get();
    QApplication::setQuitOnLastWindowClosed(false);
    toolbox::Reset();
    AppSettings::ResetToDefaults();
    auto session = std::make_unique<qtpeer::Session>();

    // Each step of the loop looks until the window manager has framed and
    // shown all three windows and their places stayed the same twice.
    std::map<std::string, std::pair<Box, Box>> places;
    int polls = 0, steady = 0;
    bool timed_out = false;
    std::function<void()> look = [&] {
        std::map<std::string, std::pair<Box, Box>> now;
        for (const char* window : {"IDD_MAIN_DIALOG", "IDD_EFFECTS", "IDD_FX_PROPERTIES"}) {
            toolbox::WindowRef w = Named(window);
            QWidget* peer = w ? session->WindowPeer(w) : nullptr;
            if (!peer)
                break;
            std::optional<std::pair<Box, Box>> framed = Framed(x, xcb_window_t(peer->winId()));
            if (!framed)
                break;
            now[window] = *framed;
        }
        steady = now.size() == 3 && now == places ? steady + 1 : 0;
        places = now;
        if (steady >= 2 || ++polls > 400) {
            timed_out = steady < 2;
            toolbox::QuitApplicationEventLoop();
            return;
        }
        QTimer::singleShot(50, app, look);
    };
    QTimer::singleShot(0, app, look);
    RunApplication({});
    session.reset();
    qt.reset();
    ASSERT_FALSE(timed_out) << "the window manager did not show the three windows";

    const Box screen{0, 0, kScreenWidth, kScreenHeight};
    const Box main = places["IDD_MAIN_DIALOG"].first;
    const Box effects = places["IDD_EFFECTS"].first;
    const Box properties = places["IDD_FX_PROPERTIES"].first;
    for (const auto& [window, framed] : places) {
        SCOPED_TRACE(window);
        const Box& frame = framed.first;
        // Wholly on the screen, with the frame the manager drew.
        EXPECT_GE(frame.left, screen.left) << frame;
        EXPECT_GE(frame.top, screen.top) << frame;
        EXPECT_LE(frame.right, screen.right) << frame;
        EXPECT_LE(frame.bottom, screen.bottom) << frame;
        EXPECT_LT(frame.top, framed.second.top) << "no title bar";
    }
    // Beside the main window, to its right, covering nothing of it.
    for (const Box& palette : {effects, properties}) {
        EXPECT_EQ(Overlap(palette, main), 0) << palette << " on " << main;
        EXPECT_GE(palette.left, main.right) << palette << " left of " << main;
    }
    // The palettes one below the other, clear of each other.
    EXPECT_EQ(Overlap(effects, properties), 0) << effects << " on " << properties;
    EXPECT_LT(effects.top, properties.top);
}
