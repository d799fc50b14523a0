// The line syntax shared by the effect art sources: one statement a line,
// words separated by blanks, "#" to the end of the line a comment, integers
// in decimal and colours as RRGGBB or RRGGBBAA in hex.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ArtColour {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const ArtColour&) const = default;
};

struct ArtLine {
    int number = 0; // from 1
    std::vector<std::string_view> words;
};

// Source files larger than this, or with longer lines, are refused.
constexpr std::size_t kMaxArtSourceBytes = 256 * 1024;
constexpr std::size_t kMaxArtLineLength = 400;

// The statements of a source text, blank and comment lines left out. False,
// with the message in *error, for text holding a NUL or an overlong line.
bool SplitArtLines(std::string_view text, std::vector<ArtLine>* lines, std::string* error);

// A whole word as an integer within [low, high].
bool ParseArtInt(std::string_view word, std::int32_t low, std::int32_t high, std::int32_t* value);
// A whole word as RRGGBB (opaque) or RRGGBBAA.
bool ParseArtColour(std::string_view word, ArtColour* colour);

// "line N: message", the form every source error takes.
std::string ArtLineError(int line, const std::string& message);
