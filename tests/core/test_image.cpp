/*
 * Checks pixel buffers as they are created, copied, captured from an offscreen world, drawn back
 * into one and resampled, and then text drawing into such a world. Images hold packed rows of 3 or
 * 4 bytes a pixel with colour first, while a 32-bit world holds alpha first, so several tests pin
 * down the byte order at the crossing. Worlds come from CreateOffscreen and must be given back
 * through DisposeOffscreen; resampled pixels belong to the caller. The expected numbers are small
 * enough to work out by hand.
 */
#include "core/image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "core/offscreen.h"

TEST(Image, CreateComputesTheSizeFromTheDepth)
{
    Image image;
    EXPECT_TRUE(image.Create(10, 5, 24, nullptr, false));
    // 10 × 5 × 3 bytes, with no padding at the row ends. The second Create on the same image
    // replaces this size with 10 × 5 × 4 = 200.
    EXPECT_EQ(image.GetSize(), 150u);
    EXPECT_TRUE(image.Create(10, 5, 32, nullptr, false));
    EXPECT_EQ(image.GetSize(), 200u);
    EXPECT_EQ(image.GetBitsPerPixel(), 32);
}

TEST(Image, CreateRefusesSizesPastTheLimitWithoutWrapping)
{
    Image image;
    // 65536 × 65536 × 4 wraps to 0 in 32 bits; it must be refused, not allocated.
    EXPECT_FALSE(image.Create(65536, 65536, 32, nullptr, false));
    EXPECT_FALSE(image.Create(kMaxImageDimension + 1, 1, 24, nullptr, false));
    EXPECT_EQ(image.GetSize(), 0u);
    // The width alone is already 2^32; a count of 0 stands for a size that is refused.
    EXPECT_EQ(ImageByteCount(0x100000000ull, 1, 3), 0u);
}

TEST(Image, CreateCopiesOrAdoptsTheGivenPixels)
{
    uint8_t source[6] = {1, 2, 3, 4, 5, 6};
    Image copied;
    // With true the pixels are copied, which a source on the stack needs: the image must not take
    // ownership of it.
    ASSERT_TRUE(copied.Create(2, 1, 24, source, true));
    EXPECT_NE(copied.GetPixels(), source);
    EXPECT_EQ(copied.GetPixels()[5], 6);

    // With false the image takes over the block, so it has to come from new[] and must not be
    // deleted here.
    auto* block = new uint8_t[6]{9, 8, 7, 6, 5, 4};
    Image adopted;
    ASSERT_TRUE(adopted.Create(2, 1, 24, block, false));
    EXPECT_EQ(adopted.GetPixels(), block); // freed by the image

    Image other;
    ASSERT_TRUE(other.CopyFrom(adopted));
    EXPECT_EQ(std::vector<uint8_t>(other.GetPixels(), other.GetPixels() + 6), (std::vector<uint8_t>{9, 8, 7, 6, 5, 4}));
}

TEST(Image, CaptureGWorldDropsTheAlphaByte)
{
    GWorld* world = nullptr;
    ASSERT_TRUE(CreateOffscreen(&world, 4, 2, 32));
    // Frees the world even when an ASSERT leaves the test early. The disposer wants the address of
    // a pointer, so the lambda passes that of its own parameter.
    std::unique_ptr<GWorld, void (*)(GWorld*)> guard(world, [](GWorld* w) { DisposeOffscreen(&w); });
    // Alpha is 0x80 here, yet 10, 20, 30 must come out unchanged: the byte is dropped, not blended
    // in.
    world->pixels[0] = 0x80;
    world->pixels[1] = 10;
    world->pixels[2] = 20;
    world->pixels[3] = 30;
    Image image;
    ASSERT_TRUE(image.CaptureGWorld(*world));
    EXPECT_EQ(image.GetWidth(), 4u);
    EXPECT_EQ(image.GetHeight(), 2u);
    EXPECT_EQ(image.GetBitsPerPixel(), 24);
    // 4 × 2 pixels × 3 bytes. Index 3 below is therefore the first colour byte of the second
    // pixel.
    EXPECT_EQ(image.GetSize(), 24u);
    EXPECT_EQ(image.GetPixels()[0], 10);
    EXPECT_EQ(image.GetPixels()[1], 20);
    EXPECT_EQ(image.GetPixels()[2], 30);
    // Untouched pixels of a new world are opaque white.
    EXPECT_EQ(image.GetPixels()[3], 255);

    GWorld empty;
    EXPECT_FALSE(image.CaptureGWorld(empty));
}

TEST(Image, DrawToGWorldWritesAlphaFirstAndClips)
{
    GWorld* world = nullptr;
    ASSERT_TRUE(CreateOffscreen(&world, 200, 100, 32));
    std::unique_ptr<GWorld, void (*)(GWorld*)> guard(world, [](GWorld* w) { DisposeOffscreen(&w); });

    // Red, green, blue, alpha in the image becomes alpha, red, green, blue in the world, with the
    // alpha value 0x40 carried over.
    uint8_t rgba[4] = {0x10, 0x20, 0x30, 0x40};
    Image one;
    ASSERT_TRUE(one.Create(1, 1, 32, rgba, true));
    one.DrawToGWorld(*world, 0, 0);
    EXPECT_EQ(std::vector<uint8_t>(world->pixels.begin(), world->pixels.begin() + 4),
        (std::vector<uint8_t>{0x40, 0x10, 0x20, 0x30}));

    // A 300 × 300 grey picture covers exactly the 200 × 100 port.
    Image big;
    ASSERT_TRUE(big.Create(300, 300, 24, nullptr, false));
    std::fill(big.GetPixels(), big.GetPixels() + big.GetSize(), 0x55);
    big.DrawToGWorld(*world, 0, 0);
    // Steps one pixel, 4 bytes, at a time. A 24-bit source has no alpha, so 0xFF is expected, also
    // at the first pixel, which held 0x40 until now.
    for (size_t i = 0; i < world->pixels.size(); i += 4) {
        ASSERT_EQ(world->pixels[i], 0xFF) << i;
        ASSERT_EQ(world->pixels[i + 1], 0x55) << i;
    }
}

TEST(Offscreen, CreateRefusesOtherDepthsAndEmptySizes)
{
    // A pointer that is not null and must never be followed, so that the check below proves a
    // refused call clears it.
    GWorld* world = reinterpret_cast<GWorld*>(1);
    EXPECT_FALSE(CreateOffscreen(&world, 10, 10, 8));
    EXPECT_EQ(world, nullptr);
    EXPECT_FALSE(CreateOffscreen(&world, 0, 10, 32));
    ASSERT_TRUE(CreateOffscreen(&world, 3, 2, 32));
    EXPECT_EQ(world->rowBytes, 12u);
    EXPECT_EQ(world->background.red, 65535);
    EXPECT_EQ(world->foreground.red, 0);
    EXPECT_TRUE(DisposeOffscreen(&world));
    EXPECT_EQ(world, nullptr);
}

namespace {

std::vector<uint8_t> Resample(
    const std::vector<uint8_t>& pixels, int16_t srcW, int16_t srcH, int16_t dstW, int16_t dstH, uint16_t bits)
{
    // The rectangles are given as top, left, bottom, right, so height comes before width.
    uint8_t* out = ResampleImage(pixels.data(), Rect16{0, 0, srcH, srcW}, Rect16{0, 0, dstH, dstW}, bits);
    if (out == nullptr)
        return {};
    // Rows are packed, so the byte count is width × height × 3 or 4. The array carries no length
    // of its own; it is copied out and then released with delete[].
    size_t n = size_t(dstW) * dstH * (bits == 24 ? 3 : 4);
    std::vector<uint8_t> result(out, out + n);
    delete[] out;
    return result;
}

} // namespace

TEST(ResampleImage, EqualSizesGiveNothing)
{
    std::vector<uint8_t> px(12, 1);
    // Both rectangles are 4 wide and 1 high (14 − 10 and 11 − 10); only their positions differ.
    // Null means there is nothing to resample, so a caller must be ready to go on with its source
    // pixels. The helper above would turn this into an empty vector.
    EXPECT_EQ(ResampleImage(px.data(), Rect16{0, 0, 1, 4}, Rect16{10, 10, 11, 14}, 24), nullptr);
}

TEST(ResampleImage, ShrinkingWeighsByTheWidenedTriangle)
{
    // 4 → 2, scale 0.5, filter width 2: output 0 takes sources 0..2 with weights
    // 2/3, 1/3, 0 (90·2/3 + 30/3 = 70); output 1 takes 1..3 with 1/4, 1/2, 1/4
    // (7.5 + 30 + 0 = 37.5, rounded up to 38).
    std::vector<uint8_t> row = {90, 90, 90, 30, 30, 30, 60, 60, 60, 0, 0, 0};
    EXPECT_EQ(Resample(row, 4, 1, 2, 1, 24), (std::vector<uint8_t>{70, 70, 70, 38, 38, 38}));
}

TEST(ResampleImage, EnlargingInterpolatesBetweenNeighbours)
{
    // 2 → 4: output 1 has centre 0.5 and takes both sources equally.
    std::vector<uint8_t> row = {10, 20, 30, 40, 50, 60, 70, 80};
    // Output 1 starts with (10 + 50) / 2 = 30. Outputs 2 and 3 both repeat the last source pixel,
    // so the far edge is not darkened by neighbours that do not exist.
    EXPECT_EQ(Resample(row, 2, 1, 4, 1, 32),
        (std::vector<uint8_t>{10, 20, 30, 40, 30, 40, 50, 60, 50, 60, 70, 80, 50, 60, 70, 80}));
}

TEST(ResampleImage, TheUprightPassWorksOnColumns)
{
    // One column of two pixels doubled in height behaves like the row case.
    std::vector<uint8_t> column = {10, 10, 10, 50, 50, 50};
    EXPECT_EQ(Resample(column, 1, 2, 1, 4, 24), (std::vector<uint8_t>{10, 10, 10, 30, 30, 30, 50, 50, 50, 50, 50, 50}));
    // A target without width gives no pixels.
    EXPECT_TRUE(Resample(column, 1, 2, 0, 4, 24).empty());
}

TEST(Offscreen, TextIsDrawnOnTheBaselineInTheForegroundColour)
{
    GWorld* world = nullptr;
    ASSERT_TRUE(CreateOffscreen(&world, 120, 30, 32));
    // Text goes to the current port, so the world has to be selected before drawing; the earlier
    // port is kept to be restored.
    GWorld* previous = SetCurrentPort(world);
    world->textSize = 10;
    DrawTextAt(5, 20, L"Version 1.121", 13);
    EXPECT_EQ(world->penY, 20);
    EXPECT_GT(world->penX, 5 + 40); // thirteen characters at 10 points
    // The row limits start at the opposite ends, so the first dark pixel sets both. Should none be
    // found, the count check fails.
    int dark = 0, minRow = 30, maxRow = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) {
            // Byte 0 of a pixel is alpha, so p[1] and p[2] are red and green.
            const uint8_t* p = &world->pixels[size_t(y) * world->rowBytes + size_t(x) * 4];
            if (p[1] < 128) {
                ++dark;
                minRow = std::min(minRow, y);
                maxRow = std::max(maxRow, y);
            }
            ASSERT_EQ(p[1], p[2]); // black on white stays grey
        }
    EXPECT_GT(dark, 30);
    EXPECT_GE(minRow, 10); // capitals are about 7 points tall
    EXPECT_LE(maxRow, 22); // the comma-free text barely goes below the baseline

    // Text past the edges is clipped, never written outside the pixels.
    DrawTextAt(-50, 2, L"WWWWWWWWWWWWWWWWWWWWWWWW", 24);
    // The baseline at 40 lies below the 30 rows of the port, and the text starts 20 pixels from
    // its right edge.
    DrawTextAt(100, 40, L"clipped", 7);
    // The port is switched back before the world is disposed of; otherwise the current port would
    // point to freed memory.
    SetCurrentPort(previous);
    DisposeOffscreen(&world);
    DrawTextAt(0, 0, L"no port", 7);
}
