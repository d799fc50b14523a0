// Times Preview All to the movie's first frame shown, in the application's
// own preview window and web player, on Qt's offscreen platform: the first
// preview of the run, which starts the player's page, then later ones,
// which hand the new movie to the page already running.
//
//   quillet-preview-bench [--runs N] [--texts N] [--cpu N]
//
// The player's page runs on the movie clock the player tests use: its
// animation frames, performance.now() and Date.now() stand still until the
// bench hands it one frame period at a time, so "first frame shown" is a
// definite event, the first animation frame in which the new movie's player
// draws a picture, and no wall-clock wait or frame pacing enters the figure.
// What is timed is latency, so it is wall time (the player's page works in
// processes of its own, which processor time of ours would not count).
//
// Each round prints the whole, from the command to the first picture, and
// its parts: the build (the panes committed, the movie built and read
// back), the hand-over (the page given the movie until the player has read
// its header; the first round starts the page and the web engine) and the
// frames stepped until the first picture. The web engine's libraries are
// mapped with this program, so the first round does not include loading
// them, which the application does at its first preview.
//
// Settings, data and temporary folders are made afresh for the run, so the
// bench never reads or changes the user's own.
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "animation/swf_tag_helpers.h"
#include "app/app_settings.h"
#include "app/application.h"
#include "app/main_window.h"
#include "app_bench_support.h"
#include "bench_support.h"
#include "gallery_project.h"
#include "platform/player/player_host.h"
#include "platform/qt/qt_backend.h"
#include "platform/toolbox/toolbox.h"
#include "platform/web_player/web_player_host.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The frozen movie clock, in place before any script of the page runs:
// animation frames are queued until tick() hands them the time it is given,
// and performance.now() and Date.now() stand at that time. Timers stay real,
// so the page loads and takes movies as fast as it can. The canvas renderer
// starts each picture by filling or clearing the whole canvas; only the
// canvas of the player element the page holds now counts, so nothing the
// movie before it still draws can pass for the new movie's first frame.
constexpr const char* kMovieClock = R"JS(
(function () {
  let now = 0;
  let queue = [];
  let nextId = 1;
  let pictures = 0;
  const epoch = Date.now();
  window.requestAnimationFrame = function (cb) { queue.push([nextId, cb]); return nextId++; };
  window.cancelAnimationFrame = function (id) { queue = queue.filter(function (e) { return e[0] !== id; }); };
  Object.defineProperty(Performance.prototype, "now", { value: function () { return now; }, configurable: true });
  Date.now = function () { return epoch + now; };
  const current = function () {
    const player = window.quilletPlayer;
    const root = player && player.shadowRoot;
    return root ? root.querySelector("canvas") : null;
  };
  const count = function (ctx, x, y, w, h) {
    if (x <= 0 && y <= 0 && x + w >= ctx.canvas.width && y + h >= ctx.canvas.height && ctx.canvas === current())
      pictures++;
  };
  const proto = CanvasRenderingContext2D.prototype;
  const fillRect = proto.fillRect;
  const clearRect = proto.clearRect;
  proto.fillRect = function (x, y, w, h) { count(this, x, y, w, h); return fillRect.call(this, x, y, w, h); };
  proto.clearRect = function (x, y, w, h) { count(this, x, y, w, h); return clearRect.call(this, x, y, w, h); };
  window.quilletBenchClock = {
    tick: function (t) {
      now = t;
      const before = pictures;
      const run = queue;
      queue = [];
      for (let i = 0; i < run.length; i++) run[i][1](t);
      return pictures > before ? 1 : 0;
    }
  };
})();
)JS";

// A movie that has not shown its first frame after this many animation
// frames, or this long, ends the bench.
constexpr int kMaxTicks = 100000;
constexpr auto kTickLimit = std::chrono::seconds(60);

struct Options {
    int runs = 7;
    std::size_t texts = 10;
    int cpu = -1;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The application's web player, timed: when the preview hands it a movie
// and when the player has taken it.
class TimedHost : public PlayerHost {
public:
    explicit TimedHost(std::unique_ptr<WebPlayerHost> host)
        : host_(std::move(host))
    {
    }

    bool Load(std::span<const std::uint8_t> movie, const std::string& fileName, int width, int height,
        std::string& reason) override
    {
        load_start = Clock::now();
        const bool ok = host_->Load(movie, fileName, width, height, reason);
        load_end = Clock::now();
        return ok;
    }
    void Unload() override { host_->Unload(); }
    void Play() override { host_->Play(); }
    void Pause() override { host_->Pause(); }
    void Resize(int width, int height) override { host_->Resize(width, height); }
    void Embed(void* parentWidget) override { host_->Embed(parentWidget); }

    WebPlayerHost& Host() { return *host_; }

    Clock::time_point load_start, load_end;

private:
    std::unique_ptr<WebPlayerHost> host_;
};

TimedHost* g_host = nullptr;

// One animation frame at movie time t: whether the player drew a picture
// in it; false in *ok when the page gave no answer in time.
bool Tick(QWebEnginePage* page, double t, bool* ok)
{
    bool done = false, drew = false;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto alive = std::make_shared<QEventLoop*>(&loop);
    page->runJavaScript(QStringLiteral("window.quilletBenchClock.tick(%1)").arg(t, 0, 'f', 6),
        QWebEngineScript::MainWorld, [alive, &done, &drew](const QVariant& value) {
            if (!*alive)
                return;
            done = true;
            drew = value.toInt() != 0;
            (*alive)->quit();
        });
    limit.start(std::chrono::duration_cast<std::chrono::milliseconds>(kTickLimit));
    if (!done)
        loop.exec();
    *alive = nullptr;
    *ok = done;
    return drew;
}

struct Round {
    double total = 0, build = 0, handover = 0, frames = 0;
    int ticks = 0;
};

bool Measure(const Options& options, const fs::path& dir)
{
    MainWindow* window = Application::Get()->GetMainWindow();
    const fs::path project = dir / "preview.qlt";
    std::ofstream(project) << bench::GalleryXml(1, 20, options.texts);
    if (!window->OpenProject(Path(project.wstring()))) {
        std::printf("the window refused the project\n");
        return false;
    }
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);

    // The movie clock runs on from round to round: the page lives on, and
    // its time never goes back.
    double movie_ms = 0;
    std::vector<Round> rounds;
    std::printf("%zu texts, wall time in seconds\n", options.texts);
    std::printf("%-6s | %7s | %7s %9s %7s | %s\n", "round", "total", "build", "hand-over", "frames", "ticks");
    for (int run = 0; run <= options.runs; ++run) {
        Round round;
        const Clock::time_point start = Clock::now();
        if (!window->PreviewAll() || !g_host) {
            std::printf("the preview failed\n");
            return false;
        }
        const Clock::time_point loaded = Clock::now();
        QWebEnginePage* page = g_host->Host().View()->page();
        SwfFileHeaderInfo header;
        if (!ReadSwfHeader(window->GetPreviewPath(), header) || !(header.frameRate > 0)) {
            std::printf("the preview movie has no frame rate\n");
            return false;
        }
        const double period = 1000.0 / double(header.frameRate);
        for (;;) {
            if (round.ticks >= kMaxTicks) {
                std::printf("the player showed no frame\n");
                return false;
            }
            bool ok = false;
            const bool drew = Tick(page, movie_ms, &ok);
            if (!ok) {
                std::printf("the player's page did not answer\n");
                return false;
            }
            ++round.ticks;
            movie_ms += period;
            if (drew)
                break;
        }
        const Clock::time_point shown = Clock::now();
        round.total = Seconds(shown - start);
        round.build = Seconds(g_host->load_start - start);
        round.handover = Seconds(g_host->load_end - g_host->load_start);
        round.frames = Seconds(shown - loaded);
        std::printf("%-6s | %7.3f | %7.3f %9.3f %7.3f | %d\n", run == 0 ? "first" : std::to_string(run).c_str(),
            round.total, round.build, round.handover, round.frames, round.ticks);
        std::fflush(stdout);
        rounds.push_back(round);
        if (g_host->Host().PageStarts() != 1) {
            std::printf("the player's page was started again (%d starts)\n", g_host->Host().PageStarts());
            return false;
        }
    }

    std::vector<double> totals, builds, handovers, frames;
    for (std::size_t i = 1; i < rounds.size(); ++i) {
        totals.push_back(rounds[i].total);
        builds.push_back(rounds[i].build);
        handovers.push_back(rounds[i].handover);
        frames.push_back(rounds[i].frames);
    }
    if (totals.empty())
        return true;
    std::printf("later  | min %.3f  median %.3f  max %.3f; median build %.3f, hand-over %.3f, frames %.3f\n",
        *std::min_element(totals.begin(), totals.end()), bench::Median(totals),
        *std::max_element(totals.begin(), totals.end()), bench::Median(builds), bench::Median(handovers),
        bench::Median(frames));
    std::printf("later ÷ first: median %.2f\n", bench::Median(totals) / rounds[0].total);
    return true;
}

// The offscreen platform says on every preview that it cannot raise a
// window; everything else Qt says goes on to the terminal.
QtMessageHandler g_qt_messages = nullptr;

void QuietRaise(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.contains(QLatin1String("does not support raise()")))
        return;
    if (g_qt_messages)
        g_qt_messages(type, context, message);
    else
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc) {
            options.runs = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--texts" && i + 1 < argc) {
            options.texts = static_cast<std::size_t>(std::max(1, std::atoi(argv[++i])));
        } else if (arg == "--cpu" && i + 1 < argc) {
            options.cpu = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--texts N] [--cpu N]\n", argv[0]);
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv)
{
    const Options options = ParseOptions(argc, argv);
    const fs::path dir = bench::ScratchFolders("quillet-preview-bench");
    if (dir.empty())
        return 1;
    bench::UseScratchFolders(dir);
    // Only on request: the player's page works in processes of its own,
    // which inherit the pinning and then share the one core.
    if (options.cpu >= 0 && bench::PinToOneCore(options.cpu) >= 0)
        std::printf("pinned to processor %d, with the web engine's processes\n", options.cpu);

    // As the application: the engine's contexts shared with ours, its
    // scheme registered before the first player.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    g_qt_messages = qInstallMessageHandler(QuietRaise);
    QApplication qt(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    WebPlayerHost::PrepareProcess();
    SetPlayerHostFactory([]() -> std::unique_ptr<PlayerHost> {
        auto host = std::make_unique<WebPlayerHost>(WebPlayerHost::DefaultRuffleFolder());
        QWebEngineScript clock;
        clock.setName(QStringLiteral("quillet-bench-clock"));
        clock.setInjectionPoint(QWebEngineScript::DocumentCreation);
        clock.setWorldId(QWebEngineScript::MainWorld);
        clock.setRunsOnSubFrames(false);
        clock.setSourceCode(QString::fromUtf8(kMovieClock));
        host->View()->page()->profile()->scripts()->insert(clock);
        auto timed = std::make_unique<TimedHost>(std::move(host));
        g_host = timed.get();
        return timed;
    });
    qtpeer::Session session;
    int status = 0;
    bench::WhenUp([&] {
        AppSettings::Get().use_external_preview = false;
        status = Measure(options, dir) ? 0 : 1;
        toolbox::QuitApplicationEventLoop();
    });
    RunApplication({});
    std::error_code ec;
    fs::remove_all(dir, ec);
    // The web engine's own teardown at exit is not what is measured.
    std::fflush(nullptr);
    std::_Exit(status);
}
