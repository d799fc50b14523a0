// Reading a movie for the player: its stage in whole pixels and its bytes,
// within the limits of a window and of any movie we build. The preview window
// and the external player read a movie the same way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/path.h"

namespace player_movie {

// Stage sizes beyond this many pixels are no movie a window can show.
constexpr int32_t kMaxStagePixels = 8192;
// No movie we build comes near this; a larger file is not read.
constexpr size_t kMaxMovieBytes = size_t{256} << 20;

enum class StageResult { kOk, kNotSwf, kBadStage };
// The movie's stage in whole pixels (twips / 20, the fraction dropped).
StageResult ReadStage(const Path& path, int32_t* width, int32_t* height);

// The size a stage is shown at in room_width x room_height pixels: the
// stage itself when it fits, else scaled down, its aspect kept, to the
// largest size that fits (never below one pixel a side). A window larger
// than its screen would put its title bar and close button out of reach.
void FitStage(int32_t width, int32_t height, int32_t room_width, int32_t room_height, int32_t* shown_width,
    int32_t* shown_height);

enum class BytesResult { kOk, kUnreadable, kTooLarge };
// The file whole, up to kMaxMovieBytes.
BytesResult ReadBytes(const Path& path, std::vector<std::uint8_t>* movie);

} // namespace player_movie
