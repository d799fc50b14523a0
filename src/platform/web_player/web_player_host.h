// The preview's player: Ruffle, installed with the application, running in
// a web view. The view's page comes from our own scheme only; the movie is
// handed to Ruffle as bytes with its bare file name. The page is started
// with the first movie and kept: later movies are only handed to it.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "platform/player/player_host.h"

class QWebEngineProfile;
class QWebEngineView;
class QWidget;
class PlayerPage;
class PlayerSchemeHandler;

class WebPlayerHost : public PlayerHost {
public:
    // How long a load may take before it counts as failed. On a very slow
    // or crowded machine QUILLET_PLAYER_LOAD_SECONDS (1 to 600) in the
    // environment gives the player longer.
    static constexpr int kLoadLimitMs = 30000;
    static constexpr const char* kLoadLimitVariable = "QUILLET_PLAYER_LOAD_SECONDS";

    explicit WebPlayerHost(std::filesystem::path ruffle_folder);
    ~WebPlayerHost() override;

    bool Load(std::span<const std::uint8_t> movie, const std::string& fileName, int width, int height,
        std::string& reason) override;
    void Unload() override;
    void Play() override;
    void Pause() override;
    void Resize(int width, int height) override;
    void Embed(void* parentWidget) override;

    QWebEngineView* View() const { return view_; }
    // How often the player's page was started: once for the first movie,
    // again only after a load failed or the page's process stopped.
    int PageStarts() const { return page_starts_; }

    // Process set-up, in this order: before QApplication exists, the
    // environment and our scheme; after it, the factories for the preview
    // and for the video export.
    static void PrepareProcess();
    static void Install();
    // Where the installed player's files are.
    static std::filesystem::path DefaultRuffleFolder();

private:
    enum class State { Idle, Loading, Loaded, Failed };
    void OnMessage(const QString& message);
    void Finish(State state, const QString& reason);
    void Run(const char* script);

    std::filesystem::path ruffle_folder_;
    QWebEngineProfile* profile_ = nullptr;
    PlayerSchemeHandler* handler_ = nullptr;
    PlayerPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QString token_;
    State state_ = State::Idle;
    QString failure_;
    class QEventLoop* waiting_ = nullptr;
    int load_limit_ms_ = kLoadLimitMs;
    // The page runs with its player's code loaded and takes movies by script.
    bool page_ready_ = false;
    int page_starts_ = 0;
};
