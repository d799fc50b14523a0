// The screen saver bundle built from a synthetic template: its tree, its
// property list, the patched executable, the record and the movies, and the
// builds that fail and leave nothing behind.
#include <sys/stat.h>
#include <sys/types.h>
#include <zlib.h>

#include <functional>

#include "core/app_services.h"
#include "publish/saver_bundle.h"
#include "publish/saver_config.h"
#include "publish/saver_identifier.h"
#include "publish/saver_wrapper_movie.h"
#include "saver_test_support.h"
#include "swf/swf_compression.h"

using namespace publishtest;
using namespace savertest;
using projectortest::Append;
using projectortest::LockFolder;
using projectortest::ReadBytes;
using projectortest::WriteBytes;

namespace {

// The first 16 characters are the name padded with O and the last 8 the CRC-32 of "Untitled", 24
// bytes in all. kPlaceholder has the same length, so a patched executable keeps its size and
// offsets.
const std::string kUntitledIdentifier = "UntitledOOOOOOOO503970B4";

// The casts drop the higher bits, so the low byte goes first whatever the host's byte order:
// 732946 (0x000B2F12) becomes 12 2F 0B 00.
void LE32(Bytes& b, std::uint32_t v)
{
    Append(b, {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)});
}

// zlib's CRC-32 of the file's first bytes, as many as the check takes.
std::uint32_t PrefixCrc(const fs::path& file)
{
    Bytes b = ReadBytes(file);
    // The smaller of the two lengths is taken because resizing a short file up to the prefix
    // length would add zero bytes and change the CRC.
    b.resize(std::min<std::size_t>(b.size(), std::size_t(kSaverCheckPrefixLength)));
    return std::uint32_t(crc32(0L, b.data(), uInt(b.size())));
}

// Each test starts with a fresh template, a 64-byte movie and an empty "out" folder. The tests
// change settings_ as they need and then build, mostly through Build(), which uses one fixed
// bundle path.
class SaverBundleTest : public ScratchTest {
protected:
    void SetUp() override
    {
        // The base set-up runs first because the lines below already write under dir_.
        ScratchTest::SetUp();
        MakeSaverTemplate(dir_ / "ss_tmp");
        fs::create_directories(dir_ / "out");
        WriteBytes(dir_ / "movie.swf", PlainMovie());
        settings_.SetTemplateFolders(At("ss_tmp"), Path());
        ASSERT_TRUE(settings_.SetSwf(At("movie.swf")));
        // This date ends up in two checked places: as the day number 732946 in the binary record,
        // and as the expire_ attributes of the saved XML.
        settings_.expire_year = 2007;
        settings_.expire_month = 12;
        settings_.expire_date = 31;
    }
    void TearDown() override
    {
        // A test that stops early may leave the folder read-only, and its entries could then not
        // be deleted. It is unlocked before the base class tears down.
        LockFolder(dir_ / "out", false);
        ScratchTest::TearDown();
    }

    // The target is the same on each call, so a second build in one test needs replace set or the
    // old bundle removed first. The identifier comes from the name in settings_, not from this
    // path. failure may be null when the caller does not need the reason.
    bool Build(bool replace = false, std::wstring* failure = nullptr)
    {
        SaverBuildOptions options;
        options.replace = replace;
        // The texts add up over several builds, so a test that compares them after more than one
        // build has to clear texts_ in between.
        options.progress = [this](const std::wstring& text) { texts_.push_back(text); };
        return BuildScreenSaver(settings_, At("out/Untitled.saver"), options, failure);
    }

    fs::path Bundle() const { return dir_ / "out" / "Untitled.saver"; }
    fs::path Resource(const std::string& name) const { return Bundle() / "Contents" / "Resources" / name; }

    // Every entry of the output folder, with what each file holds.
    std::map<std::string, std::string> OutSnapshot() const
    {
        // The keys are relative paths, so comparing two snapshots shows an added, removed or
        // renamed entry as well as changed contents. Folders and links get a fixed text. Links
        // need their own check because is_regular_file() follows them. Permissions and times are
        // not compared.
        std::map<std::string, std::string> all;
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "out"))
            all[fs::relative(e.path(), dir_ / "out").string()]
                = e.is_regular_file() && !e.is_symlink() ? Slurp(e.path()) : std::string("(entry)");
        return all;
    }

    screen_saver settings_;
    std::vector<std::wstring> texts_;
};

TEST_F(SaverBundleTest, BundleHoldsEveryItemInItsPlace)
{
    // The extra files follow the bundle's own items under their own names.
    WriteBytes(dir_ / "extras" / "b" / "notes.txt", Bytes{'n', 'o', 't', 'e', 's'});
    WriteBytes(dir_ / "extras" / "a.dat", Bytes{1, 2, 3});
    // The plugin rows list the folders on the way as well as the files, because Tree() returns
    // both. The universal build takes the plug-in folder, the other one the single file fprx.
    struct Case {
        bool universal;
        std::vector<std::string> plugin;
    } cases[] = {
        {true,
            {"Contents/Resources/Flash Player.plugin", "Contents/Resources/Flash Player.plugin/Contents",
                "Contents/Resources/Flash Player.plugin/Contents/Info.plist"}},
        {false, {"Contents/Resources/fprx"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.universal ? "universal" : "plain plug-in");
        // The second round would otherwise meet the first round's bundle and be refused, since
        // Build() runs here with replace off.
        fs::remove_all(Bundle());
        texts_.clear();
        settings_.universal_binary = c.universal;
        // The files come from different folders and in unsorted order. In the bundle only their
        // file names count: extras/b/notes.txt becomes Contents/Resources/notes.txt.
        settings_.more_files = {At("extras/b/notes.txt"), At("extras/a.dat")};
        std::wstring failure;
        ASSERT_TRUE(Build(false, &failure)) << Narrow(failure);
        std::vector<std::string> expected = {
            "Contents",
            "Contents/Info.plist",
            "Contents/MacOS",
            "Contents/MacOS/fssx",
            "Contents/Resources",
            "Contents/Resources/English.lproj",
            "Contents/Resources/English.lproj/Localizable.strings",
            "Contents/Resources/_ssaver.swf",
            "Contents/Resources/a.dat",
            "Contents/Resources/notes.txt",
            "Contents/Resources/ssaver.swf",
            "Contents/Resources/ssc0.dat",
        };
        expected.insert(expected.end(), c.plugin.begin(), c.plugin.end());
        // Tree() sorts its result, so the plug-in rows added at the end have to be sorted in
        // before the two lists can be compared.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Tree(Bundle()), expected);
        // The comparison is exact, so an additional progress text in the build breaks this test.
        EXPECT_EQ(texts_, (std::vector<std::wstring>{L"Creating screen saver", L"Completed Screen Saver"}));
        EXPECT_EQ(ReadBytes(Resource("notes.txt")), (Bytes{'n', 'o', 't', 'e', 's'}));
        EXPECT_EQ(ReadBytes(Resource("a.dat")), (Bytes{1, 2, 3}));
        EXPECT_EQ(ReadBytes(Resource("ssaver.swf")), PlainMovie());
        EXPECT_EQ(ReadBytes(Resource("English.lproj") / "Localizable.strings"),
            ReadBytes(dir_ / "ss_tmp" / "English.lproj" / "Localizable.strings"));
        // The build is expected to leave a single entry here, so the unspecified order of the
        // directory listing does not matter.
        std::vector<std::string> top;
        for (const auto& e : fs::directory_iterator(dir_ / "out"))
            top.push_back(e.path().filename().string());
        EXPECT_EQ(top, (std::vector<std::string>{"Untitled.saver"})) << "no build folder is left";
    }
    // The build stores the identifier it made in the settings it was given, which is why settings_
    // can be asked for it afterwards.
    EXPECT_EQ(Narrow(settings_.saver_identifier), kUntitledIdentifier);
    // The bundle is an ordinary folder, not a private one.
    EXPECT_NE(fs::status(Bundle()).permissions() & fs::perms::others_read, fs::perms::none);
}

TEST_F(SaverBundleTest, ExecutableHasItsPlaceholderPatchedAndStaysExecutable)
{
    ASSERT_TRUE(Build());
    // This mirrors the template's executable: 64 bytes of 0xCC, the 24 characters of the
    // identifier at offsets 64 to 87, then 0xEE up to 128. A replacement of another length would
    // shift the tail and fail the comparison.
    Bytes expected(64, 0xCC);
    Append(expected, kUntitledIdentifier);
    expected.resize(128, 0xEE);
    const fs::path exe = Bundle() / "Contents" / "MacOS" / "fssx";
    EXPECT_EQ(ReadBytes(exe), expected);
    // The template's file has its execute bits set. Writing the patched bytes to a new file would
    // not carry them over by itself, so the bit is checked apart from the contents.
    EXPECT_NE(fs::status(exe).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(SaverBundleTest, PlaceholdersArePatchedWhereTheScanFindsThem)
{
    const std::string id = kUntitledIdentifier;
    const std::string ph = kPlaceholder;
    // Overlays text on a copy of the bytes. The length stays 256 as long as offset plus text fits:
    // the longest overlay, 120 X and the placeholder at 80, ends at 224.
    const auto at = [](std::string bytes, std::size_t offset, const std::string& text) {
        bytes.replace(offset, text.size(), text);
        return bytes;
    };
    const std::string blank(256, '.');
    // The count is the number of placeholders replaced. In the X case the placeholder's own 16 X
    // extend the run to 136, and the bytes are expected back unchanged. In the cut case 236 + 20 =
    // 256, so the last four Z are missing and nothing may be written.
    struct Case {
        const char* what;
        std::string bytes;
        std::string expected;
        std::int32_t count;
    } cases[] = {
        {"aligned", at(blank, 64, ph), at(blank, 64, id), 1},
        {"two bytes off alignment", at(blank, 66, ph), at(blank, 66, id), 1},
        {"two occurrences", at(at(blank, 8, ph), 100, ph), at(at(blank, 8, id), 100, id), 2},
        {"after a run of 120 X", at(blank, 80, std::string(120, 'X') + ph), at(blank, 80, std::string(120, 'X') + ph),
            0},
        {"cut by the end of the file", blank.substr(0, 236) + ph.substr(0, 20), blank.substr(0, 236) + ph.substr(0, 20),
            0},
        {"absent", blank, blank, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The patch works in place and the case is const, so it gets a copy; c.bytes is needed
        // again for the file below.
        std::string bytes = c.bytes;
        EXPECT_EQ(PatchSaverPlaceholders(bytes, Wide(id)), c.count);
        EXPECT_EQ(bytes, c.expected);

        // The same through the template's executable.
        std::ofstream(dir_ / "ss_tmp" / "fssx", std::ios::binary | std::ios::trunc) << c.bytes;
        fs::create_directories(dir_ / "MacOS");
        // No build runs here to make the identifier, so it has to be put into the settings before
        // the executable is patched on its own.
        MakeSaverIdentifier(settings_, L"Untitled");
        ASSERT_TRUE(PatchSaverExecutable(settings_, At("MacOS")));
        EXPECT_EQ(Slurp(dir_ / "MacOS" / "fssx"), c.expected);
    }
}

TEST_F(SaverBundleTest, InfoPlistIsTheGoldenText)
{
    ASSERT_TRUE(Build());
    const fs::path plist = Bundle() / "Contents" / "Info.plist";
    // The identifier appears twice, after the bundle identifier's prefix and after QLSS in the
    // principal class. The text is compared byte for byte, so tabs, key order and the final
    // newline count too.
    const std::string golden = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                               "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
                               "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                               "<plist version=\"1.0\">\n"
                               "<dict>\n"
                               "\t<key>CFBundleDevelopmentRegion</key>\n"
                               "\t<string>English</string>\n"
                               "\t<key>CFBundleExecutable</key>\n"
                               "\t<string>fssx</string>\n"
                               "\t<key>CFBundleIdentifier</key>\n"
                               "\t<string>com.tessaly.screensaver.UntitledOOOOOOOO503970B4</string>\n"
                               "\t<key>CFBundleInfoDictionaryVersion</key>\n"
                               "\t<string>6.0</string>\n"
                               "\t<key>CFBundlePackageType</key>\n"
                               "\t<string>BNDL</string>\n"
                               "\t<key>CFBundleSignature</key>\n"
                               "\t<string>FsXX</string>\n"
                               "\t<key>CFBundleVersion</key>\n"
                               "\t<string>1.0</string>\n"
                               "\t<key>NSPrincipalClass</key>\n"
                               "\t<string>QLSSUntitledOOOOOOOO503970B4</string>\n"
                               "</dict>\n"
                               "</plist>\n";
    EXPECT_EQ(Slurp(plist), golden);
    EXPECT_FALSE(fs::exists(Bundle() / "Contents" / "._Info.plist")) << "no Finder information";

    // A second reader confirms that a real property list parser accepts the text. The keys are
    // sorted before printing, so the output does not depend on the order in the file.
    const auto read = qttest::Run({"python3", "-c",
        "import plistlib, sys\n"
        "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
        "for k in sorted(d): print(k + '=' + d[k])\n",
        plist.string()});
    ASSERT_EQ(read.status, 0) << read.out;
    EXPECT_EQ(read.out,
        "CFBundleDevelopmentRegion=English\n"
        "CFBundleExecutable=fssx\n"
        "CFBundleIdentifier=com.tessaly.screensaver.UntitledOOOOOOOO503970B4\n"
        "CFBundleInfoDictionaryVersion=6.0\n"
        "CFBundlePackageType=BNDL\n"
        "CFBundleSignature=FsXX\n"
        "CFBundleVersion=1.0\n"
        "NSPrincipalClass=QLSSUntitledOOOOOOOO503970B4\n");
}

// Every name's identifier lands in a property list that plistlib reads.
TEST_F(SaverBundleTest, EveryIdentifierReadsBackFromThePropertyList)
{
    // These names carry what could break XML or the line-by-line comparison: quotes, angle
    // brackets, an ampersand, a tab and a newline, and characters beyond ASCII, among them U+0100,
    // whose low byte is zero.
    const std::wstring names[] = {L"It's <mine> & \"yours\"", L"A\u0100B\u0126\t\n", L"\u0141\u00e9\u20ac"};
    std::vector<std::string> argv = {"python3", "-c",
        "import plistlib, sys\n"
        "for p in sys.argv[1:]: print(plistlib.load(open(p, 'rb'))['NSPrincipalClass'])\n"};
    std::string expected;
    for (std::size_t i = 0; i < std::size(names); ++i) {
        settings_.SetName(names[i]);
        // Each name gets its own bundle, so no build meets an earlier one. The file name is just
        // the index, which also shows that the identifier follows the settings' name.
        const std::string bundle = "out/" + std::to_string(i) + ".saver";
        ASSERT_TRUE(BuildScreenSaver(settings_, At(bundle), SaverBuildOptions()));
        argv.push_back((dir_ / bundle / "Contents" / "Info.plist").string());
        // Python prints one line per path in argument order, so the expected lines are gathered in
        // the same loop that adds the paths.
        expected += "QLSS" + Narrow(SaverIdentifier(names[i])) + "\n";
    }
    const auto read = qttest::Run(argv);
    ASSERT_EQ(read.status, 0) << read.out;
    EXPECT_EQ(read.out, expected);
}

TEST_F(SaverBundleTest, RecordIsWrittenFieldByField)
{
    // A compressed movie longer than the check prefix: stored plain, and
    // checked in that form.
    const Bytes plain = PlainMovie(3000);
    WriteBytes(dir_ / "plain.swf", plain);
    ASSERT_TRUE(CompressSwf(At("plain.swf"), At("packed.swf"), true));
    // Makes sure the input really is compressed; with a plain movie the comparison with plain
    // below would prove nothing about inflating.
    ASSERT_EQ(ReadBytes(dir_ / "packed.swf")[0], 'C');
    ASSERT_TRUE(settings_.SetSwf(At("packed.swf")));
    // Neighbouring values differ where they can, so that swapped fields show up in the comparison.
    settings_.config.flash_quality = 2;
    settings_.config.expire_type = kSaverExpireOnDate;
    settings_.config.expire_days = -3;
    settings_.config.bgcolor = 0x00112233;
    settings_.config.has_bgcolor = true;
    settings_.config.exit_on_mouse_move = false;
    settings_.config.exit_on_mouse_click = true;
    settings_.config.exit_on_key_press = false;
    settings_.config.hide_mouse_cursor = true;
    settings_.config.expire = true;

    // The generator is read ahead and then seeded again, so the build draws the same 25 values: 0
    // to 22 are the record's fillers, 23 the movie's mask and 24 the wrapper's. One more draw
    // during the build, or another order, shifts them and fails the test.
    SeedRandom(1234);
    std::vector<std::uint32_t> drawn;
    for (int i = 0; i < 25; ++i)
        drawn.push_back(std::uint32_t(Random()));
    SeedRandom(1234);
    ASSERT_TRUE(Build());
    EXPECT_EQ(ReadBytes(Resource("ssaver.swf")), plain);

    const std::uint32_t movieMask = drawn[23];
    const std::uint32_t wrapperMask = drawn[24];
    // The CRC is taken over the movie as it lies in the bundle and then ANDed with the mask. The
    // mask is in the record as well, so the same check can be worked out again from the file.
    const std::uint32_t movieCheck = PrefixCrc(Resource("ssaver.swf")) & movieMask;
    const std::uint32_t wrapperCheck = PrefixCrc(Resource("_ssaver.swf")) & wrapperMask;
    Bytes expected;
    LE32(expected, 2); // quality
    LE32(expected, 1); // on date
    LE32(expected, drawn[0]);
    LE32(expected, movieCheck);
    for (int i = 1; i <= 5; ++i)
        LE32(expected, drawn[std::size_t(i)]);
    LE32(expected, movieMask);
    // A negative number of days is stored as two's complement: 2^32 - 3 = 0xFFFFFFFD.
    LE32(expected, 0xFFFFFFFD); // -3 days
    LE32(expected, wrapperMask);
    for (int i = 6; i <= 11; ++i)
        LE32(expected, drawn[std::size_t(i)]);
    // The day number is a plain formula and not a calendar count: 732555 + 360 + 31 = 732946. Each
    // month counts as 30 days and leap years are ignored.
    LE32(expected, 732946); // 2007 × 365 + 12 × 30 + 31
    LE32(expected, wrapperCheck);
    for (int i = 12; i <= 14; ++i)
        LE32(expected, drawn[std::size_t(i)]);
    LE32(expected, 0x00112233);
    for (int i = 15; i <= 22; ++i)
        LE32(expected, drawn[std::size_t(i)]);
    LE32(expected, 0); // reserved
    // Six flag bytes and two zero bytes. With the 33 words before them the record has 33 × 4 + 8 =
    // 140 bytes.
    Append(expected, {1, 0, 1, 0, 1, 1, 0, 0});
    ASSERT_EQ(expected.size(), 140u);
    EXPECT_EQ(ReadBytes(Resource("ssc0.dat")), expected);
}

TEST_F(SaverBundleTest, TwoBuildsDifferOnlyInTheirRandomWords)
{
    SeedRandom(1);
    ASSERT_TRUE(Build());
    const Bytes first = ReadBytes(Resource("ssc0.dat"));
    SeedRandom(2);
    // The first bundle is still in place, so this build needs replace on.
    ASSERT_TRUE(Build(true));
    const Bytes second = ReadBytes(Resource("ssc0.dat"));
    // Both sizes are asserted before the loop, which indexes up to byte 139 in each.
    ASSERT_EQ(first.size(), 140u);
    ASSERT_EQ(second.size(), 140u);
    // Only the fillers, the masks and the check words change: everything
    // else is the settings' and the same twice.
    const auto random = [](std::size_t at) {
        return at >= 8 && at < 128 && !(at >= 40 && at < 44) && !(at >= 72 && at < 76) && !(at >= 92 && at < 96);
    };
    int differing = 0;
    for (std::size_t i = 0; i < 140; ++i) {
        if (!random(i))
            EXPECT_EQ(first[i], second[i]) << "byte " << i;
        else
            differing += first[i] != second[i];
    }
    // 120 - 12 = 108 bytes are random. Some may agree by chance, and a masked check word can agree
    // more often, so the test asks for clearly more than half and not for all of them.
    EXPECT_GT(differing, 60);
}

TEST_F(SaverBundleTest, WrapperMovieWithoutAMessageIsBackgroundAndOneFrame)
{
    fs::create_directories(dir_ / "res");
    // With no message there is no text to show, which leaves the smallest wrapper, short enough to
    // compare in full.
    settings_.expire_message.clear();
    ASSERT_TRUE(WriteWrapperMovie(settings_, At("res")));
    // FWS 6, 29 bytes; the stage 0..6400 × 0..4800 twips in 14-bit fields;
    // 12 fps; one frame; SetBackgroundColor black, ShowFrame, End.
    const Bytes expected = {0x46, 0x57, 0x53, 0x06, 0x1D, 0x00, 0x00, 0x00, 0x70, 0x00, 0x0C, 0x80, 0x00, 0x00, 0x96,
        0x00, 0x00, 0x0C, 0x01, 0x00, 0x43, 0x02, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00};
    // The stage takes 5 + 4 × 14 = 61 bits, padded to 8 bytes. Signature, version and length take
    // 8, rate and frame count 4, and the tags 5 + 2 + 2, which makes the 29 (0x1D) in the header.
    EXPECT_EQ(ReadBytes(dir_ / "res" / "_ssaver.swf"), expected);
}

TEST_F(SaverBundleTest, ReplaceOffKeepsTheOldBundleByteForByte)
{
    ASSERT_TRUE(Build());
    // A file no build writes marks the old bundle. It has to survive the refused build and be gone
    // after the replacing one, which shows that the old bundle is swapped out and not merged with
    // the new one.
    WriteBytes(Bundle() / "old.txt", Bytes{'o', 'l', 'd'});
    const auto before = OutSnapshot();
    std::wstring failure;
    EXPECT_FALSE(Build(false, &failure));
    EXPECT_NE(failure.find(L"already"), std::wstring::npos) << Narrow(failure);
    EXPECT_EQ(OutSnapshot(), before);

    ASSERT_TRUE(Build(true, &failure)) << Narrow(failure);
    EXPECT_FALSE(fs::exists(Bundle() / "old.txt"));
    EXPECT_TRUE(fs::exists(Resource("ssc0.dat")));
    std::vector<std::string> top;
    for (const auto& e : fs::directory_iterator(dir_ / "out"))
        top.push_back(e.path().filename().string());
    EXPECT_EQ(top, (std::vector<std::string>{"Untitled.saver"}));

    // A plain file in the bundle's place is replaced as well.
    fs::remove_all(Bundle());
    std::ofstream(Bundle()) << "a file";
    ASSERT_TRUE(Build(true, &failure)) << Narrow(failure);
    EXPECT_TRUE(fs::is_directory(Bundle()));

    // A folder of the user's own is not.
    fs::remove_all(Bundle());
    // The folder has the bundle's name but nothing of a saver in it. Replace must not delete it,
    // so the build is refused even though replace is on.
    WriteBytes(Bundle() / "mine.txt", Bytes{'m'});
    const auto mine = OutSnapshot();
    EXPECT_FALSE(Build(true, &failure));
    EXPECT_NE(failure.find(L"is not a screen saver"), std::wstring::npos) << Narrow(failure);
    EXPECT_EQ(OutSnapshot(), mine);
}

// Builds that fail part-way, with an old bundle in place and replace on:
// false, a reason, the old bundle as it was and nothing else written.
TEST_F(SaverBundleTest, FailedBuildsKeepTheOldBundleAndLeaveNothing)
{
    WriteBytes(dir_ / "extra.txt", Bytes{'x'});
    fs::create_directories(dir_ / "a");
    fs::create_directories(dir_ / "b");
    WriteBytes(dir_ / "a" / "same.txt", Bytes{'a'});
    WriteBytes(dir_ / "b" / "same.txt", Bytes{'b'});
    fs::create_directories(dir_ / "folder.txt");
    // The two links point at each other, so resolving either one ends in an error and never
    // reaches a file.
    fs::create_symlink(dir_ / "loop2", dir_ / "loop1");
    fs::create_symlink(dir_ / "loop1", dir_ / "loop2");
    // Opening a pipe for reading waits until someone writes to it. The build therefore has to
    // reject it by its kind, or this test would hang.
    ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    // The header announces a compressed movie of 100 bytes, but the eight bytes after it are no
    // zlib stream.
    WriteBytes(dir_ / "broken.swf", Bytes{'C', 'W', 'S', 6, 100, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    // setup breaks one thing, and reason must occur in the failure text, so a build that fails for
    // some other cause does not pass. undo is null where setup only changes the settings, because
    // the loop restores those itself.
    struct Case {
        const char* what;
        std::function<void(screen_saver&)> setup;
        const char* reason; // a part of the failure text
        std::function<void()> undo;
    } cases[] = {
        {"a template without English.lproj",
            [&](screen_saver&) { fs::rename(dir_ / "ss_tmp" / "English.lproj", dir_ / "lproj"); }, "English.lproj",
            [&] { fs::rename(dir_ / "lproj", dir_ / "ss_tmp" / "English.lproj"); }},
        {"a template without fssx", [&](screen_saver&) { fs::rename(dir_ / "ss_tmp" / "fssx", dir_ / "fssx"); }, "fssx",
            [&] { fs::rename(dir_ / "fssx", dir_ / "ss_tmp" / "fssx"); }},
        {"a template without the plug-in",
            [&](screen_saver& s) {
                // The file fprx is used only when universal_binary is off; with it on, its absence
                // would not matter.
                s.universal_binary = false;
                fs::remove(dir_ / "ss_tmp" / "fprx");
            },
            "fprx", [&] { WriteBytes(dir_ / "ss_tmp" / "fprx", Bytes{'f'}); }},
        {"a read-only output folder", [&](screen_saver&) { ASSERT_TRUE(LockFolder(dir_ / "out", true)); },
            "output folder", [&] { LockFolder(dir_ / "out", false); }},
        {"an extra file that vanished",
            [&](screen_saver& s) {
                // The first file exists, so the failure comes from the second entry and the reason
                // has to name that one.
                s.more_files = {At("extra.txt"), At("gone.txt")};
            },
            "gone.txt", nullptr},
        {"an extra file that is a folder", [&](screen_saver& s) { s.more_files = {At("folder.txt")}; },
            "not a plain file", nullptr},
        {"an extra file that is a device", [&](screen_saver& s) { s.more_files = {Path(L"/dev/null")}; },
            "not a plain file", nullptr},
        {"an extra file that is a pipe", [&](screen_saver& s) { s.more_files = {At("fifo")}; }, "not a plain file",
            nullptr},
        {"an extra file that is a link loop", [&](screen_saver& s) { s.more_files = {At("loop1")}; }, "loop1", nullptr},
        {"two extra files of one name",
            [&](screen_saver& s) {
                // Extra files keep only their file names in the bundle, so both of these would
                // land on Contents/Resources/same.txt.
                s.more_files = {At("a/same.txt"), At("b/same.txt")};
            },
            "Two extra files", nullptr},
        {"an extra file named like the record", [&](screen_saver& s) { s.more_files = {At("a/SSC0.DAT")}; },
            "own items", nullptr},
        {"an extra file named like the movie's Finder information",
            [&](screen_saver& s) { s.more_files = {At("a/._ssaver.swf")}; }, "Finder information", nullptr},
        {"an extra file and one named like its Finder information",
            [&](screen_saver& s) {
                // The "._" name stands before the file it belongs to, so the clash has to be found
                // whatever the order. b/._same.txt is never created, so the expected reason comes
                // from its name and not from reading it.
                s.more_files = {At("b/._same.txt"), At("a/same.txt")};
            },
            "Finder information", nullptr},
        {"an extra file given as a folder path", [&](screen_saver& s) { s.more_files = {At("a/")}; },
            "not a plain file", nullptr},
        {"a name of 10,000 characters", [&](screen_saver& s) { s.SetName(std::wstring(10000, L'n')); }, "name",
            nullptr},
        {"an expiry year of 2,000,000,000", [&](screen_saver& s) { s.expire_year = 2000000000; }, "expiry date",
            nullptr},
        {"a movie that vanished", [&](screen_saver& s) { s.swf = At("nothing.swf"); }, "movie", nullptr},
        {"a compressed movie that does not inflate", [&](screen_saver& s) { s.swf = At("broken.swf"); }, "uncompressed",
            nullptr},
    };
    // Puts the old bundle in place that each failing build below must leave alone.
    ASSERT_TRUE(Build());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The copy is taken before setup and put back at the end of the round, so one case's
        // settings never reach the next.
        screen_saver saved = settings_;
        const auto before = OutSnapshot();
        c.setup(settings_);
        std::wstring failure;
        // The checks up to undo are EXPECT and not ASSERT: leaving the test here would skip undo
        // and keep a case's change to the template or the output folder.
        EXPECT_FALSE(Build(true, &failure));
        EXPECT_NE(failure.find(Wide(c.reason)), std::wstring::npos) << Narrow(failure);
        if (c.undo)
            c.undo();
        // The snapshot covers the whole output folder, so a half-built folder left beside the old
        // bundle fails here too.
        EXPECT_EQ(OutSnapshot(), before);
        settings_ = saved;
    }
}

TEST_F(SaverBundleTest, SaveToFileWritesTheSaversOwnFields)
{
    settings_.SetName(L"Night & \"Day\"");
    // The picture and the read-me are set on purpose: the text expected below has no trace of
    // them, as only the saver's own fields are written.
    settings_.SetCustomPicture(true);
    settings_.SetCustomPictureSource(At("pic.png"));
    settings_.SetReadMe(true);
    settings_.SetReadMeSource(At("readme.txt"));
    settings_.expire_message = L"Expired <now>";
    // Paths are saved as bare file names, a/one.txt as one.txt, and the ampersand in the second
    // one must be escaped.
    settings_.more_files = {At("a/one.txt"), At("b/two & three.txt")};
    ASSERT_TRUE(settings_.SaveToFile(At("saver.xml")));
    EXPECT_EQ(Slurp(dir_ / "saver.xml"),
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
        "<screen_saver swf=\"movie.swf\" name=\"Night &amp; &quot;Day&quot;\" installer_prefix=\"Install\" "
        "installer_suffix=\"\" flash_quality=\"high\" has_bgcolor=\"false\" bgcolor=\"0\" exit_on_mouse_move=\"true\" "
        "exit_on_mouse_click=\"true\" exit_on_key_press=\"true\" hide_mouse_cursor=\"true\" expire=\"false\" "
        "expire_type=\"after_days\" expire_days=\"15\" expire_month=\"12\" expire_date=\"31\" expire_year=\"2007\" "
        "expire_message=\"Expired &lt;now&gt;\">\n"
        "<more_files>\n"
        "<path src=\"one.txt\" />\n"
        "<path src=\"two &amp; three.txt\" />\n"
        "</more_files>\n"
        "</screen_saver>\n"
        "\n</xml>\n");
    // The golden text alone would not show a slip in the escaping that it shares; xmllint confirms
    // that the file is well-formed.
    const auto lint = qttest::Run({"xmllint", "--noout", Native("saver.xml")});
    EXPECT_EQ(lint.status, 0) << lint.out;
    // A folder in the file's place refuses the save.
    fs::create_directories(dir_ / "taken.xml");
    EXPECT_FALSE(settings_.SaveToFile(At("taken.xml")));
}

} // namespace
