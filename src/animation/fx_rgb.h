#pragma once
// Colours as effects keep them, 0x00BBGGRR with red in the low byte, and
// their parts.
#include <cstdint>

namespace fxrgb {

// The 8-bit part of a colour that starts at bit `shift`: 0 for red, 8 for
// green, 16 for blue.
constexpr std::uint8_t Channel(std::uint32_t colour, int shift) { return static_cast<std::uint8_t>(colour >> shift); }

} // namespace fxrgb

// A colour 0x00BBGGRR split into its parts; the top byte is ignored.
struct FxRgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    static constexpr FxRgb Of(std::uint32_t colour)
    {
        return {
            .red = fxrgb::Channel(colour, 0), .green = fxrgb::Channel(colour, 8), .blue = fxrgb::Channel(colour, 16)};
    }
};
