#pragma once
// Reduces a 24-bit picture to a palette of at most a given number of colours
// (at most 256, the index being one byte) with a colour octree, and maps every
// pixel to its nearest palette entry.
#include <cstdint>
#include <memory>

class OctreeQuantizer {
public:
    OctreeQuantizer();
    ~OctreeQuantizer();

    // pixels: width × height pixels of 3 bytes (bitsPerPixel is not
    // consulted). palette: room for maxColours entries of 4 bytes (the pixel's
    // three bytes in their own order, then 0). Returns a new[] array of
    // width × height indices and sets paletteCount; null (count 0) for an empty
    // picture or a maxColours below 1.
    uint8_t* Quantize(const uint8_t* pixels, uint32_t width, uint32_t height, uint16_t bitsPerPixel,
        uint32_t maxColours, uint8_t* palette, uint32_t* paletteCount);

    // The index of the palette entry nearest to (c0, c1, c2) by squared
    // distance, each channel clamped to 0..255; the first of equally near
    // entries wins.
    static uint8_t Nearest(const uint8_t* palette, uint32_t count, int32_t c0, int32_t c1, int32_t c2);

    struct Node;

private:
    void AddColor(uint8_t first, uint8_t second, uint8_t third);
    void Reduce(Node* node, uint32_t threshold);
    uint32_t GetPalette(const Node* node, uint8_t* entries, uint32_t room) const;
    void DeleteSubtree(std::unique_ptr<Node>& node);

    std::unique_ptr<Node> root_;
    int32_t nodeCount_ = 0;
    int32_t leafCount_ = 0;
};
