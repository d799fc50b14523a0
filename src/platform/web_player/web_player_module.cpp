// The preview's player module: the entries the application finds with
// LoadableModule. Only this module (and the player program) links the web
// engine.
#include <new>

#include "platform/player/player_module.h"
#include "platform/web_player/web_frame_renderer.h"
#include "platform/web_player/web_player_host.h"

#define QUILLET_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

QUILLET_MODULE_ENTRY void QuilletPreparePlayer1() { WebPlayerHost::PrepareProcess(); }

QUILLET_MODULE_ENTRY PlayerHost* QuilletMakePlayerHost1(const char* ruffleFolder)
{
    return new (std::nothrow) WebPlayerHost(std::filesystem::path(ruffleFolder));
}

QUILLET_MODULE_ENTRY SwfFrameRenderer* QuilletMakeFrameRenderer1(const char* ruffleFolder)
{
    return new (std::nothrow) WebFrameRenderer(std::filesystem::path(ruffleFolder));
}
