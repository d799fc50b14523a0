// QtMovie over the media libraries: pictures written by hand in formats
// other than PNG and JPEG are sized and drawn pixel for pixel; anything
// that is not a readable local picture fails cleanly.
#include "platform/media/qt_movie.h"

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

class QtMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::path(QUILLET_BINARY_DIR) / "test_scratch"
            / ("media_" + std::to_string(getpid()) + "_" + std::to_string(std::random_device()()));
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::string Write(const std::string& name, const Bytes& bytes)
    {
        const auto path = folder_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    std::filesystem::path folder_;
};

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
    Le(b, 14 + 40 + 2 * 12, 4);
    Le(b, 0, 4);
    Le(b, 14 + 40, 4);
    Le(b, 40, 4);
    Le(b, 3, 4);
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
    EXPECT_EQ(movie.DrawFrame(0, nullptr, nullptr, nullptr, 24), 18u);
    EXPECT_EQ(movie.DrawFrame(0, nullptr, nullptr, nullptr, 32), 24u);
    Bytes rgb(18);
    ASSERT_EQ(movie.DrawFrame(0, rgb.data(), nullptr, nullptr, 24), 18u);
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
    Write("pic.bmp", Bmp3x2());
    for (const std::string& path : cases) {
        QtMovie movie;
        const bool opened = movie.OpenFile(path);
        Bytes rgb(18);
        // A truncated picture may open but must not draw.
        EXPECT_TRUE(!opened || movie.DrawFrame(0, rgb.data(), nullptr, nullptr, 24) == 0) << path;
    }
    QtMovie none;
    std::int32_t w = 7, h = 7;
    none.GetSize(w, h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(none.DrawFrame(0, nullptr, nullptr, nullptr, 24), 0u);
}

} // namespace
