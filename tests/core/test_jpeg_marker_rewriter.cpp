/*
 * Checks how StripJpegMetadata splits a JPEG into marker sections and writes it back without
 * metadata. Most cases join short hand-made sections, pass them through Strip and compare the
 * result byte for byte, with no decoder involved. The last test runs a real encoded picture
 * through exiftool, the stripper, djpeg and JpegBitmap, to show that the tags go and the picture
 * still decodes.
 */
#include "core/jpeg_marker_rewriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/jpeg_bitmap.h"
#include "tool_runner.h"

namespace {

using Bytes = std::vector<uint8_t>;

const Bytes kSoi = {0xFF, 0xD8};
// The two bytes after a marker are a big-endian length that counts itself but not the marker. This
// section is therefore 18 bytes long with a length of 16. The expected outputs below contain it
// where the rewriter supplies its own header.
const Bytes kJfif
    = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0x00, 0x01, 0x01, 0x01, 0x01, 0x2C, 0x01, 0x2C, 0x00, 0x00};
const Bytes kApp0 = {0xFF, 0xE0, 0x00, 0x07, 'J', 'F', 'I', 'F', 0x00};
const Bytes kExif = {0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0x00, 0x00};
// Differs from kExif only in the last byte, so a comparison shows which of the two survived.
const Bytes kExif2 = {0xFF, 0xE1, 0x00, 0x08, 'E', 'x', 'i', 'f', 0x00, 0x02};
// Shares the APP1 marker with kExif, so only its content tells them apart.
const Bytes kXmp = {0xFF, 0xE1, 0x00, 0x06, 'h', 't', 't', 'p'};
const Bytes kDqt = {0xFF, 0xDB, 0x00, 0x04, 0xAA, 0xBB};
const Bytes kSof = {0xFF, 0xC0, 0x00, 0x03, 0xCC};
const Bytes kDht = {0xFF, 0xC4, 0x00, 0x03, 0xDD};
const Bytes kDri = {0xFF, 0xDD, 0x00, 0x04, 0x00, 0x10};
const Bytes kCom = {0xFF, 0xFE, 0x00, 0x04, 'h', 'i'};
const Bytes kApp13 = {0xFF, 0xED, 0x00, 0x03, 0x01};
const Bytes kSos = {0xFF, 0xDA, 0x00, 0x03, 0xEE};
// Image data has no marker or length of its own; it follows the scan header and runs to the end of
// the file.
const Bytes kScan = {0x11, 0x22, 0x33, 0xFF, 0xD9};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Returns the rewritten bytes, or {0xEE} for a null result.
Bytes Strip(const Bytes& in)
{
    size_t length = 0;
    JpegSectionTable table;
    uint8_t* out = StripJpegMetadata(&table, in.data(), in.size(), &length);
    // The section table must be empty again afterwards, whether the call succeeded or returned
    // null.
    EXPECT_TRUE(table.sections.empty());
    if (out == nullptr)
        return {0xEE};
    Bytes result(out, out + length);
    // The caller owns the returned array, so it is copied and then released here.
    delete[] out;
    return result;
}

// Cannot be mistaken for a rewritten file, which begins with FF D8.
const Bytes kNull = {0xEE};

} // namespace

TEST(StripJpegMetadata, KeepsWhatADecoderNeeds)
{
    struct Case {
        const char* name;
        Bytes in;
        Bytes out;
    };
    const Case cases[] = {
        {"APP0 and Exif go, the JFIF header comes first", Join({kSoi, kApp0, kExif, kDqt, kSof, kDht, kSos, kScan}),
            Join({kSoi, kJfif, kDqt, kSof, kDht, kSos, kScan})},
        {"comments and APP13 go, DRI stays", Join({kSoi, kCom, kApp13, kDqt, kDri, kSos, kScan}),
            Join({kSoi, kJfif, kDqt, kDri, kSos, kScan})},
        {"a second Exif section stays and replaces the JFIF header", Join({kSoi, kExif, kExif2, kDqt, kSos, kScan}),
            Join({kSoi, kExif2, kDqt, kSos, kScan})},
        {"an APP1 that is not Exif goes at once", Join({kSoi, kXmp, kDqt, kSos, kScan}),
            Join({kSoi, kJfif, kDqt, kSos, kScan})},
        {"fill bytes before a marker", Join({kSoi, {0xFF, 0xFF}, kDqt, kSos, kScan}),
            Join({kSoi, kJfif, kDqt, kSos, kScan})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Strip(c.in), c.out) << c.name;
}

TEST(StripJpegMetadata, RefusesWhatItCannotSplit)
{
    // The scan header and the image data take one entry each. 98 tables make 100 entries, which is
    // accepted, and 99 make 101, which is refused.
    Bytes manyTables = kSoi;
    for (int i = 0; i < 99; ++i)
        manyTables = Join({manyTables, kDqt});
    Bytes justEnough = kSoi;
    for (int i = 0; i < 98; ++i)
        justEnough = Join({justEnough, kDqt});
    const Bytes fullWithScan = Join({manyTables, kSos, kScan});

    struct Case {
        const char* name;
        Bytes in;
    };
    // A length below 2 is impossible because the field counts its own two bytes. The section that
    // runs past the end claims 0x4000, or 16384, bytes but has a single byte of body.
    const Case cases[] = {
        {"no SOI", Join({{0xFF, 0xD9}, kDqt, kSos, kScan})},
        {"EOI before the scan", Join({kSoi, kDqt, {0xFF, 0xD9, 0x00, 0x02}, kSos, kScan})},
        {"length 0", Join({kSoi, {0xFF, 0xDB, 0x00, 0x00}, kSos, kScan})},
        {"length 1", Join({kSoi, {0xFF, 0xDB, 0x00, 0x01}, kSos, kScan})},
        {"seven fill bytes", Join({kSoi, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xDB}, kSos, kScan})},
        {"no image data after the scan header", Join({kSoi, kDqt, kSos})},
        {"more than 100 entries", fullWithScan},
        {"section runs past the end", Join({kSoi, {0xFF, 0xDB, 0x40, 0x00, 0x01}})},
        {"ends inside a marker", Join({kSoi, {0xFF}})},
        {"ends inside a length", Join({kSoi, {0xFF, 0xDB, 0x00}})},
        {"empty", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Strip(c.in), kNull) << c.name;
    EXPECT_NE(Strip(Join({justEnough, kSos, kScan})), kNull);
}

TEST(StripJpegMetadata, SurvivesEveryTruncation)
{
    const Bytes file = Join({kSoi, kApp0, kExif, kCom, kDqt, kSof, kDht, kSos, kScan});
    for (size_t n = 0; n <= file.size(); ++n) {
        // A vector of exactly n bytes lets a memory checker notice a read beyond the cut.
        Bytes prefix(file.begin(), file.begin() + long(n));
        Bytes out = Strip(prefix);
        if (out != kNull) {
            // Success needs at least one byte after the scan header. kScan has five bytes, so the
            // shortest prefix that may pass is four short of the whole file; the end marker is not
            // required.
            EXPECT_GE(n, file.size() - kScan.size() + 1) << n;
        }
    }
    EXPECT_EQ(StripJpegMetadata(nullptr, 0, nullptr), nullptr);
}

TEST(StripJpegMetadata, ARealPictureLosesItsCommentAndStillDecodes)
{
    std::vector<uint8_t> rgb(24 * 16 * 3, 90);
    JpegBitmap encoder;
    ASSERT_TRUE(encoder.Encode(24, 16, 24, rgb.data()));
    ScratchDir dir;
    auto plain = dir.path() / "plain.jpg";
    auto tagged = dir.path() / "tagged.jpg";
    auto stripped = dir.path() / "stripped.jpg";
    ASSERT_TRUE(WriteBytes(plain, Bytes(encoder.GetPixels(), encoder.GetPixels() + encoder.GetEncodedLength())));
    // The -o option writes a new file and leaves plain.jpg as it was.
    ToolResult tag
        = RunTool({"exiftool", "-q", "-Comment=hello there", "-Artist=someone", "-o", tagged.string(), plain.string()});
    ASSERT_EQ(tag.status, 0);
    Bytes in = ReadBytes(tagged);
    // Confirms that the comment was really written; otherwise the empty output expected after
    // stripping would prove nothing.
    ASSERT_NE(RunTool({"exiftool", "-s3", "-Comment", tagged.string()}).output, "");

    Bytes out = Strip(in);
    ASSERT_NE(out, kNull);
    ASSERT_TRUE(WriteBytes(stripped, out));
    EXPECT_EQ(RunTool({"exiftool", "-s3", "-Comment", "-Artist", stripped.string()}).output, "");
    // Two decoders read the result: djpeg from the file and JpegBitmap from memory.
    EXPECT_EQ(RunTool({"djpeg", "-pnm", stripped.string()}).status, 0);
    JpegBitmap back;
    EXPECT_TRUE(back.Decode(out.data(), out.size()));
}
