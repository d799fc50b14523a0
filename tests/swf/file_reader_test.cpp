#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "crafted_cws.h"
#include "swf/control_tags.h"
#include "swf/display_list_tags.h"
#include "swf/swf_compression.h"
#include "swf/swf_file_reader.h"
#include "swf/swf_file_writer.h"
#include "test_util.h"

namespace fs = std::filesystem;

namespace {

class SwfFileReading : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string templ = (fs::temp_directory_path() / "swf-read-XXXXXX").string();
        ASSERT_NE(mkdtemp(templ.data()), nullptr);
        dir_ = templ;
    }
    void TearDown() override
    {
        fs::remove_all(dir_);
        Path::RemoveAppTempFolder();
    }
    Path At(const std::string& name) const { return Path((dir_ / name).wstring()); }
    void Put(const std::string& name, const Bytes& bytes) const
    {
        std::ofstream out(dir_ / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    fs::path dir_;
};

} // namespace

TEST_F(SwfFileReading, HeaderOfPlainAndCompressedMovies)
{
    // A header written by hand: version 7, length 99, frame 0..11000 by
    // 0..8000 (n = 15), 24.5 frames a second, 3 frames.
    Put("plain.swf",
        B({'F', 'W', 'S', 0x07, 99, 0x00, 0x00, 0x00, 0x78, 0x00, 0x05, 0x5F, 0x00, 0x00, 0x0F, 0xA0, 0x00, 0x80, 0x18,
            0x03, 0x00}));
    SwfFileReader r;
    ASSERT_TRUE(r.Open(At("plain.swf"), true));
    std::int32_t w = 0, h = 0;
    r.FrameSize(w, h);
    EXPECT_EQ(w, 11000);
    EXPECT_EQ(h, 8000);
    EXPECT_EQ(r.header.version, 7);
    EXPECT_EQ(r.header.fileLength, 99u);
    EXPECT_EQ(r.header.frameRate, 24.5f);
    EXPECT_EQ(r.frameCount, 3);
    EXPECT_FALSE(r.compressed);
    EXPECT_EQ(r.ReadU16(), 0); // nothing after the header
    r.Close();

    // A compressed movie is read through a private copy that goes with it.
    SwfFileWriter writer(false);
    writer.SetMovie(6400, 4800, 12.0f, 6);
    ASSERT_TRUE(writer.Begin(At("m.swf"), false));
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<ShowFrameTag>());
    writer.AddTag(std::make_unique<EndTag>());
    ASSERT_GT(writer.End(), 0u);
    ASSERT_TRUE(CompressSwf(At("m.swf"), At("c.swf"), false));
    Path copy;
    ASSERT_TRUE(copy.MakeTempPath(L"_xxswfxx__.bin", true));
    {
        SwfFileReader c;
        ASSERT_TRUE(c.Open(At("c.swf"), true));
        EXPECT_TRUE(c.compressed);
        EXPECT_EQ(c.frameCount, 2);
        c.FrameSize(w, h);
        EXPECT_EQ(w, 6400);
        EXPECT_TRUE(copy.Exists());
    }
    EXPECT_FALSE(copy.Exists());
}

TEST_F(SwfFileReading, Failures)
{
    SwfFileReader r;
    EXPECT_FALSE(r.Open(At("missing.swf"), true));
    EXPECT_EQ(r.status, 1u);
    Put("fxx.swf", B({'F', 'X', 'X', 6}));
    EXPECT_FALSE(r.Open(At("fxx.swf"), true));
    EXPECT_EQ(r.status, 2u);
    Put("broken.swf", B({'C', 'W', 'S', 6, 25, 0, 0, 0, 0x78, 0x9C, 0x01}));
    EXPECT_FALSE(r.Open(At("broken.swf"), true));
    EXPECT_EQ(r.status, 1u);
    // A file cut inside its header reads zeros for what is missing.
    Put("short.swf", B({'F', 'W', 'S', 6, 25}));
    ASSERT_TRUE(r.Open(At("short.swf"), true));
    EXPECT_EQ(r.header.fileLength, 0u);
    EXPECT_EQ(r.frameCount, 0);
}

TEST_F(SwfFileReading, CompressionBombsAreRefusedWithoutFillingTheDisk)
{
    // Both readers inflate into the private temporary folder; a movie that
    // inflates past its announced length, or announces more than a reader
    // takes, is refused there and leaves nothing behind.
    Path probe;
    ASSERT_TRUE(probe.MakeTempPath(L"_xxswfxx__.bin", true));
    std::string native;
    ASSERT_TRUE(Path(probe.GetParent(false)).GetNativePath(native));
    struct Case {
        const char* what;
        std::uint32_t announced;
        std::size_t realBody;
    };
    const Case cases[] = {
        {"inflates past its length", 8 + 100, std::size_t{32} << 20},
        {"announces more than 256 MB", (std::uint32_t{256} << 20) + 1, 100},
    };
    for (const Case& c : cases) {
        Put("bomb.swf", CraftedCws(c.announced, Bytes(c.realBody, 0)));
        const std::uint64_t before = BytesWrittenSoFar();
        SwfReader memory;
        EXPECT_FALSE(memory.LoadFile(At("bomb.swf"), true, 0, true)) << c.what;
        EXPECT_EQ(memory.status, 1u) << c.what;
        SwfFileReader file;
        EXPECT_FALSE(file.Open(At("bomb.swf"), true)) << c.what;
        EXPECT_EQ(file.status, 1u) << c.what;
        EXPECT_LT(BytesWrittenSoFar() - before, 4096u) << c.what;
        EXPECT_TRUE(fs::is_empty(native)) << c.what;
    }

    // A movie that keeps to its length still reads through both.
    Bytes body(100, 0);
    body[2] = 12; // an empty frame, rate 12; the rest of the header and the tags zeros
    Put("fine.swf", CraftedCws(8 + 100, body));
    SwfReader memory;
    ASSERT_TRUE(memory.LoadFile(At("fine.swf"), true, 0, false));
    EXPECT_TRUE(memory.compressed);
    EXPECT_EQ(memory.header.fileLength, 108u);
    {
        SwfFileReader file;
        ASSERT_TRUE(file.Open(At("fine.swf"), true));
        EXPECT_TRUE(file.compressed);
        EXPECT_EQ(file.header.fileLength, 108u);
        EXPECT_EQ(file.header.frameRate, 12.0f);
    }
    EXPECT_TRUE(fs::is_empty(native));
}

TEST_F(SwfFileReading, PrimitivesReadAcrossFileBlocksAsFromMemory)
{
    // A 10000-byte file of byte i = i × 7 (mod 256), read past the 4096-byte
    // blocks the file reader fetches, and the same bytes from memory.
    Bytes bytes(10000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    Put("blocks.bin", bytes);
    SwfFileReader file;
    ASSERT_TRUE(file.Open(At("blocks.bin"), false));
    SwfOutStream stream;
    stream.WriteBytes(bytes);
    SwfReader memory;
    ASSERT_TRUE(memory.LoadStream(stream));

    for (SwfReader* r : {static_cast<SwfReader*>(&file), &memory}) {
        SCOPED_TRACE(r == &file ? "file" : "memory");
        // Bytes 4094..4098 are 0xF2 0xF9 0x00 0x07 0x0E.
        r->Seek(4094);
        EXPECT_EQ(r->ReadU32(), 0x0700F9F2u);
        // From byte 4095, 11111001 00000000: three bits 111, then twelve
        // bits 11001 0000000 = 0xC80, as signed 0xC80 - 0x1000.
        r->Seek(4095);
        EXPECT_EQ(r->ReadBits(3, false), 7);
        EXPECT_EQ(r->ReadBits(12, true), 0xC80 - 0x1000);
        EXPECT_EQ(r->Position(), 4096u); // one bit of byte 4096 is left
        EXPECT_EQ(r->PeekByte(), 0x07); // the next whole byte
        EXPECT_EQ(r->ReadU8(), 0x07); // drops the bit left over
        // Back into the first block, then a string across the boundary.
        r->Seek(7);
        EXPECT_EQ(r->ReadU8(), 49);
        r->Seek(4095);
        std::wstring text;
        r->ReadString(text, 3);
        EXPECT_EQ(text, std::wstring({wchar_t(0xF9), wchar_t(0), wchar_t(0x07)}));
        // The end: a value that would pass it reads 0 and does not move.
        r->Seek(9998);
        EXPECT_EQ(r->ReadU32(), 0u);
        EXPECT_EQ(r->Position(), 9998u);
        EXPECT_EQ(r->ReadU16(), 0x6962); // 9998 × 7 = 0x11162, 9999 × 7 = 0x11169
        EXPECT_EQ(r->ReadU8(), 0);
        EXPECT_EQ(r->PeekByte(), 0);
        EXPECT_EQ(r->Position(), 10000u);
    }
}
