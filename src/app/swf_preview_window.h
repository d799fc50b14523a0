// The window in which the user watches the movie just built. It holds one
// player for the whole run; closing the window only hides it and pauses the
// movie, and the next load plays again.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/window_placement.h"
#include "core/path.h"
#include "platform/player/player_host.h"
#include "ui/window.h"

class SwfPreviewWindow : public Window {
public:
    // The user pane that the player's view fills.
    static constexpr toolbox::ControlID kPlayerPane{toolbox::Code("swfv"), 0};

    SwfPreviewWindow();
    ~SwfPreviewWindow() override;

    bool OnInit() override;
    bool OnClose() override;
    bool OnSize(int32_t width, int32_t height) override;

    // The screen (usable area) the window shows on next; without one, the
    // screen it is on.
    void SetScreen(const Box& screen) { fit_screen = screen; }
    // Resizes the window's content to the stage's size, scaled down, its
    // aspect kept, where the window's frame would not fit its screen.
    bool SetSize(int32_t width, int32_t height);
    // Shows the movie in the file: its stage, in whole pixels, sizes the
    // window (resize, within its screen), the window appears (show) and the
    // movie plays (startTimer). False, with the reason kept, when the file is no SWF
    // movie or the player cannot take it.
    bool LoadMovie(const Path& path, bool resize, bool show, bool startTimer);
    // Play and pause of the movie shown.
    bool StartTimer();
    void StopTimer();

    // Why the last load failed, for the user.
    const std::string& GetLastError() const { return last_error; }
    PlayerHost* GetHost();
    bool IsPlaying() const { return playing; }

private:
    bool Fail(std::string reason);
    // Puts the player's view into the pane once the window has a peer.
    void EmbedView();

    std::unique_ptr<PlayerHost> host;
    bool loaded = false;
    bool playing = false;
    int32_t movie_width = 0, movie_height = 0;
    std::optional<Box> fit_screen;
    std::string last_error;
};
