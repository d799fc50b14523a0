// Bitmap characters from RGB pixels and JPEG files.
#include <gtest/gtest.h>
#include <zlib.h>

#include "animation/swf_image.h"
#include "core/jpeg_bitmap.h"
#include "project_test_support.h"
#include "swf/bitmap_tags.h"
#include "swf/swf_styles.h"

using qltest::Bytes;
using qltest::Scratch;

namespace {

// The 64 spare bytes let data somewhat longer than expected unpack, so that the caller's
// comparison shows the surplus instead of zlib reporting a full buffer.
Bytes Inflate(const std::vector<std::uint8_t>& packed, std::size_t expected)
{
    Bytes out(expected + 64);
    uLongf length = out.size();
    // length goes in as the room available and comes back as the bytes written, which is what out
    // is then cut to.
    EXPECT_EQ(uncompress(out.data(), &length, packed.data(), packed.size()), Z_OK);
    out.resize(length);
    return out;
}

// The reference points into r.tag, so r must outlive it and keep its tag.
const DefineBitsLosslessTag& Lossless(const BitmapResult& r)
{
    return *dynamic_cast<const DefineBitsLosslessTag*>(r.tag.get());
}

} // namespace

TEST(SwfImage, Lossless24OneWhitePixel)
{
    const std::uint8_t white[3] = {255, 255, 255};
    BitmapResult r;
    ASSERT_NE(EncodeLosslessBitmap(r, white, 1, 1, 24), nullptr);
    EXPECT_EQ(r.width, 1u);
    EXPECT_EQ(r.tag->TagCode(), 20);
    EXPECT_EQ(r.tag->GetId(), 1);
    EXPECT_EQ(Lossless(r).format, 5);
    // A 24-bit pixel is stored in four bytes, a zero and then red, green and blue.
    EXPECT_EQ(Inflate(Lossless(r).data, 4), (Bytes{0x00, 0xFF, 0xFF, 0xFF}));
    BitmapResult r32;
    // The depth selects the stored form, not the layout of the source: the same three bytes serve
    // for 32, which shares format 5.
    ASSERT_NE(EncodeLosslessBitmap(r32, white, 1, 1, 32), nullptr);
    EXPECT_EQ(Lossless(r32).format, 5);
}

TEST(SwfImage, Lossless15PadsOddRowsAndRounds)
{
    // Pure red, pure blue, and (8, 255, 0): 8 rounds to 1, 255 to 31.
    const std::uint8_t px[9] = {255, 0, 0, 0, 0, 255, 8, 255, 0};
    BitmapResult r;
    ASSERT_NE(EncodeLosslessBitmap(r, px, 3, 1, 15), nullptr);
    EXPECT_EQ(Lossless(r).format, 4);
    EXPECT_EQ(Lossless(r).width, 3);
    EXPECT_EQ(Lossless(r).height, 1);
    // Three pixels of two bytes make 6, and rows are filled up to a multiple of four, hence 8.
    const Bytes data = Inflate(Lossless(r).data, 8);
    ASSERT_EQ(data.size(), 8u);
    // Five bits per channel, high byte first: red is 31 << 10 = 0x7C00, and the third pixel is (1
    // << 10) + (31 << 5) = 0x07E0. The two filler bytes are left out of the comparison.
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 6), (Bytes{0x7C, 0x00, 0x00, 0x1F, 0x07, 0xE0}));
}

TEST(SwfImage, Lossless8HasColourTableAndPaddedRows)
{
    // Width 5, two colours.
    const std::uint8_t px[15] = {10, 20, 30, 10, 20, 30, 200, 100, 50, 200, 100, 50, 10, 20, 30};
    BitmapResult r;
    ASSERT_NE(EncodeLosslessBitmap(r, px, 5, 1, 8), nullptr);
    EXPECT_EQ(Lossless(r).format, 3);
    // The field holds the number of colours less one, so two colours give 1.
    EXPECT_EQ(Lossless(r).colorTableSize, 1);
    const Bytes data = Inflate(Lossless(r).data, 14);
    // Two table entries of three bytes come first, then the row of five indices filled up to 8
    // bytes.
    ASSERT_EQ(data.size(), 6u + 8u);
    // Every pixel's index names its own colour in the table.
    for (int x = 0; x < 5; ++x) {
        // The order of the table is left open; looking each pixel up through its index accepts
        // either order.
        const int index = data[6 + x];
        ASSERT_LT(index, 2);
        EXPECT_EQ(data[index * 3], px[x * 3]);
        EXPECT_EQ(data[index * 3 + 1], px[x * 3 + 1]);
        EXPECT_EQ(data[index * 3 + 2], px[x * 3 + 2]);
    }
}

TEST(SwfImage, UnknownDepthsGiveNothing)
{
    const std::uint8_t px[3] = {1, 2, 3};
    // 16 is refused although 15 is accepted. Each depth gets a fresh result, so a tag left by an
    // earlier round cannot hide a failure.
    for (int depth : {0, 16, 1, 48}) {
        BitmapResult r;
        EXPECT_EQ(EncodeLosslessBitmap(r, px, 1, 1, depth), nullptr) << depth;
        EXPECT_EQ(r.tag, nullptr);
    }
    BitmapResult r;
    // The depth is a good one here, so it is the zero width that gets refused.
    EXPECT_EQ(EncodeLosslessBitmap(r, px, 0, 1, 24), nullptr);
}

TEST(SwfImage, JpegEncodeDecodesWithDjpeg)
{
    Scratch dir;
    // The vector starts out as zeros, so setting every third byte gives a red picture.
    std::vector<std::uint8_t> px(16 * 8 * 3);
    for (std::size_t i = 0; i < px.size(); i += 3)
        px[i] = 250; // red
    BitmapResult r;
    ASSERT_NE(EncodeJpegBitmap(r, px.data(), 16, 8, 80), nullptr);
    EXPECT_EQ(r.tag->TagCode(), 21);
    const auto& data = dynamic_cast<const DefineBitsJPEG2Tag&>(*r.tag).data;
    ASSERT_GT(data.size(), 4u);
    // FF D8 is the JPEG start marker: the tag's data begins directly with the picture.
    EXPECT_EQ(data[0], 0xFF);
    EXPECT_EQ(data[1], 0xD8);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // djpeg opens it.
    std::ofstream(dir / "a.jpg", std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    const auto run
        = qltest::Run(dir, {"djpeg", "-pnm", "-outfile", (dir / "a.ppm").string(), (dir / "a.jpg").string()});
    // Run reports 127 when the program cannot be started, so a machine without djpeg fails here.
    EXPECT_EQ(run.status, 0) << run.out;
    // The PPM header proves the size survived; the colours are not compared.
    EXPECT_EQ(qltest::ReadText(dir / "a.ppm").rfind("P6\n16 8\n", 0), 0u);
}

TEST(SwfImage, JpegFileKeepsItsDataWithoutMetadata)
{
    Scratch dir;
    std::vector<std::uint8_t> px(8 * 8 * 3, 90);
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Encode(8, 8, 24, px.data()));
    Bytes file(jpeg.GetPixels(), jpeg.GetPixels() + jpeg.GetEncodedLength());
    // A comment segment right after the start marker; it must not reach the movie.
    const Bytes comment = {0xFF, 0xFE, 0x00, 0x07, 'h', 'e', 'l', 'l', 'o'};
    // Offset 2 is just behind FF D8. The segment's length of 7 counts its own two bytes and the
    // five letters.
    file.insert(file.begin() + 2, comment.begin(), comment.end());
    qltest::WriteAll(dir / "in.jpg", std::string(file.begin(), file.end()));

    BitmapResult r;
    // The picture is 8 × 8, but the result reports the 40 × 30 passed in: the caller's size is
    // taken, not the file's.
    ASSERT_NE(LoadJpegFileBitmap(r, dir.At("in.jpg"), 40, 30), nullptr);
    EXPECT_EQ(r.width, 40u);
    EXPECT_EQ(r.height, 30u);
    const auto& data = dynamic_cast<const DefineBitsJPEG2Tag&>(*r.tag).data;
    const std::string text(data.begin(), data.end());
    EXPECT_EQ(text.find("hello"), std::string::npos);
    JpegBitmap check;
    // Cutting out the comment must leave a stream that still decodes.
    EXPECT_TRUE(check.Decode(data.data(), data.size()));
}

TEST(SwfImage, JpegFileFailuresLeaveResultUntouched)
{
    Scratch dir;
    BitmapResult r;
    // 7 is a marker value: it has to survive all three failed loads below.
    r.width = 7;
    EXPECT_EQ(LoadJpegFileBitmap(r, dir.At("missing.jpg"), 1, 1), nullptr);
    // Markers alone do not make a picture: data that does not decode is refused.
    qltest::WriteAll(dir / "bad.jpg", std::string("\xFF\xD8garbage\xFF\xD9", 11));
    EXPECT_EQ(LoadJpegFileBitmap(r, dir.At("bad.jpg"), 1, 1), nullptr);
    // A folder is no picture file.
    EXPECT_EQ(LoadJpegFileBitmap(r, dir.At(""), 1, 1), nullptr);
    EXPECT_EQ(r.width, 7u);
    EXPECT_EQ(r.tag, nullptr);
}

TEST(SwfImage, BitmapFillStyle)
{
    SwfFillStyle fill(true);
    // The fill starts with a colour so that the test can see SetBitmapFillStyle drop it.
    fill.colour = SwfMakeColour(true);
    auto m = std::make_unique<SwfMatrix>();
    m->hasScale = true;
    // 20 in 16.16 is 1310720; with it one bitmap pixel covers 20 twips, which is one screen pixel.
    m->scaleX = m->scaleY = 20 << 16;
    // The fill takes over the matrix and m is null afterwards, so the scale is read back through
    // fill.matrix.
    SetBitmapFillStyle(fill, 0x41, 9, std::move(m));
    EXPECT_EQ(fill.type, 0x41);
    EXPECT_EQ(fill.bitmapId, 9);
    EXPECT_EQ(fill.colour, nullptr);
    ASSERT_NE(fill.matrix, nullptr);
    EXPECT_EQ(fill.matrix->scaleX, 1310720);
}
