/*
 * Checks PNG decoding against files assembled here byte by byte, and PNG writing by handing the
 * output to pngcheck and then back to the decoder. PngBuilder appends each chunk to one buffer in
 * the order of the calls, so Header must come first and End last. Decoding is expected to give
 * 8-bit RGB or RGBA, whatever the file's own format. When a decode fails, the image must still
 * hold the picture it had before, which is why the failure tests reuse one image.
 */
#include "core/png_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "core/offscreen.h"
#include "core/path.h"
#include "core/text_encoding.h"
#include "tool_runner.h"

namespace {

// PNG files written chunk by chunk here, with zlib for the data and the CRC,
// so that the decoder is checked against files it did not make itself.
struct PngBuilder {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kSignature, kSignature + 8);

    // PNG stores its numbers with the highest byte first, so the order is spelled out here and
    // does not depend on the machine.
    static void Put32(std::vector<uint8_t>& v, uint32_t x)
    {
        v.push_back(uint8_t(x >> 24));
        v.push_back(uint8_t(x >> 16));
        v.push_back(uint8_t(x >> 8));
        v.push_back(uint8_t(x));
    }
    PngBuilder& Chunk(const char* type, const std::vector<uint8_t>& data)
    {
        // The length counts the data alone, while the CRC further down covers the type and the
        // data but not the length.
        Put32(bytes, uint32_t(data.size()));
        std::vector<uint8_t> body(type, type + 4);
        body.insert(body.end(), data.begin(), data.end());
        bytes.insert(bytes.end(), body.begin(), body.end());
        Put32(bytes, uint32_t(crc32(0, body.data(), uInt(body.size()))));
        return *this;
    }
    PngBuilder& Header(uint32_t w, uint32_t h, uint8_t depth, uint8_t colorType)
    {
        std::vector<uint8_t> d;
        Put32(d, w);
        Put32(d, h);
        // The three zeros are the compression method, the filter method and no interlacing.
        d.insert(d.end(), {depth, colorType, 0, 0, 0});
        return Chunk("IHDR", d);
    }
    // rows: the filtered scanlines, each starting with its filter byte.
    PngBuilder& Data(const std::vector<uint8_t>& rows)
    {
        // compressBound gives the largest size the result can need; compress then sets size to the
        // real one, and the buffer is cut to it.
        uLongf size = compressBound(uLong(rows.size()));
        std::vector<uint8_t> z(size);
        compress(z.data(), &size, rows.data(), uLong(rows.size()));
        z.resize(size);
        return Chunk("IDAT", z);
    }
    std::vector<uint8_t> End()
    {
        Chunk("IEND", {});
        return bytes;
    }
};

// Returns a copy, so pixels saved from one decode can be compared after later ones.
std::vector<uint8_t> Pixels(const Image& image)
{
    return std::vector<uint8_t>(image.GetPixels(), image.GetPixels() + image.GetSize());
}

// The row is a filter byte and the palette indices 0 and 1, red and blue. The tRNS chunk is
// shorter than the palette: it gives red the alpha 0x80, and blue, which it does not mention,
// stays opaque.
std::vector<uint8_t> PalettePng(bool withTransparency)
{
    PngBuilder b;
    b.Header(2, 1, 8, 3).Chunk("PLTE", {255, 0, 0, 0, 0, 255});
    if (withTransparency)
        b.Chunk("tRNS", {0x80});
    return b.Data({0, 0, 1}).End();
}

} // namespace

struct PngCase {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t channels;
    std::vector<uint8_t> pixels;
};

TEST(PngImage, DecodesEveryKindToRgbOrRgba)
{
    // Samples of 16 bits keep their high byte, so 0x1234 becomes 0x12. The 1-bit row 0x40 is
    // binary 01000000, whose first two pixels are 0 and 1 and spread to 0 and 255. With tRNS, the
    // grey value 7 gets alpha 0 and 8 gets 255.
    const std::vector<PngCase> cases = {
        {"palette", PalettePng(false), 3, {255, 0, 0, 0, 0, 255}},
        {"palette with tRNS", PalettePng(true), 4, {255, 0, 0, 0x80, 0, 0, 255, 255}},
        {"16-bit RGB", PngBuilder().Header(1, 1, 16, 2).Data({0, 0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}).End(), 3,
            {0x12, 0xAB, 0xFF}},
        {"grey", PngBuilder().Header(2, 1, 8, 0).Data({0, 7, 200}).End(), 3, {7, 7, 7, 200, 200, 200}},
        {"1-bit grey", PngBuilder().Header(2, 1, 1, 0).Data({0, 0x40}).End(), 3, {0, 0, 0, 255, 255, 255}},
        {"grey with alpha", PngBuilder().Header(1, 1, 8, 4).Data({0, 9, 33}).End(), 4, {9, 9, 9, 33}},
        {"grey with tRNS", PngBuilder().Header(2, 1, 8, 0).Chunk("tRNS", {0, 7}).Data({0, 7, 8}).End(), 4,
            {7, 7, 7, 0, 8, 8, 8, 255}},
        {"RGBA", PngBuilder().Header(1, 1, 8, 6).Data({0, 1, 2, 3, 4}).End(), 4, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PngImage image;
        ASSERT_TRUE(image.Decode(c.file.data(), c.file.size()));
        EXPECT_EQ(image.GetChannels(), c.channels);
        EXPECT_EQ(image.GetBitsPerPixel(), c.channels * 8);
        EXPECT_EQ(Pixels(image), c.pixels);
        EXPECT_EQ(image.GetBackground(), nullptr);
        if (c.channels == 4) {
            ASSERT_NE(image.GetAlpha(), nullptr);
            // The first alpha value must equal the fourth byte of the first RGBA pixel.
            EXPECT_EQ(image.GetAlpha()[0], c.pixels[3]);
        } else {
            EXPECT_EQ(image.GetAlpha(), nullptr);
        }
    }
}

TEST(PngImage, ABackgroundColourIsCompositedAndKept)
{
    // A half-transparent white pixel over a black bKGD.
    auto file = PngBuilder().Header(1, 1, 8, 6).Chunk("bKGD", {0, 0, 0, 0, 0, 0}).Data({0, 255, 255, 255, 0}).End();
    PngImage image;
    ASSERT_TRUE(image.Decode(file.data(), file.size()));
    EXPECT_EQ(image.GetChannels(), 3u);
    // The pixel's alpha is 0, so only the black background shows. Once blended, the picture needs
    // no alpha and comes out with three channels.
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{0, 0, 0}));
    ASSERT_NE(image.GetBackground(), nullptr);
    EXPECT_EQ(image.GetBackground()[0], 0);
}

TEST(PngImage, BadDataFailsAndKeepsThePreviousPicture)
{
    auto good = PalettePng(false);
    PngImage image;
    ASSERT_TRUE(image.Decode(good.data(), good.size()));

    auto badCrc = good;
    // The signature takes 8 bytes, and the length, type and data of IHDR take 4 + 4 + 13, so its
    // CRC fills bytes 29 to 32.
    badCrc[30] ^= 0x01; // inside IHDR's CRC
    // As RGB this would need 100000 * 100000 * 3 bytes, about 30 GB, while the data holds a single
    // byte.
    auto huge = PngBuilder().Header(100000, 100000, 8, 2).Data({0}).End();
    auto notPng = std::vector<uint8_t>{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
    const std::vector<std::vector<uint8_t>> bad = {badCrc, huge, notPng, {}};
    for (const auto& b : bad)
        EXPECT_FALSE(image.Decode(b.data(), b.size()));
    // A null pointer must be refused even when the length claims that there is data.
    EXPECT_FALSE(image.Decode(nullptr, 100));
    EXPECT_EQ(Pixels(image), (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
}

TEST(PngImage, TruncatedAndFlippedDataFailAndKeepThePicture)
{
    // Two rows of one filter byte and 3 * 3 colour bytes make 20, so the filter bytes sit at 0 and
    // 10.
    std::vector<uint8_t> rows(20, 0x11);
    rows[0] = rows[10] = 0; // no filter
    auto good = PngBuilder().Header(3, 2, 8, 2).Data(rows).End();
    PngImage image;
    ASSERT_TRUE(image.Decode(good.data(), good.size()));
    const std::vector<uint8_t> pixels = Pixels(image);
    for (size_t n = 0; n < good.size(); ++n) {
        // Every strict prefix lacks at least IEND's CRC: the decoder must stop
        // at the end of what it was given and say so.
        std::vector<uint8_t> prefix(good.begin(), good.begin() + long(n));
        EXPECT_FALSE(image.Decode(prefix.data(), prefix.size())) << n;
        EXPECT_EQ(image.GetWidth(), 3u) << n;
        EXPECT_EQ(Pixels(image), pixels) << n;
    }
    // Every chunk is critical and checked by its CRC, so a flipped bit
    // anywhere after the signature is refused.
    for (size_t i = 8; i < good.size(); ++i) {
        // Both ends of each byte are tried. In the first byte of a chunk's length, 0x80 makes the
        // chunk claim more than two gigabytes.
        for (uint8_t bit : {0x01, 0x80}) {
            auto flipped = good;
            flipped[i] ^= bit;
            EXPECT_FALSE(image.Decode(flipped.data(), flipped.size())) << i << " " << int(bit);
            EXPECT_EQ(Pixels(image), pixels) << i;
        }
    }
}

TEST(PngImage, WrittenPngsPassPngcheckAndDecodeAgain)
{
    const uint32_t w = 5, h = 3;
    std::vector<uint8_t> rgb(w * h * 3);
    // All 45 bytes differ, because 17 is odd and there are fewer than 256 of them, so swapped rows
    // or channels would show.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 17);
    std::vector<uint8_t> png;
    ASSERT_TRUE(EncodeRgbPng(rgb.data(), w, h, w * 3, &png));

    ScratchDir dir;
    auto file = dir.path() / "out.png";
    ASSERT_TRUE(WriteBytes(file, png));
    ToolResult check = RunTool({"pngcheck", "-v", file.string()});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("5 x 3 image, 24-bit RGB, non-interlaced"), std::string::npos) << check.output;

    PngImage image;
    ASSERT_TRUE(image.Decode(png.data(), png.size()));
    EXPECT_EQ(Pixels(image), rgb);

    // A picture without width is refused, not written as an empty file.
    EXPECT_FALSE(EncodeRgbPng(rgb.data(), 0, h, 0, &png));
}

TEST(PngImage, FilesAreReadAndWorldsWritten)
{
    ScratchDir dir;
    GWorld* world = nullptr;
    ASSERT_TRUE(CreateOffscreen(&world, 3, 2, 32));
    // Each world pixel is four bytes with alpha first, and the written file keeps the three after
    // it.
    for (size_t i = 0; i < world->pixels.size(); i += 4) {
        world->pixels[i] = 0x7F; // alpha is not written
        world->pixels[i + 1] = uint8_t(i);
        world->pixels[i + 2] = uint8_t(i + 1);
        world->pixels[i + 3] = uint8_t(i + 2);
    }
    const Path file(Utf8ToWide((dir.path() / "world.png").string()));
    EXPECT_TRUE(WriteGWorldPng(*world, file));
    ToolResult check = RunTool({"pngcheck", "-v", (dir.path() / "world.png").string()});
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("3 x 2 image, 24-bit RGB"), std::string::npos) << check.output;

    PngImage image;
    ASSERT_TRUE(image.Load(file));
    // 3 * 2 pixels of three bytes make 18. The second pixel was filled at i = 4, so its red is 4
    // at byte 3 and its blue is 6 at byte 5.
    ASSERT_EQ(image.GetSize(), 18u);
    EXPECT_EQ(image.GetPixels()[3], 4);
    EXPECT_EQ(image.GetPixels()[5], 6);
    DisposeOffscreen(&world);

    GWorld noPixels;
    EXPECT_FALSE(WriteGWorldPng(noPixels, file));
    EXPECT_TRUE(image.Load(file)); // the earlier file is intact
    // The empty name leaves the path of the folder itself, which exists but cannot be read as a
    // picture.
    for (const char* bad : {"missing.png", ""}) {
        PngImage other;
        EXPECT_FALSE(other.LoadFile(Path(Utf8ToWide((dir.path() / bad).string()))));
    }
    // The same file loads as a PngImage, but the plain base type cannot decode it and has to
    // report failure.
    Image plain;
    EXPECT_FALSE(plain.Load(file));
}
