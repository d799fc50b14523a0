// quillet-player MOVIE.swf: one window that plays one movie at its stage
// size (scaled down to fit a smaller screen), for the external preview. It
// ends when its window closes (Escape and Ctrl+W close it too) or when it
// receives SIGTERM, with exit code 0 either way.
#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "core/path.h"
#include "core/text_encoding.h"
#include "platform/player/player_host.h"
#include "platform/player/player_movie.h"
#include "platform/player/url_policy.h"
#include "platform/qt/close_keys.h"

#ifdef QUILLET_HAVE_WEB_PLAYER
#include <QWebEngineView>

#include "platform/web_player/web_player_host.h"
#endif

namespace {

int g_quit_pipe[2] = {-1, -1};

void OnQuitSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = write(g_quit_pipe[1], &byte, 1);
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "quillet-player: %s\n", message.c_str());
    return 1;
}

constexpr const char* kUsage = "usage: quillet-player MOVIE.swf\n"
                               "Plays one SWF movie in a window of its stage size, scaled down where the\n"
                               "screen is smaller; the window closes (Escape, Ctrl+W), or SIGTERM arrives,\n"
                               "and the run ends.\n";

#ifdef QUILLET_HAVE_WEB_PLAYER
// The frame taken for a window the window manager has not framed yet: a
// title bar of the usual height.
constexpr int kUsualTitleBar = 22;

// Sizes the window to the stage, or, where its frame would not fit the
// usable area of its screen, to the stage scaled down, its aspect kept, and
// centres it there.
void FitOnScreen(QWidget* window, int32_t stage_width, int32_t stage_height)
{
    QScreen* screen = window->isVisible() ? window->screen() : QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        window->resize(stage_width, stage_height);
        return;
    }
    const QRect room = screen->availableGeometry();
    const QRect outer = window->frameGeometry(), inner = window->geometry();
    QMargins frame(0, kUsualTitleBar, 0, 0);
    if (window->isVisible() && outer != inner)
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom());
    int32_t width = 0, height = 0;
    player_movie::FitStage(stage_width, stage_height, room.width() - frame.left() - frame.right(),
        room.height() - frame.top() - frame.bottom(), &width, &height);
    if (window->isVisible() && inner.size() == QSize(width, height) && room.contains(outer))
        return;
    if (!window->isVisible() && width == stage_width && height == stage_height) {
        // The whole stage fits: the window manager places the window.
        window->resize(width, height);
        return;
    }
    const QSize framed(width + frame.left() + frame.right(), height + frame.top() + frame.bottom());
    window->setGeometry(room.left() + (room.width() - framed.width()) / 2 + frame.left(),
        room.top() + (room.height() - framed.height()) / 2 + frame.top(), width, height);
}
#endif

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const Path path(Utf8ToWide(argv[1]));
    int32_t width = 0, height = 0;
    switch (player_movie::ReadStage(path, &width, &height)) {
    case player_movie::StageResult::kNotSwf: return Fail("the file is not an SWF movie.");
    case player_movie::StageResult::kBadStage: return Fail("the movie's stage size is not one a window can show.");
    case player_movie::StageResult::kOk: break;
    }
    std::vector<std::uint8_t> movie;
    if (player_movie::ReadBytes(path, &movie) != player_movie::BytesResult::kOk)
        return Fail("the movie cannot be read.");

#ifdef QUILLET_HAVE_WEB_PLAYER
    WebPlayerHost::PrepareProcess();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillet Player"));

    // SIGTERM and SIGINT end the run as closing the window does; the handler
    // only writes into a pipe that the event loop watches.
    if (pipe2(g_quit_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return Fail("cannot watch for signals.");
    QSocketNotifier notifier(g_quit_pipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] { QApplication::quit(); });
    struct sigaction action { };
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);

    WebPlayerHost host(WebPlayerHost::DefaultRuffleFolder());
    host.SetUrlHandler([](const std::string& url) { url_policy::Open(url); });
    QWebEngineView* view = host.View();
    view->setWindowTitle(QString::fromStdWString(path.GetFileName()));
    // The movie may take every key for itself; these the window takes first.
    qtpeer::AddCloseKeys(view, [view] { view->close(); });
    FitOnScreen(view, width, height);
    view->show();
    // Started by the user's command, the player takes the keyboard.
    view->activateWindow();
    std::string reason;
    const std::string name = WideToUtf8Lossy(path.GetFileName());
    const QSize shown = view->size();
    if (!host.Load(movie, name, shown.width(), shown.height(), reason))
        return Fail(reason);
    // By now the window manager has framed the window: a frame larger than
    // was taken for it is fitted again.
    FitOnScreen(view, width, height);
    host.Play();
    // Whoever started us learns that the movie is up.
    std::printf("Playing %s at %d x %d\n", name.c_str(), width, height);
    std::fflush(stdout);
    app.exec();
    return 0;
#else
    std::string reason;
    MakePlayerHost()->Load(movie, "", width, height, reason);
    return Fail(reason);
#endif
}
