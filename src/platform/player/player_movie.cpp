/*
 * Reads a movie's stage size and its bytes, and works out the size to show it at. The functions
 * share no state; the two that read files report failure through their result codes.
 */
#include "platform/player/player_movie.h"

#include <algorithm>
#include <cstdio>

#include "swf/swf_file_reader.h"

namespace player_movie {

// Writes width and height only for kOk.
StageResult ReadStage(const Path& path, int32_t* width, int32_t* height)
{
    int32_t w = 0, h = 0;
    {
        SwfFileReader reader;
        if (!reader.Open(path, true))
            return StageResult::kNotSwf;
        reader.FrameSize(w, h);
    }
    // For example 11000 x 8000 twips become 550 x 400 pixels, while a side of 19 twips becomes 0
    // and gives kBadStage.
    w /= 20;
    h /= 20;
    if (w <= 0 || h <= 0 || w > kMaxStagePixels || h > kMaxStagePixels)
        return StageResult::kBadStage;
    *width = w;
    *height = h;
    return StageResult::kOk;
}

void FitStage(
    int32_t width, int32_t height, int32_t room_width, int32_t room_height, int32_t* shown_width, int32_t* shown_height)
{
    // Sides below 1 count as 1, so no division by zero follows; 64 bits keep the products from
    // overflowing.
    int64_t w = std::max(width, 1), h = std::max(height, 1);
    const int64_t room_w = std::max(room_width, 1), room_h = std::max(room_height, 1);
    if (w > room_w || h > room_h) {
        // The side that is shortest of room sets the scale; the other is
        // rounded down, so the whole stays within the room.
        if (w * room_h >= h * room_w) {
            // For 800 x 600 in a room of 400 x 400, 320000 >= 240000, so the width rules and the
            // height becomes 600 * 400 / 800 = 300.
            h = std::max<int64_t>(1, h * room_w / w);
            w = room_w;
        } else {
            w = std::max<int64_t>(1, w * room_h / h);
            h = room_h;
        }
    }
    *shown_width = int32_t(w);
    *shown_height = int32_t(h);
}

// Appends to movie, and the cap counts what it already holds. On failure the bytes read so far
// stay in it.
BytesResult ReadBytes(const Path& path, std::vector<std::uint8_t>* movie)
{
    FILE* file = path.OpenFile("rb");
    if (!file)
        return BytesResult::kUnreadable;
    std::uint8_t buffer[65536];
    size_t got = 0;
    bool too_large = false;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        if (movie->size() + got > kMaxMovieBytes) {
            too_large = true;
            break;
        }
        movie->insert(movie->end(), buffer, buffer + got);
    }
    // fread gives 0 both at the end and on an error; only ferror tells them apart, and it must be
    // asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return BytesResult::kUnreadable;
    return too_large ? BytesResult::kTooLarge : BytesResult::kOk;
}

} // namespace player_movie
