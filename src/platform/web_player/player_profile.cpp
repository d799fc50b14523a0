#include "platform/web_player/player_profile.h"

#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include "platform/web_player/player_scheme_handler.h"
#include "platform/web_player/request_blocker.h"

namespace {

// The browser engine answers fetch() only for its own schemes; Ruffle loads
// its code with fetch(), so for our scheme the page answers through
// XMLHttpRequest, which does reach scheme handlers.
constexpr const char* kFetchBridge = R"JS(
(function () {
  const realFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    const url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
    if (url.protocol !== "quillet-player:") return realFetch(input, init);
    return new Promise(function (resolve, reject) {
      const xhr = new XMLHttpRequest();
      xhr.open("GET", url.href);
      xhr.responseType = "arraybuffer";
      xhr.onload = function () {
        const type = xhr.getResponseHeader("content-type") || "application/octet-stream";
        resolve(new Response(xhr.response, { status: 200, headers: { "content-type": type } }));
      };
      xhr.onerror = function () { reject(new TypeError("cannot load " + url.href)); };
      xhr.send();
    });
  };
})();
)JS";

} // namespace

PlayerProfile MakePlayerProfile(const std::filesystem::path& ruffle_folder)
{
    PlayerProfile made;
    // No storage name: an off-the-record profile, nothing kept on disk.
    made.profile = new QWebEngineProfile();
    made.handler = new PlayerSchemeHandler(ruffle_folder, made.profile);
    auto* blocker = new RequestBlocker(made.profile);
    made.profile->installUrlSchemeHandler(PlayerSchemeHandler::kScheme, made.handler);
    made.profile->setUrlRequestInterceptor(blocker);

    QWebEngineScript bridge;
    bridge.setName(QStringLiteral("quillet-fetch"));
    bridge.setInjectionPoint(QWebEngineScript::DocumentCreation);
    bridge.setWorldId(QWebEngineScript::MainWorld);
    bridge.setRunsOnSubFrames(false);
    bridge.setSourceCode(QString::fromUtf8(kFetchBridge));
    made.profile->scripts()->insert(bridge);
    return made;
}
