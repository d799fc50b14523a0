/*
 * Checks that OctreeQuantizer reduces RGB pixels to a palette of limited size and one index byte
 * per pixel. Colours are gathered in a tree whose leaves are merged until they fit the limit; the
 * leaf averages become the palette, and each pixel is mapped to an entry. The Quantize helper
 * wraps the call and returns palette and indices as vectors, so small cases can be compared
 * exactly and large ones by their limits and averages.
 */
#include "core/octree_quantizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Both vectors stay empty when the quantizer returns null.
struct Result {
    std::vector<uint8_t> palette; // 4 bytes an entry
    std::vector<uint8_t> indices;
};

Result Quantize(const std::vector<uint8_t>& rgb, uint32_t maxColours)
{
    OctreeQuantizer q;
    // The filler is nonzero, so the zero expected in the fourth byte of an entry must come from
    // the quantizer.
    std::vector<uint8_t> palette(size_t(maxColours) * 4, 0xCC);
    uint32_t count = 999;
    // The pixels are passed as a picture one row high, whose width is the pixel count.
    const uint32_t pixels = uint32_t(rgb.size() / 3);
    std::unique_ptr<uint8_t[]> indices(q.Quantize(rgb.data(), pixels, 1, 24, maxColours, palette.data(), &count));
    Result r;
    if (indices == nullptr)
        return r;
    // Only the entries reported in count are kept; the rest of the buffer still holds filler.
    r.palette.assign(palette.begin(), palette.begin() + count * 4);
    r.indices.assign(indices.get(), indices.get() + pixels);
    return r;
}

} // namespace

TEST(OctreeQuantizer, BuildsThePaletteFromLeafAverages)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> rgb;
        uint32_t maxColours;
        std::vector<uint8_t> palette;
        std::vector<uint8_t> indices;
    };
    // Red values 10 and 11 differ only in the lowest bit, so they share a leaf and average 10.5,
    // stored as 11. In the two ordering cases the palette follows the tree and not the input, so
    // the first pixel gets index 1. The last average is (0 + 255 + 255) / 3 = 170.
    const Case cases[] = {
        {"one colour", {10, 20, 30, 10, 20, 30, 10, 20, 30}, 256, {10, 20, 30, 0}, {0, 0, 0}},
        {"lowest bits share a leaf, rounded half up", {10, 20, 30, 11, 20, 30}, 256, {11, 20, 30, 0}, {0, 0}},
        {"tree slot order puts black first", {255, 255, 255, 0, 0, 0}, 256, {0, 0, 0, 0, 255, 255, 255, 0}, {1, 0}},
        {"blue bits lead the child index", {0, 0, 255, 255, 0, 0}, 256, {255, 0, 0, 0, 0, 0, 255, 0}, {1, 0}},
        {"one entry is the average of everything", {0, 0, 0, 255, 255, 255, 255, 255, 255}, 1, {170, 170, 170, 0},
            {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Result r = Quantize(c.rgb, c.maxColours);
        EXPECT_EQ(r.palette, c.palette);
        EXPECT_EQ(r.indices, c.indices);
    }
}

TEST(OctreeQuantizer, ATieGoesToTheEarlierEntry)
{
    const uint8_t palette[] = {0, 0, 0, 0, 100, 0, 0, 0, 100, 0, 0, 0};
    EXPECT_EQ(OctreeQuantizer::Nearest(palette, 3, 50, 0, 0), 0);
    // Indices count from the pointer passed in, so the second entry of the full palette is 0 here.
    EXPECT_EQ(OctreeQuantizer::Nearest(palette + 4, 2, 50, 0, 0), 0); // the two equal entries
    // 51 is 49 away from 100 but 51 away from 0, so the tie is broken.
    EXPECT_EQ(OctreeQuantizer::Nearest(palette, 3, 51, 0, 0), 1);
    EXPECT_EQ(OctreeQuantizer::Nearest(palette, 3, 300, -4, 0), 1); // clamped to 255, 0
}

TEST(OctreeQuantizer, APixelMergedAwayTakesTheNearestLeaf)
{
    // With two colours allowed, the single 50 is folded into the black leaf,
    // whose average becomes (1 + 50) / 3 = 17; 50 then maps to it.
    Result r = Quantize({0, 0, 0, 0, 0, 0, 100, 0, 0, 100, 0, 0, 50, 0, 0}, 2);
    EXPECT_EQ(r.palette, (std::vector<uint8_t>{17, 0, 0, 0, 100, 0, 0, 0}));
    // The pixel of 50 is 33 away from 17 and 50 away from 100, hence index 0.
    EXPECT_EQ(r.indices, (std::vector<uint8_t>{0, 0, 1, 1, 0}));
}

TEST(OctreeQuantizer, ManyColoursStayWithinTheLimits)
{
    std::vector<uint8_t> rgb;
    // The steps give 86 × 52 × 37 = 165,464 distinct colours, far more than the palette can hold.
    for (int r = 0; r < 256; r += 3)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 7)
                rgb.insert(rgb.end(), {uint8_t(r), uint8_t(g), uint8_t(b)});
    Result r = Quantize(rgb, 256);
    EXPECT_GT(r.palette.size(), 0u);
    EXPECT_LE(r.palette.size(), 256u * 4);
    const uint32_t count = uint32_t(r.palette.size() / 4);
    // An assertion stops at the first bad index instead of reporting thousands.
    for (uint8_t index : r.indices)
        ASSERT_LT(index, count);
}

TEST(OctreeQuantizer, TheNodeLimitKeepsEveryPixelsWeight)
{
    // 64 × 64 × 64 distinct colours make far more than the 65,536 nodes the
    // tree may hold, so it is reduced while the pixels come in. Reduced to
    // one entry, the palette is the average of all of them: red 0, 2 … 126
    // (63), green 0, 4 … 252 (126), blue 1, 3 … 127 (64), each sum exactly
    // 262,144 times the mean.
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t(64) * 64 * 64 * 3);
    for (int r = 0; r < 64; ++r)
        for (int g = 0; g < 64; ++g)
            for (int b = 0; b < 64; ++b)
                rgb.insert(rgb.end(), {uint8_t(2 * r), uint8_t(4 * g), uint8_t(2 * b + 1)});
    Result one = Quantize(rgb, 1);
    EXPECT_EQ(one.palette, (std::vector<uint8_t>{63, 126, 64, 0}));
    // Also shows that there is one index for each of the 262,144 pixels.
    EXPECT_EQ(std::count(one.indices.begin(), one.indices.end(), 0), 262144);
}

TEST(OctreeQuantizer, EmptyPicturesAndZeroColoursGiveNothing)
{
    OctreeQuantizer q;
    uint8_t palette[4];
    // Starts nonzero so that the check below proves the count is reset even when nothing is
    // returned.
    uint32_t count = 7;
    uint8_t px[3] = {1, 2, 3};
    EXPECT_EQ(q.Quantize(px, 0, 1, 24, 256, palette, &count), nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(q.Quantize(px, 1, 1, 24, 0, palette, &count), nullptr);
}
