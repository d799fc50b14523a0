#pragma once
// The outside components that projectors, screen savers and installers are
// made from and that Quillet cannot make itself: the stand-alone players and
// the two bundle templates. They are looked for in the components folder
// first (the user's setting, or $XDG_DATA_HOME/quillet/components), then in
// the installed data tree, both laid out alike:
//   rsrc/SAfp/2200.*  the Mac stand-alone player (its data)
//   rsrc/SAfp/2201.*  the Mac stand-alone player's resources
//   rsrc/SAfp/2202.*  the Windows stand-alone player
//   ss_tmp/           the screen saver template
//   ssin_tmp/         the installer template
#include <cstdint>
#include <string>

#include "core/app_services.h"
#include "core/path.h"

enum PublishComponent : std::int32_t {
    kComponentMacPlayer,
    kComponentMacPlayerResources,
    kComponentWindowsPlayer,
    kComponentSaverTemplate,
    kComponentInstallerTemplate,
    kPublishComponentCount,
};

struct PublishComponentLookup {
    bool found = false;
    // The template folder, or the folder whose rsrc/ held the player.
    Path location;
    // When nothing was found: what was expected, and where.
    std::wstring expected;
};

// What the component is, for lists and messages ("Windows player").
const wchar_t* PublishComponentTitle(PublishComponent which);
// The folder searched first: the setting, or the default when it is empty.
Path PublishComponentsFolder(const Path& setting);
PublishComponentLookup FindPublishComponent(PublishComponent which, const Path& setting);
// A player's bytes (release with ReleaseAppResource); null for a folder
// component or when none is found, and then `lookup` says what was expected.
AppResourceHandle LoadPublishComponent(PublishComponent which, const Path& setting, PublishComponentLookup* lookup);
