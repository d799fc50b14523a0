// The installer's payload archive: records byte for byte as written by
// hand, the three readers, texts with CR LF line ends, a round trip of
// every record type, and archives that lie (bad names, lengths, payloads
// that inflate without end) failing with a status and making no file.
#include <zlib.h>

#include <algorithm>

#include "publish/archive_reader.h"
#include "publish/archive_records.h"
#include "publish/archive_writer.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

using namespace publishtest;
using qttest::Bytes;
using qttest::ReadBytes;
using qttest::WriteBytes;

namespace {

// Closes every well-formed archive. Archives made by hand must add it themselves, since without it
// a reader stops with kStatusNoTrailer before it looks at a record.
const Bytes kTrailer = {0xFF, 0xEE, 'Q', 'L'};

Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Four bytes, lowest first, as the archive stores its numbers: 500 is 0x1F4 and becomes F4 01 00
// 00.
Bytes Word(std::uint32_t v)
{
    return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}

// Joins the parts in the order given, with nothing between them. A part may be a bare list of
// bytes in braces, which is how the cases below add a flag or a wrong trailer.
Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// A zlib stream of the plain bytes. The buffer starts at the worst-case length from compressBound;
// compress then sets length to what it really used, and the rest is cut off.
Bytes Deflate(const Bytes& plain)
{
    uLongf length = compressBound(uLong(plain.size()));
    Bytes packed(length);
    EXPECT_EQ(compress(packed.data(), &length, plain.data(), uLong(plain.size())), Z_OK);
    packed.resize(length);
    return packed;
}

// plainLength must be at least the real plain length, or uncompress fails with Z_BUF_ERROR. Output
// that is shorter is cut to its true length, so a comparison with the expected bytes shows the
// difference.
Bytes Inflate(const Bytes& packed, std::size_t plainLength)
{
    Bytes plain(plainLength);
    uLongf length = plainLength;
    EXPECT_EQ(uncompress(plain.data(), &length, packed.data(), uLong(packed.size())), Z_OK);
    plain.resize(length);
    return plain;
}

// The folder the readers extract into, found as the parent of a temporary path asked for here. It
// differs from dir_, where a test keeps its sources and its archives.
fs::path PrivateFolder()
{
    Path probe;
    EXPECT_TRUE(probe.MakeTempPath(L"probe", true));
    return fs::path(Narrow(probe.GetText())).parent_path();
}

// A type 2 record made by hand: the data, the flag, the name.
Bytes FileRecordBytes(const Bytes& data, std::uint8_t flag, const std::string& name)
{
    // Each length follows what it measures, so a record can be taken apart from its end. For "abc"
    // named "a.txt" the body is 3 + 4 + 1 + 5 + 4 = 17 bytes; the two words after it, the body's
    // size and the type, are not counted in that size.
    const Bytes body
        = Cat({data, Word(std::uint32_t(data.size())), {flag}, Text(name), Word(std::uint32_t(name.size()))});
    return Cat({body, Word(std::uint32_t(body.size())), Word(2)});
}

// Tests write sources and archives to dir_ and look for the results in the private folder, so a
// source is not mistaken for an extracted file of the same name.
class ArchiveTest : public ScratchTest {
protected:
    // What the tests' readers extract into the private folder, which every
    // later test of this program shares: gone before a test and after it.
    void SetUp() override
    {
        ScratchTest::SetUp();
        RemoveExtracted();
    }
    void TearDown() override
    {
        RemoveExtracted();
        ScratchTest::TearDown();
    }
    // The list is fixed: a test that extracts a file under a new name must add it here, or the
    // leftover can upset later checks that a file is absent. Removing a name that does not exist
    // is no error.
    static void RemoveExtracted()
    {
        for (const char* name : {"installer.dat", "icd0.dat", "ReadMe.txt", "License.txt", "a.txt", "b.bin", "c.bin"})
            fs::remove(PrivateFolder() / name);
    }

    // True only if the archive opened, each record was written and Finish succeeded. Records go in
    // as listed, so the last one listed is the first a reader meets.
    bool WriteArchive(const std::string& name, const std::vector<ArchiveRecord*>& records)
    {
        ArchiveWriter writer;
        if (!writer.Open(At(name), true))
            return false;
        bool ok = true;
        // The call stands before "&& ok" so that later records are still written after one fails.
        // In the other order a failure would skip them. Finish below is called first for the same
        // reason.
        for (ArchiveRecord* r : records)
            ok = WriteArchiveRecord(writer, r, true) > 0 && ok;
        return writer.Finish() && ok;
    }

    // Writes the bytes to a real file in dir_ and points a record at it, since a record takes its
    // data from a path. The file's own name, without its folder, becomes the name stored in the
    // archive.
    ArchiveFileRecord* FileRecord(const std::string& name, const Bytes& bytes, bool compress)
    {
        WriteBytes(dir_ / name, bytes);
        auto* r = new ArchiveFileRecord;
        r->SetPath(At(name));
        r->compress = compress;
        return r;
    }

    Bytes Extracted(const std::string& name) { return ReadBytes(PrivateFolder() / name); }
};

TEST_F(ArchiveTest, OnePlainFileRecordByteForByte)
{
    ASSERT_TRUE(WriteArchive("one.arc", {FileRecord("a.txt", Text("abc"), false)}));
    // In order: the data "abc", its length 3, flag 0 for not compressed, the name "a.txt", its
    // length 5, the body size 0x11 = 17, the type 2, the trailer.
    const Bytes expected = {'a', 'b', 'c', 0x03, 0x00, 0x00, 0x00, 0x00, 'a', '.', 't', 'x', 't', 0x05, 0x00, 0x00,
        0x00, 0x11, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0xFF, 0xEE, 0x51, 0x4C};
    EXPECT_EQ(ReadBytes(dir_ / "one.arc"), expected);
}

TEST_F(ArchiveTest, ACompressedRecordIsSkippedByItsSizeWhenOnlyTheDescriptionIsRead)
{
    const Bytes description = Text("<installer />\n");
    Bytes payload;
    for (int i = 0; i < 100; ++i)
        payload = Cat({payload, Text("line " + std::to_string(i * 37) + "\n")});
    WriteBytes(dir_ / "installer.dat", description);
    auto* data = new ArchiveDataRecord;
    data->SetPath(At("installer.dat"));
    ASSERT_TRUE(WriteArchive("two.arc", {data, FileRecord("b.bin", payload, true)}));

    // The compressed record, read with zlib: its size word counts the
    // deflated block, the flag and the name.
    const Bytes arc = ReadBytes(dir_ / "two.arc");
    const std::size_t end = arc.size() - 4;
    // The last word before the trailer is the type of the last record, here the file record.
    ASSERT_EQ(Bytes(arc.end() - 8, arc.end() - 4), Word(2));
    // The size word lies just before the type word, lowest byte first. Be32 wants the highest
    // first, so the four bytes are handed over in reverse.
    const std::uint32_t size = qttest::Be32(Cat({{arc[end - 5], arc[end - 6], arc[end - 7], arc[end - 8]}}), 0);
    const std::size_t start = end - 8 - size;
    // Taken off the body are the block's length word (4), the flag (1), the name "b.bin" (5) and
    // the name's length word (4), which leaves the size less 14.
    const std::size_t blockLength = size - 4 - 1 - (5 + 4);
    const Bytes block(arc.begin() + std::ptrdiff_t(start), arc.begin() + std::ptrdiff_t(start + blockLength));
    EXPECT_EQ(Inflate(block, payload.size()), payload);
    // The flag comes after the block and the block's four-byte length word.
    EXPECT_EQ(arc[start + blockLength + 4], 1) << "the compression flag";
    // The description record comes right before it.
    EXPECT_EQ(start, description.size() + 4 + 8);

    ArchiveReader reader;
    ASSERT_TRUE(reader.Open(At("two.arc")));
    ASSERT_TRUE(reader.ReadDescription()) << reader.Status();
    EXPECT_TRUE(reader.Files().empty());
    EXPECT_FALSE(fs::exists(PrivateFolder() / "b.bin")) << "the file record was skipped";
    EXPECT_EQ(Extracted("installer.dat"), description);
}

// The image is written last, so ReadTexts meets it first and does not go on to the read-me before
// it. That is no failure: it returns true with no read-me record and no file.
TEST_F(ArchiveTest, TextsAreReadOnlyWhenTheyComeLast)
{
    WriteBytes(dir_ / "readme", Text("read me"));
    auto* readMe = new ArchiveReadMeRecord;
    readMe->SetPath(At("readme"));
    Image picture;
    std::uint8_t pixels[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(picture.Create(2, 1, 24, pixels, true));
    auto* image = new ArchiveImageRecord;
    ASSERT_TRUE(image->SetImage(picture));
    ASSERT_TRUE(WriteArchive("texts.arc", {readMe, image}));
    ArchiveReader reader;
    ASSERT_TRUE(reader.Open(At("texts.arc")));
    EXPECT_TRUE(reader.ReadTexts());
    EXPECT_EQ(reader.ReadMe().record, nullptr);
    EXPECT_FALSE(fs::exists(PrivateFolder() / "ReadMe.txt"));
}

TEST_F(ArchiveTest, AFileThatDoesNotEndWithTheTrailerIsRefusedByEveryReader)
{
    const Bytes record = FileRecordBytes(Text("abc"), 0, "a.txt");
    // Each case spoils only the end of the file; the last two are shorter than the trailer itself.
    // Open still succeeds on all of them, and the refusal comes from the read.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"no trailer", record},
        {"the last letter wrong", Cat({record, {0xFF, 0xEE, 'Q', 'M'}})},
        {"other letters", Cat({record, {0xFF, 0xEE, 'T', 'S'}})},
        {"the trailer's bytes swapped", Cat({record, {0xEE, 0xFF, 'Q', 'L'}})},
        {"three bytes", {0xEE, 'Q', 'L'}},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir_ / "bad.arc", c.bytes);
        // Each way of reading gets a reader of its own, so the status checked cannot be left over
        // from the call before.
        for (auto read : {&ArchiveReader::ReadAll, &ArchiveReader::ReadTexts, &ArchiveReader::ReadDescription}) {
            ArchiveReader reader;
            ASSERT_TRUE(reader.Open(At("bad.arc")));
            EXPECT_FALSE((reader.*read)());
            EXPECT_EQ(reader.Status(), ArchiveReader::kStatusNoTrailer);
        }
    }
}

TEST(ToCrLf, EveryLineEndBecomesCrLf)
{
    // CR and LF make one line end only in that order and side by side. In CR LF LF the second LF
    // is an end of its own, and LF CR counts as two.
    struct Case {
        const char* what;
        Bytes in, out;
    } cases[] = {
        {"CR LF stays", {'a', '\r', '\n', 'b'}, {'a', '\r', '\n', 'b'}},
        {"CR LF LF", {'a', '\r', '\n', '\n'}, {'a', '\r', '\n', '\r', '\n'}},
        {"a lone CR at the end", {'a', '\r'}, {'a', '\r', '\n'}},
        {"a lone LF", {'a', '\n', 'b'}, {'a', '\r', '\n', 'b'}},
        {"LF CR is two line ends", {'\n', '\r'}, {'\r', '\n', '\r', '\n'}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToCrLf(c.in), c.out) << c.what;
}

TEST_F(ArchiveTest, EveryRecordTypeComesBackFromTheArchive)
{
    const Bytes description = Text("<installer steps=\"0\" >\n</installer>\n");
    const Bytes config = Cat({Word(1), Word(2), Word(0), Word(1)});
    const Bytes fileA = Text("first file\n");
    // The bytes are cut to 8 bits: i = 300 gives 9300 + 42 = 9342, stored as 126. Without the i /
    // 7 term the pattern would repeat every 256 bytes.
    Bytes fileB(5000);
    for (std::size_t i = 0; i < fileB.size(); ++i)
        fileB[i] = std::uint8_t(i * 31 + i / 7);
    // Shrinks far more than the 64 times a reader expands: stored as it is,
    // it still comes back.
    const Bytes zeros(1 << 20, 0);
    WriteBytes(dir_ / "installer.dat", description);
    WriteBytes(dir_ / "icd0.dat", config);
    // The two texts mix LF, a lone CR and CR LF. They come back with CR LF throughout, and under
    // the fixed names ReadMe.txt and License.txt whatever their sources were called.
    WriteBytes(dir_ / "readme.txt", Text("line one\nline two\r"));
    WriteBytes(dir_ / "licence.txt", Text("free\r\nfor all\n"));
    auto* data = new ArchiveDataRecord;
    data->SetPath(At("installer.dat"));
    auto* configRecord = new ArchiveConfigRecord;
    configRecord->SetPath(At("icd0.dat"));
    auto* readMe = new ArchiveReadMeRecord;
    readMe->SetPath(At("readme.txt"));
    auto* licence = new ArchiveLicenseRecord;
    licence->SetPath(At("licence.txt"));
    Image picture;
    std::uint8_t pixels[3 * 2 * 3];
    for (std::size_t i = 0; i < sizeof pixels; ++i)
        pixels[i] = std::uint8_t(40 + i);
    ASSERT_TRUE(picture.Create(3, 2, 24, pixels, true));
    auto* image = new ArchiveImageRecord;
    ASSERT_TRUE(image->SetImage(picture));
    ASSERT_TRUE(WriteArchive("all.arc",
        {data, configRecord, readMe, licence, image, FileRecord("a.txt", fileA, false),
            FileRecord("b.bin", fileB, true), FileRecord("c.bin", zeros, true)}));
    for (const char* name : {"installer.dat", "icd0.dat"})
        fs::remove(dir_ / name);

    ArchiveReader reader;
    ASSERT_TRUE(reader.Open(At("all.arc")));
    ASSERT_TRUE(reader.ReadAll()) << reader.Status();
    EXPECT_EQ(Extracted("installer.dat"), description);
    EXPECT_EQ(Extracted("icd0.dat"), config);
    EXPECT_EQ(Extracted("ReadMe.txt"), Text("line one\r\nline two\r\n"));
    EXPECT_EQ(Extracted("License.txt"), Text("free\r\nfor all\r\n"));
    EXPECT_EQ(Extracted("a.txt"), fileA);
    EXPECT_EQ(Extracted("b.bin"), fileB);
    EXPECT_EQ(Extracted("c.bin"), zeros);
    // Only file records are listed here; the description, texts and picture have accessors of
    // their own. The size is asserted first because the lines below index the list and cast
    // without a check.
    ASSERT_EQ(reader.Files().size(), 3u);
    // Read backwards: the last file written comes first.
    EXPECT_EQ(static_cast<ArchiveFileRecord*>(reader.Files()[0].record.get())->name, L"c.bin");
    EXPECT_EQ(static_cast<ArchiveFileRecord*>(reader.Files()[1].record.get())->name, L"b.bin");
    EXPECT_EQ(static_cast<ArchiveFileRecord*>(reader.Files()[2].record.get())->name, L"a.txt");
    ASSERT_NE(reader.Picture().record, nullptr);
    const Image& back = static_cast<ArchiveImageRecord*>(reader.Picture().record.get())->image;
    EXPECT_EQ(back.GetWidth(), 3u);
    EXPECT_EQ(back.GetHeight(), 2u);
    EXPECT_EQ(back.GetBitsPerPixel(), 24);
    // Rows are held without padding: 3 pixels of 3 bytes in 2 rows are 18 bytes, not rows rounded
    // up to 12.
    EXPECT_EQ(Bytes(back.GetPixels(), back.GetPixels() + back.GetSize()), Bytes(pixels, pixels + sizeof pixels));
    ASSERT_NE(reader.Description().record, nullptr);
    ASSERT_NE(reader.ReadMe().record, nullptr);
    ASSERT_NE(reader.License().record, nullptr);
}

TEST_F(ArchiveTest, RecordsThatLieFailWithAStatusAndMakeNothing)
{
    const Bytes zeros(1 << 20, 0);
    const Bytes manyZeros = Deflate(zeros); // 1 MiB from about 1 KiB: far beyond 64 times
    // Every case ends with a correct trailer, so the refusal must come from the record. The size
    // 1000 has only 7 bytes before it. The size 8 covers "efgh" and the word 500, a block length
    // that cannot fit. The size 9 leaves "zz" over after 3 data bytes and their length word. The
    // image needs 2 × 1 × 3 = 6 bytes and has 5.
    struct Case {
        const char* what;
        Bytes archive;
    } cases[] = {
        {"a name going up", Cat({FileRecordBytes(Text("x"), 0, "../x"), kTrailer})},
        {"a name with a folder", Cat({FileRecordBytes(Text("x"), 0, "a/b"), kTrailer})},
        {"an empty name", Cat({FileRecordBytes(Text("x"), 0, ""), kTrailer})},
        {"the name \".\"", Cat({FileRecordBytes(Text("x"), 0, "."), kTrailer})},
        {"the name \"..\"", Cat({FileRecordBytes(Text("x"), 0, ".."), kTrailer})},
        {"a name of 300 characters", Cat({FileRecordBytes(Text("x"), 0, std::string(300, 'n')), kTrailer})},
        {"a payload that inflates without end", Cat({FileRecordBytes(manyZeros, 1, "z.bin"), kTrailer})},
        {"data that does not inflate", Cat({FileRecordBytes(Text("not zlib"), 1, "z.bin"), kTrailer})},
        {"a size beyond the start", Cat({Text("abc"), Word(3), Word(1000), Word(1), kTrailer})},
        {"a block longer than its record",
            Cat({Text("abc"), Word(3), Text("abcdefgh"), Word(500), Word(8), Word(1), kTrailer})},
        {"a body not read to its start", Cat({Text("zzabc"), Word(3), Word(9), Word(1), kTrailer})},
        {"an image whose pixels do not fit its size",
            Cat({Bytes(5, 1), Word(5), Word(24), Word(1), Word(2), Word(5 + 4 + 12), Word(7), kTrailer})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir_ / "lying.arc", c.archive);
        // Counting the folder's entries before and after catches a stray file under any name, not
        // just the one in the record.
        const auto before = std::distance(fs::directory_iterator(PrivateFolder()), {});
        ArchiveReader reader;
        ASSERT_TRUE(reader.Open(At("lying.arc")));
        EXPECT_FALSE(reader.ReadAll());
        EXPECT_EQ(reader.Status(), ArchiveReader::kStatusDamaged);
        EXPECT_EQ(std::distance(fs::directory_iterator(PrivateFolder()), {}), before) << "no file was made";
        EXPECT_FALSE(fs::exists(dir_ / "x"));
    }
}

TEST_F(ArchiveTest, NamesThatCannotBeStoredAreRefusedWhenWritten)
{
    ArchiveWriter writer;
    ASSERT_TRUE(writer.Open(At("names.arc"), true));
    // A refused name marks the whole writer as failed, and Finish then reports failure too.
    EXPECT_FALSE(writer.WriteName(std::wstring(256, L'n')));
    EXPECT_TRUE(writer.Failed());
    EXPECT_FALSE(writer.Finish());
    EXPECT_FALSE(fs::exists(dir_ / "names.arc")) << "a failed archive is not put in place";
    // A record whose file is missing makes the archive fail too.
    auto* missing = new ArchiveFileRecord;
    missing->SetPath(At("missing.txt"));
    EXPECT_FALSE(WriteArchive("missing.arc", {missing}));
    EXPECT_FALSE(fs::exists(dir_ / "missing.arc"));
}

} // namespace
