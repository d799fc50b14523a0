// The movie player behind the video export: Ruffle, installed with the
// application, in a web view that is never shown, on a clock of its own
// that moves only when a frame is asked for. Whatever the machine's speed,
// the picture of frame k is the one the movie shows k − 1 frame periods
// after its first frame.
#pragma once

#include <QString>
#include <filesystem>
#include <memory>

#include "platform/player/swf_frame_renderer.h"

class QVariant;
class QWebEngineProfile;
class QWebEngineView;
class PlayerPage;
class PlayerSchemeHandler;

class WebFrameRenderer : public SwfFrameRenderer {
public:
    // How long one frame may take, and opening the movie (on a crowded
    // machine the preview's QUILLET_PLAYER_LOAD_SECONDS gives longer).
    static constexpr int kFrameLimitMs = 10000;
    static constexpr int kLoadLimitMs = 30000;
    // The largest stage the player is asked to draw.
    static constexpr int kMaxStage = 8192;

    explicit WebFrameRenderer(std::filesystem::path ruffle_folder);
    ~WebFrameRenderer() override;
    WebFrameRenderer(const WebFrameRenderer&) = delete;
    WebFrameRenderer& operator=(const WebFrameRenderer&) = delete;

    bool Open(
        std::span<const std::uint8_t> movie, int width, int height, bool transparent, std::string& reason) override;
    bool RenderFrame(std::uint32_t frame, std::vector<std::uint8_t>& rgba, std::string& reason) override;
    FrameCosts Costs() const override { return costs_; }

private:
    struct Call;
    // Runs a script in the page and waits for its value, at most limitMs.
    bool Evaluate(const QString& script, int limitMs, QVariant& value, std::string& reason);
    // The movie time of animation frame `tick`, in milliseconds, as the
    // page is given it.
    QString TickTime(std::uint64_t tick) const;
    // Hands the player its next animation frame; drew tells whether it drew
    // a picture then.
    bool Tick(int limitMs, bool& drew, std::string& reason);
    void OnMessage(const QString& message);
    void Fail(const QString& reason);

    std::filesystem::path ruffle_folder_;
    QWebEngineProfile* profile_ = nullptr;
    PlayerSchemeHandler* handler_ = nullptr;
    PlayerPage* page_ = nullptr;
    QWebEngineView* view_ = nullptr;
    QString token_;
    std::shared_ptr<Call> waiting_; // the call being waited for
    bool loaded_ = false;
    QString failure_; // set once the page has failed for good
    int load_limit_ms_ = kLoadLimitMs;

    int width_ = 0; // the picture
    int height_ = 0;
    int stage_width_ = 0; // the movie's frame, of which the picture is the top left
    int stage_height_ = 0;
    double period_ms_ = 0;
    std::uint64_t ticks_ = 0; // animation frames handed to the player
    std::uint64_t first_tick_ = 0; // the one that drew the first frame
    std::uint32_t shown_ = 0; // the frame whose picture last_ holds
    std::vector<std::uint8_t> last_;
    FrameCosts costs_;
};
