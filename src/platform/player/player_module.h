// The preview's player as a module (lib/quillet/libquillet-web-player.so):
// the web engine behind it is large, so the application loads it with the
// first preview or video export rather than at start-up.
#pragma once

#include <string>

class PlayerHost;
class SwfFrameRenderer;

// The module's entries. The interface's version is part of each name, so a
// module of another build is refused rather than called.
#define QUILLET_PLAYER_MODULE_PREPARE "QuilletPreparePlayer1"
#define QUILLET_PLAYER_MODULE_HOST "QuilletMakePlayerHost1"
#define QUILLET_PLAYER_MODULE_RENDERER "QuilletMakeFrameRenderer1"
// Before the first player: the engine's environment and our URL scheme.
using PreparePlayerFunction = void (*)();
// New objects that play with the player files in that folder (UTF-8).
using MakePlayerHostFunction = PlayerHost* (*)(const char* ruffleFolder);
using MakeFrameRendererFunction = SwfFrameRenderer* (*)(const char* ruffleFolder);

// Installs factories for the preview's player and the video export's
// renderer that load the module when first asked. When it cannot be loaded,
// the preview and the export fail with the reason; nothing else changes.
void InstallPlayerModule();
