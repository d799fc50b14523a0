#include "platform/web_player/web_player_host.h"

#include <QEventLoop>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlScheme>
#include <QWebEngineView>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

#include "core/path.h"
#include "core/text_encoding.h"
#include "platform/web_player/player_page.h"
#include "platform/web_player/player_profile.h"
#include "platform/web_player/player_scheme_handler.h"
#include "platform/web_player/web_frame_renderer.h"

namespace {

// The page: Ruffle sized to the view, playing at once, with no splash, no
// overlays and no script access. It is started once and then kept: each
// movie gets a player element of its own (quilletLoad), so the engine's
// start and the player's code are paid for by the first preview only, and
// the old movie's element is gone before the new one's first frame. Reports
// go to the console with the load's token, so nothing the movie logs, and
// nothing a movie handed over before logs late, can pass for one.
constexpr const char* kPage = R"HTML(<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;padding:0;overflow:hidden;width:100%;height:100%;background:#000}
ruffle-player{display:block;width:100%;height:100%}</style></head>
<body>
<script>
  window.RufflePlayer = { config: {
    autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off",
    contextMenu: "off", warnOnUnsupportedContent: false, logLevel: "error",
    allowScriptAccess: false, allowNetworking: "all", openUrlMode: "allow",
    publicPath: "quillet-player://player/ruffle/", polyfills: false, preferredRenderer: "canvas"
  } };
  (function () {
    let token = "";
    const report = function (from, what) { if (from) console.log(from + " " + what); };
    window.open = function (url) { report(token, "open " + String(url)); return null; };
    window.quilletUnload = function () {
      token = "";
      const old = window.quilletPlayer;
      window.quilletPlayer = null;
      if (old) old.remove();
    };
    window.quilletLoad = function (loadToken, name) {
      window.quilletUnload();
      token = loadToken;
      if (!window.RufflePlayer || typeof window.RufflePlayer.newest !== "function") {
        report(loadToken, "failed The player did not start.");
        return;
      }
      const player = window.RufflePlayer.newest().createPlayer();
      document.body.appendChild(player);
      window.quilletPlayer = player;
      player.addEventListener("loadedmetadata", function () { report(loadToken, "loaded"); });
      fetch("movie.swf?" + loadToken)
        .then(function (r) { return r.arrayBuffer(); })
        .then(function (data) {
          if (window.quilletPlayer === player)
            return player.ruffle().load({ data: data, swfFileName: name });
        })
        .catch(function (e) { report(loadToken, "failed " + e); });
    };
  })();
</script>
<script src="ruffle/ruffle.js"></script>
<script>quilletLoad("@TOKEN@", "@NAME@");</script>
</body></html>
)HTML";

QString NewToken()
{
    std::random_device random;
    QString token = QStringLiteral("quillet-");
    for (int i = 0; i < 4; ++i)
        token += QString::number(random(), 16);
    return token;
}

// The name goes into a script string: only plain characters survive.
QString PlainName(const std::string& name)
{
    QString out;
    for (char c : name)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_') ? QChar(c)
                                                                                                 : QChar('_');
    return out.isEmpty() ? QStringLiteral("movie.swf") : out;
}

} // namespace

WebPlayerHost::WebPlayerHost(std::filesystem::path ruffle_folder)
    : ruffle_folder_(std::move(ruffle_folder))
{
    if (const char* seconds = std::getenv(kLoadLimitVariable)) {
        const long value = std::strtol(seconds, nullptr, 10);
        if (value >= 1 && value <= 600)
            load_limit_ms_ = static_cast<int>(value) * 1000;
    }
    const PlayerProfile made = MakePlayerProfile(ruffle_folder_);
    profile_ = made.profile;
    handler_ = made.handler;

    view_ = new QWebEngineView();
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    page_ = new PlayerPage(profile_, view_);
    page_->on_message = [this](const QString& message) { OnMessage(message); };
    page_->on_url = [this](const QString& url) { RequestUrl(url.toStdString()); };
    view_->setPage(page_);
    // The user asked for the preview, so its sound plays from the start. A
    // page may not start sound without a click by default, and the player,
    // finding its sound held back, waits 0.2 s with the movie hidden before
    // every movie it is handed: most of a later preview's time.
    page_->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    QObject::connect(page_, &QWebEnginePage::renderProcessTerminated, view_,
        [this](QWebEnginePage::RenderProcessTerminationStatus, int) {
            page_ready_ = false;
            Finish(State::Failed, QStringLiteral("The player's web process stopped."));
        });
    QObject::connect(page_, &QWebEnginePage::loadFinished, view_, [this](bool ok) {
        if (ok)
            return;
        page_ready_ = false;
        Finish(State::Failed, QStringLiteral("The player's page could not be loaded."));
    });
}

WebPlayerHost::~WebPlayerHost()
{
    // The page must go before its profile.
    delete view_;
    delete profile_;
}

void WebPlayerHost::OnMessage(const QString& message)
{
    const QString prefix = token_ + ' ';
    if (token_.isEmpty() || !message.startsWith(prefix))
        return;
    const QString report = message.mid(prefix.size());
    if (report == QLatin1String("loaded"))
        Finish(State::Loaded, {});
    else if (report.startsWith(QLatin1String("failed ")))
        Finish(State::Failed, report.mid(7));
    else if (report.startsWith(QLatin1String("open ")))
        RequestUrl(report.mid(5).toStdString());
}

void WebPlayerHost::Finish(State state, const QString& reason)
{
    if (state_ != State::Loading)
        return;
    state_ = state;
    failure_ = reason;
    if (waiting_)
        waiting_->quit();
}

bool WebPlayerHost::Load(
    std::span<const std::uint8_t> movie, const std::string& fileName, int width, int height, std::string& reason)
{
    Unload();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(ruffle_folder_ / "ruffle.js", ec)) {
        reason = "The player's files are missing from " + ruffle_folder_.string() + ".";
        return false;
    }
    token_ = NewToken();
    const QString name = PlainName(fileName);
    handler_->SetMovie(QByteArray(reinterpret_cast<const char*>(movie.data()), qsizetype(movie.size())));

    view_->resize(width, height);
    state_ = State::Loading;
    failure_.clear();
    QEventLoop loop;
    waiting_ = &loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, [this] {
        Finish(State::Failed,
            QStringLiteral("The player did not load the movie within %1 seconds.").arg(load_limit_ms_ / 1000));
    });
    limit.start(load_limit_ms_);
    if (page_ready_) {
        // The page runs already: it only takes the new movie. The token and
        // the name are plain characters, safe inside the script's strings.
        page_->runJavaScript(QStringLiteral("quilletLoad(\"%1\", \"%2\");").arg(token_, name));
    } else {
        QString page = QString::fromUtf8(kPage);
        page.replace(QStringLiteral("@TOKEN@"), token_);
        page.replace(QStringLiteral("@NAME@"), name);
        handler_->SetPage(page.toUtf8());
        ++page_starts_;
        page_->load(QUrl(QString::fromLatin1(PlayerSchemeHandler::kPageUrl)));
    }
    if (state_ == State::Loading)
        loop.exec();
    waiting_ = nullptr;
    if (state_ == State::Loaded) {
        page_ready_ = true;
        return true;
    }
    reason = failure_.toStdString();
    // After a failure the page's state is not known: the next load starts it
    // afresh.
    page_ready_ = false;
    Unload();
    return false;
}

void WebPlayerHost::Unload()
{
    token_.clear();
    state_ = State::Idle;
    handler_->ClearMovie();
    if (page_ready_) {
        // The movie's element goes; the page stays for the next movie.
        page_->runJavaScript(QStringLiteral("quilletUnload();"));
        return;
    }
    // An empty page ends the player and its movie.
    page_->setHtml(QString());
}

void WebPlayerHost::Run(const char* script)
{
    if (state_ == State::Loaded)
        page_->runJavaScript(QString::fromLatin1(script));
}

void WebPlayerHost::Play() { Run("window.quilletPlayer && window.quilletPlayer.ruffle().play();"); }

void WebPlayerHost::Pause() { Run("window.quilletPlayer && window.quilletPlayer.ruffle().pause();"); }

void WebPlayerHost::Resize(int width, int height)
{
    if (width > 0 && height > 0)
        view_->resize(width, height);
}

void WebPlayerHost::Embed(void* parentWidget)
{
    auto* parent = static_cast<QWidget*>(parentWidget);
    if (!parent || view_->parentWidget() == parent)
        return;
    const QSize size = view_->size();
    view_->setParent(parent);
    view_->setGeometry(0, 0, size.width(), size.height());
    view_->show();
}

void WebPlayerHost::PrepareProcess()
{
    // The engine's sandbox stays on; it cannot run as root, so there (and
    // only there) it is switched off, and we say so.
    if (geteuid() == 0 && !std::getenv("QTWEBENGINE_DISABLE_SANDBOX")) {
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        std::fputs("Quillet: running as root, so the preview's web sandbox is off.\n", stderr);
    }
    // The video export's page is never shown and a preview may be covered:
    // the engine would ration such a background page's timers to a sliver
    // of processor time, and on a busy machine the player's loading, which
    // runs on those timers, then takes minutes. The player's frames follow
    // its own clock either way. The user's own switches are kept.
    std::string flags;
    if (const char* given = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS"))
        flags = given;
    for (const char* flag : {"--disable-background-timer-throttling", "--disable-renderer-backgrounding",
             "--disable-backgrounding-occluded-windows"})
        if (flags.find(flag) == std::string::npos)
            flags += (flags.empty() ? "" : " ") + std::string(flag);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.c_str(), 1);
    QWebEngineUrlScheme scheme(PlayerSchemeHandler::kScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(
        QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled | QWebEngineUrlScheme::LocalAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
}

std::filesystem::path WebPlayerHost::DefaultRuffleFolder()
{
    std::string root;
    GetResourceRoot().GetNativePath(root);
    return std::filesystem::path(root) / "player" / "ruffle";
}

void WebPlayerHost::Install()
{
    SetPlayerHostFactory([] { return std::make_unique<WebPlayerHost>(DefaultRuffleFolder()); });
    // The video export plays movies in the same player.
    SetSwfFrameRendererFactory([] { return std::make_unique<WebFrameRenderer>(DefaultRuffleFolder()); });
}
