// The installer package: payload files for every fork that holds bytes,
// numbered in the order of the names, the description byte for byte and
// read back, the configuration record, the splash picture, and packages
// that cannot be complete failing rather than being written without a
// part.
#include <zlib.h>

#include <sys/stat.h>

#include "core/file_ops.h"
#include "core/image.h"
#include "core/offscreen.h"
#include "core/xml_document.h"
#include "publish/archive_reader.h"
#include "publish/archive_writer.h"
#include "publish/installer_config.h"
#include "publish/installer_package.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

using namespace publishtest;
using qttest::Bytes;
using qttest::ReadBytes;
using qttest::WriteBytes;

namespace {

// The opening tag has no question mark, so "xml" is an ordinary element here and kTail has to
// close it. Both strings take part in a byte for byte comparison, so their line breaks count too.
const std::string kHead = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
const std::string kTail = "\n</xml>\n";

// Only the characters are copied, with no terminating null, so the result can be compared directly
// with the bytes of a file.
Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Undoes the zlib compression of a payload so that a test can compare the original bytes. The
// plain data must fit in 65536 bytes; anything longer makes uncompress fail, and the expectation
// reports it.
Bytes Inflate(const Bytes& packed)
{
    Bytes plain(1 << 16);
    // uncompress takes the capacity of the buffer in this variable and leaves the number of bytes
    // it produced, which the resize below relies on.
    uLongf length = plain.size();
    EXPECT_EQ(uncompress(plain.data(), &length, packed.data(), uLong(packed.size())), Z_OK);
    plain.resize(length);
    return plain;
}

// The items of a description, read as the installer reads them.
std::vector<std::unique_ptr<install_item>> ReadDescription(const Path& file)
{
    std::vector<std::unique_ptr<install_item>> items;
    XmlDocument document;
    XmlElement root;
    // A gtest ASSERT cannot be used in a function that returns a value, so the failure is recorded
    // by hand and an empty list goes back.
    if (!document.Load(file) || !document.GetRoot(root)) {
        ADD_FAILURE() << "the description does not load";
        return items;
    }
    // The pseudo-root holds the installer element.
    XmlChildren top;
    XmlElement installer;
    // A document without an installer element gives an empty list and records no failure here;
    // callers notice through their own check of the number of items.
    if (!root.GetChildren(top) || !top.At(0, installer))
        return items;
    XmlChildren list;
    installer.GetChildren(list);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        XmlElement child;
        WString name;
        // Children with any other name are skipped, so an index in the result counts install_item
        // elements only.
        if (list.At(i, child) && child.GetName(name) && std::wstring(name.Get()) == L"install_item") {
            auto item = std::make_unique<install_item>();
            item->ReadXml(child);
            items.push_back(std::move(item));
        }
    }
    return items;
}

// Each test lays out its source files under dir_ with MakeFile, lets a package write into the
// "out" folder beside them, and then examines the results as raw bytes, as text or through
// ReadDescription.
class InstallerPackageTest : public ScratchTest {
protected:
    // Creates the parent folders, the data fork and, if resource is not empty, a resource fork.
    // Empty data still makes a file. The ASSERT leaves only this method when it fails, so the
    // calling test carries on with the failure recorded.
    void MakeFile(const std::string& name, const std::string& data, const std::string& resource = "")
    {
        fs::create_directories((dir_ / name).parent_path());
        WriteBytes(dir_ / name, Text(data));
        if (!resource.empty()) {
            ASSERT_TRUE(WriteResourceFork(At(name), resource));
        }
    }
    // The folder is created on demand and calling this again is harmless. A check that some file
    // is absent therefore looks into a folder that does exist.
    fs::path Out()
    {
        fs::create_directories(dir_ / "out");
        return dir_ / "out";
    }
    Path OutPath() { return Path(Wide(Out().string())); }
};

TEST_F(InstallerPackageTest, OneSaverItemIsDescribedAsWrittenByHand)
{
    MakeFile("My.saver/Contents/Info.plist", "plist");
    MakeFile("My.saver/Contents/MacOS/saver", "exe", "rsrc");
    InstallerPackage package;
    install_item* item = package.AddItem(kLocationScreenSaver, kDomainCurrentUser);
    // Passing the item puts the folder inside it, keeping the screen saver location and domain
    // chosen above. Other tests pass null and find the folder in an item made for it.
    ASSERT_NE(package.AddFolder(At("My.saver"), item), nullptr);
    ASSERT_TRUE(package.WritePackage(OutPath()));

    // Files nobody gave a type have "????" (0x3F3F3F3F) as type and creator.
    const std::string expected = kHead
        + "<installer steps=\"0\" min_os_version=\"0\" silent=\"0\" run_end_script=\"0\" >\n"
          "<install_item location=\"screensaver\" domain=\"current_user\" replace=\"always\">\n"
          "<install_folder name=\"My.saver\" fdflags=\"0\" >\n"
          "<install_folder name=\"Contents\" fdflags=\"0\" >\n"
          "<install_file name=\"Info.plist\" file_type=\"1061109567\" creator_type=\"1061109567\" fdflags=\"0\" "
          "dname=\"data1.dat\" cmp=\"true\" />\n"
          "<install_folder name=\"MacOS\" fdflags=\"0\" >\n"
          "<install_file name=\"saver\" file_type=\"1061109567\" creator_type=\"1061109567\" fdflags=\"0\" "
          "dname=\"data2.dat\" rname=\"data3.dat\" cmp=\"true\" />\n"
          "</install_folder>\n"
          "</install_folder>\n"
          "</install_folder>\n"
          "</install_item>\n"
          "</installer>\n"
        + kTail;
    EXPECT_EQ(Slurp(Out() / "installer.dat"), expected);
    // A second opinion on the syntax from an outside tool, so xmllint must be installed where the
    // tests run.
    EXPECT_EQ(qttest::Run({"xmllint", "--noout", (Out() / "installer.dat").string()}).status, 0);
    EXPECT_EQ(Inflate(ReadBytes(Out() / "data1.dat")), Text("plist"));
    EXPECT_EQ(Inflate(ReadBytes(Out() / "data2.dat")), Text("exe"));
    EXPECT_EQ(Inflate(ReadBytes(Out() / "data3.dat")), Text("rsrc"));
}

TEST_F(InstallerPackageTest, PayloadsFollowTheNamesAndAnEmptyFileHasNone)
{
    MakeFile("f/both", "data fork", "resource fork");
    MakeFile("f/data_only", "only data");
    MakeFile("f/empty", "");
    InstallerPackage package;
    // With no item given, the package makes one of its own, which is why exactly one is expected
    // after reading back.
    install_item* item = package.AddFolder(At("f"), nullptr);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(package.WritePackage(OutPath()));
    const auto items = ReadDescription(At("out/installer.dat"));
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0]->children.size(), 1u);
    // The first child of the item is the folder "f" itself; the files are one level further down.
    const auto& files = items[0]->children[0]->children;
    ASSERT_EQ(files.size(), 3u);
    // A null name stands for a fork without bytes. It is turned into two expectations below: the
    // flag is false and the payload name is empty.
    struct Expected {
        const wchar_t* name;
        const wchar_t* data; // null: no data payload
        const wchar_t* resource;
    } expected[] = {
        {L"both", L"data1.dat", L"data2.dat"},
        {L"data_only", L"data3.dat", nullptr},
        {L"empty", nullptr, nullptr},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        // The children are held through a common base type, so the cast also proves that the entry
        // is a file and not a folder.
        const auto* file = dynamic_cast<const install_file*>(files[i].get());
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(file->name, expected[i].name);
        EXPECT_EQ(file->has_data_payload, expected[i].data != nullptr);
        EXPECT_EQ(file->has_resource_payload, expected[i].resource != nullptr);
        EXPECT_EQ(file->data_payload, expected[i].data ? expected[i].data : L"");
        EXPECT_EQ(file->resource_payload, expected[i].resource ? expected[i].resource : L"");
        EXPECT_TRUE(file->cmp);
    }
    EXPECT_EQ(Inflate(ReadBytes(Out() / "data1.dat")), Text("data fork"));
    EXPECT_EQ(Inflate(ReadBytes(Out() / "data2.dat")), Text("resource fork"));
    EXPECT_EQ(Inflate(ReadBytes(Out() / "data3.dat")), Text("only data"));
    // Three forks hold bytes, so a fourth payload would mean that the empty file had been given
    // one.
    EXPECT_FALSE(fs::exists(Out() / "data4.dat"));
    // The empty file is still listed, so that it can be installed, but its element has neither
    // dname nor rname.
    EXPECT_NE(Slurp(Out() / "installer.dat")
                  .find("<install_file name=\"empty\" file_type=\"1061109567\" "
                        "creator_type=\"1061109567\" fdflags=\"0\" cmp=\"true\" />"),
        std::string::npos);

    // The same folder scanned again, by another package, gets the same
    // payload names: each package counts from data1.dat.
    InstallerPackage again;
    again.AddFolder(At("f"), nullptr);
    fs::create_directories(dir_ / "out2");
    ASSERT_TRUE(again.WritePackage(Path(Wide((dir_ / "out2").string()))));
    EXPECT_EQ(Slurp(dir_ / "out2" / "installer.dat"), Slurp(Out() / "installer.dat"));
}

TEST_F(InstallerPackageTest, FinderTypesAndWordsReadBackAsTheRulesSay)
{
    MakeFile("typed", "x");
    ForkRef fork;
    ASSERT_TRUE(fork.SetPath(At("typed")));
    FileFinderInfo info;
    // The mask says which of the fields below are meant to be set.
    info.mask = FileFinderInfo::kType | FileFinderInfo::kCreator | FileFinderInfo::kFlags;
    // As a number this is 2403418691, more than a signed 32-bit integer can hold, so the round
    // trip through decimal text covers the upper half of the unsigned range.
    info.type = 0x8F414243; // a first byte of 0x80 or above
    info.creator = 0xFF000001;
    info.finderFlags = 0x2000;
    ASSERT_TRUE(SetFileFinderInfo(fork, info));
    InstallerPackage package;
    package.AddFile(At("typed"), nullptr);
    ASSERT_TRUE(package.WritePackage(OutPath()));
    const auto items = ReadDescription(At("out/installer.dat"));
    ASSERT_EQ(items.size(), 1u);
    const auto* file = dynamic_cast<const install_file*>(items[0]->children.at(0).get());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->file_type, 0x8F414243u);
    EXPECT_EQ(file->creator_type, 0xFF000001u);
    EXPECT_EQ(file->finder_flags, 0x2000);

    // The words are matched exactly. "Desktop" with a capital and "classicr" with an extra letter
    // are unknown, so they fall back to the application folder and the current user. An empty or
    // absent attribute gets its default in the same way.
    struct Case {
        const char* attributes;
        std::int32_t location, domain, replace;
    } cases[] = {
        {"location=\"desktop\" domain=\"classic\" replace=\"if_newer\"", kLocationDesktop, kDomainClassic,
            kReplaceIfNewer},
        {"location=\"Desktop\" domain=\"classicr\" replace=\"\"", kLocationApplication, kDomainCurrentUser,
            kReplaceAlways},
        {"domain=\"network\"", kLocationApplication, kDomainNetwork, kReplaceAlways},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before it is read. Each round overwrites the file of the round before.
        std::ofstream(dir_ / "words.dat")
            << kHead << "<installer >\n<install_item " << c.attributes << ">\n</install_item>\n</installer>\n"
            << kTail;
        const auto read = ReadDescription(At("words.dat"));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0]->location, c.location);
        EXPECT_EQ(read[0]->domain, c.domain);
        EXPECT_EQ(read[0]->replace, c.replace);
    }
}

TEST_F(InstallerPackageTest, EveryLocationAndDomainHasItsWord)
{
    // Each item's place is written as two words and read back from them.
    const struct {
        std::int32_t location, domain;
        const char* words;
    } cases[] = {
        {kLocationCustom, kDomainSystem, "location=\"custom\" domain=\"system\""},
        {kLocationApplication, kDomainAllUsers, "location=\"application\" domain=\"all_users\""},
        {kLocationDesktop, kDomainCurrentUser, "location=\"desktop\" domain=\"current_user\""},
        {kLocationScreenSaver, kDomainNetwork, "location=\"screensaver\" domain=\"network\""},
        {kLocationStartup, kDomainClassic, "location=\"startup\" domain=\"classic\""},
        {kLocationShutdown, kDomainSystem, "location=\"shutdown\" domain=\"system\""},
    };
    InstallerPackage package;
    for (const auto& c : cases)
        package.AddItem(c.location, c.domain);
    ASSERT_TRUE(package.WritePackage(OutPath()));
    const std::string text = Slurp(Out() / "installer.dat");
    const auto items = ReadDescription(At("out/installer.dat"));
    // Items come back in the order they were added, so the loop can pair each one with its row by
    // index.
    ASSERT_EQ(items.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].words);
        // The search text includes replace="always", which shows what an item gets when nobody
        // chooses a replace rule.
        EXPECT_NE(
            text.find(std::string("<install_item ") + cases[i].words + " replace=\"always\">\n"), std::string::npos)
            << text;
        EXPECT_EQ(items[i]->location, cases[i].location);
        EXPECT_EQ(items[i]->domain, cases[i].domain);
    }
}

TEST_F(InstallerPackageTest, NamesThatLeaveTheFolderAreNotTakenFromADescription)
{
    // Each element carries values that must be refused next to others that may stay, to show that
    // a bad attribute is dropped by itself while its element is kept.
    std::ofstream(dir_ / "names.dat") << kHead << "<installer >\n<install_item>\n"
                                      << "<install_file name=\"../x\" dname=\"a/b\" rname=\"..\" />\n"
                                      << "<install_folder name=\".\" fdflags=\"70000\" >\n</install_folder>\n"
                                      << "<install_file name=\"" << std::string(300, 'n')
                                      << "\" dname=\"data1.dat\" cmp=\"FALSE\" />\n"
                                      << "</install_item>\n</installer>\n"
                                      << kTail;
    const auto items = ReadDescription(At("names.dat"));
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0]->children.size(), 3u);
    const auto* first = dynamic_cast<const install_file*>(items[0]->children[0].get());
    const auto* folder = dynamic_cast<const install_folder*>(items[0]->children[1].get());
    const auto* long_name = dynamic_cast<const install_file*>(items[0]->children[2].get());
    ASSERT_TRUE(first && folder && long_name);
    EXPECT_EQ(first->name, L"");
    // A payload name with a separator, "a/b", and the parent folder ".." both count as no payload
    // at all, not as a payload with an empty name.
    EXPECT_FALSE(first->has_data_payload);
    EXPECT_FALSE(first->has_resource_payload);
    EXPECT_EQ(folder->name, L"");
    // The largest 16-bit value is 65535, so 70000 is replaced by 0 rather than cut down to its low
    // bits, which would give 4464.
    EXPECT_EQ(folder->finder_flags, 0) << "a number beyond 16 bits is not taken";
    EXPECT_EQ(long_name->name, L"");
    // Only the name of 300 characters is refused; the valid payload name in the same element
    // survives.
    EXPECT_EQ(long_name->data_payload, L"data1.dat");
    EXPECT_FALSE(long_name->cmp);
}

TEST_F(InstallerPackageTest, APackageWithAPartMissingIsNotWritten)
{
    MakeFile("gone", "soon gone");
    InstallerPackage package;
    package.AddFile(At("gone"), nullptr);
    // The file exists when it is added and is gone when the package is written, so the loss can
    // only come to light in WritePackage.
    fs::remove(dir_ / "gone");
    EXPECT_FALSE(package.WritePackage(OutPath()));
    EXPECT_FALSE(fs::exists(Out() / "data1.dat"));
}

TEST_F(InstallerPackageTest, LinksToFoldersAreNotFollowedAndDeepFoldersStopTheScan)
{
    MakeFile("tree/a.txt", "a");
    // The link points at the folder that contains it, so a scan that followed it would keep
    // finding the same tree inside itself.
    fs::create_directory_symlink(dir_ / "tree", dir_ / "tree" / "loop");
    fs::create_symlink(dir_ / "tree" / "a.txt", dir_ / "tree" / "b.txt");
    InstallerPackage package;
    package.AddFolder(At("tree"), nullptr);
    ASSERT_TRUE(package.WritePackage(OutPath()));
    const auto& children = package.items.at(0)->children.at(0)->children;
    ASSERT_EQ(children.size(), 2u) << "a.txt and the link to it, not the link to the folder";
    // Names are in order, so index 1 is the link to a.txt. A link to a file is listed as a file
    // under the link's own name.
    EXPECT_EQ(dynamic_cast<install_file*>(children[1].get())->name, L"b.txt");

    fs::path deep = dir_ / "deep";
    // Two levels more than the limit, so the tree is too deep whether or not the starting folder
    // counts as a level.
    for (int i = 0; i < InstallerPackage::kMaxFolderDepth + 2; ++i)
        deep /= "d";
    fs::create_directories(deep);
    InstallerPackage tooDeep;
    // The result is not checked here; what matters is that a package whose scan was cut short
    // refuses to be written.
    tooDeep.AddFolder(At("deep"), nullptr);
    fs::create_directories(dir_ / "out3");
    EXPECT_FALSE(tooDeep.WritePackage(Path(Wide((dir_ / "out3").string()))));
}

// Each field takes four bytes, lowest byte first. The values make a swapped order visible: 0x0103
// becomes 03 01 00 00, -2 becomes FE FF FF FF, and 0x01000000 puts its only set byte last.
TEST_F(InstallerPackageTest, TheConfigurationIsFourLittleEndianWords)
{
    InstallerConfig config;
    config.steps = 0x0103;
    config.min_os_version = -2;
    config.silent = 1;
    config.run_end_script = 0x01000000;
    ASSERT_TRUE(WriteInstallerConfigFile(config, At("icd0.dat")));
    EXPECT_EQ(
        ReadBytes(dir_ / "icd0.dat"), (Bytes{0x03, 0x01, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0x01, 0, 0, 0, 0, 0, 0, 0x01}));
}

TEST_F(InstallerPackageTest, TheSplashIsThePictureAt300By200)
{
    // A 640 × 480 picture, written as PNG with our own writer.
    GWorld* world = nullptr;
    // The picture is 4:3 while the splash is 3:2, so the expected size cannot come from scaling
    // with the proportions kept.
    ASSERT_TRUE(CreateOffscreen(&world, 640, 480, 32));
    // The size of pixels counts bytes, and a 32-bit pixel takes four of them, hence the step.
    for (std::size_t i = 0; i < world->pixels.size(); i += 4) {
        world->pixels[i] = 255;
        world->pixels[i + 1] = 200;
        world->pixels[i + 2] = 30;
        world->pixels[i + 3] = 60;
    }
    ASSERT_TRUE(WriteGWorldPng(*world, At("picture.png")));
    DisposeOffscreen(&world);

    InstallerPackage package;
    package.picture = At("picture.png");
    ASSERT_TRUE(package.WriteSplash(OutPath()));
    const Bytes png = ReadBytes(Out() / "splash.png");
    // A PNG starts with an 8-byte signature, then the length and type of the IHDR chunk, 4 bytes
    // each. The width is therefore at offset 16 and the height at 20, and 24 bytes are needed to
    // read both.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(qttest::Be32(png, 16), 300u);
    EXPECT_EQ(qttest::Be32(png, 20), 200u);
    EXPECT_EQ(qttest::Run({"pngcheck", "-q", (Out() / "splash.png").string()}).status, 0);

    // The splash of the first call has to go, or the last check would find it and say nothing
    // about the failed call.
    fs::remove(Out() / "splash.png");
    WriteBytes(dir_ / "nothing.png", Text("this is no picture"));
    package.picture = At("nothing.png");
    EXPECT_FALSE(package.WriteSplash(OutPath()));
    EXPECT_FALSE(fs::exists(Out() / "splash.png"));
}

TEST_F(InstallerPackageTest, TheItemsAndTheSplashGoIntoAnArchive)
{
    MakeFile("f/one.txt", "first");
    MakeFile("f/sub/two.txt", "second");
    GWorld* world = nullptr;
    ASSERT_TRUE(CreateOffscreen(&world, 64, 48, 32));
    ASSERT_TRUE(WriteGWorldPng(*world, At("picture.png")));
    DisposeOffscreen(&world);
    InstallerPackage package;
    package.picture = At("picture.png");
    package.AddFolder(At("f"), nullptr);
    {
        // The inner block ends the writer's life before the reader opens the same file.
        ArchiveWriter writer;
        ASSERT_TRUE(writer.Open(At("package.arc"), true));
        for (auto& item : package.items)
            ASSERT_TRUE(item->AddToArchive(writer));
        ASSERT_TRUE(package.AddSplashToArchive(writer));
        ASSERT_TRUE(writer.Finish());
    }
    ArchiveReader reader;
    ASSERT_TRUE(reader.Open(At("package.arc")));
    // The files the reader extracts lie in the private folder, which later
    // tests of this program list: they go when this test ends.
    struct Extracted {
        // Declared after the reader, so it is destroyed first, while the records it walks through
        // still exist. Being set up before ReadAll, it also cleans up when an ASSERT leaves the
        // test early.
        const ArchiveReader& reader;
        ~Extracted()
        {
            for (const ArchiveReader::Entry& file : reader.Files())
                static_cast<ArchiveFileRecord*>(file.record.get())->path.DeleteFile(false);
        }
    } extracted{reader};
    ASSERT_TRUE(reader.ReadAll()) << reader.Status();
    ASSERT_EQ(reader.Files().size(), 2u);
    // The file in the subfolder comes out first, although "one.txt" sorts before "sub". The order
    // in the archive is thus not the name order that numbers the payloads.
    EXPECT_EQ(static_cast<ArchiveFileRecord*>(reader.Files()[0].record.get())->name, L"two.txt");
    EXPECT_EQ(static_cast<ArchiveFileRecord*>(reader.Files()[1].record.get())->name, L"one.txt");
    ASSERT_NE(reader.Picture().record, nullptr);
    const Image& splash = static_cast<ArchiveImageRecord*>(reader.Picture().record.get())->image;
    // The 64 × 48 picture is enlarged to the fixed splash size, and it comes back with 24 bits per
    // pixel although the source had 32.
    EXPECT_EQ(splash.GetWidth(), 300u);
    EXPECT_EQ(splash.GetHeight(), 200u);
    EXPECT_EQ(splash.GetBitsPerPixel(), 24);
}

TEST_F(InstallerPackageTest, TheBundleGetsTheTemplatesLocalisationsAndIcon)
{
    MakeFile("template/English.lproj/Localizable.strings", "strings");
    MakeFile("template/French.lproj/Localizable.strings", "chaines");
    MakeFile("template/installer.icns", "icon");
    // Matches neither a localisation folder nor the icon, so it must be absent from the exact list
    // of resources below.
    MakeFile("template/other.txt", "not for the bundle");
    fs::create_directories(dir_ / "App.app" / "Contents");
    InstallerPackage package;
    package.template_folder = At("template");
    ASSERT_TRUE(package.BuildBundle(At("App.app/Contents"), nullptr));
    const fs::path contents = dir_ / "App.app" / "Contents";
    // The template here has no executable, yet the folder for it is made.
    EXPECT_TRUE(fs::is_directory(contents / "MacOS"));
    std::vector<std::string> resources;
    for (const auto& e : fs::directory_iterator(contents / "Resources"))
        resources.push_back(e.path().filename().string());
    // A directory iterator gives entries in no particular order, so they are sorted before the
    // comparison.
    std::sort(resources.begin(), resources.end());
    EXPECT_EQ(resources, (std::vector<std::string>{"English.lproj", "French.lproj", "installer.icns"}));
    // Shows that the contents of a localisation folder are copied too, and not just the folder
    // itself.
    EXPECT_EQ(Slurp(contents / "Resources" / "French.lproj" / "Localizable.strings"), "chaines");
}

} // namespace
