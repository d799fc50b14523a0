// Installing packages into a scratch root: the screen savers folder made
// when missing, a second install replacing the first, raw and compressed
// payloads, the Finder information in the sidecars, the locations that use
// the caller's folder, and damaged packages failing with a reason while
// nothing appears outside the root and an old copy stays as it was.
#include <zlib.h>

#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>
#include <tuple>
#include <utility>

#include "core/file_ops.h"
#include "core/system_reason.h"
#include "install_test_support.h"
#include "publish/install.h"
#include "publish/installer_package.h"
#include "publish_test_support.h"

using namespace publishtest;
using installtest::ExpectSameTree;
using installtest::FileInfo;
using installtest::Items;
using installtest::ReadFileInfo;
using installtest::ResourceFork;

namespace {

// The description is framed by an ordinary element named xml, opened here and closed by the tail,
// and not by an XML declaration with question marks. Packages made by hand in these tests need
// both parts around their installer element.
const std::string kHead = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
const std::string kTail = "\n</xml>\n";

// Packs bytes as a zlib stream, the form the payloads marked as compressed and the resource
// payloads take.
std::string Deflate(const std::string& plain)
{
    // The length has two roles: it goes in as the room available, the worst case for this input,
    // and comes back as the bytes really used, to which the buffer is then cut.
    uLongf length = compressBound(uLong(plain.size()));
    std::string packed(length, '\0');
    EXPECT_EQ(compress(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(plain.data()),
                  uLong(plain.size())),
        Z_OK);
    packed.resize(length);
    return packed;
}

// Makes the folders on the way and replaces what the file held. It opens the path as it stands, so
// a case that wants a link or a pipe there removes the file first instead of writing to it.
void Write(const fs::path& path, const std::string& bytes)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

// Repeats a whole piece of text. The string constructor can repeat only a single byte, which is
// not enough for characters of two or three UTF-8 bytes.
std::string Repeat(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Adds up the contexts handed to the callback below. With a context of 1 the sum is the number of
// calls; with the 0 that is set after each test it would stay at 0.
int g_progress = 0;
void CountProgress(std::uint32_t context) { g_progress += int(context); }

// What a test does at the first progress call, once.
std::function<void()> g_atFirstProgress;
void ActAtFirstProgress(std::uint32_t)
{
    // The action is taken out of the variable before it runs, so every later progress call finds
    // nothing to do, even one made while the action is still running.
    if (auto act = std::exchange(g_atFirstProgress, nullptr))
        act();
}

// Each test works in four folders below the scratch folder: source holds what is packed, package
// the description and its payloads, root stands in for the system's folders, and dest is the
// folder the caller passes. Comparing root and dest afterwards shows where an item went.
class InstallTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        fs::create_directories(dir_ / "root");
        fs::create_directories(dir_ / "dest");
        fs::create_directories(dir_ / "package");
        // The counter is a global and would otherwise carry over the sum of an earlier test.
        g_progress = 0;
    }
    void TearDown() override
    {
        // The callback, its context and the stored action are globals too. They are cleared before
        // the scratch folder goes, because the action may hold a pointer to this fixture.
        InstallProgressCallback = nullptr;
        InstallProgressContext = 0;
        g_atFirstProgress = nullptr;
        ScratchTest::TearDown();
    }

    // A saver bundle with a flagged folder, a file with both forks, a typed
    // empty file and a file that packs far smaller than it is.
    void MakeSaver(const std::string& name)
    {
        // An ASSERT that fails in a helper leaves only the helper, not the test that called it;
        // the test then goes on with an incomplete bundle and fails at a later step.
        const fs::path saver = dir_ / "source" / name;
        Write(saver / "Contents" / "Info.plist", "<plist/>\n");
        // The length is given because the bytes contain a zero, at which a plain literal would
        // end: 7F, three letters, 0 and 1 make 6. The literal is split after 7f, since the E that
        // follows is a hex digit and would be read as part of the escape.
        Write(saver / "Contents" / "MacOS" / "saver",
            std::string("\x7f"
                        "ELF\0\1",
                6));
        ASSERT_TRUE(WriteResourceFork(At("source/" + name + "/Contents/MacOS/saver"), "resource fork bytes"));
        Write(saver / "Contents" / "Resources" / "empty.txt", "");
        // One mebibyte of zeros packs to a tiny payload, so the expanding side has to produce far
        // more bytes than it reads.
        Write(saver / "Contents" / "Resources" / "zeros.bin", std::string(1 << 20, '\0'));
        ForkRef fork;
        FileFinderInfo info;
        // The mask names the fields that are meant; type, creator and flags are filled in below to
        // match it.
        info.mask = FileFinderInfo::kType | FileFinderInfo::kCreator | FileFinderInfo::kFlags;
        info.type = FourCC("TEXT");
        info.creator = FourCC("ttxt");
        info.finderFlags = 0x0100;
        ASSERT_TRUE(fork.SetPath(At("source/" + name + "/Contents/Resources/empty.txt")));
        ASSERT_TRUE(SetFileFinderInfo(fork, info));
        ForkRef folder;
        ASSERT_TRUE(folder.SetPath(At("source/" + name)));
        // This sets the flag that the first install test expects to find on the installed folder
        // as 0x2000.
        ASSERT_TRUE(SetHasBundle(folder));
    }

    // The package of one screen saver item holding the bundle.
    void PackSaver(const std::string& name)
    {
        // Builds the package with the product's own packer, so the tests that use it cover writing
        // and installing together. The tests of damaged packages write the description by hand
        // instead.
        InstallerPackage package;
        install_item* item = package.AddItem(kLocationScreenSaver, kDomainCurrentUser);
        ASSERT_NE(package.AddPath(At("source/" + name), item), nullptr);
        ASSERT_TRUE(package.WritePackage(At("package")));
    }

    // A package folder holding the description's body and the payloads.
    void MakePackage(const std::string& body, const std::map<std::string, std::string>& payloads = {})
    {
        // The old package goes completely, so a payload of an earlier case cannot stand in for one
        // that the present case leaves out on purpose.
        fs::remove_all(dir_ / "package");
        fs::create_directories(dir_ / "package");
        // The body goes between the opening and closing installer tags, so a case that needs a
        // description without that element has to write the file itself.
        Write(dir_ / "package" / "installer.dat",
            kHead + "<installer steps=\"0\" min_os_version=\"0\" silent=\"0\" run_end_script=\"0\" >\n" + body
                + "</installer>\n" + kTail);
        for (const auto& [name, bytes] : payloads)
            Write(dir_ / "package" / name, bytes);
    }

    // A fresh context for every install: the failure text is collected in it, and one that is
    // reused could still hold the text of the install before.
    InstallContext Context()
    {
        InstallContext context;
        context.resolver = RootedInstallFolders(At("root"));
        context.package_folder = At("package");
        return context;
    }

    // Where the resolver for the scratch root puts screen savers. The folder does not exist until
    // an install makes it.
    fs::path Savers() const { return dir_ / "root" / "Library" / "Screen Savers"; }

    // Names of half-built items anywhere below the folder.
    std::vector<std::string> Leftovers(const fs::path& folder) const
    {
        // Half-built items are recognised by the text .installing in their names. The search goes
        // through all levels, and the folder it starts from must exist, as the iterator throws
        // otherwise.
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            if (e.path().filename().string().find(".installing") != std::string::npos)
                found.push_back(e.path().string());
        return found;
    }
};

// The full way through: a bundle is packed by the product's packer and installed, and the
// installed tree is compared with its source.
TEST_F(InstallTest, ASaverItemMakesTheScreenSaversFolderAndReproducesTheBundle)
{
    MakeSaver("My.saver");
    PackSaver("My.saver");
    // Progress is reported through globals; a context of 1 turns the sum into a count of calls.
    InstallProgressCallback = CountProgress;
    InstallProgressContext = 1;
    InstallContext context = Context();
    ASSERT_TRUE(InstallPackage(At("dest"), context)) << Narrow(context.failure);
    EXPECT_TRUE(context.failure.empty());
    ExpectSameTree(dir_ / "source" / "My.saver", Savers() / "My.saver");
    EXPECT_EQ(ReadFileInfo(Savers() / "My.saver").flags, 0x2000) << "the bundle flag";
    // The two long numbers are the ASCII codes of TEXT and ttxt, the type and creator given to the
    // empty file in the source.
    EXPECT_EQ(ReadFileInfo(Savers() / "My.saver" / "Contents" / "Resources" / "empty.txt"),
        (FileInfo{0x54455854, 0x74747874, 0x0100}));
    // One item, four folders and four files.
    EXPECT_EQ(g_progress, 9);
    EXPECT_TRUE(Leftovers(dir_ / "root").empty());
    // The caller's folder is not used by a screen saver item, whose folder comes from the
    // resolver.
    EXPECT_TRUE(fs::is_empty(dir_ / "dest"));
}

TEST_F(InstallTest, InstallingTwiceReplacesTheFirstCopy)
{
    MakeSaver("My.saver");
    PackSaver("My.saver");
    InstallContext first = Context();
    ASSERT_TRUE(InstallPackage(At("dest"), first)) << Narrow(first.failure);
    // One file is added to the installed copy and one is changed. A second install that only wrote
    // over the old bundle would leave the added file behind; it must replace the folder as a
    // whole.
    Write(Savers() / "My.saver" / "Contents" / "stray.txt", "left from before");
    Write(Savers() / "My.saver" / "Contents" / "Info.plist", "changed");
    InstallContext second = Context();
    ASSERT_TRUE(InstallPackage(At("dest"), second)) << Narrow(second.failure);
    EXPECT_FALSE(fs::exists(Savers() / "My.saver" / "Contents" / "stray.txt"));
    ExpectSameTree(dir_ / "source" / "My.saver", Savers() / "My.saver");
    EXPECT_TRUE(Leftovers(dir_ / "root").empty());
}

TEST_F(InstallTest, ARawDataPayloadIsCopiedAndTheResourcePayloadStillExpanded)
{
    // Raw bytes that happen to look like the start of a zlib stream.
    const std::string raw("\x78\x9c\x00\xff raw data", 13);
    // The attribute cmp describes the data payload only. It is false here, so data1.dat is copied
    // byte for byte, while data2.dat is still expanded into the resource fork. The numbers in the
    // description are decimal: 1413830740 is 0x54455854, 1953790068 is 0x74747874 and 256 is
    // 0x0100.
    MakePackage("<install_item location=\"custom\" domain=\"current_user\" replace=\"always\">\n"
                "<install_file name=\"Read Me\" file_type=\"1413830740\" creator_type=\"1953790068\" "
                "fdflags=\"256\" dname=\"data1.dat\" rname=\"data2.dat\" cmp=\"false\" />\n"
                "</install_item>\n",
        {{"data1.dat", raw}, {"data2.dat", Deflate("the resource map")}});
    InstallContext context = Context();
    ASSERT_TRUE(InstallPackage(At("dest"), context)) << Narrow(context.failure);
    const fs::path file = dir_ / "dest" / "Read Me";
    EXPECT_EQ(Slurp(file), raw);
    EXPECT_EQ(ResourceFork(file), "the resource map");
    EXPECT_EQ(ReadFileInfo(file), (FileInfo{0x54455854, 0x74747874, 0x0100}));
}

// Desktop, startup, shutdown and custom items all go to the folder the caller passes, whatever
// domain they name; application and screen saver items go to folders below the root.
TEST_F(InstallTest, EachLocationInstallsIntoItsFolder)
{
    // Made by hand because the install does not create an Applications folder and fails without
    // one, as the next test shows. The screen savers folder is left to the install.
    fs::create_directories(dir_ / "root" / "Applications");
    const struct {
        const char* location;
        const char* domain;
        const char* folder; // relative to the scratch folder
    } cases[] = {
        {"desktop", "current_user", "dest"},
        {"startup", "system", "dest"},
        {"shutdown", "network", "dest"},
        {"custom", "all_users", "dest"},
        {"application", "current_user", "root/Applications"},
        {"screensaver", "current_user", "root/Library/Screen Savers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // The payload holds the name of the location, so a file left by another case could not
        // pass for this one.
        MakePackage(std::string("<install_item location=\"") + c.location + "\" domain=\"" + c.domain
                + "\" replace=\"always\">\n"
                  "<install_file name=\"note.txt\" file_type=\"0\" creator_type=\"0\" fdflags=\"0\" "
                  "dname=\"data1.dat\" cmp=\"true\" />\n"
                  "</install_item>\n",
            {{"data1.dat", Deflate(c.location)}});
        InstallContext context = Context();
        ASSERT_TRUE(InstallPackage(At("dest"), context)) << Narrow(context.failure);
        EXPECT_EQ(Slurp(dir_ / c.folder / "note.txt"), c.location);
        // Several cases share one folder, so each must begin without the file.
        fs::remove(dir_ / c.folder / "note.txt");
    }
}

// An item whose folder cannot be found or lies outside the root fails with a reason, and no folder
// is made on the way to that failure.
TEST_F(InstallTest, AnItemWithoutItsFolderFailsAndMakesNothing)
{
    fs::create_directories(dir_ / "outside");
    const struct {
        const char* name;
        const char* location;
        const char* domain;
        bool libraryLink; // root/Library is a link to a folder outside the root
    } cases[] = {
        {"no Applications folder in the root", "application", "current_user", false},
        {"a domain the root does not stand for", "screensaver", "system", false},
        {"a Library that leads outside the root", "screensaver", "current_user", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The root is built anew for each case, so that a link or folder from the case before does
        // not decide the outcome.
        fs::remove_all(dir_ / "root");
        fs::create_directories(dir_ / "root");
        // The path below Library would be followed through this link to a place outside the root.
        // The check on the outside folder shows that nothing was written there.
        if (c.libraryLink)
            fs::create_directory_symlink(dir_ / "outside", dir_ / "root" / "Library");
        MakePackage(std::string("<install_item location=\"") + c.location + "\" domain=\"" + c.domain
            + "\" replace=\"always\">\n<install_folder name=\"X.saver\" fdflags=\"0\" >\n</install_folder>\n"
              "</install_item>\n");
        InstallContext context = Context();
        EXPECT_FALSE(InstallPackage(At("dest"), context));
        EXPECT_FALSE(context.failure.empty());
        EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
        EXPECT_TRUE(fs::is_empty(dir_ / "dest"));
        EXPECT_FALSE(fs::exists(dir_ / "root" / "Applications"));
    }
    // Without a resolver no location of its own is found.
    MakePackage("<install_item location=\"screensaver\" domain=\"current_user\" replace=\"always\">\n"
                "</install_item>\n");
    // Built without the helper, which would fill in the resolver.
    InstallContext context;
    context.package_folder = At("package");
    EXPECT_FALSE(InstallPackage(At("dest"), context));
}

TEST_F(InstallTest, DamagedDescriptionsFailBeforeAnythingIsInstalled)
{
    // A sound folder stands in front of the damaged part in each item. It makes sure that the
    // failure comes from the check of the whole description, before the good part is installed.
    const std::string good = "<install_folder name=\"Good.saver\" fdflags=\"0\" >\n</install_folder>\n";
    const auto item = [&](const std::string& inner) {
        return "<install_item location=\"screensaver\" domain=\"current_user\" replace=\"always\">\n" + good + inner
            + "</install_item>\n";
    };
    // The attributes under test are added to a fixed set, so a case can leave out the name
    // altogether.
    const auto file = [](const std::string& attributes) {
        return "<install_file file_type=\"0\" creator_type=\"0\" fdflags=\"0\" " + attributes + " />\n";
    };
    // A thousand folders inside each other, properly closed, so that only the depth is at fault. A
    // reader that descends by recursion needs a limit for this.
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<install_folder name=\"d\" fdflags=\"0\" >\n";
    for (int i = 0; i < 1000; ++i)
        deep += "</install_folder>\n";
    // Name lengths count UTF-8 bytes and include the two bytes of the sidecar's prefix: 254 bytes
    // make 256, one more than 255, and 128 characters of two bytes are 256 bytes even without it.
    // A character 0 inside a name must not shorten it to its first part, which by itself would be
    // acceptable.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a folder up and out", item("<install_folder name=\"../x\" fdflags=\"0\" >\n</install_folder>\n")},
        {"a folder in a folder", item("<install_folder name=\"a/b\" fdflags=\"0\" >\n</install_folder>\n")},
        {"an empty name", item(file("name=\"\" dname=\"data1.dat\""))},
        {"a file without a name", item(file("dname=\"data1.dat\""))},
        {"a dot", item(file("name=\".\""))},
        {"two dots", item(file("name=\"..\""))},
        {"a payload up and out", item(file("name=\"f\" dname=\"../package/data1.dat\""))},
        {"a payload by full path", item(file("name=\"f\" rname=\"/etc/passwd\""))},
        {"a thousand levels", item(deep)},
        {"ten megabytes", item(std::string(10 << 20, ' '))},
        // Names are counted in bytes, with room for the "._" of the sidecar.
        {"a name of 254 bytes", item(file("name=\"" + std::string(254, 'n') + "\" dname=\"data1.dat\""))},
        {"a name of 128 two-byte characters",
            item(file("name=\"" + Repeat("\xC3\xA9", 128) + "\" dname=\"data1.dat\""))},
        {"a folder name of 254 bytes",
            item("<install_folder name=\"" + std::string(254, 'd') + "\" fdflags=\"0\" >\n</install_folder>\n")},
        {"a name cut at a character 0", item(file("name=\"kept&#x0;cut\" dname=\"data1.dat\""))},
        {"a payload cut at a character 0", item(file("name=\"f\" dname=\"data1.dat&#x0;x\""))},
        {"a file beside one named as its sidecar",
            item(file("name=\"f\" dname=\"data1.dat\"") + file("name=\"._f\" dname=\"data1.dat\""))},
        {"one name twice in a folder", item(file("name=\"f\" dname=\"data1.dat\"") + file("name=\"f\""))},
        {"no installer element", "<install_item location=\"custom\" />\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // This case needs its own file, because the helper puts an installer element around every
        // body.
        if (std::string(c.name) == "no installer element") {
            fs::remove_all(dir_ / "package");
            Write(dir_ / "package" / "installer.dat", kHead + c.body + kTail);
        } else {
            // The payload is sound and present, so nothing but the description can make the
            // install fail.
            MakePackage(c.body, {{"data1.dat", Deflate("payload")}});
        }
        InstallContext context = Context();
        EXPECT_FALSE(InstallPackage(At("dest"), context));
        EXPECT_FALSE(context.failure.empty());
        // The Library folder is missing as well, which shows that the description is checked
        // before any folder for the items is made.
        EXPECT_TRUE(fs::is_empty(dir_ / "root")) << "nothing installed, not even the folders";
        EXPECT_TRUE(fs::is_empty(dir_ / "dest"));
    }
    // No description at all.
    fs::remove(dir_ / "package" / "installer.dat");
    InstallContext context = Context();
    EXPECT_FALSE(InstallPackage(At("dest"), context));
    EXPECT_FALSE(context.failure.empty());
}

// Both files belong to one folder, and only the second payload is damaged. The first one is sound,
// so an install that put files in place one by one would already have changed a.txt.
TEST_F(InstallTest, DamagedPayloadsFailTheInstallAndKeepTheOldCopy)
{
    const std::string body = "<install_item location=\"screensaver\" domain=\"current_user\" replace=\"always\">\n"
                             "<install_folder name=\"Kept.saver\" fdflags=\"0\" >\n"
                             "<install_file name=\"a.txt\" file_type=\"0\" creator_type=\"0\" fdflags=\"0\" "
                             "dname=\"data1.dat\" cmp=\"true\" />\n"
                             "<install_file name=\"b.txt\" file_type=\"0\" creator_type=\"0\" fdflags=\"0\" "
                             "dname=\"data2.dat\" cmp=\"true\" />\n"
                             "</install_folder>\n</install_item>\n";
    // The first install makes the old copy that every damaged package after it has to leave alone.
    MakePackage(body, {{"data1.dat", Deflate("old a")}, {"data2.dat", Deflate("old b")}});
    InstallContext first = Context();
    ASSERT_TRUE(InstallPackage(At("dest"), first)) << Narrow(first.failure);
    // Lies next to the package folder and is the target of the link case: its contents must not be
    // installed even though the link can be read.
    Write(dir_ / "secret", "outside the package");

    // A valid stream that expands to 8192 bytes, twice the cap set below, though it is small while
    // packed. Cut in half, the same stream serves as the payload that ends too early.
    const std::string packed = Deflate(std::string(8192, 'z'));
    const struct {
        const char* name;
        // Some of these actions capture local variables, so they need std::function where the
        // cases of other tables get by with a function pointer.
        std::function<void(const fs::path&)> damage; // given the second payload's path
    } cases[] = {
        {"missing", [](const fs::path& p) { fs::remove(p); }},
        {"not zlib", [](const fs::path& p) { Write(p, "plain text, not a zlib stream"); }},
        {"cut short", [&](const fs::path& p) { Write(p, packed.substr(0, packed.size() / 2)); }},
        {"beyond the cap", [&](const fs::path& p) { Write(p, packed); }},
        {"a link out of the package",
            [&](const fs::path& p) {
                // A link cannot be made where a file already exists, so the sound payload goes
                // first.
                fs::remove(p);
                fs::create_symlink(dir_ / "secret", p);
            }},
        {"a pipe",
            [](const fs::path& p) {
                // The same holds for the pipe. Nobody writes to it, so an ordinary blocking open
                // for reading would wait forever; the install has to refuse it rather than hang.
                fs::remove(p);
                ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
            }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The package is made new for each case, which also removes the link or pipe left by the
        // one before.
        MakePackage(body, {{"data1.dat", Deflate("new a")}, {"data2.dat", Deflate("new b")}});
        c.damage(dir_ / "package" / "data2.dat");
        InstallContext context = Context();
        // The cap applies to the expanded size of a fork. The small payloads of the other cases
        // stay far below it.
        context.max_fork_bytes = 4096;
        EXPECT_FALSE(InstallPackage(At("dest"), context));
        EXPECT_FALSE(context.failure.empty());
        EXPECT_EQ(Slurp(Savers() / "Kept.saver" / "a.txt"), "old a");
        EXPECT_EQ(Slurp(Savers() / "Kept.saver" / "b.txt"), "old b");
        // The whole list is compared, so an extra file would show up even if both old files are
        // unchanged.
        EXPECT_EQ(Items(Savers()), (std::vector<std::string>{"Kept.saver", "Kept.saver/a.txt", "Kept.saver/b.txt"}));
        EXPECT_TRUE(Leftovers(dir_ / "root").empty());
    }
}

// Builds the items in memory and calls the item's own Install instead of installing a package.
// This reaches the replace setting of the single folder and files, which are set apart from the
// item's here.
TEST_F(InstallTest, NeverReplacingKeepsAFileAndInstallsIntoAFolder)
{
    Write(dir_ / "dest" / "Folder" / "kept.txt", "kept");
    Write(dir_ / "dest" / "Folder" / "old.txt", "old");
    // Only the payload is written, without a description: the item already knows its contents and
    // needs the package folder just to find its data.
    Write(dir_ / "package" / "data1.dat", Deflate("new"));
    install_item item;
    item.location = kLocationCustom;
    auto folder = std::make_unique<install_folder>();
    folder->name = L"Folder";
    // For a folder, never replacing does not mean skipping it. The existing folder is kept and its
    // children are still handled, each by its own setting.
    folder->replace = kReplaceNever;
    for (const wchar_t* name : {L"old.txt", L"new.txt"}) {
        auto file = std::make_unique<install_file>();
        file->name = name;
        file->replace = kReplaceNever;
        file->data_payload = L"data1.dat";
        // The name of the payload and the flag that there is one are separate fields, and both are
        // set here.
        file->has_data_payload = true;
        folder->children.push_back(std::move(file));
    }
    item.children.push_back(std::move(folder));
    // The context still supplies the folder in which data1.dat is looked up.
    InstallContext context = Context();
    ASSERT_TRUE(item.Install(At("dest"), context)) << Narrow(context.failure);
    EXPECT_EQ(Slurp(dir_ / "dest" / "Folder" / "kept.txt"), "kept");
    EXPECT_EQ(Slurp(dir_ / "dest" / "Folder" / "old.txt"), "old");
    EXPECT_EQ(Slurp(dir_ / "dest" / "Folder" / "new.txt"), "new");
}

// The first item is sound and goes to the caller's folder, the second fails in the screen savers
// folder. The old first file must be there afterwards, so items in different folders succeed or
// fail together.
TEST_F(InstallTest, AFailureInALaterItemLeavesEveryEarlierTargetAsItWas)
{
    const std::string first = "<install_item location=\"custom\" domain=\"current_user\" replace=\"always\">\n"
                              "<install_file name=\"first.txt\" file_type=\"0\" creator_type=\"0\" fdflags=\"0\" "
                              "dname=\"data1.dat\" cmp=\"true\" />\n</install_item>\n";
    // The folder carries Finder flags, 256, so a folder that was only half made could leave a
    // sidecar as well as itself.
    const auto second = [](const std::string& file) {
        return "<install_item location=\"screensaver\" domain=\"current_user\" replace=\"always\">\n"
               "<install_folder name=\"New.saver\" fdflags=\"256\" >\n"
            + file + "</install_folder>\n</install_item>\n";
    };
    const std::string good = "<install_file name=\"a\" file_type=\"0\" creator_type=\"0\" fdflags=\"0\" "
                             "dname=\"data2.dat\" cmp=\"true\" />\n";
    const struct {
        const char* name;
        std::string body;
        // The first case differs from a good package only in this map, where data2.dat is left
        // out.
        std::map<std::string, std::string> payloads;
    } cases[] = {
        {"a missing payload", first + second(good), {{"data1.dat", Deflate("new first")}}},
        {"a damaged payload", first + second(good), {{"data1.dat", Deflate("new first")}, {"data2.dat", "not zlib"}}},
        {"a name too long in bytes",
            first
                + second("<install_file name=\"" + Repeat("\xE2\x82\xAC", 85)
                    + "\" file_type=\"0\" creator_type=\"0\" fdflags=\"0\" />\n"),
            {{"data1.dat", Deflate("new first")}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, so that a wrong replacement in one does not mislead the
        // next.
        Write(dir_ / "dest" / "first.txt", "old first");
        MakePackage(c.body, c.payloads);
        InstallContext context = Context();
        EXPECT_FALSE(InstallPackage(At("dest"), context));
        EXPECT_FALSE(context.failure.empty());
        EXPECT_EQ(Slurp(dir_ / "dest" / "first.txt"), "old first");
        // The list is compared too, because a leftover beside the target would not show in the
        // file's contents.
        EXPECT_EQ(Items(dir_ / "dest"), std::vector<std::string>{"first.txt"});
        EXPECT_FALSE(fs::exists(Savers())) << "the folder made for the install goes with it";
        EXPECT_TRUE(Leftovers(dir_ / "root").empty());
    }
}

// The setting stands on the item in the description, and it has to reach the files inside its
// folder: old.txt in the existing folder is kept and new.txt beside it is added.
TEST_F(InstallTest, AnItemThatNeverReplacesKeepsWhatIsThereAndAddsTheRest)
{
    Write(dir_ / "dest" / "kept.txt", "kept");
    Write(dir_ / "dest" / "Folder" / "old.txt", "old");
    const auto file = [](const std::string& name) {
        return "<install_file name=\"" + name
            + "\" file_type=\"0\" creator_type=\"0\" fdflags=\"0\" dname=\"data1.dat\" cmp=\"true\" />\n";
    };
    // All four files share one payload, so any file that reads new was installed and any other
    // text is what was there before.
    MakePackage("<install_item location=\"custom\" domain=\"current_user\" replace=\"never\">\n" + file("kept.txt")
            + file("added.txt") + "<install_folder name=\"Folder\" fdflags=\"0\" >\n" + file("old.txt")
            + file("new.txt") + "</install_folder>\n</install_item>\n",
        {{"data1.dat", Deflate("new")}});
    InstallContext context = Context();
    ASSERT_TRUE(InstallPackage(At("dest"), context)) << Narrow(context.failure);
    EXPECT_EQ(Slurp(dir_ / "dest" / "kept.txt"), "kept");
    EXPECT_EQ(Slurp(dir_ / "dest" / "added.txt"), "new");
    EXPECT_EQ(Slurp(dir_ / "dest" / "Folder" / "old.txt"), "old");
    EXPECT_EQ(Slurp(dir_ / "dest" / "Folder" / "new.txt"), "new");
    EXPECT_TRUE(Leftovers(dir_ / "dest").empty());
}

// The install must hold on to the folder it began with and not look up its path again for each
// file, since that path comes to mean another place half way through.
TEST_F(InstallTest, AFolderSwappedForALinkDuringTheInstallLeadsNothingOutOfIt)
{
    fs::create_directories(dir_ / "outside");
    const auto file = [](const std::string& name) {
        return "<install_file name=\"" + name
            + "\" file_type=\"1413830740\" creator_type=\"0\" fdflags=\"0\" dname=\"data1.dat\" cmp=\"true\" />\n";
    };
    MakePackage("<install_item location=\"custom\" domain=\"current_user\" replace=\"always\">\n" + file("a.txt")
            + file("b.txt") + "<install_folder name=\"F\" fdflags=\"0\" >\n" + file("c.txt")
            + "</install_folder>\n</install_item>\n",
        {{"data1.dat", Deflate("payload")}});
    // Once the first file is made, the destination moves away and a link
    // to a folder outside takes its place.
    g_atFirstProgress = [this] {
        // The rename comes first because it frees the name for the link. The files already built
        // move along with the folder.
        fs::rename(dir_ / "dest", dir_ / "moved");
        fs::create_directory_symlink(dir_ / "outside", dir_ / "dest");
    };
    InstallProgressCallback = ActAtFirstProgress;
    InstallContext context = Context();
    // The result is not checked: the install may finish in the moved folder or fail. What counts
    // is that nothing reaches the link's target and no half-built item stays behind.
    InstallPackage(At("dest"), context);
    EXPECT_TRUE(fs::is_empty(dir_ / "outside"));
    EXPECT_TRUE(Leftovers(dir_ / "moved").empty());
}

TEST_F(InstallTest, TheLongestNameInstallsWithItsSidecar)
{
    // The largest length allowed: 251 letters and one character of two bytes make 253. One byte
    // more is the 254 that the damaged descriptions are refused for.
    const std::string name = std::string(251, 'n') + "\xC3\xA9"; // 253 bytes: "._" and it make 255
    MakePackage("<install_item location=\"custom\" domain=\"current_user\" replace=\"always\">\n"
                "<install_file name=\""
            + name
            + "\" file_type=\"1413830740\" creator_type=\"1953790068\" fdflags=\"0\" dname=\"data1.dat\" "
              "cmp=\"true\" />\n</install_item>\n",
        {{"data1.dat", Deflate("long")}});
    // The old file makes this a replacement. A hidden name formed by adding to the full name would
    // pass 255 bytes, so this case covers the temporary name as well.
    Write(dir_ / "dest" / name, "old");
    InstallContext context = Context();
    ASSERT_TRUE(InstallPackage(At("dest"), context)) << Narrow(context.failure);
    EXPECT_EQ(Slurp(dir_ / "dest" / name), "long");
    EXPECT_EQ(ReadFileInfo(dir_ / "dest" / name), (FileInfo{0x54455854, 0x74747874, 0}));
    // This list shows the file alone although the folder holds two entries, because it leaves the
    // sidecars out; they are counted separately below.
    EXPECT_EQ(Items(dir_ / "dest"), std::vector<std::string>{name});
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "dest"), fs::directory_iterator()), 2)
        << "the file and its sidecar";
}

// Items put in place one after the other: when one cannot be, every one
// before it goes back. What cannot go back is never removed: it stays under
// its hidden name beside the target, and the failure names it.
class RollBackTest : public InstallTest {
protected:
    void TearDown() override
    {
        // The hook is a global and the tests give it lambdas that refer to their local variables,
        // so it must not outlive the test, even one that ends early.
        SetInstallRenameHookForTests(nullptr);
        InstallTest::TearDown();
    }

    // Two files that replace old ones, each with Finder information, so
    // each is put in place with its sidecar.
    void MakeTwoFiles()
    {
        // Type and creator are not zero, which is what gives each file a sidecar of its own.
        const auto file = [](const std::string& name, const std::string& payload) {
            return "<install_file name=\"" + name
                + "\" file_type=\"1413830740\" creator_type=\"1953790068\" fdflags=\"0\" dname=\"" + payload
                + "\" cmp=\"true\" />\n";
        };
        MakePackage("<install_item location=\"custom\" domain=\"current_user\" replace=\"always\">\n"
                + file(kFirst, "data1.dat") + file(kSecond, "data2.dat") + "</install_item>\n",
            {{"data1.dat", Deflate("new first")}, {"data2.dat", Deflate("new second")}});
        // The old sidecars are plain text and not real ones. That way an old sidecar that came
        // back can be told from one the install wrote.
        for (const std::string& name : {kFirst, kSecond}) {
            Write(dir_ / "dest" / name, "old " + name);
            Write(dir_ / "dest" / ("._" + name), "old sidecar of " + name);
        }
    }

    // The hidden names left in the destination.
    std::vector<std::string> Hidden() const
    {
        std::vector<std::string> names;
        // The search yields full paths, while the tests need names to join to the destination
        // again.
        for (const std::string& item : Leftovers(dir_ / "dest"))
            names.push_back(fs::path(item).filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // What a file holds; the sidecars the install writes read as one word.
    static std::string What(const fs::path& file)
    {
        const std::string bytes = Slurp(file);
        // A search limited to position 0 asks whether the text begins with these four bytes. The
        // length is given because the first byte is zero and a plain literal would be empty.
        return bytes.rfind(std::string("\0\x05\x16\x07", 4), 0) == 0 ? kNewSidecar : bytes;
    }

    inline static const std::string kNewSidecar = "(a new sidecar)";
    // Both names contain a letter beyond ASCII, so the names must survive the way from the
    // description through the renames into the failure text and back to UTF-8.
    inline static const std::string kFirst = "Erste Ä.txt";
    inline static const std::string kSecond = "Zweite Ö.txt";
};

// Makes chosen renames fail and checks the result on disk as well as in the failure text. The
// items are swapped in the order of the description, each file before its sidecar, and are put
// back when a later rename fails.
TEST_F(RollBackTest, EveryEarlierItemGoesBackOrStaysWhereTheFailureSays)
{
    const std::string oldFirst = "old " + kFirst, oldSecond = "old " + kSecond;
    const std::string oldFirstSidecar = "old sidecar of " + kFirst, oldSecondSidecar = "old sidecar of " + kSecond;
    // In the failing list, the first rename to a name is the one that puts the new item in place
    // and the second is the one that puts the old item back. So {kFirst, 2, EBUSY} lets the first
    // file be replaced and then blocks its return: the new first file stays, with its new sidecar,
    // and both old ones remain under hidden names. The first entry starts the rollback and the
    // last one ends the text.
    struct Case {
        const char* what;
        // The renames that fail: the n-th (from 1) that gives the name, and
        // the error number it meets.
        std::vector<std::tuple<std::string, int, int>> failing;
        // What the four names hold afterwards.
        std::string first, firstSidecar, second, secondSidecar;
        // What the hidden names left beside them hold: every one is named
        // in the failure, with its reason.
        std::multiset<std::string> kept;
    } cases[] = {
        {"the second item fails; the first goes back", {{kSecond, 1, EIO}}, oldFirst, oldFirstSidecar, oldSecond,
            oldSecondSidecar, {}},
        {"the second item's sidecar fails; both go back", {{"._" + kSecond, 1, EIO}}, oldFirst, oldFirstSidecar,
            oldSecond, oldSecondSidecar, {}},
        {"the first item cannot go back", {{kSecond, 1, EIO}, {kFirst, 2, EBUSY}}, "new first", kNewSidecar, oldSecond,
            oldSecondSidecar, {oldFirst, oldFirstSidecar}},
        {"the first item's sidecar cannot go back", {{kSecond, 1, EIO}, {"._" + kFirst, 2, EBUSY}}, oldFirst,
            kNewSidecar, oldSecond, oldSecondSidecar, {oldFirstSidecar}},
        {"the second item's sidecar fails and the item cannot go back", {{"._" + kSecond, 1, EIO}, {kSecond, 2, EBUSY}},
            oldFirst, oldFirstSidecar, "new second", oldSecondSidecar, {oldSecond}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Hidden files from the case before would otherwise be counted among those of this one.
        fs::remove_all(dir_ / "dest");
        fs::create_directories(dir_ / "dest");
        MakeTwoFiles();
        std::map<std::string, int> seen;
        // The hook sees each rename before it happens. Returning an error number makes the rename
        // fail with it, and 0 lets it go ahead.
        SetInstallRenameHookForTests([&](const std::string&, const std::string& to, unsigned) {
            // Counts per target name and starts at 1, to match the numbers in the table.
            const int time = ++seen[to];
            for (const auto& [name, when, error] : c.failing)
                if (to == name && time == when)
                    return error;
            return 0;
        });
        InstallContext context = Context();
        EXPECT_FALSE(InstallPackage(At("dest"), context));
        // Removed inside the loop, since the hook refers to a counter that ends with this round.
        SetInstallRenameHookForTests(nullptr);
        const std::string failure = Narrow(context.failure);
        // The first failure decides how the text begins. In every case it concerns the second file
        // or its sidecar, and for both the text names the second file itself, not the sidecar.
        const auto [failingName, failingTime, error] = c.failing.front();
        EXPECT_EQ(failure.rfind("The item \u201C" + (dir_ / "dest" / kSecond).string()
                          + "\u201D could not be put in place.\n" + Narrow(SystemReason(error)),
                      0),
            0u)
            << failure;
        EXPECT_EQ(What(dir_ / "dest" / kFirst), c.first);
        EXPECT_EQ(What(dir_ / "dest" / ("._" + kFirst)), c.firstSidecar);
        EXPECT_EQ(What(dir_ / "dest" / kSecond), c.second);
        EXPECT_EQ(What(dir_ / "dest" / ("._" + kSecond)), c.secondSidecar);
        std::multiset<std::string> kept;
        // The hidden names are not fixed, so the test reads what is there: each must be quoted
        // with its full path in the failure, and its contents go into a set that ignores order.
        for (const std::string& hidden : Hidden()) {
            kept.insert(What(dir_ / "dest" / hidden));
            EXPECT_NE(failure.find("\u201C" + (dir_ / "dest" / hidden).string() + "\u201D"), std::string::npos)
                << failure;
        }
        EXPECT_EQ(kept, c.kept);
        // When everything went back, the text must not mention hidden names at all.
        if (c.kept.empty()) {
            EXPECT_EQ(failure.find(".installing"), std::string::npos) << failure;
        } else {
            // The reason for the item that could not go back closes the text, so it is taken from
            // the last failing rename.
            const std::string reason = Narrow(SystemReason(std::get<2>(c.failing.back())));
            // The length is limited to that of the text, because a shorter text would otherwise
            // make the subtraction wrap around and throw.
            EXPECT_EQ(failure.substr(failure.size() - std::min(failure.size(), reason.size() + 1)), "\n" + reason)
                << failure;
        }
    }
}

// The folder changes between the building and the swapping: an item
// appears where there was none, or an old item goes. The install stops and
// puts back what it put in place; what appeared is never touched.
TEST_F(RollBackTest, AFolderChangedBeforeTheSwapStopsTheInstall)
{
    const struct {
        const char* what;
        bool appears; // else the old second item goes
        // The error that the file system itself reports for the change, expected in the failure
        // text.
        int error;
    } cases[] = {
        {"an item appears at the second target", true, EEXIST},
        {"the old second item goes", false, ENOENT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(dir_ / "dest");
        fs::create_directories(dir_ / "dest");
        MakeTwoFiles();
        // To appear later, the second file must be absent when the install looks at the folder, so
        // the pair made by the helper is removed again.
        if (c.appears) {
            fs::remove(dir_ / "dest" / kSecond);
            fs::remove(dir_ / "dest" / ("._" + kSecond));
        }
        bool changed = false;
        SetInstallRenameHookForTests([&](const std::string&, const std::string&, unsigned) {
            // The change is made at the first rename, when the new items are built but none is in
            // place yet. The exchange returns the old value, so this happens once.
            if (!std::exchange(changed, true)) {
                if (c.appears)
                    Write(dir_ / "dest" / kSecond, "someone else's");
                else
                    fs::remove(dir_ / "dest" / kSecond);
            }
            // The hook never reports an error of its own, so the failure comes from the real
            // rename: EEXIST because a target thought free is taken, ENOENT because the old file
            // to be moved is gone.
            return 0;
        });
        InstallContext context = Context();
        EXPECT_FALSE(InstallPackage(At("dest"), context));
        SetInstallRenameHookForTests(nullptr);
        EXPECT_NE(context.failure.find(SystemReason(c.error)), std::wstring::npos) << Narrow(context.failure);
        // The first file was already swapped when the second one failed, so finding the old text
        // here shows that it was put back.
        EXPECT_EQ(Slurp(dir_ / "dest" / kFirst), "old " + kFirst);
        EXPECT_EQ(Slurp(dir_ / "dest" / ("._" + kFirst)), "old sidecar of " + kFirst);
        if (c.appears)
            EXPECT_EQ(Slurp(dir_ / "dest" / kSecond), "someone else's");
        else
            EXPECT_FALSE(fs::exists(dir_ / "dest" / kSecond));
        // Unlike the blocked renames above, nothing stands in the way of going back here, so no
        // hidden name may remain.
        EXPECT_EQ(Hidden(), std::vector<std::string>{});
    }
}

} // namespace

namespace {

// Two items of one folder under one name, or one under another's sidecar
// name, are refused before anything is made, the first such item in the
// folder's order named; names are compared exactly, byte for byte.
TEST_F(InstallTest, TheFirstItemWhoseNameClashesIsNamed)
{
    // With twenty thousand names, comparing every pair would take about 200 million comparisons,
    // so the size also keeps the check from being done that way without notice.
    std::vector<std::wstring> many;
    for (int i = 0; i < 20000; ++i)
        many.push_back(L"Datei " + std::to_wstring(i));
    // The added name is the sidecar of an item in the middle of the list and stands at the very
    // end, far from its counterpart.
    std::vector<std::wstring> manyWithSidecar = many;
    manyWithSidecar.push_back(L"._Datei 12345");
    // A name clashes if it occurs again or equals the sidecar prefix plus another name. In the
    // list x, ._y, y, x the first name is reported, because its twin at the end counts against it,
    // ahead of the sidecar clash. The names b, .b, _b and ._bb pass, since none of them is exactly
    // the prefix followed by another.
    const struct {
        const char* what;
        std::vector<std::wstring> names;
        const wchar_t* clash; // null: none
    } cases[] = {
        {"one name twice", {L"a", L"b", L"a"}, L"a"},
        {"a sidecar's name before its item", {L"._b", L"x", L"b"}, L"._b"},
        {"a sidecar's name after its item", {L"b", L"x", L"._b"}, L"._b"},
        {"the first in order", {L"x", L"._y", L"y", L"x"}, L"x"},
        {"a sidecar's name twice", {L"._", L"._"}, L"._"},
        {"the sidecar of a sidecar's name", {L"._._b", L"._b"}, L"._._b"},
        {"letters of two cases", {L"Read Me", L"read me", L"READ ME"}, nullptr},
        {"one letter composed and decomposed", {L"\u00E9t\u00E9", L"e\u0301te\u0301"}, nullptr},
        {"a name and a longer one", {L"b", L".b", L"_b", L"._bb"}, nullptr},
        {"twenty thousand names", many, nullptr},
        {"twenty thousand names and one's sidecar last", manyWithSidecar, L"._Datei 12345"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The tree is built in memory with names only. The check needs no payloads, no package
        // folder and no destination, which fits its place before anything is made.
        install_item item;
        item.location = kLocationCustom;
        auto folder = std::make_unique<install_folder>();
        folder->name = L"Ordner \u00DC";
        for (const std::wstring& name : c.names) {
            auto file = std::make_unique<install_file>();
            file->name = name;
            folder->children.push_back(std::move(file));
        }
        item.children.push_back(std::move(folder));
        std::wstring failure;
        // A null clash means the folder must be accepted. For the others the whole sentence is
        // compared below, so the reported name has to be the expected one and not just any that
        // clashes.
        EXPECT_EQ(CheckInstallable(item, &failure), c.clash == nullptr);
        if (c.clash)
            EXPECT_EQ(failure,
                std::wstring(L"The package cannot be installed: \u201C") + c.clash
                    + L"\u201D stands twice in one folder, or as another item's sidecar.");
    }
}

} // namespace
