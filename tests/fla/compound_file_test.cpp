// Compound files: exact layouts of small documents written by hand, the
// sizing edges (mini stream cut-off, directory sectors, DIFAT), and two
// independent readers that must see the same streams.
#include "fla/compound_file.h"

#include "core/file_ops.h"

#include "test_support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using test::Bytes;

namespace {

// A stream to write or to expect; its place in a list decides its directory id, the first taking
// id 1.
struct StreamSpec {
    std::wstring name;
    Bytes data;
};

// The i >> 8 term shifts the pattern by one every 256 bytes, so neighbouring sectors differ and a
// misplaced one is noticed; the seed sets streams of one file apart.
Bytes Pattern(std::size_t n, unsigned seed = 1)
{
    Bytes bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + seed * 13 + (i >> 8)) & 0xFF);
    return bytes;
}

// Writes the streams one after another in the order given, replacing a file already at the path.
// The result is false if the file can't be created, and otherwise whatever Close reports.
bool WriteCompound(const std::filesystem::path& path, const std::vector<StreamSpec>& streams)
{
    CompoundFile file;
    if (!file.Create(test::AsPath(path), true))
        return false;
    for (const auto& s : streams) {
        CfStream* stream = file.AddStream(s.name);
        // An empty stream is still added and committed, but gets no Write, as data() of an empty
        // vector may be null.
        if (!s.data.empty())
            stream->Write(s.data.data(), static_cast<std::uint32_t>(s.data.size()), nullptr);
        stream->Commit();
    }
    return file.Close();
}

// Cuts each character to one byte, so it suits the plain ASCII names used here and no others.
std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// olefile (strict) and gsf must both list exactly these streams, with these
// bytes, in directory order.
void ExpectReadersAgree(const std::filesystem::path& path, const std::vector<StreamSpec>& streams)
{
    std::ostringstream expected;
    expected << "0 root Root Entry ";
    // Streams under 4096 bytes share the mini stream in units of 64 bytes, so 100 bytes count as
    // 128. The sum is the size expected of the root entry.
    std::size_t mini = 0;
    for (const auto& s : streams)
        if (!s.data.empty() && s.data.size() < 4096)
            mini += (s.data.size() + 63) / 64 * 64;
    expected << mini << " -\n";
    // Ids start at 1 after the root, and the checksum stands for the stream's bytes in the
    // listing.
    for (std::size_t i = 0; i < streams.size(); ++i) {
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08x", test::Crc32(streams[i].data));
        expected << i + 1 << " stream " << Narrow(streams[i].name) << " " << streams[i].data.size() << " " << crc
                 << "\n";
    }
    // The output is compared whole, so an extra stream, a changed order or a wrong size fails as
    // well as wrong bytes.
    const test::RunResult ole = test::Run({"/usr/bin/python3", test::DataPath("ole_dump.py"), path.string()});
    EXPECT_EQ(ole.status, 0) << ole.out;
    EXPECT_EQ(ole.out, expected.str());

    const test::RunResult list = test::Run({"gsf", "list", path.string()});
    EXPECT_EQ(list.status, 0);
    // The list is only searched for each name; the content is compared in full through cat.
    for (const auto& s : streams) {
        EXPECT_NE(list.out.find(Narrow(s.name)), std::string::npos) << list.out;
        const test::RunResult cat = test::Run({"gsf", "cat", path.string(), Narrow(s.name)});
        EXPECT_EQ(cat.status, 0);
        EXPECT_TRUE(Bytes(cat.out.begin(), cat.out.end()) == s.data) << Narrow(s.name);
    }
}

// One directory entry, built by hand from the layout's table.
Bytes Entry(const std::u16string& name, std::uint8_t type, std::int32_t left, std::int32_t right, std::int32_t child,
    std::int32_t start, std::uint32_t size)
{
    // What is not set below stays zero: the class id, state bits and times between offsets 80 and
    // 115, and the last four bytes.
    Bytes e(128, 0x00);
    for (std::size_t i = 0; i < name.size(); ++i)
        test::Put16(e, 2 * i, name[i]);
    // Counted in bytes with the terminator: "Contents" gives (8 + 1) * 2 = 18, and an empty name
    // gives 2.
    test::Put16(e, 64, static_cast<std::uint16_t>((name.size() + 1) * 2));
    e[66] = type;
    // The node colour: entries in use are all black (1), an unused one has 0.
    e[67] = type == 0 ? 0 : 1;
    test::Put32(e, 68, static_cast<std::uint32_t>(left));
    test::Put32(e, 72, static_cast<std::uint32_t>(right));
    test::Put32(e, 76, static_cast<std::uint32_t>(child));
    test::Put32(e, 116, static_cast<std::uint32_t>(start));
    test::Put32(e, 120, size);
    return e;
}

// Fills up a directory sector, which holds four entries of 128 bytes.
Bytes Unused() { return Entry(u"", 0, -1, -1, -1, 0, 0); }

Bytes Header(std::uint32_t fat_count, std::int32_t first_dir, std::int32_t first_mini_fat, std::uint32_t mini_fat_count,
    std::vector<std::int32_t> difat)
{
    // Starting from FF leaves the DIFAT slots that are not listed marked as free; the fields that
    // must be zero are cleared one by one.
    Bytes h(512, 0xFF);
    const Bytes signature = test::Hex("D0 CF 11 E0 A1 B1 1A E1");
    std::copy(signature.begin(), signature.end(), h.begin());
    for (std::size_t i = 8; i < 24; ++i)
        h[i] = 0;
    // Minor and major version, the byte order mark, then the sector sizes as powers of two: 2^9 =
    // 512 bytes, and 2^6 = 64 for mini sectors.
    test::Put16(h, 24, 0x3B);
    test::Put16(h, 26, 3);
    test::Put16(h, 28, 0xFFFE);
    test::Put16(h, 30, 9);
    test::Put16(h, 32, 6);
    for (std::size_t i = 34; i < 44; ++i)
        h[i] = 0;
    test::Put32(h, 44, fat_count);
    test::Put32(h, 48, static_cast<std::uint32_t>(first_dir));
    test::Put32(h, 52, 0);
    // The size from which a stream gets sectors of its own instead of a place in the mini stream.
    test::Put32(h, 56, 4096);
    test::Put32(h, 60, static_cast<std::uint32_t>(first_mini_fat));
    test::Put32(h, 64, mini_fat_count);
    // No DIFAT sector: the chain ends at once and its count is 0. That holds while the FAT has at
    // most 109 sectors, the slots available from offset 76.
    test::Put32(h, 68, 0xFFFFFFFE);
    test::Put32(h, 72, 0);
    for (std::size_t i = 0; i < difat.size(); ++i)
        test::Put32(h, 76 + 4 * i, static_cast<std::uint32_t>(difat[i]));
    return h;
}

// One sector of FAT or mini FAT: entry n names the sector that follows n in its chain, -2 ends a
// chain, and those of the 128 entries that are not given stay FF, free.
Bytes Table(std::vector<std::int32_t> ids)
{
    Bytes t(512, 0xFF);
    for (std::size_t i = 0; i < ids.size(); ++i)
        test::Put32(t, 4 * i, static_cast<std::uint32_t>(ids[i]));
    return t;
}

// Pads the tail of a last sector; `to` must not be below the present size, or resize would cut the
// data.
Bytes PadFF(Bytes bytes, std::size_t to)
{
    bytes.resize(to, 0xFF);
    return bytes;
}

class CompoundFileTest : public ::testing::Test {
protected:
    test::ScratchFolder folder;
};

TEST_F(CompoundFileTest, OneSmallStreamGivesTheWorked2560ByteLayout)
{
    const Bytes contents = Pattern(100);
    const auto path = folder / "small.fla";
    ASSERT_TRUE(WriteCompound(path, {{L"Contents", contents}}));

    // After the header come sector 0 the directory, 1 the mini stream, 2 the mini FAT and 3 the
    // FAT, so 5 * 512 = 2560 bytes. The 100 bytes take two mini sectors, chained 0 to 1, and each
    // of the four sectors is a chain of its own.
    const Bytes expected = test::Cat({
        Header(1, 0, 2, 1, {3}),
        Entry(u"Root Entry", 5, -1, -1, 1, 1, 128),
        Entry(u"Contents", 2, -1, -1, -1, 0, 100),
        Unused(),
        Unused(),
        PadFF(contents, 512),
        Table({1, -2}),
        Table({-2, -2, -2, -2}),
    });
    const Bytes actual = test::ReadFile(path);
    ASSERT_EQ(actual.size(), 2560u);
    EXPECT_TRUE(actual == expected);
    ExpectReadersAgree(path, {{L"Contents", contents}});
}

TEST_F(CompoundFileTest, LargeThenSmallStreamGivesTheWorked7680ByteLayout)
{
    const Bytes contents = Pattern(5000, 2);
    const Bytes page = Pattern(100, 3);
    const auto path = folder / "two.fla";
    ASSERT_TRUE(WriteCompound(path, {{L"Contents", contents}, {L"Page 1", page}}));

    // 5000 bytes fill sectors 0 to 9, the last padded; the directory is 10, the mini stream 11,
    // the mini FAT 12 and the FAT 13. With the header that is 15 * 512 = 7680 bytes. In the FAT,
    // entries 0 to 9 form one chain and the other four end at once.
    const Bytes expected = test::Cat({
        Header(1, 10, 12, 1, {13}),
        PadFF(contents, 5120),
        // Two children: the longer name is the tree's root, the shorter
        // hangs to its left.
        Entry(u"Root Entry", 5, -1, -1, 1, 11, 128),
        Entry(u"Contents", 2, 2, -1, -1, 0, 5000),
        Entry(u"Page 1", 2, -1, -1, -1, 0, 100),
        Unused(),
        PadFF(page, 512),
        Table({1, -2}),
        Table({1, 2, 3, 4, 5, 6, 7, 8, 9, -2, -2, -2, -2, -2}),
    });
    const Bytes actual = test::ReadFile(path);
    ASSERT_EQ(actual.size(), 7680u);
    EXPECT_TRUE(actual == expected);
    ExpectReadersAgree(path, {{L"Contents", contents}, {L"Page 1", page}});
}

TEST_F(CompoundFileTest, NoStreamGivesTheWorked1536ByteLayout)
{
    const auto path = folder / "empty.fla";
    ASSERT_TRUE(WriteCompound(path, {}));
    // With nothing small to store there is neither mini stream nor mini FAT, so the root starts at
    // -2 with size 0 and the file is the header, the directory and the FAT.
    const Bytes expected = test::Cat({
        Header(1, 0, -2, 0, {1}),
        Entry(u"Root Entry", 5, -1, -1, -1, -2, 0),
        Unused(),
        Unused(),
        Unused(),
        Table({-2, -2}),
    });
    EXPECT_TRUE(test::ReadFile(path) == expected);
    ExpectReadersAgree(path, {});
}

// Where each size lands: in sectors of its own from 4096 bytes on, in the
// mini stream below; an empty stream occupies nothing.
TEST_F(CompoundFileTest, StreamSizesAroundTheMiniStreamCutOff)
{
    struct Case {
        std::size_t size;
        std::uint32_t file_sectors; // sectors after the header
        std::uint32_t root_size; // bytes of mini stream in use
        std::int32_t root_start;
        // Counted in mini sectors for a stream below the cut-off and in file sectors from 4096
        // bytes on, so 0 means a different place in the two cases.
        std::int32_t stream_start;
    };
    // At 4097 bytes the last byte needs a ninth sector, which with the directory and the FAT makes
    // 11.
    const Case cases[] = {
        {0, 2, 0, -2, 0}, // directory, FAT; start 0 and size 0
        {1, 4, 64, 1, 0}, // directory, mini stream, mini FAT, FAT
        {512, 4, 512, 1, 0}, // eight mini sectors fill one sector: no padding
        {4095, 11, 4096, 1, 0}, // 64 mini sectors: directory, 8 mini stream, mini FAT, FAT
        {4096, 10, 0, -2, 0}, // 8 sectors of its own, directory, FAT
        {4097, 11, 0, -2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const auto path = folder / "sizes.fla";
        const Bytes data = Pattern(c.size);
        ASSERT_TRUE(WriteCompound(path, {{L"S", data}}));
        const Bytes file = test::ReadFile(path);
        ASSERT_EQ(file.size(), 512u * (1 + c.file_sectors));
        const std::uint32_t dir = test::Get32(file, 48);
        // Sector n starts at 512 * (n + 1), because the header takes the first 512 bytes.
        const std::size_t root = 512 * (dir + 1);
        EXPECT_EQ(test::Get32(file, root + 120), c.root_size);
        EXPECT_EQ(static_cast<std::int32_t>(test::Get32(file, root + 116)), c.root_start);
        // The only stream is entry 1, 128 bytes after the root entry.
        EXPECT_EQ(static_cast<std::int32_t>(test::Get32(file, root + 128 + 116)), c.stream_start);
        EXPECT_EQ(test::Get32(file, root + 128 + 120), c.size);
        ExpectReadersAgree(path, {{L"S", data}});
    }
}

TEST_F(CompoundFileTest, FifthEntryAddsADirectorySectorAndTheSiblingTreeFollowsTheNames)
{
    // Created in this order; the tree sorts them Page 1, Media 1, Contents,
    // Symbol 1 and hangs them from Contents.
    const std::vector<StreamSpec> streams = {{L"Contents", Pattern(10, 1)}, {L"Page 1", Pattern(20, 2)},
        {L"Media 1", Pattern(30, 3)}, {L"Symbol 1", Pattern(40, 4)}};
    const auto path = folder / "tree.fla";
    ASSERT_TRUE(WriteCompound(path, streams));
    const Bytes file = test::ReadFile(path);
    const std::size_t dir = 512 * (test::Get32(file, 48) + 1);
    // Reads entries straight on from the first directory sector, so ids from 4 up are found only
    // if the second directory sector follows it directly.
    auto field
        = [&](int id, int offset) { return static_cast<std::int32_t>(test::Get32(file, dir + 128 * id + offset)); };
    struct Links {
        int id, left, right, child;
    };
    // Ids follow the order of creation: 1 Contents, 2 Page 1, 3 Media 1, 4 Symbol 1. Contents
    // therefore has 3 to its left and 4 to its right, and Media 1 has 2 to its left.
    const Links links[] = {{0, -1, -1, 1}, {1, 3, 4, -1}, {2, -1, -1, -1}, {3, 2, -1, -1}, {4, -1, -1, -1}};
    for (const Links& l : links) {
        SCOPED_TRACE(l.id);
        EXPECT_EQ(field(l.id, 68), l.left);
        EXPECT_EQ(field(l.id, 72), l.right);
        EXPECT_EQ(field(l.id, 76), l.child);
    }
    // Five entries take two directory sectors; the three unused ones follow.
    for (int id = 5; id < 8; ++id)
        EXPECT_EQ(field(id, 64) & 0xFFFF, 2);
    ExpectReadersAgree(path, streams);
}

TEST_F(CompoundFileTest, MoreThan109FatSectorsAddADifatSector)
{
    // 13843 sectors of stream and one of directory need 110 FAT sectors,
    // one more than the header lists.
    const Bytes big = Pattern(13843 * 512, 5);
    const auto path = folder / "difat.fla";
    ASSERT_TRUE(WriteCompound(path, {{L"Big", big}}));
    const Bytes file = test::ReadFile(path);
    // The FAT must also list itself. 109 sectors list 109 * 128 = 13952 ids, but 13844 + 109 =
    // 13953 are needed, one too many; hence 110.
    const std::uint32_t u = 13844, f = 110;
    ASSERT_EQ(file.size(), 512u * (1 + u + f + 1));
    EXPECT_EQ(test::Get32(file, 44), f);
    EXPECT_EQ(test::Get32(file, 68), u + f); // first DIFAT sector
    EXPECT_EQ(test::Get32(file, 72), 1u);
    // The header's 109 slots hold the FAT sectors u to u + 108; the last one, u + 109, moves to
    // the first slot of the DIFAT sector.
    EXPECT_EQ(test::Get32(file, 76), u);
    EXPECT_EQ(test::Get32(file, 76 + 4 * 108), u + 108);
    const std::size_t difat = 512 * (1 + u + f);
    EXPECT_EQ(test::Get32(file, difat), u + 109);
    // A DIFAT sector has 127 slots for FAT sectors, and its last four bytes, at 508, link to the
    // next DIFAT sector or end the chain.
    for (int slot = 1; slot < 127; ++slot)
        EXPECT_EQ(test::Get32(file, difat + 4 * slot), 0xFFFFFFFFu);
    EXPECT_EQ(test::Get32(file, difat + 508), 0xFFFFFFFEu);
    // The FAT chains its own run and the DIFAT's like any other run.
    auto fat = [&](std::uint32_t n) {
        // Each FAT sector covers 128 ids and they lie in a row from u. For n = 13953 this gives
        // sector u + 109, entry 1.
        const std::uint32_t sector = u + n / 128;
        return test::Get32(file, 512 * (1 + sector) + 4 * (n % 128));
    };
    // The last FAT sector ends its chain, the single DIFAT sector is a chain of one, and the id
    // after it lies beyond the file and is free.
    EXPECT_EQ(fat(u + f - 2), u + f - 1);
    EXPECT_EQ(fat(u + f - 1), 0xFFFFFFFEu);
    EXPECT_EQ(fat(u + f), 0xFFFFFFFEu);
    EXPECT_EQ(fat(u + f + 1), 0xFFFFFFFFu);
    ExpectReadersAgree(path, {{L"Big", big}});
}

TEST_F(CompoundFileTest, StreamsAreFilledInAnyOrderAndKeepTheOrderTheyWereAdded)
{
    const auto path = folder / "order.fla";
    CompoundFile file;
    ASSERT_TRUE(file.Create(test::AsPath(path), false));
    CfStream* contents = file.AddStream(L"Contents");
    CfStream* page = file.AddStream(L"Page 1");
    CfStream* unused = file.AddStream(L"Media 1");
    // Starts at a value the write can't give, so the check shows that the count was really set.
    std::uint32_t written = 99;
    EXPECT_EQ(page->Write("ab", 2, &written), 0);
    EXPECT_EQ(written, 2u);
    // A second write appends, so the stream ends up as "abcd"; the count pointer may be null.
    page->Write("cd", 2, nullptr);
    contents->Write("xyz", 3, nullptr);
    (void)unused;
    // None of the streams was committed by the test, so Close alone must store them, including the
    // one that never got a byte.
    ASSERT_TRUE(file.Close());
    ExpectReadersAgree(path, {{L"Contents", test::Ascii("xyz")}, {L"Page 1", test::Ascii("abcd")}, {L"Media 1", {}}});
    // A second close, and the destructor after it, write nothing more.
    const auto before = std::filesystem::last_write_time(path);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(std::filesystem::last_write_time(path), before);
}

TEST_F(CompoundFileTest, CreateRefusesOrReplacesAnExistingFile)
{
    const auto path = folder / "old.fla";
    test::WriteFile(path, test::Ascii("old"));
    {
        CompoundFile file;
        // Without leave to replace, Create fails and the old content must survive, which is
        // checked once the object is gone.
        EXPECT_FALSE(file.Create(test::AsPath(path), false));
        EXPECT_TRUE(file.Close()); // nothing opened: nothing to do
    }
    EXPECT_EQ(test::ReadFile(path), test::Ascii("old"));
    ASSERT_TRUE(WriteCompound(path, {{L"Contents", Pattern(10)}}));
    // Ten bytes still need the header, directory, mini stream, mini FAT and FAT, one sector each:
    // 5 * 512.
    EXPECT_EQ(test::ReadFile(path).size(), 2560u);
    // No temporary file is left beside it, and no hidden "._" file either.
    EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0);
    EXPECT_FALSE(std::filesystem::exists(folder / "._old.fla"));
    // A folder is never replaced.
    std::filesystem::create_directory(folder / "dir.fla");
    CompoundFile file;
    // Refused even though replacing is allowed.
    EXPECT_FALSE(file.Create(test::AsPath(folder / "dir.fla"), true));
}

TEST_F(CompoundFileTest, NamesTheFormatCannotHoldFailTheCloseAndKeepTheOldFile)
{
    const auto path = folder / "names.fla";
    test::WriteFile(path, test::Ascii("old"));
    const std::wstring names[][2] = {
        {L"Contents", std::wstring(32, L'x')}, // longer than 31 characters
        {L"Contents", L"Contents"}, // the same name twice
        {L"Contents", L""},
    };
    for (const auto& pair : names) {
        CompoundFile file;
        ASSERT_TRUE(file.Create(test::AsPath(path), true));
        // A bad name is not refused here: AddStream still hands out a stream that can be written
        // to, and the error comes out only at Close.
        file.AddStream(pair[0])->Write("a", 1, nullptr);
        file.AddStream(pair[1])->Write("b", 1, nullptr);
        EXPECT_FALSE(file.Close());
        // The failed Close must leave the target as it was, so each pair starts from the same old
        // file.
        EXPECT_EQ(test::ReadFile(path), test::Ascii("old"));
    }
    // 31 characters still fit.
    ASSERT_TRUE(WriteCompound(path, {{std::wstring(31, L'n'), Pattern(5)}}));
    // With its terminator the name is 32 units, exactly the 64 bytes of the field.
    ExpectReadersAgree(path, {{std::wstring(31, L'n'), Pattern(5)}});
    EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0);
}

TEST_F(CompoundFileTest, DiscardLeavesNoFileAndKeepsTheOldOne)
{
    const auto fresh = folder / "new.fla";
    const auto old = folder / "old.fla";
    test::WriteFile(old, test::Ascii("old"));
    // Runs once with no file at the target and once with one to be kept.
    for (const auto& path : {fresh, old}) {
        SCOPED_TRACE(path.filename().string());
        CompoundFile file;
        ASSERT_TRUE(file.Create(test::AsPath(path), true));
        // The partial file has no name beside the target while the document
        // is being made, nor once it is dropped, before any close.
        EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0);
        file.AddStream(L"Contents")->Write("abc", 3, nullptr);
        file.Discard();
        EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0);
        EXPECT_FALSE(file.IsOpen());
        // The first Close after Discard reports the loss; the next finds nothing open and
        // succeeds, like a Close on an object that was never used.
        EXPECT_FALSE(file.Close()); // nothing was written
        EXPECT_TRUE(file.Close());
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(test::ReadFile(old), test::Ascii("old"));
    // The object can make a file again afterwards.
    CompoundFile file;
    ASSERT_TRUE(file.Create(test::AsPath(fresh), false));
    file.Discard();
    // Succeeds without leave to replace, as the discarded attempt left nothing at the path.
    ASSERT_TRUE(file.Create(test::AsPath(fresh), false));
    file.AddStream(L"Contents")->Write("x", 1, nullptr);
    ASSERT_TRUE(file.Close());
    ExpectReadersAgree(fresh, {{L"Contents", test::Ascii("x")}});
}

TEST_F(CompoundFileTest, AFailingWriteMakesCloseFalseAndLeavesTheOldFile)
{
    const auto path = folder / "full.fla";
    test::WriteFile(path, test::Ascii("old"));
    // In a child process whose files may not grow beyond 4 KB.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // By default, going over the limit raises a signal that ends the process; with it ignored,
        // the write fails with an error the writer can report.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        // The limit binds the child alone, so the parent can go on writing files for the tests
        // after this.
        setrlimit(RLIMIT_FSIZE, &limit);
        CompoundFile file;
        if (!file.Create(test::AsPath(path), true))
            _exit(10);
        // 20000 bytes are well over the 4096 allowed, so the file can't be completed.
        const Bytes data = Pattern(20000);
        file.AddStream(L"Contents")->Write(data.data(), static_cast<std::uint32_t>(data.size()), nullptr);
        // Leaves 0 only if Close failed as it should; 11 means it claimed success and 10 that
        // Create already failed. _exit skips destructors and exit handlers, so the child runs none
        // of the test program's own shutdown.
        _exit(file.Close() ? 11 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // Tells a child ended by a signal from one that exited, as the exit code has a meaning only
    // for the latter.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(test::ReadFile(path), test::Ascii("old"));
    EXPECT_EQ(test::LeftoverTemporaries(folder.Path()), 0);
}

} // namespace
