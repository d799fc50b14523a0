/*
 * Blends a movie's current frame over a 32-bit offscreen world and can then derive a mask from the
 * blended result. DrawToGWorld asks the movie for the frame twice, once for the byte count and
 * once for the pixels, so nothing is written to the world until the whole frame has been fetched.
 * The mask is filled last because it is read from the world, not from the frame.
 */
#include "publish/qt_movie_drawing.h"

#include <algorithm>
#include <vector>

namespace {

// src over dst, one 8-bit channel.
std::uint8_t Over(std::uint32_t src, std::uint32_t dst, std::uint32_t alpha)
{
    // Adding 127 before the division rounds to the nearest value: src 200 over dst 100 at alpha
    // 128 gives (25600 + 12700 + 127) / 255 = 150.
    return static_cast<std::uint8_t>((src * alpha + dst * (255 - alpha) + 127) / 255);
}

// Rows of that many bytes a pixel fit the world's pixel map.
bool Holds(const GWorld& world, std::size_t pixelBytes)
{
    return world.HasPixMap() && world.Width() > 0 && world.Height() > 0
        && world.rowBytes >= std::size_t(world.Width()) * pixelBytes
        && world.pixels.size() >= std::size_t(world.rowBytes) * std::size_t(world.Height());
}

// Covers the area both worlds share, counted from their first pixels; mask pixels beyond it keep
// their old bytes.
void FillMask(const GWorld& world, GWorld& mask)
{
    const std::int32_t width = std::min(world.Width(), mask.Width());
    const std::int32_t height = std::min(world.Height(), mask.Height());
    const std::size_t maskPixel = mask.depth == 8 ? 1 : 4;
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* in = world.pixels.data() + std::size_t(y) * world.rowBytes;
        std::uint8_t* out = mask.pixels.data() + std::size_t(y) * mask.rowBytes;
        for (std::int32_t x = 0; x < width; ++x, in += 4, out += maskPixel) {
            // Opaque white is the part of the picture that is left out.
            const bool white = in[0] == 0xFF && in[1] == 0xFF && in[2] == 0xFF && in[3] == 0xFF;
            std::fill_n(out, maskPixel, white ? 0 : 255);
        }
    }
}

} // namespace

bool DrawToGWorld(QtMovie& movie, GWorld* world, const QtMovieRect* box, GWorld* mask)
{
    if (!world || world->depth != 32 || !Holds(*world, 4))
        return false;
    QtMovieRect place{0, 0, 0, 0};
    if (box) {
        place = *box;
    } else {
        movie.GetSize(place.right, place.bottom);
    }
    // The box moved to the origin, so the movie sees only its size; place.top and place.left come
    // back in when a pixel's row and column are worked out.
    const QtMovieRect size{0, 0, place.bottom - place.top, place.right - place.left};
    const std::uint32_t count = movie.DrawFrame(0, nullptr, &size, nullptr, 32);
    if (count == 0)
        return false;
    std::vector<std::uint8_t> rgba(count);
    if (movie.DrawFrame(0, rgba.data(), &size, nullptr, 32) != count)
        return false;

    const std::int32_t width = size.right, height = size.bottom;
    for (std::int32_t y = 0; y < height; ++y) {
        // World coordinates become a row index here: place.top 10 in a world whose top is -5 puts
        // the first row at 15.
        const std::int32_t row = place.top + y - world->top;
        if (row < 0 || row >= world->Height())
            continue;
        for (std::int32_t x = 0; x < width; ++x) {
            const std::int32_t column = place.left + x - world->left;
            if (column < 0 || column >= world->Width())
                continue;
            const std::uint8_t* in = rgba.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
            std::uint8_t* out = world->pixels.data() + std::size_t(row) * world->rowBytes + std::size_t(column) * 4;
            const std::uint32_t a = in[3];
            // A, R, G, B: a picture's transparent parts show the world.
            out[0] = static_cast<std::uint8_t>(a + (out[0] * (255 - a) + 127) / 255);
            out[1] = Over(in[0], out[1], a);
            out[2] = Over(in[1], out[2], a);
            out[3] = Over(in[2], out[3], a);
        }
    }
    if (mask && Holds(*mask, mask->depth == 8 ? 1 : 4))
        FillMask(*world, *mask);
    return true;
}
