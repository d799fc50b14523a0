// Bitmap and sound media: pictures made with cjpeg and sounds made with sox
// are stored as the records say; pictures of other kinds are converted to a
// JPEG that djpeg accepts; what cannot be read writes nothing.
#include "fla/fla_class_tags.h"
#include "fla/fla_media.h"
#include "fla/fla_shape.h"

#include "core/app_services.h"
#include "core/png_image.h"
#include "fla_writers/fla_document5.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <functional>

using test::Bytes;
using test::Hex;

namespace {

// Low byte first, as BMP, WAV and the FLA records store their numbers: 54 gives 36 00 00 00.
Bytes Le32(std::uint32_t v)
{
    return {Bytes{std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}};
}

// The fixture's members are built before SetUp runs, so doc already has its page when the counters
// are reset. Bitmaps are added later, in the test body, and so count from 1.
class FlaMediaTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFlaCounters(); }
    // The shared app services are reset even when a test stops early at a failed ASSERT, so its
    // settings do not reach the next test.
    void TearDown() override { ResetAppServicesForTests(); }

    // A P6 picture of w × h made into a JPEG by cjpeg.
    std::filesystem::path MakeJpeg(const std::string& name, int w, int h)
    {
        // Red and green change from pixel to pixel, so the JPEG has real content and not one flat
        // colour.
        Bytes ppm = test::Ascii("P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n");
        for (int i = 0; i < w * h; ++i)
            ppm.insert(ppm.end(), {std::uint8_t(i), std::uint8_t(i >> 3), 90});
        test::WriteFile(folder / (name + ".ppm"), ppm);
        const auto jpeg = folder / name;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value and this method
        // has to return a path.
        EXPECT_EQ(test::Run({"cjpeg", "-quality", "80", "-outfile", jpeg.string(), (folder / (name + ".ppm")).string()})
                      .status,
            0);
        return jpeg;
    }

    // Also checks that the count WriteData returns matches the bytes written; a bitmap that writes
    // nothing must therefore return 0.
    Bytes Data(FlaBitmap& bitmap)
    {
        FlaArchive archive;
        const std::uint32_t n = bitmap.WriteData(archive);
        Bytes bytes = archive.TakeBuffer(true);
        EXPECT_EQ(n, bytes.size());
        return bytes;
    }

    test::ScratchFolder folder;
    FlaDocument5 doc;
};

TEST(ReadJpegSizeTest, FindsTheFrameHeaderOnlyWhereItStands)
{
    // The frame segment holds its length 17, the precision 8, the height 0x32 = 50, the width 0x64
    // = 100 and 3 components. Height comes before width. The rest of the segment is left out,
    // since the reader needs nothing past the component count.
    const Bytes frame = Hex("FF C0 00 11 08 00 32 00 64 03");
    struct Case {
        const char* what;
        Bytes file;
        bool found;
    };
    // A segment's length includes its own two bytes, so 00 04 is followed by two bytes of data and
    // 00 01 is impossible. C4, C8 and CC lie in the same range as the frame markers but are not
    // frames and must be skipped, while C2 is a frame. A scan marker ends the search, because a
    // frame has to come before it.
    const Case cases[] = {
        {"frame first", test::Cat({Hex("FF D8"), frame}), true},
        {"after comment and app segment", test::Cat({Hex("FF D8 FF FE 00 04 68 69 FF E1 00 02"), frame}), true},
        {"huffman, arithmetic and conditioning segments skipped",
            test::Cat({Hex("FF D8 FF C4 00 03 AA FF C8 00 02 FF CC 00 04 01 02"), frame}), true},
        {"fill bytes before a marker", test::Cat({Hex("FF D8 FF FF FF"), Bytes(frame.begin() + 1, frame.end())}), true},
        {"progressive frame", test::Cat({Hex("FF D8 FF C2 00 11 08 00 32 00 64 03")}), true},
        {"stray byte between segments", test::Cat({Hex("FF D8 FF FE 00 02 00"), frame}), false},
        {"scan before any frame", test::Cat({Hex("FF D8 FF DA 00 02"), frame}), false},
        {"no start of image", test::Cat({Hex("FF D9"), frame}), false},
        {"short segment length", test::Cat({Hex("FF D8 FF E0 00 01"), frame}), false},
        {"cut before the component count", Hex("FF D8 FF C0 00 11 08 00 32 00 64"), false},
        {"empty", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int32_t w = 0, h = 0;
        EXPECT_EQ(ReadJpegSize(c.file, w, h), c.found);
        if (c.found) {
            EXPECT_EQ(w, 100);
            EXPECT_EQ(h, 50);
        }
    }
}

TEST_F(FlaMediaTest, BitmapsAreNumberedAndAJpegIsStoredWithItsBounds)
{
    // The document hands out a plain pointer and keeps the bitmap itself, so the tests never
    // delete one.
    FlaBitmap* bitmap = doc.AddBitmap();
    EXPECT_EQ(bitmap->name, L"1.bmp");
    EXPECT_EQ(doc.AddBitmap()->name, L"2.bmp");
    EXPECT_EQ(bitmap->kind, 2);
    EXPECT_EQ(bitmap->quality, 50);

    const auto jpeg = MakeJpeg("big.jpg", 640, 480);
    bitmap->SetPath(test::AsPath(jpeg).GetText());
    const Bytes file = test::ReadFile(jpeg);
    // The file goes out unchanged, followed by 16 bytes of bounds as left, right, top, bottom, in
    // twentieths of a pixel: 640 × 20 = 12800 is 00 32 00 00 and 480 × 20 = 9600 is 80 25 00 00.
    EXPECT_EQ(Data(*bitmap), test::Cat({file, Hex("00 00 00 00 00 32 00 00 00 00 00 00 80 25 00 00")}));
    // data_size counts the JPEG alone, without the bounds.
    EXPECT_EQ(bitmap->data_size, file.size());

    // A comment segment before the frame header changes nothing but the bytes.
    const Bytes commented = test::Cat({Hex("FF D8 FF FE 00 05 61 62 63"), Bytes(file.begin() + 2, file.end())});
    test::WriteFile(folder / "commented.jpg", commented);
    bitmap->SetPath(test::AsPath(folder / "commented.jpg").GetText());
    // Kind 0 takes the same JPEG path as the default kind 2.
    bitmap->kind = 0;
    EXPECT_EQ(Data(*bitmap), test::Cat({commented, Hex("00 00 00 00 00 32 00 00 00 00 00 00 80 25 00 00")}));
}

TEST_F(FlaMediaTest, OtherPicturesAreConvertedToAJpegThatDjpegReads)
{
    // A BMP of 16 × 8 pixels written by hand: rows bottom up, B G R; the
    // left half orange, the right half blue.
    Bytes bmp = test::Cat({test::Ascii("BM"), Le32(54 + 16 * 8 * 3), Le32(0), Le32(54), Le32(40), Le32(16), Le32(8),
        Hex("01 00 18 00"), Le32(0), Le32(16 * 8 * 3), Le32(2835), Le32(2835), Le32(0), Le32(0)});
    // A BMP row must fill a multiple of four bytes; 16 × 3 = 48 does already, so no padding is
    // written.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            for (std::uint8_t v : x < 8 ? Bytes{50, 100, 200} : Bytes{220, 40, 20})
                bmp.push_back(v);
    test::WriteFile(folder / "pic.bmp", bmp);
    FlaBitmap* bitmap = doc.AddBitmap();
    bitmap->SetPath(test::AsPath(folder / "pic.bmp").GetText());
    const Bytes data = Data(*bitmap);
    // Without at least 16 bytes, data.end() - 16 below would point before the start.
    ASSERT_GT(data.size(), 16u);
    // The bounds come from the decoded picture: 16 × 20 = 320 is 40 01 and 8 × 20 = 160 is A0 00.
    EXPECT_EQ(Bytes(data.end() - 16, data.end()), Hex("00 00 00 00 40 01 00 00 00 00 00 00 A0 00 00 00"));
    const Bytes jpeg(data.begin(), data.end() - 16);
    EXPECT_EQ(bitmap->data_size, jpeg.size());
    test::WriteFile(folder / "converted.jpg", jpeg);
    const test::RunResult ppm = test::Run({"djpeg", "-pnm", (folder / "converted.jpg").string()});
    ASSERT_EQ(ppm.status, 0);
    // The header "P6\n16 8\n255\n" is 12 characters long, and three bytes for each of the 128
    // pixels follow.
    ASSERT_EQ(ppm.out.size(), 12 + 16 * 8 * 3u);
    ASSERT_EQ(ppm.out.substr(0, 12), "P6\n16 8\n255\n");
    // Quality 100 keeps each half close to its colour, top row first.
    const auto px = [&](int x, int y, int c) {
        return static_cast<int>(static_cast<std::uint8_t>(ppm.out[12 + (y * 16 + x) * 3 + c]));
    };
    // Columns 0 and 15 lie farthest from the colour edge at x = 8, where JPEG loss would blur the
    // two halves; a difference of 6 leaves room for rounding.
    for (int y : {0, 7}) {
        EXPECT_NEAR(px(0, y, 0), 200, 6);
        EXPECT_NEAR(px(0, y, 1), 100, 6);
        EXPECT_NEAR(px(0, y, 2), 50, 6);
        EXPECT_NEAR(px(15, y, 0), 20, 6);
        EXPECT_NEAR(px(15, y, 1), 40, 6);
        EXPECT_NEAR(px(15, y, 2), 220, 6);
    }
}

TEST_F(FlaMediaTest, PngIsStoredBehindItsHeader)
{
    // Unlike a JPEG, whose bounds follow the data, a PNG has 24 bytes in front: width 64 00 and
    // height 32 00 in pixels, then the bounds in twentieths, 2000 as D0 07 and 1000 as E8 03.
    Bytes rgb(100 * 50 * 3, 0x80);
    std::vector<std::uint8_t> png;
    ASSERT_TRUE(EncodeRgbPng(rgb.data(), 100, 50, 300, &png));
    test::WriteFile(folder / "pic.png", png);
    FlaBitmap* bitmap = doc.AddBitmap();
    bitmap->kind = FlaBitmap::kPng;
    bitmap->SetPath(test::AsPath(folder / "pic.png").GetText());
    EXPECT_EQ(Data(*bitmap),
        test::Cat({Hex("03 05 00 00 64 00 32 00 00 00 00 00 D0 07 00 00 00 00 00 00 E8 03 00 00"), png}));
}

TEST_F(FlaMediaTest, WhatCannotBeReadWritesNothing)
{
    // The eight signature bytes are right but no chunk follows, so the file looks like a PNG and
    // still cannot be decoded.
    Bytes png_signature_only = Hex("89 50 4E 47 0D 0A 1A 0A 00 00");
    test::WriteFile(folder / "bad.png", png_signature_only);
    // After the empty comment segment a 00 stands where a marker should be. No size is found, and
    // decoding the file as a picture fails too.
    test::WriteFile(folder / "bad.jpg", Hex("FF D8 FF FE 00 02 00 11 22"));
    // The name exists and ends in .jpg, but there is no file to read behind it.
    std::filesystem::create_directory(folder / "folder.jpg");
    struct Case {
        const char* what;
        std::string file;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {"missing file", "missing.jpg", FlaBitmap::kJpeg},
        {"a folder", "folder.jpg", FlaBitmap::kJpeg},
        {"neither sized nor decodable", "bad.jpg", FlaBitmap::kJpeg},
        {"undecodable png", "bad.png", FlaBitmap::kPng},
        {"unknown kind", "bad.png", 7},
    };
    // Data also compares the returned count with the bytes, so an empty result here means that
    // WriteData returned 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlaBitmap* bitmap = doc.AddBitmap();
        bitmap->kind = c.kind;
        bitmap->SetPath(test::AsPath(folder / c.file).GetText());
        EXPECT_TRUE(Data(*bitmap).empty());
    }
}

// Resource bitmaps and shapes come from <resource root>/rsrc/xDAF/<id> and
// go out as they are.
TEST_F(FlaMediaTest, ResourceBitmapsAndShapesAreWrittenAsStored)
{
    std::filesystem::create_directories(folder / "rsrc" / "xDAF");
    test::WriteFile(folder / "rsrc" / "xDAF" / "1001", Hex("01 02 03"));
    const char* old = std::getenv("QUILLET_RESOURCE_DIR");
    // Copied at once, because the setenv below may make the pointer from getenv invalid.
    const std::string saved = old ? old : "";
    setenv("QUILLET_RESOURCE_DIR", folder.Path().c_str(), 1);
    // Has to follow setenv, so that the services find the resource folder through the new value.
    ResetAppServicesForTests();

    FlaBitmap* bitmap = doc.AddBitmap();
    EXPECT_TRUE(bitmap->LoadResource(1001));
    // A loaded resource has no path; its bytes go out with no bounds or header around them.
    EXPECT_TRUE(bitmap->path.empty());
    EXPECT_EQ(Data(*bitmap), Hex("01 02 03"));
    FlaBitmap* missing = doc.AddBitmap();
    // An unknown id returns false and leaves the bitmap with nothing to write.
    EXPECT_FALSE(missing->LoadResource(1002));
    EXPECT_TRUE(missing->path.empty());
    EXPECT_TRUE(Data(*missing).empty());

    FlaShape shape;
    // The circle gives the shape content of its own, to show that the loaded record replaces it:
    // only the three stored bytes come out.
    shape.AddCircle(0, 0, 10, new FlaFillStyle(0));
    EXPECT_FALSE(shape.LoadResource(1002));
    EXPECT_TRUE(shape.LoadResource(1001));
    FlaArchive archive;
    EXPECT_EQ(shape.Serialise(archive), 3u);
    EXPECT_EQ(archive.TakeBuffer(true), Hex("01 02 03"));

    // A variable that was not set must be removed again, since an empty value is not the same as
    // none.
    if (old)
        setenv("QUILLET_RESOURCE_DIR", saved.c_str(), 1);
    else
        unsetenv("QUILLET_RESOURCE_DIR");
}

TEST_F(FlaMediaTest, SoundRecordAndDataOfWavFilesMadeBySox)
{
    struct Case {
        std::vector<std::string> sox; // rate, channels, bits
        std::uint8_t format_byte;
        int bytes_per_frame;
    };
    // The format byte is rate code × 4, plus 2 for 16 bits, plus 1 for stereo, with rate codes 0
    // to 3 for 8000, 11025, 22050 and 44100. So 44100 Hz, stereo, 16 bits gives 12 + 2 + 1 = 0F,
    // and 11025 Hz, stereo, 8 bits gives 4 + 0 + 1 = 05.
    const Case cases[] = {
        {{"-r", "44100", "-c", "2", "-b", "16"}, 0x0F, 4},
        {{"-r", "22050", "-c", "1", "-b", "8"}, 0x08, 1},
        {{"-r", "8000", "-c", "1", "-b", "16"}, 0x02, 2},
        {{"-r", "11025", "-c", "2", "-b", "8"}, 0x05, 2},
    };
    // The record contains the current time. Four different bytes show its order: it must appear as
    // 04 03 02 01.
    SetFixedClock(std::time_t(0x01020304));
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format_byte));
        const auto wav = folder / "s.wav";
        std::vector<std::string> argv = {"sox", "-n"};
        argv.insert(argv.end(), c.sox.begin(), c.sox.end());
        argv.insert(argv.end(), {wav.string(), "synth", "0.02", "sine", "440"});
        ASSERT_EQ(test::Run(argv).status, 0);
        // soxi -s counts samples per channel, so a stereo pair is one; the record stores the same
        // count.
        const test::RunResult soxi = test::Run({"soxi", "-s", wav.string()});
        const std::uint32_t samples = static_cast<std::uint32_t>(std::stoul(soxi.out));

        FlaSound5 sound;
        sound.id = 3;
        const std::wstring path = test::AsPath(wav).GetText();
        sound.path = PascalFromWide(path);
        FlaArchive record;
        sound.WriteRecord(record);
        // Narrowing character by character works for plain ASCII paths. The path also has to stay
        // within 255 characters, as its length is a single byte in the record.
        const Bytes narrow_path(path.begin(), path.end());
        EXPECT_EQ(record.TakeBuffer(true),
            test::Cat({Hex("05 07"), test::Ascii("Media 3"), Hex("07"), test::Ascii("1_1.wav"), Hex("03 00"),
                Bytes{std::uint8_t(path.size())}, narrow_path,
                Hex("05 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 04 03 02 01"
                    "04 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00 00 00 07"),
                Bytes{c.format_byte, 0}, Le32(samples), Hex("FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00")}));

        // sox itself gives the raw samples.
        const test::RunResult raw = test::Run({"sox", wav.string(), "-t", "raw", "-"});
        // Checks first that samples times channels times bytes per sample gives the size of the
        // raw sound, so the comparison below rests on the right frame size.
        ASSERT_EQ(raw.out.size(), std::size_t(samples) * c.bytes_per_frame);
        FlaArchive data;
        // Only the samples go out; the RIFF header and chunk headers stay behind.
        EXPECT_EQ(sound.WriteData(data), raw.out.size());
        EXPECT_EQ(data.TakeBuffer(true), Bytes(raw.out.begin(), raw.out.end()));
    }
}

TEST_F(FlaMediaTest, SoundWithoutAReadableWavWritesZerosAndNoData)
{
    SetFixedClock(std::time_t(7));
    // RIFF but no "fmt " chunk.
    test::WriteFile(folder / "nofmt.wav", test::Cat({test::Ascii("RIFF"), Le32(12), test::Ascii("WAVEdata"), Le32(0)}));
    for (const char* name : {"nofmt.wav", "missing.wav"}) {
        SCOPED_TRACE(name);
        FlaSound5 sound;
        sound.path = PascalFromWide(test::AsPath(folder / name).GetText());
        WavFile wav;
        EXPECT_FALSE(wav.Load(test::AsPath(folder / name)));
        FlaArchive data;
        EXPECT_EQ(sound.WriteData(data), 0u);
        FlaArchive record;
        sound.WriteRecord(record);
        const Bytes bytes = record.TakeBuffer(true);
        // The last 21 bytes are two for the format, four for the sample count, FF FF FF FF and
        // eleven zeros. Without a readable WAV the format and the count are both zero, but the
        // record keeps its length.
        EXPECT_EQ(Bytes(bytes.end() - 21, bytes.end()),
            Hex("00 00 00 00 00 00 FF FF FF FF 00 00 00 00 00 00 00 00 00 00 00"));
    }
    // The second form names the file's length.
    FlaSound5 second;
    // The file length 20 appears as 14 00 00 00, although the WAV itself could not be loaded.
    second.format = 2;
    second.path = PascalFromWide(test::AsPath(folder / "nofmt.wav").GetText());
    FlaArchive record;
    second.WriteRecord(record);
    const Bytes bytes = record.TakeBuffer(true);
    EXPECT_EQ(
        Bytes(bytes.end() - 21, bytes.end()), Hex("2A 00 80 0E 02 00 01 00 07 00 14 00 00 00 01 00 00 A0 83 00 00"));
}

} // namespace
