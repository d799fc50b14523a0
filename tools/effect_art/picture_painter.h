// Draws a bitmap of the effect art from its description: a burst of rays,
// a flame or a puff of smoke, each from the seeded random numbers of the
// program's one random source, so every build draws the same pixels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "picture_source.h"

// RGBA, rows top down, the colour already multiplied by the alpha: what a
// DefineBitsLossless2 holds, and the picture flattened on black where the
// alpha is dropped.
struct ArtPicture {
    std::int32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    std::uint8_t Alpha(std::int32_t x, std::int32_t y) const
    {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3];
    }
};

class PicturePainter {
public:
    // Checks the description against its kind (every key present, none
    // unknown, each within range, the drawing clear of the picture's edges
    // where the kind wants it so) and draws it. False with the message in
    // *error.
    static bool Paint(const PictureSource& source, ArtPicture* picture, std::string* error);
};
