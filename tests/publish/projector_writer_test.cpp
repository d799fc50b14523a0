// The projector files from synthetic stubs: the Windows executable and its
// trailer, the Mac data fork with its AppleDouble sidecar (resources and
// Finder information), the memory sizes, and the failures that keep an old
// target.
#include <algorithm>
#include <cerrno>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_ops.h"
#include "core/scoped_mount.h"
#include "projector_test_support.h"
#include "publish/projector_writer.h"
#include "publish/swf_projector.h"
#include "publish_test_support.h"

using namespace publishtest;
using namespace projectortest;

namespace {

// A movie of n bytes: a real header whose length says n, then filler.
Bytes MovieOf(std::uint32_t n)
{
    // The length goes in low byte first: 1000 is 0x3E8, stored as E8 03 00 00. The single zero
    // byte after it is a frame rectangle of zero bits a side, followed by the frame rate and a
    // frame count of 1, 13 bytes in all. For n below 13 the result is still 13 bytes long, so the
    // length field and the size would disagree.
    Bytes b = {'F', 'W', 'S', 6, std::uint8_t(n), std::uint8_t(n >> 8), std::uint8_t(n >> 16), std::uint8_t(n >> 24),
        0x00, 0x00, 12, 1, 0};
    // Each filler byte is the low byte of its own index, starting at 13, so a movie attached with
    // a lost or shifted byte compares unequal.
    for (std::size_t i = b.size(); i < n; ++i)
        b.push_back(std::uint8_t(i));
    return b;
}

// Gives each test a components folder of its own with the three player files and an empty "out"
// folder. Tests damage or remove the player files freely, since SetUp writes them again for the
// next one.
class ProjectorWriterTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        components_ = dir_ / "components";
        // The two players differ in size and in the second argument of Stub, 300 and 1 against 400
        // and 2, so a test can tell from the first bytes of a projector which one was taken.
        WriteBytes(components_ / "rsrc" / "SAfp" / "2200.bin", Stub(300, 1));
        WriteBytes(components_ / "rsrc" / "SAfp" / "2201.rsrc", ResourceForkWithSize());
        WriteBytes(components_ / "rsrc" / "SAfp" / "2202.exe", Stub(400, 2));
        // OutFiles iterates this folder and would throw if it did not exist, even in tests where
        // nothing is written.
        fs::create_directories(dir_ / "out");
        // The default components folder must not stand in for ours.
        setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    }
    void TearDown() override
    {
        // The environment belongs to the whole process, so the variable must go before a later
        // test runs; it would otherwise point into this test's folder.
        unsetenv("XDG_DATA_HOME");
        ScratchTest::TearDown();
    }

    // With replace left false an existing target makes the writer fail, so a test that writes the
    // same name more than once passes true.
    ProjectorOptions Options(bool replace = false) const
    {
        ProjectorOptions options;
        options.replace = replace;
        options.components_folder = Path(Wide(components_.string()));
        return options;
    }

    // Lists hidden names too, which is how a "._" sidecar or a forgotten temporary file shows up.
    std::vector<std::string> OutFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_ / "out"))
            names.push_back(e.path().filename().string());
        // A directory iterator promises no order. After sorting, "._Untitled" comes before
        // "Untitled", because a dot sorts before the letters.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path components_;
};

TEST_F(ProjectorWriterTest, WindowsProjectorIsStubMovieAndTrailer)
{
    const Bytes movie = MovieOf(1000);
    WriteBytes(dir_ / "movie.swf", movie);
    std::wstring why;
    ASSERT_TRUE(WriteWindowsProjector(At("movie.swf"), At("out/Untitled.exe"), swf_projector(), Options(), &why))
        << Narrow(why);
    const Bytes file = ReadBytes(dir_ / "out" / "Untitled.exe");
    // 400 bytes of player, 1000 of movie and 8 of trailer. The check is fatal because the ranges
    // below would run outside a shorter file.
    ASSERT_EQ(file.size(), 400u + 1008u);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 400), Stub(400, 2));
    // Both trailer words are little-endian: the mark 0xFA123456 first, then the movie length, 1000
    // = 0x3E8.
    EXPECT_EQ(Bytes(file.end() - 8, file.end()), (Bytes{0x56, 0x34, 0x12, 0xFA, 0xE8, 0x03, 0x00, 0x00}));
    const auto back = MovieFromProjector(file, false);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, movie);
    // An executable for another system: no sidecar, nothing else left.
    EXPECT_EQ(OutFiles(), (std::vector<std::string>{"Untitled.exe"}));
}

TEST_F(ProjectorWriterTest, MacProjectorCarriesItsResourcesAndSizeInTheSidecar)
{
    // The memory size is the movie's length held between 7 MiB (7340032) and 50 MiB (52428800):
    // 1000 is raised to the lower bound, 10000000 passes as it is, and 60000000 is brought down to
    // the upper one.
    struct Case {
        std::uint32_t length;
        std::uint32_t memory;
    } cases[] = {{1000, 7340032}, {10000000, 10000000}, {60000000, 52428800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Big movies as sparse files: a header, then a hole.
        {
            // The header's own length field still says 13 after the file is grown, while the
            // trailer is expected to hold c.length. The writer must therefore take the length from
            // the file's size, not from the header.
            const Bytes head = MovieOf(13);
            WriteBytes(dir_ / "movie.swf", head);
            fs::resize_file(dir_ / "movie.swf", c.length);
        }
        std::wstring why;
        // Replace is on because the second and third rounds write over the projector of the round
        // before.
        ASSERT_TRUE(WriteMacProjector(At("movie.swf"), At("out/Untitled"), swf_projector(), Options(true), &why))
            << Narrow(why);
        const Bytes file = ReadBytes(dir_ / "out" / "Untitled");
        ASSERT_EQ(file.size(), 300u + c.length + 8u);
        EXPECT_EQ(Bytes(file.begin(), file.begin() + 300), Stub(300, 1));
        // The Mac trailer turns the Windows one round: the length comes first, then the mark, both
        // big-endian.
        EXPECT_EQ(GetBE32(file, file.size() - 8), c.length);
        EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes{0xFA, 0x12, 0x34, 0x56}));
        if (c.length == 1000) {
            EXPECT_EQ(Bytes(file.end() - 8, file.end()), (Bytes{0x00, 0x00, 0x03, 0xE8, 0xFA, 0x12, 0x34, 0x56}));
            EXPECT_EQ(*MovieFromProjector(file, true), ReadBytes(dir_ / "movie.swf"));
        }

        const auto sidecar = ReadAppleDouble(dir_ / "out" / "._Untitled");
        ASSERT_TRUE(sidecar.has_value());
        EXPECT_EQ(sidecar->type, FourCc("APPL"));
        EXPECT_EQ(sidecar->creator, FourCc("SWF2"));
        Bytes expected = ResourceForkWithSize();
        // The resource's data begins at 16 with a 4-byte length and 2 bytes of flags, so its two
        // memory fields lie at 22 and 26. Both take the same big-endian value: 7340032 is written
        // as 00 70 00 00.
        for (std::size_t at : {22u, 26u})
            for (int i = 0; i < 4; ++i)
                expected[at + i] = std::uint8_t(c.memory >> (24 - 8 * i));
        EXPECT_EQ(sidecar->resourceFork, expected);
        EXPECT_EQ(OutFiles(), (std::vector<std::string>{"._Untitled", "Untitled"}));
    }
}

TEST_F(ProjectorWriterTest, ResourceForksWithoutAUsableSizeAreCopiedUnchanged)
{
    Bytes outside = ResourceForkWithSize();
    // Bytes 4 to 7 hold the big-endian offset of the resource map, so changing the top one puts
    // the map beyond 0x7F000000.
    outside[4] = 0x7F; // the map far past the fork's end
    Bytes shortSize = ResourceForkWithSize();
    // Bytes 16 to 19 are the length of the resource's data. Six bytes cover the flags and the
    // first memory field but leave no room for the second.
    shortSize[16 + 3] = 6; // 'SIZE' shorter than its two fields
    // The first case is no resource fork at all and the last is an empty file. Even then the
    // writer must succeed and make a sidecar, with the type still set.
    const Bytes cases[] = {Stub(64, 9), outside, shortSize, {}};
    WriteBytes(dir_ / "movie.swf", MovieOf(1000));
    for (const Bytes& fork : cases) {
        WriteBytes(components_ / "rsrc" / "SAfp" / "2201.rsrc", fork);
        std::wstring why;
        ASSERT_TRUE(WriteMacProjector(At("movie.swf"), At("out/Untitled"), swf_projector(), Options(true), &why))
            << Narrow(why);
        const auto sidecar = ReadAppleDouble(dir_ / "out" / "._Untitled");
        ASSERT_TRUE(sidecar.has_value());
        EXPECT_EQ(sidecar->resourceFork, fork);
        EXPECT_EQ(sidecar->type, FourCc("APPL"));
    }
}

TEST_F(ProjectorWriterTest, FailuresKeepTheOldTargetAndLeaveNothingBehind)
{
    // Each row breaks one thing after a good starting state has been built. The flags at the end
    // limit a row to the writer it concerns, as a missing 2202 file stops only the Windows
    // projector; "why" is just the start of the expected message.
    struct Case {
        const char* what;
        std::function<void()> setup;
        bool replace;
        const char* why;
        bool windows = true, mac = true;
    } cases[] = {
        {"an existing target, replace off", [] {}, false, "A file of the projector"},
        {"a missing Windows player", [&] { fs::remove(components_ / "rsrc" / "SAfp" / "2202.exe"); }, true,
            "The Windows player was not found: expected rsrc/SAfp/2202.*", true, false},
        {"a missing Mac player", [&] { fs::remove(components_ / "rsrc" / "SAfp" / "2200.bin"); }, true,
            "The Mac player was not found: expected rsrc/SAfp/2200.*", false, true},
        {"a missing movie", [&] { fs::remove(dir_ / "movie.swf"); }, true, "The movie could not be read"},
        {"a movie that is a folder",
            [&] {
                fs::remove(dir_ / "movie.swf");
                fs::create_directory(dir_ / "movie.swf");
            },
            true, "The movie could not be read"},
        {"a read-only folder", [&] { ASSERT_TRUE(LockFolder(dir_ / "out", true)); }, true,
            "The projector could not be created"},
    };
    for (const Case& c : cases) {
        for (const bool mac : {false, true}) {
            if (!(mac ? c.mac : c.windows))
                continue;
            SCOPED_TRACE(std::string(c.what) + (mac ? ", Mac" : ", Windows"));
            // Everything a row may have spoilt is built again, players included. The movie needs
            // remove_all because one row leaves a folder in its place.
            fs::remove_all(dir_ / "out");
            fs::remove_all(dir_ / "movie.swf");
            fs::create_directories(dir_ / "out");
            WriteBytes(dir_ / "movie.swf", MovieOf(1000));
            WriteBytes(components_ / "rsrc" / "SAfp" / "2200.bin", Stub(300, 1));
            WriteBytes(components_ / "rsrc" / "SAfp" / "2202.exe", Stub(400, 2));
            // The old target and its sidecar are both there for either writer, so a Windows
            // failure that touched the sidecar would be caught as well.
            WriteBytes(dir_ / "out" / "old", Bytes{'o', 'l', 'd'});
            WriteBytes(dir_ / "out" / "._old", Bytes{'s', 'i', 'd', 'e'});
            // The damage comes last; done earlier, the writes above would repair it or, in a
            // locked folder, fail themselves.
            c.setup();
            std::wstring why;
            const bool ok = mac
                ? WriteMacProjector(At("movie.swf"), At("out/old"), swf_projector(), Options(c.replace), &why)
                : WriteWindowsProjector(At("movie.swf"), At("out/old"), swf_projector(), Options(c.replace), &why);
            // Unlocked before the checks and in every row, so that the next round can remove the
            // folder again.
            LockFolder(dir_ / "out", false);
            EXPECT_FALSE(ok);
            // Searching backwards from position 0 can match only at the start, so this compares a
            // prefix and allows a path or reason to follow.
            EXPECT_EQ(Narrow(why).rfind(c.why, 0), 0u) << Narrow(why);
            EXPECT_EQ(ReadBytes(dir_ / "out" / "old"), (Bytes{'o', 'l', 'd'}));
            EXPECT_EQ(ReadBytes(dir_ / "out" / "._old"), (Bytes{'s', 'i', 'd', 'e'}));
            EXPECT_EQ(OutFiles(), (std::vector<std::string>{"._old", "old"}));
        }
    }
}

// An output folder with room for the player but not for the movie after
// it: the projector could not be written there, with the disk's reason; the
// movie, which reads well, is not blamed. Nothing is left behind.
TEST_F(ProjectorWriterTest, AFullOutputFolderIsAWriteFailureNotAnUnreadableMovie)
{
    const fs::path out = dir_ / "out";
    ScopedMount small(out.string());
    if (!small.Mounted())
        GTEST_SKIP() << "no small file system can be mounted here";
    // The movie lies beside the small file system, not on it, and its 10000 bytes cannot fit in
    // the one free page, while a player of 300 or 400 bytes can.
    WriteBytes(dir_ / "movie.swf", MovieOf(10000));
    // The disk full but for one page, which the player's first bytes take.
    FillUp(out / "Füllung", 4096);
    for (const bool mac : {false, true}) {
        SCOPED_TRACE(mac ? "Mac" : "Windows");
        std::wstring why;
        // Made anew in each round and before the write, so the error it reports belongs to this
        // writer's run.
        WriteErrorWatch watch;
        const bool ok = mac
            ? WriteMacProjector(At("movie.swf"), At("out/Untitled"), swf_projector(), Options(), &why)
            : WriteWindowsProjector(At("movie.swf"), At("out/Untitled.exe"), swf_projector(), Options(), &why);
        EXPECT_FALSE(ok);
        EXPECT_EQ(Narrow(why), "The projector could not be written in the output folder.");
        EXPECT_EQ(watch.Error(), ENOSPC);
        EXPECT_EQ(OutFiles(), std::vector<std::string>{"Füllung"});
    }
}

// A movie that cannot be read is named, with the reason.
TEST_F(ProjectorWriterTest, AnUnreadableMovieIsNamedWithTheReason)
{
    // No movie of this name is ever created. Its letters beyond ASCII must come through in the
    // message unchanged.
    for (const bool mac : {false, true}) {
        SCOPED_TRACE(mac ? "Mac" : "Windows");
        std::wstring why;
        const bool ok = mac
            ? WriteMacProjector(At("Grüße.swf"), At("out/Untitled"), swf_projector(), Options(), &why)
            : WriteWindowsProjector(At("Grüße.swf"), At("out/Untitled.exe"), swf_projector(), Options(), &why);
        EXPECT_FALSE(ok);
        EXPECT_EQ(why,
            L"The movie could not be read to be attached to the projector.\n" + At("Grüße.swf").GetFullPath()
                + L"\nThe file or folder does not exist.");
        EXPECT_TRUE(OutFiles().empty());
    }
}

TEST_F(ProjectorWriterTest, AMissingStubCreatesNoTarget)
{
    // The data fork 2200.bin is still in place and only the resources are gone, so one player file
    // found must not be enough to leave a target behind.
    WriteBytes(dir_ / "movie.swf", MovieOf(1000));
    fs::remove(components_ / "rsrc" / "SAfp" / "2201.rsrc");
    std::wstring why;
    EXPECT_FALSE(WriteMacProjector(At("movie.swf"), At("out/Untitled"), swf_projector(), Options(), &why));
    EXPECT_EQ(Narrow(why).rfind("The Mac player resources was not found", 0), 0u) << Narrow(why);
    EXPECT_TRUE(OutFiles().empty());
}

TEST_F(ProjectorWriterTest, StartActionsAttachTheCopyAndRemoveIt)
{
    // 200 × 100 pixels, one empty frame.
    const Bytes movie = {'F', 'W', 'S', 4, 24, 0, 0, 0, 0x68, 0x00, 0x1F, 0x40, 0x00, 0x03, 0xE8, 0x00, 0x00, 12, 1, 0,
        0x40, 0x00, 0x00, 0x00};
    // The length field says 24, which is the true size, so the growth checked below comes from the
    // writer alone.
    WriteBytes(dir_ / "movie.swf", movie);
    // With untouched settings the movie is attached byte for byte, as the first test shows; one
    // changed setting is enough to have a changed copy attached.
    swf_projector settings;
    settings.fullscreen = true;
    std::wstring why;
    ASSERT_TRUE(WriteWindowsProjector(At("movie.swf"), At("out/Untitled.exe"), settings, Options(), &why))
        << Narrow(why);
    const auto back = MovieFromProjector(ReadBytes(dir_ / "out" / "Untitled.exe"), false);
    ASSERT_TRUE(back.has_value());
    // The attached copy is 38 bytes longer, 62 against 24, and its version byte goes from 4 to 5.
    EXPECT_EQ(back->size(), movie.size() + 38);
    EXPECT_EQ((*back)[3], 5);
    Path copy;
    ASSERT_TRUE(copy.MakeTempPath(L"~projfscmd", true));
    EXPECT_FALSE(copy.Exists());
}

} // namespace
