// A description of a bitmap of the effect art, from which the tool draws
// it:
//
//   kind burst|flame|puff|star what to draw
//   size WIDTH HEIGHT          pixels
//   seed N                     the random numbers the drawing uses
//   KEY N [N...]               the kind's own numbers
//   KEY_colour RRGGBB[AA]      the kind's own colours
//
// Which keys a kind takes, and their ranges, the painter says.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "art_text.h"

class PictureSource {
public:
    static constexpr std::int32_t kMaxSide = 1024;
    static constexpr std::size_t kMaxNumbers = 4;

    // Reads the text; false with "line N: message" in *error.
    bool Parse(std::string_view text, std::string* error);

    const std::string& Kind() const { return kind_; }
    std::int32_t Width() const { return width_; }
    std::int32_t Height() const { return height_; }
    std::uint32_t Seed() const { return seed_; }

    struct Entry {
        int line = 0;
        std::vector<std::int32_t> numbers;
        bool is_colour = false;
        ArtColour colour;
    };
    // The kind's own keys as written.
    const std::map<std::string, Entry, std::less<>>& Entries() const { return entries_; }
    // The numbers or colour of a key the painter has checked.
    std::int32_t Number(std::string_view key, std::size_t index = 0) const;
    ArtColour Colour(std::string_view key) const;

private:
    std::string kind_;
    std::int32_t width_ = 0, height_ = 0;
    std::uint32_t seed_ = 0;
    std::map<std::string, Entry, std::less<>> entries_;
};
