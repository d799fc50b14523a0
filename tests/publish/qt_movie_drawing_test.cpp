// A picture drawn into an offscreen world through QtMovie: in place or in a
// box, over what the world held, with the mask that leaves out opaque white.
#include <gtest/gtest.h>

#include <array>

#include "core/offscreen.h"
#include "platform/media/qt_movie.h"
#include "publish/qt_movie_drawing.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

using namespace publishtest;
using namespace qttest;

namespace {

using Rgb = std::array<std::uint8_t, 3>;

void Le(Bytes& b, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(std::uint8_t(v >> (8 * i)));
}

// A 24-bit BMP; the pixels are given top row first.
Bytes Bmp(int width, int height, const std::vector<Rgb>& pixels)
{
    const int row = (width * 3 + 3) / 4 * 4;
    Bytes b = {'B', 'M'};
    Le(b, 54 + row * height, 4);
    Le(b, 0, 4);
    Le(b, 54, 4);
    Le(b, 40, 4);
    Le(b, width, 4);
    Le(b, height, 4);
    Le(b, 1, 2);
    Le(b, 24, 2);
    Le(b, 0, 4);
    Le(b, row * height, 4);
    Le(b, 2835, 4);
    Le(b, 2835, 4);
    Le(b, 0, 4);
    Le(b, 0, 4);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb& p = pixels[std::size_t(y * width + x)];
            b.push_back(p[2]);
            b.push_back(p[1]);
            b.push_back(p[0]);
        }
        b.insert(b.end(), std::size_t(row - width * 3), 0);
    }
    return b;
}

const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kNearWhite{254, 255, 255}, kBlack{0, 0, 0}, kBlue{0, 0, 255};

class DrawToGWorldTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        WriteBytes(dir_ / "picture.bmp", Bmp(3, 2, {kWhite, kRed, kNearWhite, kBlack, kWhite, kBlue}));
        ASSERT_TRUE(movie_.OpenFile(Native("picture.bmp")));
    }
    void TearDown() override
    {
        DisposeOffscreen(&world_);
        ScratchTest::TearDown();
    }

    // The world's pixel at (x, y) as A, R, G, B.
    Bytes Pixel(int x, int y) const
    {
        const std::size_t at = std::size_t(y) * world_->rowBytes + std::size_t(x) * 4;
        return Bytes(world_->pixels.begin() + std::ptrdiff_t(at), world_->pixels.begin() + std::ptrdiff_t(at + 4));
    }

    QtMovie movie_;
    GWorldPtr world_ = nullptr;
};

TEST_F(DrawToGWorldTest, TheMaskLeavesOutOpaqueWhiteOnly)
{
    ASSERT_TRUE(CreateOffscreen(&world_, 3, 2, 32));
    GWorldPtr mask32 = nullptr;
    ASSERT_TRUE(CreateOffscreen(&mask32, 3, 2, 32));
    ASSERT_TRUE(DrawToGWorld(movie_, world_, nullptr, mask32));

    EXPECT_EQ(Pixel(0, 0), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(1, 0), (Bytes{255, 255, 0, 0}));
    EXPECT_EQ(Pixel(2, 1), (Bytes{255, 0, 0, 255}));
    const std::vector<int> expected = {0, 255, 255, 255, 0, 255}; // white, red, near white; black, white, blue
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Bytes(mask32->pixels.begin() + 4 * i, mask32->pixels.begin() + 4 * i + 4), Bytes(4, expected[i]))
            << i;
    DisposeOffscreen(&mask32);

    // A one-byte mask with rows padded to four bytes: the padding stays.
    GWorld mask8;
    mask8.right = 3;
    mask8.bottom = 2;
    mask8.depth = 8;
    mask8.rowBytes = 4;
    mask8.pixels.assign(8, 0x55);
    ASSERT_TRUE(DrawToGWorld(movie_, world_, nullptr, &mask8));
    EXPECT_EQ(mask8.pixels, (Bytes{0, 255, 255, 0x55, 255, 0, 255, 0x55}));
}

TEST_F(DrawToGWorldTest, ABoxPlacesThePictureAndTheWorldClipsIt)
{
    ASSERT_TRUE(CreateOffscreen(&world_, 5, 4, 32));
    const Bytes grey = {0xFF, 0x40, 0x40, 0x40};
    for (std::size_t i = 0; i < world_->pixels.size(); i += 4)
        std::copy(grey.begin(), grey.end(), world_->pixels.begin() + std::ptrdiff_t(i));

    const QtMovieRect box{1, 1, 3, 4}; // top, left, bottom, right
    ASSERT_TRUE(DrawToGWorld(movie_, world_, &box, nullptr));
    EXPECT_EQ(Pixel(0, 0), grey);
    EXPECT_EQ(Pixel(1, 1), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(2, 1), (Bytes{255, 255, 0, 0}));
    EXPECT_EQ(Pixel(3, 2), (Bytes{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(4, 1), grey);
    EXPECT_EQ(Pixel(1, 3), grey);

    // Reaching past the world's edge: only the part inside is drawn.
    const QtMovieRect corner{3, 3, 5, 6};
    ASSERT_TRUE(DrawToGWorld(movie_, world_, &corner, nullptr));
    EXPECT_EQ(Pixel(3, 3), (Bytes{255, 255, 255, 255}));
    EXPECT_EQ(Pixel(4, 3), (Bytes{255, 255, 0, 0}));
    EXPECT_EQ(Pixel(2, 3), grey);
}

TEST_F(DrawToGWorldTest, NothingToDrawInto)
{
    GWorld empty;
    EXPECT_FALSE(DrawToGWorld(movie_, nullptr, nullptr, nullptr));
    EXPECT_FALSE(DrawToGWorld(movie_, &empty, nullptr, nullptr));
    QtMovie none;
    ASSERT_TRUE(CreateOffscreen(&world_, 3, 2, 32));
    EXPECT_FALSE(DrawToGWorld(none, world_, nullptr, nullptr));
}

} // namespace
