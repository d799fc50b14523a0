#include "platform/web_player/player_page.h"

#include "platform/web_player/player_scheme_handler.h"

namespace {

// A page for a new window that never shows: its first navigation is the URL
// the movie wanted, which goes to the host instead.
class CatchingPage : public QWebEnginePage {
public:
    CatchingPage(QWebEngineProfile* profile, std::function<void(const QString&)> on_url)
        : QWebEnginePage(profile)
        , on_url_(std::move(on_url))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool) override
    {
        if (on_url_)
            on_url_(url.toString());
        deleteLater();
        return false;
    }

private:
    std::function<void(const QString&)> on_url_;
};

} // namespace

PlayerPage::PlayerPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent)
{
}

bool PlayerPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    // Only our own page loads here; the movie's navigation is a URL request.
    if (url.toString() == QLatin1String(PlayerSchemeHandler::kPageUrl) && type == NavigationTypeTyped)
        return true;
    if (on_url)
        on_url(url.toString());
    return false;
}

QWebEnginePage* PlayerPage::createWindow(WebWindowType) { return new CatchingPage(profile(), on_url); }

void PlayerPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int, const QString&)
{
    if (on_message)
        on_message(message);
}
