// The installer bundle built from synthetic templates: its parts with every
// option on and off, the progress texts in order, the property list read
// by plistlib, the splash checked by pngcheck, the temporary saver's name
// and removal, the package installed back into the saver that went in, and
// builds that fail leaving nothing behind.
#include <sys/stat.h>

#include "../platform/media/picture_files.h"
#include "core/file_ops.h"
#include "core/image.h"
#include "core/jpeg_bitmap.h"
#include "core/offscreen.h"
#include "core/png_image.h"
#include "core/run_notes.h"
#include "install_test_support.h"
#include "installer_test_support.h"
#include "publish/install.h"
#include "publish/installer_bundle.h"
#include "qt_test_support.h"
#include "saver_test_support.h"

using namespace publishtest;
using namespace savertest;
using installertest::MakeInstallerTemplate;
using installertest::WriteText;
using installtest::ExpectSameTree;
using installtest::ReadFileInfo;
using projectortest::ReadBytes;
using projectortest::WriteBytes;

namespace {

// Gives the names directly inside the folder, not those deeper down. Hidden entries and "._"
// sidecars are kept, so a test that compares the whole list also notices leftovers. A folder that
// cannot be opened gives an empty list, because the error code stands in for an exception.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec))
        names.push_back(e.path().filename().string());
    // The order of a directory walk is unspecified; without the sort, two lists of the same folder
    // could not be compared.
    std::sort(names.begin(), names.end());
    return names;
}

// Compared as a whole with the texts of one build, so order, spelling and number all count.
// Build() also hangs on the third text: it is the moment when the saver is copied.
const std::vector<std::wstring> kEveryText = {L"Creating screen saver", L"Completed Screen Saver",
    L"Creating Installer", L"Writing info", L"Writing package", L"Adding installer", L"Adding alias",
    L"Adding international files", L"Adding custom picture", L"Adding icon", L"Adding read me", L"Adding license",
    L"Adding configuration", L"Compressing", L"Cleaning up...", L"Completed Installer"};

// Each test starts from fresh templates, a movie and settings that build. A test then changes one
// thing, calls Build(), and looks at the bundle in "out" and at the private folder.
class InstallerBundleTest : public ScratchTest {
protected:
    void SetUp() override
    {
        // The base class comes first, since the steps below all work with paths under dir_.
        ScratchTest::SetUp();
        MakeSaverTemplate(dir_ / "ss_tmp");
        MakeInstallerTemplate(dir_ / "ssin_tmp", true);
        fs::create_directories(dir_ / "out");
        WriteBytes(dir_ / "movie.swf", PlainMovie());
        settings_.SetTemplateFolders(At("ss_tmp"), At("ssin_tmp"));
        ASSERT_TRUE(settings_.SetSwf(At("movie.swf")));
        settings_.SetName(L"Demo.saver");
        settings_.expire_year = 2007;
        settings_.expire_month = 12;
        settings_.expire_date = 31;
        // PrivateFolder() runs before the folder is listed, so whatever its probe may leave there
        // is part of the "before" list and is not taken for a leftover of the build.
        private_ = PrivateFolder();
        privateBefore_ = Names(private_);
    }

    // Finds the folder of the temporary files by asking for a temporary path and taking its
    // parent. The tests thus look where MakeTempPath puts things and name no folder themselves.
    static fs::path PrivateFolder()
    {
        Path probe;
        EXPECT_TRUE(probe.MakeTempPath(L"probe", true));
        return fs::path(Narrow(probe.GetText())).parent_path();
    }

    // Switches on the picture, the read-me and the licence, each with a real file behind it. Other
    // tests rely on the files as well: "picture.png" is cut in half and "read me.txt" is passed
    // off as a picture further down.
    void AllOptionsOn()
    {
        GWorld* world = nullptr;
        ASSERT_TRUE(CreateOffscreen(&world, 64, 48, 32));
        ASSERT_TRUE(WriteGWorldPng(*world, At("picture.png")));
        // The offscreen is ours to dispose of once the PNG is written; the settings refer to the
        // file alone.
        DisposeOffscreen(&world);
        WriteText(dir_ / "read me.txt", "Read me first.\n");
        WriteText(dir_ / "licence.txt", "Use as you like.\n");
        settings_.SetCustomPicture(true);
        settings_.SetCustomPictureSource(At("picture.png"));
        settings_.SetReadMe(true);
        settings_.SetReadMeSource(At("read me.txt"));
        settings_.SetLicense(true);
        settings_.SetLicenseSource(At("licence.txt"));
    }

    // Builds to "out/Demo_Installer", to which the build adds ".app". failure_ is cleared for each
    // call, but texts_ is not: over several builds in one test the texts pile up, so comparing
    // them with kEveryText needs a single build.
    bool Build(bool replace = false)
    {
        SaverBuildOptions options;
        options.replace = replace;
        // "Creating Installer" follows "Completed Screen Saver" and comes before "Cleaning up...",
        // so at this text the temporary saver is finished and still on disk. After BuildInstaller
        // returns it is too late to copy it.
        options.progress = [this](const std::wstring& text) {
            texts_.push_back(text);
            if (text == L"Creating Installer")
                KeepTheSaver();
        };
        failure_.clear();
        return BuildInstaller(settings_, At("out/Demo_Installer"), options, &failure_);
    }

    // The saver that goes into the package, copied while it is there.
    void KeepTheSaver()
    {
        // The sidecar "._Demo.saver" has the extension ".saver" too, so the extension alone would
        // not tell the saver from its sidecar.
        for (const std::string& name : Names(private_))
            if (fs::path(name).extension() == ".saver" && name.rfind("._", 0) != 0) {
                // Does nothing when the folder is there already, as it is from the second build of
                // a test on.
                fs::create_directories(dir_ / "kept");
                ASSERT_EQ(CopyObjectTree(Path(Wide((private_ / name).string())), At("kept"), 1), kFileOk);
            }
    }

    // The finished bundle, with the ".app" that the name given in Build() lacks.
    fs::path App() const { return dir_ / "out" / "Demo_Installer.app"; }
    fs::path Resources() const { return App() / "Contents" / "Resources"; }

    screen_saver settings_;
    std::vector<std::wstring> texts_;
    std::wstring failure_;
    fs::path private_;
    // What the private folder held before any build. The tests compare with this list rather than
    // with an empty one, so entries that were there already do no harm.
    std::vector<std::string> privateBefore_;
};

TEST_F(InstallerBundleTest, EveryOptionOnGivesEveryPart)
{
    AllOptionsOn();
    ASSERT_TRUE(Build()) << Narrow(failure_);
    // Needs every option on: the list contains the texts for the picture, the read-me and the
    // licence.
    EXPECT_EQ(texts_, kEveryText);

    // icd0.dat: steps 0x60 + 2 + 4, then three zero words.
    EXPECT_EQ(ReadBytes(Resources() / "icd0.dat"), (Bytes{0x66, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Slurp(App() / "Contents" / "PkgInfo"), "APPLQLmk");
    for (const char* text : {"PkgInfo", "Info.plist"})
        EXPECT_EQ(ReadFileInfo(App() / "Contents" / text), (installtest::FileInfo{0x54455854, 0x20202020, 0}))
            << text << " is 'TEXT' with a creator of four blanks";

    // Prints the number of keys first, then chosen values. "is True" accepts a real boolean only,
    // so a 1 or a string in its place would print False.
    const auto plist = qttest::Run({"python3", "-c",
        "import plistlib,sys\n"
        "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
        "print(len(d), d['LSPrefersCarbon'] is True, d['CFBundleExecutable'], d['CFBundleSignature'],"
        " d['CFBundleIconFile'], d['CFBundleIdentifier'], d['CFBundleInfoDictionaryVersion'])\n",
        (App() / "Contents" / "Info.plist").string()});
    EXPECT_EQ(plist.status, 0);
    EXPECT_EQ(plist.out, "12 True Installer QLmk installer.icns com.tessaly.stationery 6.0\n");
    const std::string text = Slurp(App() / "Contents" / "Info.plist");
    // The XML declaration has 38 characters and its line end makes 39, so this also shows that
    // nothing stands before it.
    EXPECT_EQ(text.substr(0, 39), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    EXPECT_NE(text.find("\n\t<key>LSPrefersCarbon</key>\n\t<true/>\n</dict>\n</plist>\n"), std::string::npos);

    const Bytes png = ReadBytes(Resources() / "splash.png");
    // The two reads below take bytes 16 to 23, so a file cut off before them has to stop the test
    // here.
    ASSERT_GT(png.size(), 24u);
    // In a PNG the 8 bytes of signature, 4 of length and 4 of chunk name come before the width at
    // 16 and the height at 20. The source is 64 by 48, so 300 by 200 is the splash's own size and
    // not the picture's.
    EXPECT_EQ(qttest::Be32(png, 16), 300u);
    EXPECT_EQ(qttest::Be32(png, 20), 200u);
    EXPECT_EQ(qttest::Run({"pngcheck", "-q", (Resources() / "splash.png").string()}).status, 0);

    // Has to hold before the next line, as read_symlink throws on anything that is not a link.
    ASSERT_TRUE(fs::is_symlink(App() / "Installer"));
    // The target is relative, so the link still works when the bundle is moved or copied
    // elsewhere.
    EXPECT_EQ(fs::read_symlink(App() / "Installer"), fs::path("Contents/MacOS/Installer"));
    // Reading goes through the link, so this compares the executable in Contents/MacOS with the
    // template's.
    EXPECT_EQ(Slurp(App() / "Installer"), Slurp(dir_ / "ssin_tmp" / "Installer"));
    EXPECT_TRUE((fs::status(App() / "Contents" / "MacOS" / "Installer").permissions() & fs::perms::owner_exec)
        != fs::perms::none);
    EXPECT_EQ(ReadFileInfo(App()).flags & 0x2000, 0x2000) << "the bundle flag";

    EXPECT_EQ(Slurp(Resources() / "French.lproj" / "Localizable.strings"), "\"Install\" = \"Installer\";");
    EXPECT_EQ(Slurp(Resources() / "main.rsrc"), "resources");
    EXPECT_EQ(Slurp(Resources() / "installer.icns"), "icns icon");
    EXPECT_EQ(Slurp(Resources() / "ReadMe.txt"), "Read me first.\n");
    EXPECT_EQ(Slurp(Resources() / "License.txt"), "Use as you like.\n");
    EXPECT_FALSE(fs::exists(Resources() / "notes.txt"));
    // Without a schema or DTD to check against, xmllint shows only that the description is
    // well-formed, not that its content is right.
    EXPECT_EQ(qttest::Run({"xmllint", "--noout", (Resources() / "installer.dat").string()}).status, 0);
    EXPECT_TRUE(fs::exists(Resources() / "data1.dat"));

    // Exactly the bundle and its sidecar: a hidden working folder left beside them would be listed
    // too.
    EXPECT_EQ(Names(dir_ / "out"), (std::vector<std::string>{"._Demo_Installer.app", "Demo_Installer.app"}));
    EXPECT_EQ(Names(private_), privateBefore_) << "the temporary saver is gone";
}

TEST_F(InstallerBundleTest, TheInfoPlistHoldsItsTwelveValuesInOrder)
{
    ASSERT_TRUE(Build()) << Narrow(failure_);
    // plistlib reads every key with its value, in the file's order; the
    // information string is our notice after its fixed start.
    const auto plist = qttest::Run({"python3", "-c",
        "import plistlib,sys\n"
        "d = plistlib.load(open(sys.argv[1], 'rb'))\n"
        "for k, v in d.items():\n"
        "    print(k, repr(v) if k != 'CFBundleGetInfoString' else v.startswith('Screen Saver Installer version "
        "1.0'))\n",
        (App() / "Contents" / "Info.plist").string()});
    EXPECT_EQ(plist.status, 0);
    EXPECT_EQ(plist.out,
        "CFBundleIdentifier 'com.tessaly.stationery'\n"
        "CFBundleName 'Installer'\n"
        "CFBundleGetInfoString True\n"
        "CFBundleShortVersionString 'Installer version 1.0'\n"
        "CFBundlePackageType 'APPL'\n"
        "CFBundleSignature 'QLmk'\n"
        "CFBundleExecutable 'Installer'\n"
        "CFBundleVersion '1.0'\n"
        "CFBundleIconFile 'installer.icns'\n"
        "CFBundleDevelopmentRegion 'English'\n"
        "CFBundleInfoDictionaryVersion '6.0'\n"
        "LSPrefersCarbon True\n");
    // The property list of version 0.9, its document type the system's own
    // file.
    const std::string text = Slurp(App() / "Contents" / "Info.plist");
    // The parsed dictionary shows neither the document type nor the version attribute, so these
    // are looked for in the raw text.
    EXPECT_NE(text.find("\n<!DOCTYPE plist SYSTEM \"file://localhost/System/Library/DTDs/PropertyList.dtd\">\n"
                        "<plist version=\"0.9\">\n<dict>\n"),
        std::string::npos)
        << text;
}

// The steps word follows the switches whatever files there are. A file the
// user chose that is gone, or a picture that cannot be drawn, is left out
// of the bundle, and the build's note names it and says why.
TEST_F(InstallerBundleTest, TheStepsWordFollowsTheSwitchesWhateverFilesThereAre)
{
    // The steps start at 0x60; the read-me switch adds 2 and the licence switch 4, which gives
    // 0x62 or 0x64 even with no file to copy. The picture switch adds nothing. A switch that is on
    // with an empty path gives no note, as the licence row shows; a path that cannot be used does.
    const struct {
        const char* name;
        bool readMe, license, picture;
        const char* source; // of the read-me, else of the picture; relative to the scratch folder; null: none
        std::uint8_t steps;
        const char* what; // in the note; null: no note
        std::wstring reason;
    } cases[] = {
        {"all off", false, false, false, nullptr, 0x60, nullptr, L""},
        {"a read-me without its file", true, false, false, "no such file.txt", 0x62, "read-me file",
            L"The file or folder does not exist."},
        {"a read-me that is a pipe", true, false, false, "pipe", 0x62, "read-me file", L"It is not an ordinary file."},
        {"a licence without its file", false, true, false, nullptr, 0x64, nullptr, L""},
        {"a picture cut short", false, false, true, "gekürzt.png", 0x60, "custom picture",
            L"It is not a picture that can be read: it may be damaged or cut short."},
        {"a JPEG cut short", false, false, true, "halb.jpg", 0x60, "custom picture",
            L"It is not a picture that can be read: it may be damaged or cut short."},
        {"a picture that is none", false, false, true, "read me.txt", 0x60, "custom picture",
            L"It is not a picture that can be read: it may be damaged or cut short."},
        {"a picture deleted", false, false, true, "gelöscht.png", 0x60, "custom picture",
            L"The file or folder does not exist."},
        {"a picture of a kind that is not read", false, false, true, "Grüße.qoi", 0x60, "custom picture",
            L"It is a QOI picture, a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be used."},
    };
    // Opening a pipe for reading normally waits for a writer, and here there is none. The build
    // must see what kind of file it is before it opens it, or the test would hang.
    ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    AllOptionsOn();
    const std::string png = Slurp(dir_ / "picture.png");
    WriteText(dir_ / "gekürzt.png", png.substr(0, png.size() / 2));
    // Its decoder would paint the missing half in one colour without a word.
    std::vector<std::uint8_t> rgb(48 * 32 * 3);
    // Samples run 0, 7, 14 up to 252 and then wrap to 3, so the picture has detail all over and
    // the half cut off is not just flat colour.
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = std::uint8_t(i * 7);
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Encode(48, 32, 24, rgb.data()));
    WriteText(
        dir_ / "halb.jpg", std::string(reinterpret_cast<const char*>(jpeg.GetPixels()), jpeg.GetEncodedLength() / 2));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(dir_ / "Grüße.qoi", pictures::Gradient(48, 32), "qoi"));
    // Taken from the template for all the cases: each build must still succeed without it, unlike
    // one that lacks the executable or the icon.
    fs::remove(dir_ / "ssin_tmp" / "main.rsrc");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings carry over from case to case, so every switch and every source is set anew,
        // the unused ones to an empty path.
        settings_.SetReadMe(c.readMe);
        settings_.SetLicense(c.license);
        settings_.SetCustomPicture(c.picture);
        const Path source = c.source ? Path(Wide((dir_ / c.source).string())) : Path();
        settings_.SetReadMeSource(c.readMe ? source : Path());
        settings_.SetCustomPictureSource(c.picture ? source : Path());
        settings_.SetLicenseSource(Path());
        RunNotes notes;
        // Replacing is allowed because from the second case on the bundle of the case before is in
        // the way.
        ASSERT_TRUE(Build(true)) << Narrow(failure_);
        EXPECT_EQ(ReadBytes(Resources() / "icd0.dat"), (Bytes{c.steps, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
        for (const char* absent : {"splash.png", "ReadMe.txt", "License.txt", "main.rsrc"})
            EXPECT_FALSE(fs::exists(Resources() / absent)) << absent;
        // For the missing read-me this gives: The read-me file “(full path)” was left out of the
        // installer. The file or folder does not exist. The list is compared whole, so a second
        // note would fail as well.
        const std::vector<std::wstring> expected = c.what
            ? std::vector<std::wstring>{L"The " + Wide(c.what) + L" \u201C" + source.GetFullPath()
                + L"\u201D was left out of the installer. " + c.reason}
            : std::vector<std::wstring>{};
        EXPECT_EQ(notes.Notes(), expected);
    }
}

// The installer's picture may be an animated PNG, drawn as every PNG
// reader shows it (its default image, not its animation's first frame),
// or a JPEG-LS: the splash is that picture at 300 × 200, and nothing is
// left out.
TEST_F(InstallerBundleTest, TheSplashIsDrawnFromAnAnimatedPngOrAJpegLs)
{
    AllOptionsOn();
    // The two colours differ in all three channels, so drawing the wrong image shows at the first
    // sample. The three values of each colour differ too, so swapped channels show as well.
    const std::uint8_t shown[3] = {200, 30, 60}, other[3] = {20, 90, 210};
    const pictures::Raster picture = pictures::Flat(64, 48, shown);
    ASSERT_TRUE(pictures::WriteAnimatedPng(dir_ / "bewegt.png", picture, pictures::Flat(64, 48, other), false));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(dir_ / "Grüße.jls", picture, "jpegls"));
    for (const char* file : {"bewegt.png", "Grüße.jls"}) {
        SCOPED_TRACE(file);
        settings_.SetCustomPictureSource(At(file));
        RunNotes notes;
        ASSERT_TRUE(Build(true)) << Narrow(failure_);
        EXPECT_EQ(notes.Notes(), std::vector<std::wstring>{});
        PngImage splash;
        ASSERT_TRUE(splash.LoadFile(Path(Wide((Resources() / "splash.png").string()))));
        ASSERT_EQ(splash.GetWidth(), 300u);
        ASSERT_EQ(splash.GetHeight(), 200u);
        ASSERT_EQ(splash.GetBitsPerPixel(), 24);
        // A flat picture stays flat at any size, so samples are compared exactly, with no
        // allowance for scaling, and a border round the picture would fail. Rows are 300 × 3 = 900
        // bytes, a multiple of 3, so i % 3 is the channel in every row.
        for (std::uint32_t i = 0; i < splash.GetSize(); ++i)
            ASSERT_EQ(splash.GetPixels()[i], shown[i % 3]) << "sample " << i;
    }
}

TEST_F(InstallerBundleTest, TheTemporarySaverTakesTheNameWithTheSaverExtension)
{
    // Only the last extension is exchanged, whatever it is: "Demo.tar.gz" becomes
    // "Demo.tar.saver". A name without one has ".saver" added.
    const struct {
        const wchar_t* name;
        const char* saver;
    } cases[] = {
        {L"Demo.saver", "Demo.saver"},
        {L"Demo.mov", "Demo.saver"},
        {L"Demo", "Demo.saver"},
        {L"Demo.tar.gz", "Demo.tar.saver"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saver);
        settings_.SetName(c.name);
        ASSERT_TRUE(Build(true)) << Narrow(failure_);
        const std::string description = Slurp(Resources() / "installer.dat");
        EXPECT_NE(description.find(std::string("<install_folder name=\"") + c.saver + "\" fdflags=\"0\" >"),
            std::string::npos)
            << description.substr(0, 400);
        EXPECT_EQ(Names(private_), privateBefore_);
    }
}

TEST_F(InstallerBundleTest, ThePackageInstallsTheSaverThatWentIn)
{
    AllOptionsOn();
    ASSERT_TRUE(Build()) << Narrow(failure_);
    // The copy is made in the progress callback. If that never happened there is nothing to
    // compare with, so the test stops here.
    ASSERT_TRUE(fs::is_directory(dir_ / "kept" / "Demo.saver"));
    fs::create_directories(dir_ / "root");
    fs::create_directories(dir_ / "elsewhere");
    InstallContext context;
    // Places the install folders under "root" in the scratch folder, so the test writes to no
    // Library folder of the machine it runs on.
    context.resolver = RootedInstallFolders(At("root"));
    context.package_folder = Path(Wide(Resources().string()));
    ASSERT_TRUE(InstallPackage(At("elsewhere"), context)) << Narrow(context.failure);
    ExpectSameTree(dir_ / "kept" / "Demo.saver", dir_ / "root" / "Library" / "Screen Savers" / "Demo.saver");
    // ExpectSameTree leaves sidecars out of its item lists; Names does not, so this also shows
    // that the installation leaves nothing beside the saver.
    EXPECT_EQ(Names(dir_ / "root" / "Library" / "Screen Savers"), (std::vector<std::string>{"Demo.saver"}));
}

TEST_F(InstallerBundleTest, AnExistingInstallerIsReplacedOnlyWhenAllowed)
{
    installertest::MakeOldInstallerBundle(App());
    EXPECT_FALSE(Build(false));
    EXPECT_FALSE(failure_.empty());
    // A refused build must leave the old bundle as it was, not half replaced.
    EXPECT_EQ(Slurp(App() / "Contents" / "old"), "old");
    EXPECT_EQ(Names(private_), privateBefore_) << "the temporary saver goes on this path too";

    ASSERT_TRUE(Build(true)) << Narrow(failure_);
    EXPECT_FALSE(fs::exists(App() / "Contents" / "old"));
    EXPECT_TRUE(fs::exists(Resources() / "installer.dat"));
    EXPECT_EQ(Names(dir_ / "out"), (std::vector<std::string>{"._Demo_Installer.app", "Demo_Installer.app"}));

    // A folder of the user's own at the bundle's name is never replaced.
    fs::remove_all(App());
    WriteText(App() / "mine.txt", "mine");
    EXPECT_FALSE(Build(true));
    EXPECT_NE(failure_.find(L"is not an installer"), std::wstring::npos) << Narrow(failure_);
    EXPECT_EQ(Slurp(App() / "mine.txt"), "mine");
    // The sidecar listed here is from the successful build above: remove_all took the bundle only.
    // The refused build has added nothing.
    EXPECT_EQ(Names(dir_ / "out"), (std::vector<std::string>{"._Demo_Installer.app", "Demo_Installer.app"}));
}

// An output named as an application already, ".app" in any mix of
// capitals, keeps its name; any other name is given ".app".
TEST_F(InstallerBundleTest, AnOutputNamedAsAnApplicationKeepsItsName)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Grüße.APP", "Grüße.APP"},
        {"Grüße.aPp", "Grüße.aPp"},
        {"Grüße.apps", "Grüße.apps.app"},
        {"Grüße", "Grüße.app"},
    };
    for (const auto& [name, written] : cases) {
        SCOPED_TRACE(name);
        // Emptied for each case, so that the list below holds the result of this name alone.
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        // Called directly because Build() has a fixed output name.
        ASSERT_TRUE(BuildInstaller(settings_, At("out/" + name), SaverBuildOptions(), &failure_)) << Narrow(failure_);
        EXPECT_EQ(Names(dir_ / "out"), (std::vector<std::string>{"._" + written, written}));
        EXPECT_TRUE(fs::exists(dir_ / "out" / written / "Contents" / "Resources" / "installer.dat"));
    }
}

TEST_F(InstallerBundleTest, ABuildThatCannotBeCompleteLeavesNothing)
{
    const struct {
        const char* name;
        std::function<void()> damage;
    } cases[] = {
        {"no executable in the template", [&] { fs::remove(dir_ / "ssin_tmp" / "Installer"); }},
        {"no icon in the template", [&] { fs::remove(dir_ / "ssin_tmp" / "installer.icns"); }},
        {"a link loop in a localisation folder",
            [&] {
                // The link "loop" points back to the folder it lies in, so a copy that follows
                // links without a check would go down for ever.
                fs::create_directory_symlink(
                    dir_ / "ssin_tmp" / "English.lproj", dir_ / "ssin_tmp" / "English.lproj" / "loop");
            }},
        {"an executable that links to itself",
            [&] {
                fs::remove(dir_ / "ssin_tmp" / "Installer");
                // The target is relative to the link's own folder, so the link names itself and
                // can never be resolved.
                fs::create_symlink("Installer", dir_ / "ssin_tmp" / "Installer");
            }},
        {"a read-me beyond the cap",
            [&] {
                WriteText(dir_ / "big.txt", "");
                // resize_file needs a file that exists, hence the empty one written first. It
                // brings the file to one byte over the limit, the smallest size that must be
                // refused.
                fs::resize_file(dir_ / "big.txt", std::uintmax_t(kInstallerTextLimit) + 1);
                settings_.SetReadMe(true);
                settings_.SetReadMeSource(At("big.txt"));
            }},
        {"no saver template", [&] { fs::remove_all(dir_ / "ss_tmp"); }},
        {"a name that is no file name", [&] { settings_.SetName(L"a/b"); }},
    };
    // The damage of one case would last into the next, so both templates, the name and the read-me
    // switch are put back first. Each build then fails for its own reason only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "ss_tmp");
        fs::remove_all(dir_ / "ssin_tmp");
        MakeSaverTemplate(dir_ / "ss_tmp");
        MakeInstallerTemplate(dir_ / "ssin_tmp", true);
        settings_.SetName(L"Demo");
        settings_.SetReadMe(false);
        c.damage();
        // Replacing is allowed, so the refusal cannot come from a bundle that is already there.
        EXPECT_FALSE(Build(true));
        EXPECT_FALSE(failure_.empty());
        EXPECT_TRUE(Names(dir_ / "out").empty()) << "no bundle and no hidden folder";
        EXPECT_EQ(Names(private_), privateBefore_);
    }
}

} // namespace
