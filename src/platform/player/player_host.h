// Plays one movie at a time for the preview. The movie is handed as bytes
// with its bare file name, so the player sees no files of ours; the URLs the
// movie asks to open come back through the handler and never reach the view.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

class PlayerHost {
public:
    using UrlHandler = std::function<void(const std::string& url)>;

    virtual ~PlayerHost() = default;

    // Replaces any movie shown by this one, at width x height pixels. False
    // with a reason for the user when the player cannot take or start it.
    virtual bool Load(
        std::span<const std::uint8_t> movie, const std::string& fileName, int width, int height, std::string& reason)
        = 0;
    virtual void Unload() = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Resize(int width, int height) = 0;
    // Puts the player's view into the toolkit's widget it is to fill; a
    // player without a view (or a run without widgets) ignores it.
    virtual void Embed(void* parentWidget) { }

    void SetUrlHandler(UrlHandler handler) { url_handler_ = std::move(handler); }

protected:
    // A movie asked to open a URL: only the handler decides what happens.
    void RequestUrl(const std::string& url)
    {
        if (url_handler_)
            url_handler_(url);
    }

private:
    UrlHandler url_handler_;
};

// Where the preview's player comes from. A build with a web view installs
// its factory at start-up; without one the player is a stand-in whose loads
// fail with the reason, so the rest of the application goes on.
using PlayerHostFactory = std::function<std::unique_ptr<PlayerHost>()>;
void SetPlayerHostFactory(PlayerHostFactory factory);
std::unique_ptr<PlayerHost> MakePlayerHost();
