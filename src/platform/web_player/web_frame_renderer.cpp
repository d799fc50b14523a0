#include "platform/web_player/web_frame_renderer.h"

#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>

#include "platform/web_player/player_page.h"
#include "platform/web_player/player_profile.h"
#include "platform/web_player/player_scheme_handler.h"
#include "swf/swf_compression.h"

namespace {

// The page's clock, in place before any of its scripts runs: animation
// frames, performance.now() and Date.now() move only when we tick, and the
// clock stands at 0 until then. Timers stay real, so the player loads as
// fast as it can. A picture starts with the whole canvas filled or
// cleared, which tells a tick that drew from one that did not. The page
// keeps the real clock to itself to say what each part of a frame cost.
//
// A frame of the video is one call: the ticks up to it, then its picture
// as the canvas's own bytes, handed over whole (a string of them would be
// made, copied and decoded again on each side). Every canvas is made to be
// read often, so the browser keeps it in memory rather than reading each
// picture back from the graphics card.
constexpr const char* kClock = R"JS(
(function () {
  let now = 0;
  let queue = [];
  let nextId = 1;
  let pictures = 0;
  const epoch = Date.now();
  const realNow = Performance.prototype.now;
  const wall = function () { return realNow.call(performance); };
  window.requestAnimationFrame = function (cb) { queue.push([nextId, cb]); return nextId++; };
  window.cancelAnimationFrame = function (id) { queue = queue.filter(function (e) { return e[0] !== id; }); };
  Object.defineProperty(Performance.prototype, "now", { value: function () { return now; }, configurable: true });
  Date.now = function () { return epoch + now; };
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, options) {
    if (type === "2d") options = Object.assign({}, options, { willReadFrequently: true });
    return getContext.call(this, type, options);
  };
  const proto = CanvasRenderingContext2D.prototype;
  const fillRect = proto.fillRect;
  const clearRect = proto.clearRect;
  const whole = function (ctx, x, y, w, h) {
    return x <= 0 && y <= 0 && x + w >= ctx.canvas.width && y + h >= ctx.canvas.height;
  };
  proto.fillRect = function (x, y, w, h) {
    if (whole(this, x, y, w, h)) pictures++;
    return fillRect.call(this, x, y, w, h);
  };
  proto.clearRect = function (x, y, w, h) {
    if (whole(this, x, y, w, h)) pictures++;
    return clearRect.call(this, x, y, w, h);
  };
  const context = function () {
    const player = window.quilletPlayer;
    const root = player && player.shadowRoot;
    const c = root ? root.querySelector("canvas") : null;
    return c ? c.getContext("2d") : null;
  };
  const tick = function (t) {
    now = t;
    const before = pictures;
    const run = queue;
    queue = [];
    for (let i = 0; i < run.length; i++) run[i][1](t);
    return pictures > before;
  };
  window.quilletClock = {
    // One animation frame at t: 1 when the player drew a picture in it.
    tick: function (t) { return tick(t) ? 1 : 0; },
    size: function () {
      const ctx = context();
      return ctx ? ctx.canvas.width + "x" + ctx.canvas.height : "none";
    },
    // The animation frames at the times given, then the top-left w × h
    // pixels of the canvas, with the milliseconds the player stepped, the
    // canvas took to finish the picture (reading a pixel has it finish)
    // and the picture took to read.
    frame: function (times, w, h) {
      const start = wall();
      for (let i = 0; i < times.length; i++) tick(times[i]);
      const stepped = wall();
      const ctx = context();
      if (!ctx) return [];
      ctx.getImageData(0, 0, 1, 1);
      const drawn = wall();
      const pixels = ctx.getImageData(0, 0, w, h).data.buffer;
      return [stepped - start, drawn - stepped, wall() - drawn, pixels];
    }
  };
})();
)JS";

// The page: Ruffle playing from the start, with no splash, overlays, script
// access, networking or URLs. Its canvas is the picture and no larger: the
// stage is drawn unscaled with its top left at the canvas's, so the part
// of a large stage outside the picture is never painted. Its reports go to
// the console with the page's token, so nothing the movie logs can pass for
// one.
constexpr const char* kPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;padding:0;overflow:hidden;background:transparent}
ruffle-player{display:block;width:@WIDTH@px;height:@HEIGHT@px}</style></head>
<body>
<script>
  window.RufflePlayer = { config: {
    autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
    contextMenu: "off", warnOnUnsupportedContent: false, logLevel: "error",
    allowScriptAccess: false, allowNetworking: "none", openUrlMode: "deny",
    publicPath: "quillet-player://player/ruffle/", polyfills: false, preferredRenderer: "canvas",
    wmode: "@WMODE@", scale: "noScale", forceScale: true, salign: "TL", forceAlign: true
  } };
  const quilletReport = function (what) { console.log("@TOKEN@ " + what); };
  window.open = function () { return null; };
</script>
<script src="ruffle/ruffle.js"></script>
<script>
  (function () {
    if (!window.RufflePlayer || typeof window.RufflePlayer.newest !== "function") {
      quilletReport("failed The player did not start.");
      return;
    }
    const player = window.RufflePlayer.newest().createPlayer();
    document.body.appendChild(player);
    window.quilletPlayer = player;
    player.addEventListener("loadedmetadata", function () { quilletReport("loaded"); });
    fetch("movie.swf")
      .then(function (r) { return r.arrayBuffer(); })
      .then(function (data) { return player.ruffle().load({ data: data, swfFileName: "movie.swf" }); })
      .catch(function (e) { quilletReport("failed " + e); });
  })();
</script>
</body></html>
)HTML";

// What the player says on its console about a movie it cannot play.
constexpr const char* kBrokenSigns[] = {"Invalid SWF", "Asynchronous error occurred", "panicked"};

// Preloading takes a bounded amount of work each animation frame; a movie
// whose first picture needs more frames than this is not played.
constexpr std::uint64_t kMaxStartTicks = 100000;

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A frame's ticks in one call: at most this many frame limits for them.
constexpr std::uint64_t kMaxLimitsPerCall = 60;

QString NewToken()
{
    std::random_device random;
    QString token = QStringLiteral("quillet-");
    for (int i = 0; i < 4; ++i)
        token += QString::number(random(), 16);
    return token;
}

} // namespace

struct WebFrameRenderer::Call {
    bool done = false;
    QVariant value;
    QEventLoop* loop = nullptr;
};

WebFrameRenderer::WebFrameRenderer(std::filesystem::path ruffle_folder)
    : ruffle_folder_(std::move(ruffle_folder))
{
    if (const char* seconds = std::getenv("QUILLET_PLAYER_LOAD_SECONDS")) {
        const long value = std::strtol(seconds, nullptr, 10);
        if (value >= 1 && value <= 600)
            load_limit_ms_ = static_cast<int>(value) * 1000;
    }
    const PlayerProfile made = MakePlayerProfile(ruffle_folder_);
    profile_ = made.profile;
    handler_ = made.handler;
    QWebEngineScript clock;
    clock.setName(QStringLiteral("quillet-clock"));
    clock.setInjectionPoint(QWebEngineScript::DocumentCreation);
    clock.setWorldId(QWebEngineScript::MainWorld);
    clock.setRunsOnSubFrames(false);
    clock.setSourceCode(QString::fromUtf8(kClock));
    profile_->scripts()->insert(clock);

    // The view is never shown: the picture is read from the player's canvas.
    view_ = new QWebEngineView();
    page_ = new PlayerPage(profile_, view_);
    page_->on_message = [this](const QString& message) { OnMessage(message); };
    // The movie has no networking; whatever it still asks to open goes
    // nowhere.
    page_->on_url = [](const QString&) {};
    view_->setPage(page_);
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, view_,
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
            Fail(QStringLiteral("The player's web process stopped."));
        });
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool ok) {
        if (!ok)
            Fail(QStringLiteral("The player's page could not be loaded."));
    });
}

WebFrameRenderer::~WebFrameRenderer()
{
    if (waiting_)
        waiting_->loop = nullptr;
    // The page must go before its profile.
    delete view_;
    delete profile_;
}

void WebFrameRenderer::Fail(const QString& reason)
{
    if (failure_.isEmpty())
        failure_ = reason;
    if (waiting_ && waiting_->loop)
        waiting_->loop->quit();
}

void WebFrameRenderer::OnMessage(const QString& message)
{
    for (const char* sign : kBrokenSigns)
        if (message.contains(QLatin1String(sign))) {
            Fail(QStringLiteral("The player could not play the movie: %1").arg(message.left(300)));
            return;
        }
    const QString prefix = token_ + ' ';
    if (token_.isEmpty() || !message.startsWith(prefix))
        return;
    const QString report = message.mid(prefix.size());
    if (report == QLatin1String("loaded")) {
        loaded_ = true;
        if (waiting_ && waiting_->loop)
            waiting_->loop->quit();
    } else if (report.startsWith(QLatin1String("failed "))) {
        Fail(report.mid(7));
    }
}

bool WebFrameRenderer::Evaluate(const QString& script, int limitMs, QVariant& value, std::string& reason)
{
    if (!failure_.isEmpty()) {
        reason = failure_.toStdString();
        return false;
    }
    auto call = std::make_shared<Call>();
    QEventLoop loop;
    call->loop = &loop;
    waiting_ = call;
    page_->runJavaScript(script, QWebEngineScript::MainWorld, [call](const QVariant& result) {
        call->done = true;
        call->value = result;
        if (call->loop)
            call->loop->quit();
    });
    bool late = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [&] {
        late = true;
        loop.quit();
    });
    limit.start(limitMs);
    if (!call->done && failure_.isEmpty())
        loop.exec();
    call->loop = nullptr;
    waiting_.reset();
    if (!failure_.isEmpty()) {
        reason = failure_.toStdString();
        return false;
    }
    if (!call->done || late) {
        Fail(QStringLiteral("The player did not draw a frame within %1 seconds.").arg(limitMs / 1000));
        reason = failure_.toStdString();
        return false;
    }
    value = call->value;
    return true;
}

QString WebFrameRenderer::TickTime(std::uint64_t tick) const
{
    // Each animation frame comes half a period into its frame: computed
    // from the count, never added up, so no rounding error can leave a
    // frame a hair short of its time and the player runs exactly one frame
    // each tick.
    return QString::number((double(tick) + 0.5) * period_ms_, 'f', 6);
}

bool WebFrameRenderer::Tick(int limitMs, bool& drew, std::string& reason)
{
    QVariant value;
    const Clock::time_point start = Clock::now();
    if (!Evaluate(QStringLiteral("window.quilletClock.tick(%1)").arg(TickTime(ticks_)), limitMs, value, reason))
        return false;
    ++ticks_;
    drew = value.toInt() != 0;
    ++costs_.steps;
    costs_.stepping += Seconds(Clock::now() - start);
    return true;
}

bool WebFrameRenderer::Open(
    std::span<const std::uint8_t> movie, int width, int height, bool transparent, std::string& reason)
{
    if (token_.size() > 0 || !failure_.isEmpty()) {
        reason = "The player already has a movie.";
        return false;
    }
    SwfHeader header;
    if (!ReadSwfHeaderFromMemory(movie.data(), movie.size(), header, nullptr)) {
        reason = "The movie's header could not be read.";
        return false;
    }
    stage_width_ = header.FrameWidth() / 20;
    stage_height_ = header.FrameHeight() / 20;
    if (stage_width_ < 1 || stage_height_ < 1 || stage_width_ > kMaxStage || stage_height_ > kMaxStage) {
        reason = "The movie's stage is empty or larger than the player draws.";
        return false;
    }
    if (width < 1 || height < 1 || width > stage_width_ || height > stage_height_) {
        reason = "The picture asked for does not lie on the movie's stage.";
        return false;
    }
    if (!(header.frameRate > 0.0f)) {
        reason = "The movie has no frame rate.";
        return false;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruffle_folder_ / "ruffle.js", ec)) {
        reason = "The player's files are missing from " + ruffle_folder_.string() + ".";
        return false;
    }
    width_ = width;
    height_ = height;
    period_ms_ = 1000.0 / double(header.frameRate);

    token_ = NewToken();
    QString page = QString::fromUtf8(kPage);
    page.replace(QStringLiteral("@TOKEN@"), token_);
    page.replace(QStringLiteral("@WIDTH@"), QString::number(width_));
    page.replace(QStringLiteral("@HEIGHT@"), QString::number(height_));
    page.replace(QStringLiteral("@WMODE@"), transparent ? QStringLiteral("transparent") : QStringLiteral("opaque"));
    handler_->SetPage(page.toUtf8());
    handler_->SetMovie(QByteArray(reinterpret_cast<const char*>(movie.data()), qsizetype(movie.size())));
    view_->resize(width_, height_);

    // Loading runs on real timers; the movie's clock stands still.
    {
        QEventLoop loop;
        auto call = std::make_shared<Call>();
        call->loop = &loop;
        waiting_ = call;
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, &loop, [this] {
            Fail(QStringLiteral("The player did not load the movie within %1 seconds.").arg(load_limit_ms_ / 1000));
        });
        limit.start(load_limit_ms_);
        page_->load(QUrl(QString::fromLatin1(PlayerSchemeHandler::kPageUrl)));
        if (!loaded_ && failure_.isEmpty())
            loop.exec();
        call->loop = nullptr;
        waiting_.reset();
    }
    if (!failure_.isEmpty() || !loaded_) {
        reason = failure_.isEmpty() ? "The player did not load the movie." : failure_.toStdString();
        return false;
    }

    // The player reads the movie's definitions a bounded amount each
    // animation frame before it shows the first frame: the tick that first
    // draws shows frame 1.
    for (;;) {
        if (ticks_ >= kMaxStartTicks) {
            reason = "The player did not show the movie's first frame.";
            return false;
        }
        bool drew = false;
        if (!Tick(load_limit_ms_, drew, reason))
            return false;
        if (drew)
            break;
    }
    first_tick_ = ticks_ - 1;
    shown_ = 1;
    QVariant size;
    if (!Evaluate(QStringLiteral("window.quilletClock.size()"), kFrameLimitMs, size, reason))
        return false;
    const QString expected = QStringLiteral("%1x%2").arg(width_).arg(height_);
    if (size.toString() != expected) {
        reason = "The player drew the movie at " + size.toString().toStdString() + " pixels, not at the picture's "
            + expected.toStdString() + ".";
        Fail(QString::fromStdString(reason));
        return false;
    }
    return true;
}

bool WebFrameRenderer::RenderFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::string& reason)
{
    if (!failure_.isEmpty()) {
        reason = failure_.toStdString();
        return false;
    }
    if (shown_ == 0 || frame < 1) {
        reason = "The player has no movie.";
        return false;
    }
    if (frame < shown_) {
        reason = "The player plays frames forward only.";
        return false;
    }
    if (frame == shown_ && !last_.empty()) {
        rgba = last_;
        return true;
    }
    // The frames between run too: the movie plays, it does not jump.
    const std::uint64_t last = first_tick_ + (frame - 1);
    QString times;
    for (std::uint64_t tick = ticks_; tick <= last; ++tick)
        times += (times.isEmpty() ? QString() : QStringLiteral(",")) + TickTime(tick);
    const std::uint64_t count = last >= ticks_ ? last - ticks_ + 1 : 0;
    const int limitMs = kFrameLimitMs * int(std::min(count + 1, kMaxLimitsPerCall));
    QVariant answer;
    const Clock::time_point start = Clock::now();
    if (!Evaluate(QStringLiteral("window.quilletClock.frame([%1], %2, %3)").arg(times).arg(width_).arg(height_),
            limitMs, answer, reason))
        return false;
    const Clock::time_point read = Clock::now();
    ticks_ += count;
    // The page's milliseconds stepping, drawing and reading, then the
    // picture's bytes.
    const QVariantList parts = answer.toList();
    const QByteArray pixels = parts.value(3).toByteArray();
    const std::size_t expected = std::size_t(width_) * std::size_t(height_) * 4;
    if (parts.size() != 4 || std::size_t(pixels.size()) != expected) {
        reason = "The player's picture could not be read.";
        return false;
    }
    const double stepping = parts.value(0).toDouble() / 1000.0;
    const double drawing = parts.value(1).toDouble() / 1000.0;
    costs_.steps += count;
    costs_.stepping += stepping;
    costs_.drawing += drawing;
    costs_.reading += Seconds(read - start) - stepping - drawing;
    ++costs_.pictures;
    last_.assign(pixels.begin(), pixels.end());
    shown_ = frame;
    rgba = last_;
    costs_.converting += Seconds(Clock::now() - read);
    return true;
}
