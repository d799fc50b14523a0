// The smallest movies the preview tests hand to a window or a player.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace apptest {

// An uncompressed movie of one frame at 12 frames a second on a stage of
// width x height twips, its rectangle's fields `bits` wide, with the tags of
// `frame` before the end tag: all a window reads of a movie is its head.
inline std::vector<std::uint8_t> MovieHead(
    std::int64_t width, std::int64_t height, int bits = 16, std::initializer_list<std::uint8_t> frame = {})
{
    std::vector<std::uint8_t> rect;
    int used = 0;
    auto put = [&](std::uint32_t value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (used == 0)
                rect.push_back(0);
            if ((value >> i) & 1)
                rect.back() |= std::uint8_t(0x80 >> used);
            used = (used + 1) % 8;
        }
    };
    put(std::uint32_t(bits), 5);
    for (std::int64_t v : {std::int64_t{0}, width, std::int64_t{0}, height})
        put(std::uint32_t(v), bits);
    std::vector<std::uint8_t> movie;
    movie.reserve(8 + rect.size() + 4 + frame.size() + 2);
    movie.insert(movie.end(), {'F', 'W', 'S', 6, 0, 0, 0, 0});
    movie.insert(movie.end(), rect.begin(), rect.end());
    movie.insert(movie.end(), {0, 12, 1, 0}); // 12 frames a second, one frame
    movie.insert(movie.end(), frame.begin(), frame.end());
    movie.insert(movie.end(), {0, 0}); // the end tag
    movie[4] = std::uint8_t(movie.size());
    return movie;
}

} // namespace apptest
