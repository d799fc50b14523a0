#pragma once
// Projectors: a stand-alone player with the movie appended and a trailer by
// which the player finds it. Quillet ships no players; the stubs come from
// the components folder (publish_components.h).
//
// Windows: the player, the movie, 56 34 12 FA and the movie's length, both
// little-endian. Mac: the player's data, the movie, the length big-endian and
// FA 12 34 56; the player's resources and the Finder information ('APPL',
// 'SWF2') go into the AppleDouble sidecar "._name".
#include <cstdint>
#include <string>

#include "core/path.h"

class swf_projector;

inline constexpr std::uint32_t kProjectorMarker = 0xFA123456;
// The memory sizes a Mac projector asks for: the movie's length within these.
inline constexpr std::uint32_t kProjectorLeastMemory = 0x700000; // 7 MiB
inline constexpr std::uint32_t kProjectorMostMemory = 0x3200000; // 50 MiB

struct ProjectorOptions {
    // Overwrite an existing target.
    bool replace = false;
    // Where the players are looked for first (empty: the default folder).
    Path components_folder;
};

// Each writes the projector beside the target and renames it into place, so
// a failure keeps the old target and leaves nothing half-written. True when
// written; otherwise failure (when given) says why.
bool WriteWindowsProjector(const Path& movie, const Path& target, const swf_projector& settings,
    const ProjectorOptions& options, std::wstring* failure = nullptr);
bool WriteMacProjector(const Path& movie, const Path& target, const swf_projector& settings,
    const ProjectorOptions& options, std::wstring* failure = nullptr);
