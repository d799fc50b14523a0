#pragma once
// A drawing surface of our own in place of the platform's offscreen graphics
// worlds: a 32-bit pixel map whose pixels are stored A, R, G, B, rows top to
// bottom, each row rowBytes long. Only what the image code and its callers
// need is kept: the bounds, the pixels and the pen and colours of the port.
#include <cstdint>
#include <cwchar>
#include <string>
#include <vector>

struct RgbColor {
    uint16_t red = 0, green = 0, blue = 0;
};

struct GWorld {
    // Port bounds (top, left, bottom, right), as the callers' rectangles are.
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    uint16_t depth = 32;
    uint32_t rowBytes = 0;
    // Empty when the world has no pixel map; callers then draw nothing.
    std::vector<uint8_t> pixels;
    RgbColor foreground;
    RgbColor background;
    int16_t penX = 0, penY = 0;
    // The port's text settings: family (0, the system font), size in points
    // (0, the system size of 12) and style bits.
    int16_t textFont = 0;
    int16_t textSize = 0;
    uint16_t textFace = 0;

    int32_t Width() const { return int32_t(right) - int32_t(left); }
    int32_t Height() const { return int32_t(bottom) - int32_t(top); }
    bool HasPixMap() const { return !pixels.empty(); }
};

using GWorldPtr = GWorld*;

// Makes a world of (0, 0, width, height). Only a depth of 32 is supported,
// which is what every caller asks for. The pixels start as the background,
// opaque white. False when the size is empty or the depth is not 32.
bool CreateOffscreen(GWorldPtr* world, uint16_t width, uint16_t height, uint16_t depth);
// Frees the world and clears the caller's pointer; true. A world that is
// the current port stops being it.
bool DisposeOffscreen(GWorldPtr* world);

// The world drawing goes to; returns the previous one. Null: none.
GWorldPtr SetCurrentPort(GWorldPtr world);
GWorldPtr GetCurrentPort();

// Moves the current port's pen to (x, y), the left end of the baseline, and
// draws length characters of the text in the port's font and foreground
// colour, blended over the pixels; the pen ends after the text. Nothing is
// drawn without a current port.
void DrawTextAt(int16_t x, int16_t y, const wchar_t* text, int32_t length);
