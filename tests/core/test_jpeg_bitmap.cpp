/*
 * Checks that JpegBitmap encodes, decodes and loads pictures, and that FindJpegSpan locates a JPEG
 * stream inside other bytes. One buffer serves both directions: after Encode, GetPixels points at
 * the JPEG stream and GetEncodedLength gives its length, while after Decode it points at RGB
 * pixels. Most tests build pixels, encode them, copy the stream out with Encoded, and then feed it
 * to Decode or to djpeg as an independent reader. The djpeg and cjpeg tools must therefore be
 * runnable.
 */
#include "core/jpeg_bitmap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "core/path.h"
#include "core/text_encoding.h"
#include "tool_runner.h"

namespace {

// Red rises from left to right and green from top to bottom, so the picture varies along both
// axes. Both sides must be at least 2, since the divisors are w - 1 and h - 1. With w = 16, x = 1
// gives 17 and x = 15 gives 255.
std::vector<uint8_t> Gradient(uint32_t w, uint32_t h)
{
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) {
            uint8_t* p = &rgb[(size_t(y) * w + x) * 3];
            p[0] = uint8_t(x * 255 / (w - 1));
            p[1] = uint8_t(y * 255 / (h - 1));
            p[2] = 128;
        }
    return rgb;
}

// Valid only after Encode. The copy stops at the encoded length because the block behind GetPixels
// can be larger than the stream, and it stays usable when the same object encodes again.
std::vector<uint8_t> Encoded(const JpegBitmap& jpeg)
{
    return std::vector<uint8_t>(jpeg.GetPixels(), jpeg.GetPixels() + jpeg.GetEncodedLength());
}

// A CMYK JPEG, which cjpeg cannot make, written straight through libjpeg.
std::vector<uint8_t> CmykJpeg()
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    // The error manager has to be in place before jpeg_create_compress, which may already report
    // through it. The standard one ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // A null buffer with size 0 makes jpeg_mem_dest allocate the memory itself, and releasing it
    // is left to the caller.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = 8;
    cinfo.image_height = 8;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    // Reads in_color_space to choose the colour space of the file, so it must follow the
    // assignments above; CMYK input stays CMYK.
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<uint8_t> row(8 * 4, 0x40);
    // jpeg_write_scanlines advances next_scanline, which ends the loop after the same 32-byte row
    // has gone in eight times.
    while (cinfo.next_scanline < 8) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // The pointer and size are final only after jpeg_finish_compress. Destroying the compressor
    // does not release this buffer, hence the separate free.
    std::vector<uint8_t> out(buffer, buffer + size);
    free(buffer);
    return out;
}

} // namespace

TEST(JpegBitmap, QualityIsClampedAndDefaultsTo80)
{
    JpegBitmap jpeg;
    EXPECT_EQ(jpeg.GetQuality(), 80u);
    const std::pair<int32_t, uint32_t> cases[] = {{-5, 0}, {150, 100}, {60, 60}, {0, 0}, {100, 100}};
    for (auto [in, stored] : cases) {
        jpeg.SetQuality(in);
        EXPECT_EQ(jpeg.GetQuality(), stored) << in;
    }
}

TEST(JpegBitmap, EncodesIntoTheBlockAndDjpegReadsIt)
{
    auto rgb = Gradient(16, 16);
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Encode(16, 16, 24, rgb.data()));
    // GetSize reports the allocated block, 768 + 1024 = 1792 bytes here, and not the length of the
    // stream.
    EXPECT_EQ(jpeg.GetSize(), 16u * 16 * 3 + 1024);
    ASSERT_LT(jpeg.GetEncodedLength(), 1792u);
    auto bytes = Encoded(jpeg);
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xD8);
    EXPECT_EQ(bytes[bytes.size() - 2], 0xFF);
    EXPECT_EQ(bytes.back(), 0xD9);

    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir.path() / "a.jpg", bytes));
    ToolResult ppm = RunTool({"djpeg", "-pnm", (dir.path() / "a.jpg").string()});
    ASSERT_EQ(ppm.status, 0);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test on
    // the PPM header.
    EXPECT_EQ(ppm.output.rfind("P6\n16 16\n255\n", 0), 0u);
}

TEST(JpegBitmap, DecodesColourAndGreyToRgb)
{
    // A grey ramp: no chroma for the subsampling to blur.
    std::vector<uint8_t> rgb(16 * 8 * 3);
    // i / 3 is the pixel number, so all three channels of a pixel are equal. The last of the 128
    // pixels gets 254, which still fits a byte.
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t((i / 3) * 2);
    JpegBitmap encoder;
    encoder.SetQuality(95);
    ASSERT_TRUE(encoder.Encode(16, 8, 24, rgb.data()));
    JpegBitmap colour;
    ASSERT_TRUE(colour.Decode(encoder.GetPixels(), encoder.GetEncodedLength()));
    EXPECT_EQ(colour.GetWidth(), 16u);
    EXPECT_EQ(colour.GetHeight(), 8u);
    EXPECT_EQ(colour.GetBitsPerPixel(), 24);
    ASSERT_EQ(colour.GetSize(), rgb.size());
    for (size_t i = 0; i < rgb.size(); ++i)
        EXPECT_NEAR(colour.GetPixels()[i], rgb[i], 4) << i;

    // A greyscale file made by cjpeg comes back as three equal channels.
    ScratchDir dir;
    // A binary PGM of 4 by 2 samples with values 0, 30 and so on up to 210.
    std::string pgm = "P5\n4 2\n255\n";
    for (int i = 0; i < 8; ++i)
        pgm.push_back(char(i * 30));
    ASSERT_TRUE(WriteBytes(dir.path() / "g.pgm", std::vector<uint8_t>(pgm.begin(), pgm.end())));
    ToolResult grey = RunTool({"cjpeg", "-grayscale", "-quality", "100", (dir.path() / "g.pgm").string()});
    ASSERT_EQ(grey.status, 0);
    JpegBitmap widened;
    ASSERT_TRUE(widened.Decode(reinterpret_cast<const uint8_t*>(grey.output.data()), grey.output.size()));
    EXPECT_EQ(widened.GetBitsPerPixel(), 24);
    ASSERT_EQ(widened.GetSize(), 4u * 2 * 3);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(widened.GetPixels()[i * 3], widened.GetPixels()[i * 3 + 1]);
        EXPECT_NEAR(widened.GetPixels()[i * 3], i * 30, 3);
    }
}

TEST(JpegBitmap, CmykTruncatedAndCorruptDataFailCleanly)
{
    auto rgb = Gradient(32, 32);
    JpegBitmap encoder;
    ASSERT_TRUE(encoder.Encode(32, 32, 24, rgb.data()));
    auto good = Encoded(encoder);

    // One object takes the good decode and then the failing ones, so its state shows whether a
    // failure disturbs it.
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Decode(good.data(), good.size()));
    auto cmyk = CmykJpeg();
    EXPECT_FALSE(jpeg.Decode(cmyk.data(), cmyk.size()));
    EXPECT_FALSE(jpeg.Decode(good.data(), good.size() / 2));
    EXPECT_FALSE(jpeg.Decode(good.data(), 100));
    EXPECT_EQ(jpeg.GetWidth(), 32u); // the earlier picture is kept

    const std::vector<uint8_t> pixels(jpeg.GetPixels(), jpeg.GetPixels() + 32 * 32 * 3);
    // Every cut before the end marker fails and keeps the earlier picture.
    for (size_t n = 0; n + 2 <= good.size() - 2; n += 7) {
        EXPECT_FALSE(jpeg.Decode(good.data(), n)) << n;
        EXPECT_EQ(jpeg.GetWidth(), 32u) << n;
        EXPECT_EQ(std::vector<uint8_t>(jpeg.GetPixels(), jpeg.GetPixels() + pixels.size()), pixels) << n;
    }
    // A damaged byte may still decode (entropy-coded data has no check); what
    // decodes is a whole picture of sane size, and a failure keeps the
    // earlier one.
    for (size_t i = 2; i < good.size(); i += 3) {
        auto flipped = good;
        flipped[i] ^= 0x5A;
        // A fresh object for each damaged byte: a successful decode replaces the picture, and the
        // failure branch relies on finding the 32 by 32 one.
        JpegBitmap j;
        ASSERT_TRUE(j.Decode(good.data(), good.size()));
        if (j.Decode(flipped.data(), flipped.size())) {
            EXPECT_GT(j.GetWidth(), 0u) << i;
            EXPECT_GT(j.GetHeight(), 0u) << i;
            EXPECT_GE(j.GetSize(), j.GetWidth() * j.GetHeight() * 3) << i;
        } else {
            EXPECT_EQ(j.GetWidth(), 32u) << i;
            EXPECT_EQ(j.GetHeight(), 32u) << i;
        }
    }
}

TEST(JpegBitmap, TheOutputGrowsPastItsFirstBlockAndFollowsTheQuality)
{
    // Noise one pixel high: each block of the row is padded to 16 rows, so
    // at quality 100 the file outgrows the first block (3 bytes a pixel and
    // 1024 more).
    std::vector<uint8_t> noise(2000 * 3);
    // A fixed seed gives the same noise on every run. Unsigned arithmetic wraps by definition, and
    // the byte comes from bits 16 to 23 because the low bits of such a generator repeat after
    // short cycles.
    uint32_t seed = 12345;
    for (uint8_t& b : noise) {
        seed = seed * 1103515245u + 12345u;
        b = uint8_t(seed >> 16);
    }
    JpegBitmap jpeg;
    jpeg.SetQuality(100);
    ASSERT_TRUE(jpeg.Encode(2000, 1, 24, noise.data()));
    // Both figures must pass 7024, the size of the first block. The end marker checked below shows
    // that the tail was written after the block grew.
    EXPECT_GT(jpeg.GetEncodedLength(), 2000u * 3 + 1024);
    EXPECT_GT(jpeg.GetSize(), 2000u * 3 + 1024);
    const auto best = Encoded(jpeg);
    ASSERT_GE(best.size(), 4u);
    EXPECT_EQ(best[best.size() - 2], 0xFF);
    EXPECT_EQ(best.back(), 0xD9);
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir.path() / "noise.jpg", best));
    ToolResult ppm = RunTool({"djpeg", "-pnm", (dir.path() / "noise.jpg").string()});
    ASSERT_EQ(ppm.status, 0);
    EXPECT_EQ(ppm.output.rfind("P6\n2000 1\n255\n", 0), 0u);

    // The first quantisation table: all ones at quality 100, the standard
    // luminance table (16 first) at 50, and a smaller file at 10.
    auto firstTableEntry = [](const std::vector<uint8_t>& bytes) {
        // A table segment is FF DB, two length bytes and one byte for precision and table number,
        // so its first entry sits five bytes after the FF. The loop bound keeps that read inside
        // the data.
        for (size_t i = 0; i + 5 < bytes.size(); ++i)
            if (bytes[i] == 0xFF && bytes[i + 1] == 0xDB)
                return int(bytes[i + 5]);
        return -1;
    };
    EXPECT_EQ(firstTableEntry(best), 1);
    jpeg.SetQuality(50);
    ASSERT_TRUE(jpeg.Encode(2000, 1, 24, noise.data()));
    EXPECT_EQ(firstTableEntry(Encoded(jpeg)), 16);
    jpeg.SetQuality(10);
    ASSERT_TRUE(jpeg.Encode(2000, 1, 24, noise.data()));
    // Doubling the smaller length demands a file less than half the size of the best one.
    EXPECT_LT(jpeg.GetEncodedLength() * 2, best.size());
}

TEST(FindJpegSpan, FindsTheStreamBetweenTheMarkers)
{
    struct Case {
        std::vector<uint8_t> bytes;
        long offset; // -1: none
        size_t length;
    };
    // Lengths include both markers: in the first case the span covers bytes 1 to 5. An end marker
    // ahead of any start is passed over, and a second start marker restarts the span, so the third
    // case begins at 3 and not at 0.
    const Case cases[] = {
        {{0x00, 0xFF, 0xD8, 0x11, 0xFF, 0xD9, 0x22}, 1, 5},
        {{0xFF, 0xD9, 0xFF, 0xD8, 0xAA, 0xFF, 0xD9}, 2, 5},
        {{0xFF, 0xD8, 0x01, 0xFF, 0xD8, 0x02, 0xFF, 0xD9}, 3, 5},
        {{0xFF, 0xD8, 0x01, 0x02, 0xFF}, -1, 0},
        {{}, -1, 0},
    };
    for (const auto& c : cases) {
        // This value must survive when no span is found, since the length is written only on
        // success.
        size_t length = 12345;
        const uint8_t* span = FindJpegSpan(c.bytes.data(), c.bytes.size(), &length);
        if (c.offset < 0) {
            EXPECT_EQ(span, nullptr);
            EXPECT_EQ(length, 12345u);
        } else {
            EXPECT_EQ(span, c.bytes.data() + c.offset);
            EXPECT_EQ(length, c.length);
        }
    }
}

TEST(JpegBitmap, LoadsFiles)
{
    auto rgb = Gradient(8, 8);
    JpegBitmap encoder;
    ASSERT_TRUE(encoder.Encode(8, 8, 24, rgb.data()));
    ScratchDir dir;
    ASSERT_TRUE(WriteBytes(dir.path() / "p.jpg", Encoded(encoder)));
    JpegBitmap jpeg;
    // Loading through the base class reference must fill the JpegBitmap behind it.
    Image& asImage = jpeg;
    EXPECT_TRUE(asImage.Load(Path(Utf8ToWide((dir.path() / "p.jpg").string()))));
    EXPECT_EQ(jpeg.GetWidth(), 8u);
    EXPECT_FALSE(jpeg.LoadFile(Path(Utf8ToWide((dir.path() / "none.jpg").string()))));
    EXPECT_FALSE(jpeg.LoadFile(Path(Utf8ToWide(dir.path().string())))); // a folder
}
