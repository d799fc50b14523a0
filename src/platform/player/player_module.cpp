#include "platform/player/player_module.h"

#include <mutex>

#include "core/loadable_module.h"
#include "core/path.h"
#include "platform/player/player_host.h"
#include "platform/player/swf_frame_renderer.h"
#include "platform/player/unavailable_player_host.h"

namespace {

// The two make functions are both set or both null once loading is over, so a factory need only
// test its own.
struct PlayerModule {
    LoadableModule module;
    MakePlayerHostFunction make_host = nullptr;
    MakeFrameRendererFunction make_renderer = nullptr;
    std::string ruffle_folder;
    std::string failure;
};

// Loaded at the first player asked for, on the toolkit's thread like every
// player; a module that cannot be loaded leaves the reason for every later
// request.
const PlayerModule& Module()
{
    static PlayerModule loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        std::string reason;
        PreparePlayerFunction prepare = nullptr;
        if (loaded.module.Open("quillet-web-player", reason)) {
            prepare
                = reinterpret_cast<PreparePlayerFunction>(loaded.module.Symbol(QUILLET_PLAYER_MODULE_PREPARE, reason));
            loaded.make_host
                = reinterpret_cast<MakePlayerHostFunction>(loaded.module.Symbol(QUILLET_PLAYER_MODULE_HOST, reason));
            loaded.make_renderer = reinterpret_cast<MakeFrameRendererFunction>(
                loaded.module.Symbol(QUILLET_PLAYER_MODULE_RENDERER, reason));
        }
        // All three entries are required. A module with only some of them counts as not loaded, so
        // nothing is made by an engine that was not prepared.
        if (!prepare || !loaded.make_host || !loaded.make_renderer) {
            loaded.make_host = nullptr;
            loaded.make_renderer = nullptr;
            loaded.failure = "The preview's player could not be loaded: " + reason + ".";
            return;
        }
        // Runs once and before any make function, since callers get the module only after
        // call_once has finished.
        prepare();
        std::string root;
        GetResourceRoot().GetNativePath(root);
        loaded.ruffle_folder = root + "/player/ruffle";
    });
    return loaded;
}

} // namespace

void InstallPlayerModule()
{
    SetPlayerHostFactory([]() -> std::unique_ptr<PlayerHost> {
        const PlayerModule& module = Module();
        if (!module.make_host)
            return std::make_unique<UnavailablePlayerHost>(module.failure);
        // The module returns a bare pointer, which the unique_ptr owns from here on. Null means
        // the module loaded but made no player, hence the different message below.
        if (PlayerHost* host = module.make_host(module.ruffle_folder.c_str()))
            return std::unique_ptr<PlayerHost>(host);
        return std::make_unique<UnavailablePlayerHost>("The preview's player could not be started.");
    });
    SetSwfFrameRendererFactory([]() -> std::unique_ptr<SwfFrameRenderer> {
        const PlayerModule& module = Module();
        if (!module.make_renderer)
            return std::make_unique<UnavailableSwfFrameRenderer>(module.failure);
        if (SwfFrameRenderer* renderer = module.make_renderer(module.ruffle_folder.c_str()))
            return std::unique_ptr<SwfFrameRenderer>(renderer);
        return std::make_unique<UnavailableSwfFrameRenderer>("The movie player could not be started.");
    });
}
