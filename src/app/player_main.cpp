// quillet-player MOVIE.swf: one window that plays one movie at its stage
// size, for the external preview. It ends when its window closes or when it
// receives SIGTERM, with exit code 0 either way.
#include <QApplication>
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
                               "Plays one SWF movie in a window of its stage size; the window closes,\n"
                               "or SIGTERM arrives, and the run ends.\n";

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
    view->resize(width, height);
    view->show();
    std::string reason;
    const std::string name = WideToUtf8Lossy(path.GetFileName());
    if (!host.Load(movie, name, width, height, reason))
        return Fail(reason);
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
