// Serves everything the preview page may load, from our own scheme: the
// page, the player's files from the installed folder, and the movie's bytes
// from memory. Nothing else exists for the page.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWebEngineUrlSchemeHandler>
#include <filesystem>

class PlayerSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    static constexpr const char* kScheme = "quillet-player";
    // The page's own address; every other file is relative to it.
    static constexpr const char* kPageUrl = "quillet-player://player/index.html";

    PlayerSchemeHandler(std::filesystem::path ruffle_folder, QObject* parent);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

    void SetPage(QByteArray page) { page_ = std::move(page); }
    void SetMovie(QByteArray movie) { movie_ = std::move(movie); }
    void ClearMovie() { movie_.clear(); }

private:
    std::filesystem::path ruffle_folder_;
    QByteArray page_;
    QByteArray movie_;
};
