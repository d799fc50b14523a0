// A player that plays nothing and writes down every call, for tests of the
// windows and commands above it. It can be told to refuse loads, and stands
// in for a movie that asks to open a URL.
#pragma once

#include <string>
#include <vector>

#include "platform/player/player_host.h"

class RecordingPlayerHost : public PlayerHost {
public:
    bool Load(std::span<const std::uint8_t> movie, const std::string& fileName, int width, int height,
        std::string& reason) override;
    void Unload() override;
    void Play() override;
    void Pause() override;
    void Resize(int width, int height) override;

    // The movie asks for this URL.
    void AskForUrl(const std::string& url) { RequestUrl(url); }

    // "load NAME WxH BYTES", "unload", "play", "pause", "resize WxH".
    std::vector<std::string> calls;
    std::vector<std::uint8_t> last_movie;
    // When not empty, every load fails with this reason.
    std::string refusal;
};
