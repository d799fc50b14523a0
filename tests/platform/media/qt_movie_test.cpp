// QtMovie over the media libraries: pictures written by hand in formats
// other than PNG and JPEG are sized and drawn pixel for pixel; anything
// that is not a readable local picture fails cleanly.
#include "platform/media/qt_movie.h"
#include "test_paths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Gives each test a scratch folder of its own. Write puts a byte vector there as a file and
// returns the path in the form QtMovie::OpenFile takes, so a test can build, write and open a
// picture in one expression.
class QtMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and a random number keep test programs running side by side out of each
        // other's folders, since TearDown deletes the whole folder.
        folder_ = std::filesystem::path(QUILLET_BINARY_DIR) / "test_scratch"
            / ("media_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const auto path = folder_ / name;
        // The stream closes when Write returns, so the file is complete before the caller opens
        // it. Empty bytes still leave a file of length zero, which the empty.gif case relies on.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path folder_;
};

// Appends the low n bytes of v, lowest first, as BMP headers store their numbers: Le(b, 78, 4)
// adds 78, 0, 0, 0. n must not exceed 4, because shifting a 32-bit value by 32 or more is
// undefined.
void Le(Bytes& b, std::uint32_t v, int n)
{
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A 24-bit BMP of 3 × 2 pixels; rows are stored bottom up, B G R, padded
// to four bytes.
Bytes Bmp3x2()
{
    Bytes b = {'B', 'M'};
    // File size: 14 bytes of file header, 40 of picture header and two rows of 12, in all 78. A
    // row has 3 × 3 = 9 bytes of colour and 3 of padding.
    Le(b, 14 + 40 + 2 * 12, 4);
    Le(b, 0, 4);
    Le(b, 14 + 40, 4);
    Le(b, 40, 4);
    Le(b, 3, 4);
    // A positive height is what tells a BMP reader that the bottom row comes first, so the order
    // of the two inserts below depends on it.
    Le(b, 2, 4);
    Le(b, 1, 2);
    Le(b, 24, 2);
    Le(b, 0, 4);
    Le(b, 2 * 12, 4);
    Le(b, 2835, 4);
    Le(b, 2835, 4);
    Le(b, 0, 4);
    Le(b, 0, 4);
    // bottom row: white, black, (10, 20, 30)
    const std::uint8_t bottom[] = {255, 255, 255, 0, 0, 0, 30, 20, 10, 0, 0, 0};
    // top row: red, green, blue
    const std::uint8_t top[] = {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
    b.insert(b.end(), std::begin(bottom), std::end(bottom));
    b.insert(b.end(), std::begin(top), std::end(top));
    return b;
}

// A GIF of 2 × 1 pixels, palette red and blue, LZW data written out by hand.
Bytes Gif2x1()
{
    return {'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 255, 0, 0, 0, 0, 255, 0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0,
        2, 2, 0x44, 0x0A, 0, 0x3B};
}

TEST_F(QtMovieTest, BmpIsSizedAndDrawnTopRowFirst)
{
    QtMovie movie;
    ASSERT_TRUE(movie.OpenFile(Write("pic.bmp", Bmp3x2())));
    std::int32_t w = 0, h = 0;
    movie.GetSize(w, h);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    // Without a buffer DrawFrame only reports the bytes it needs. Rows are not padded as in the
    // BMP: 3 × 2 pixels take 18 bytes at 24 bits and 24 at 32.
    EXPECT_EQ(movie.DrawFrame(0, nullptr, nullptr, nullptr, 24), 18u);
    EXPECT_EQ(movie.DrawFrame(0, nullptr, nullptr, nullptr, 32), 24u);
    Bytes rgb(18);
    ASSERT_EQ(movie.DrawFrame(0, rgb.data(), nullptr, nullptr, 24), 18u);
    // Both orders of the file are turned round here: the top row comes first, and each pixel is R
    // G B.
    EXPECT_EQ(rgb, (Bytes{255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 10, 20, 30}));
    // A second draw of the same time gives the same pixels.
    Bytes rgba(24);
    ASSERT_EQ(movie.DrawFrame(0, rgba.data(), nullptr, nullptr, 32), 24u);
    EXPECT_EQ(Bytes(rgba.begin(), rgba.begin() + 8), (Bytes{255, 0, 0, 255, 0, 255, 0, 255}));
    // A source rectangle crops; a destination rectangle sets the size.
    const QtMovieRect source{1, 2, 2, 3};
    const QtMovieRect destination{0, 0, 2, 2};
    Bytes cropped(12);
    ASSERT_EQ(movie.DrawFrame(0, cropped.data(), &destination, &source, 24), 12u);
    EXPECT_EQ(cropped, (Bytes{10, 20, 30, 10, 20, 30, 10, 20, 30, 10, 20, 30}));
}

TEST_F(QtMovieTest, GifPaletteIsExpanded)
{
    QtMovie movie;
    ASSERT_TRUE(movie.OpenFile(Write("pic.gif", Gif2x1())));
    Bytes rgb(6);
    ASSERT_EQ(movie.DrawFrame(0, rgb.data(), nullptr, nullptr, 24), 6u);
    EXPECT_EQ(rgb, (Bytes{255, 0, 0, 0, 0, 255}));
}

TEST_F(QtMovieTest, WhatIsNotALocalPictureFails)
{
    Bytes garbage(300);
    for (std::size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<std::uint8_t>(i * 37);
    Bytes truncated = Bmp3x2();
    // Twenty bytes end inside the picture header, in the middle of the width, so neither a full
    // size nor any pixel is left.
    truncated.resize(20);
    const std::string cases[] = {
        Write("garbage.bin", garbage),
        Write("short.bmp", truncated),
        Write("empty.gif", {}),
        (folder_ / "missing.bmp").string(),
        folder_.string(), // a folder
        "concat:" + (folder_ / "pic.bmp").string(),
        "",
    };
    // Written before the loop so that the "concat:" case names a file that exists; its failure
    // then cannot come from a missing file.
    Write("pic.bmp", Bmp3x2());
    for (const std::string& path : cases) {
        QtMovie movie;
        const bool opened = movie.OpenFile(path);
        Bytes rgb(18);
        // A truncated picture may open but must not draw.
        EXPECT_TRUE(!opened || movie.DrawFrame(0, rgb.data(), nullptr, nullptr, 24) == 0) << path;
    }
    QtMovie none;
    // Starting from 7 shows that GetSize writes a zero when no file is open, instead of leaving
    // the variable alone.
    std::int32_t w = 7, h = 7;
    none.GetSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(none.DrawFrame(0, nullptr, nullptr, nullptr, 24), 0u);
}

// A 24-bit BMP of one colour; rows of 3 × width bytes, padded to four.
Bytes SolidBmp(std::int32_t width, std::int32_t height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Rounds the row up to a multiple of four: width 3 gives (9 + 3) / 4 * 4 = 12, while width 320
    // gives 960 and needs no padding. The file size, the data size and the padding below all
    // depend on this value.
    const std::uint32_t row = (std::uint32_t(width) * 3 + 3) / 4 * 4;
    Bytes bmp = {'B', 'M'};
    Le(bmp, 54 + row * std::uint32_t(height), 4);
    Le(bmp, 0, 4);
    Le(bmp, 54, 4);
    Le(bmp, 40, 4);
    Le(bmp, std::uint32_t(width), 4);
    Le(bmp, std::uint32_t(height), 4);
    Le(bmp, 1, 2);
    Le(bmp, 24, 2);
    Le(bmp, 0, 4);
    Le(bmp, row * std::uint32_t(height), 4);
    Le(bmp, 2835, 4);
    Le(bmp, 2835, 4);
    Le(bmp, 0, 4);
    Le(bmp, 0, 4);
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            bmp.push_back(b);
            bmp.push_back(g);
            bmp.push_back(r);
        }
        bmp.insert(bmp.end(), row - std::uint32_t(width) * 3, 0);
    }
    return bmp;
}

TEST_F(QtMovieTest, FramesAreDrawnAtTheSizeTheBoxWasGiven)
{
    QtMovie movie;
    ASSERT_TRUE(movie.OpenFile(Write("solid.bmp", SolidBmp(320, 240, 200, 100, 50))));
    // 320 × 240 pixels at 3 bytes, then at 4. After SetSize the same query must follow the box,
    // not the file: 160 × 120 × 3 = 57600.
    EXPECT_EQ(movie.DrawFrame(0, nullptr, nullptr, nullptr, 24), 230400u);
    EXPECT_EQ(movie.GetFrameRgba(0, nullptr, nullptr), 307200u);

    ASSERT_TRUE(movie.SetSize(160, 120));
    std::int32_t w = 0, h = 0;
    movie.GetSize(w, h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    ASSERT_EQ(movie.DrawFrame(0, nullptr, nullptr, nullptr, 24), 57600u);
    Bytes rgb(57600);
    ASSERT_EQ(movie.DrawFrame(0, rgb.data(), nullptr, nullptr, 24), 57600u);
    // With one colour all over, scaling has nothing to blend, so every pixel can be compared
    // exactly whichever filter is used.
    for (std::size_t i = 0; i < rgb.size(); i += 3)
        ASSERT_EQ(Bytes(rgb.begin() + i, rgb.begin() + i + 3), (Bytes{200, 100, 50})) << i;
    Bytes rgba(160 * 120 * 4);
    ASSERT_EQ(movie.GetFrameRgba(0, rgba.data(), nullptr), rgba.size());
    EXPECT_EQ(Bytes(rgba.end() - 4, rgba.end()), (Bytes{200, 100, 50, 255}));

    // Sizes that make no picture are refused and change nothing.
    const std::pair<std::int32_t, std::int32_t> refused[] = {{0, 120}, {-1, 120}, {160, 100000}, {100000, -1}};
    for (const auto& [width, height] : refused)
        EXPECT_FALSE(movie.SetSize(width, height)) << width << " x " << height;
    movie.GetSize(w, h);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
}

TEST_F(QtMovieTest, GetFrameRgbaTakesThePartAtTheTopLeftCorner)
{
    QtMovie movie;
    ASSERT_TRUE(movie.OpenFile(Write("pic.bmp", Bmp3x2())));
    Bytes rgba(24);
    ASSERT_EQ(movie.GetFrameRgba(0, rgba.data(), nullptr), 24u);
    EXPECT_EQ(rgba,
        (Bytes{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, //
            255, 255, 255, 255, 0, 0, 0, 255, 10, 20, 30, 255}));
    // Rows 0 and 1 of column 0, so red from the top row and white from the bottom one: 2 pixels of
    // 4 bytes.
    const QtMovieRect part{0, 0, 2, 1}; // top, left, bottom, right
    Bytes column(8);
    ASSERT_EQ(movie.GetFrameRgba(0, column.data(), &part), 8u);
    EXPECT_EQ(column, (Bytes{255, 0, 0, 255, 255, 255, 255, 255}));
    // Bottom 3 lies beyond the height of 2. The result is 0, not a part cut down to fit.
    const QtMovieRect tooTall{0, 0, 3, 1};
    EXPECT_EQ(movie.GetFrameRgba(0, nullptr, &tooTall), 0u);

    QtMovie none;
    EXPECT_EQ(none.GetFrameRgba(0, nullptr, nullptr), 0u);
    EXPECT_EQ(none.GetDuration(), 0);
    EXPECT_FALSE(none.SetSize(10, 10));
}

} // namespace
