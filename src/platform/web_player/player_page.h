// The web page that runs the player. It reports the page's messages to the
// host and never leaves our scheme: navigations and new windows the movie
// asks for become URL requests for the host's policy.
#pragma once

#include <QString>
#include <QWebEnginePage>
#include <functional>

class PlayerPage : public QWebEnginePage {
public:
    PlayerPage(QWebEngineProfile* profile, QObject* parent);

    // A message the page's own script logged.
    std::function<void(const QString&)> on_message;
    // A URL the movie asked to open.
    std::function<void(const QString&)> on_url;

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(
        JavaScriptConsoleMessageLevel level, const QString& message, int line, const QString& source) override;
};
