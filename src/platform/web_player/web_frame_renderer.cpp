#include "platform/web_player/web_frame_renderer.h"

#include <QByteArray>
#include <QEventLoop>
#include <QTimer>
#include <QVariant>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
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
  const alphabet = new TextEncoder().encode("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
  const canvas = function () {
    const player = window.quilletPlayer;
    const root = player && player.shadowRoot;
    return root ? root.querySelector("canvas") : null;
  };
  window.quilletClock = {
    tick: function (t) {
      now = t;
      const before = pictures;
      const run = queue;
      queue = [];
      const start = wall();
      for (let i = 0; i < run.length; i++) run[i][1](t);
      const stepped = wall();
      // Reading a pixel has the canvas finish what the player drew.
      const c = canvas();
      const ctx = c && c.getContext("2d");
      if (ctx) ctx.getImageData(0, 0, 1, 1);
      return [pictures > before ? 1 : 0, stepped - start, wall() - stepped];
    },
    size: function () {
      const c = canvas();
      return c ? c.width + "x" + c.height : "none";
    },
    read: function (w, h) {
      const c = canvas();
      if (!c) return "";
      // Base64 in one pass into bytes: large pictures would take seconds
      // as strings built piece by piece.
      const start = wall();
      const data = c.getContext("2d").getImageData(0, 0, w, h).data;
      const out = new Uint8Array(Math.ceil(data.length / 3) * 4);
      let o = 0;
      let i = 0;
      for (; i + 2 < data.length; i += 3) {
        const n = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        out[o++] = alphabet[n >> 18];
        out[o++] = alphabet[(n >> 12) & 63];
        out[o++] = alphabet[(n >> 6) & 63];
        out[o++] = alphabet[n & 63];
      }
      if (i < data.length) {
        const n = (data[i] << 16) | ((i + 1 < data.length ? data[i + 1] : 0) << 8);
        out[o++] = alphabet[n >> 18];
        out[o++] = alphabet[(n >> 12) & 63];
        out[o++] = i + 1 < data.length ? alphabet[(n >> 6) & 63] : 61;
        out[o++] = 61;
      }
      return [new TextDecoder("ascii").decode(out), wall() - start];
    }
  };
})();
)JS";

// The page: Ruffle at the movie's own size, playing from the start, with no
// splash, overlays, script access, networking or URLs. Its reports go to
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
    wmode: "@WMODE@"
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

bool WebFrameRenderer::Tick(int limitMs, bool& drew, std::string& reason)
{
    // Each animation frame comes half a period into its frame: computed
    // from the count, never added up, so no rounding error can leave a
    // frame a hair short of its time and the player runs exactly one frame
    // each tick.
    const double at = (double(ticks_) + 0.5) * period_ms_;
    QVariant value;
    const Clock::time_point start = Clock::now();
    if (!Evaluate(QStringLiteral("window.quilletClock.tick(%1)").arg(at, 0, 'f', 6), limitMs, value, reason))
        return false;
    ++ticks_;
    // Whether it drew, then the page's milliseconds stepping and drawing.
    const QVariantList answer = value.toList();
    drew = answer.value(0).toInt() != 0;
    const double drawing = answer.value(2).toDouble() / 1000.0;
    ++costs_.steps;
    costs_.drawing += drawing;
    costs_.stepping += Seconds(Clock::now() - start) - drawing;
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
    page.replace(QStringLiteral("@WIDTH@"), QString::number(stage_width_));
    page.replace(QStringLiteral("@HEIGHT@"), QString::number(stage_height_));
    page.replace(QStringLiteral("@WMODE@"), transparent ? QStringLiteral("transparent") : QStringLiteral("opaque"));
    handler_->SetPage(page.toUtf8());
    handler_->SetMovie(QByteArray(reinterpret_cast<const char*>(movie.data()), qsizetype(movie.size())));
    view_->resize(stage_width_, stage_height_);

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
    const QString expected = QStringLiteral("%1x%2").arg(stage_width_).arg(stage_height_);
    if (size.toString() != expected) {
        reason = "The player drew the movie at " + size.toString().toStdString() + " pixels, not at its size of "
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
    while (first_tick_ + (frame - 1) >= ticks_) {
        bool drew = false;
        if (!Tick(kFrameLimitMs, drew, reason))
            return false;
    }
    QVariant text;
    const Clock::time_point start = Clock::now();
    if (!Evaluate(
            QStringLiteral("window.quilletClock.read(%1, %2)").arg(width_).arg(height_), kFrameLimitMs, text, reason))
        return false;
    const Clock::time_point read = Clock::now();
    costs_.reading += Seconds(read - start);
    ++costs_.pictures;
    const QByteArray pixels = QByteArray::fromBase64(text.toList().value(0).toString().toLatin1());
    const std::size_t expected = std::size_t(width_) * std::size_t(height_) * 4;
    if (std::size_t(pixels.size()) != expected) {
        reason = "The player's picture could not be read.";
        return false;
    }
    last_.assign(pixels.begin(), pixels.end());
    shown_ = frame;
    rgba = last_;
    costs_.converting += Seconds(Clock::now() - read);
    return true;
}
