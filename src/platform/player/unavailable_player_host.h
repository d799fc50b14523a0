// The player of a build without a web view: every load fails with a reason
// that tells the user how to get the preview.
#pragma once

#include "platform/player/player_host.h"

class UnavailablePlayerHost : public PlayerHost {
public:
    explicit UnavailablePlayerHost(std::string reason);

    bool Load(std::span<const std::uint8_t>, const std::string&, int, int, std::string& reason) override;
    void Unload() override { }
    void Play() override { }
    void Pause() override { }
    void Resize(int, int) override { }

    static const char* const kNotBuilt;

private:
    std::string reason_;
};
