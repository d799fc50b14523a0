// Finding the outside components: the components folder first, then the
// data tree; every miss names what was expected.
#include <sys/stat.h>

#include <functional>

#include "core/resource_limits.h"
#include "publish/publish_components.h"
#include "publish_test_support.h"

using namespace publishtest;

namespace {

// Checks where publish components are found by building two competing places in the scratch
// folder: a components folder and a data tree. Both hold a Windows player, but with different
// text, so the path or the bytes that come back tell which place answered. Environment variables
// point the data tree and the user's data folder into the scratch folder, and they must be unset
// afterwards because they last as long as the process. The tests ask FindPublishComponent for a
// location and LoadPublishComponent for bytes, and on a miss they read the lookup's expected text.
class ComponentsTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        fs::create_directories(dir_ / "components" / "rsrc" / "SAfp");
        std::ofstream(dir_ / "components" / "rsrc" / "SAfp" / "2202.exe") << "windows player";
        fs::create_directories(dir_ / "data" / "rsrc" / "SAfp");
        fs::create_directories(dir_ / "data" / "ss_tmp");
        std::ofstream(dir_ / "data" / "rsrc" / "SAfp" / "2202.exe") << "other windows player";
        // The Mac player exists only here and has no extension, so finding it proves the step from
        // the components folder to the data tree.
        std::ofstream(dir_ / "data" / "rsrc" / "SAfp" / "2200") << "mac player";
        // The name is right but the kind is wrong: a template has to be a folder, so the installer
        // template must still count as missing.
        std::ofstream(dir_ / "data" / "ssin_tmp") << "a file, not the template";
        setenv("QUILLET_RESOURCE_DIR", (dir_ / "data").c_str(), 1);
        setenv("XDG_DATA_HOME", (dir_ / "home").c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("QUILLET_RESOURCE_DIR");
        unsetenv("XDG_DATA_HOME");
        ScratchTest::TearDown();
    }
};

TEST_F(ComponentsTest, TheFolderFirstThenTheDataTree)
{
    const Path folder = At("components");
    struct Case {
        PublishComponent which;
        bool found;
        const char* where; // folder found in, or the item expected
    } cases[] = {
        {kComponentWindowsPlayer, true, "components"},
        {kComponentMacPlayer, true, "data"},
        {kComponentMacPlayerResources, false, "rsrc/SAfp/2201.*"},
        {kComponentSaverTemplate, true, "data/ss_tmp"},
        {kComponentInstallerTemplate, false, "ssin_tmp/"},
    };
    for (const Case& c : cases) {
        const PublishComponentLookup lookup = FindPublishComponent(c.which, folder);
        EXPECT_EQ(lookup.found, c.found) << PublishComponentTitle(c.which);
        if (c.found) {
            // For a player the location is the root it was found under, here components, and not
            // the path of the player file; for a template it is the template's own folder,
            // data/ss_tmp.
            EXPECT_EQ(
                fs::path(Narrow(lookup.location.GetText())).lexically_normal(), (dir_ / c.where).lexically_normal())
                << c.where;
            EXPECT_TRUE(lookup.expected.empty());
        } else {
            // A miss has to name the item and both places that were searched, so all three are
            // looked for in the one text.
            const std::string expected = Narrow(lookup.expected);
            EXPECT_NE(expected.find(c.where), std::string::npos) << expected;
            EXPECT_NE(expected.find(Native("components")), std::string::npos) << expected;
            EXPECT_NE(expected.find(Native("data")), std::string::npos) << expected;
            // Its last line says where the folder is set.
            EXPECT_TRUE(
                lookup.expected.ends_with(L"\nThe components folder is chosen in Preferences \u2192 Components."))
                << expected;
        }
    }

    PublishComponentLookup lookup;
    // The caller owns the handle and gives it back with ReleaseAppResource, so the bytes are
    // compared before that call. The data tree's copy would read "other windows player".
    AppResourceHandle player = LoadPublishComponent(kComponentWindowsPlayer, folder, &lookup);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(std::string(player->bytes.begin(), player->bytes.end()), "windows player");
    ReleaseAppResource(player);
    EXPECT_EQ(LoadPublishComponent(kComponentSaverTemplate, folder, &lookup), nullptr) << "a folder has no bytes";
}

TEST_F(ComponentsTest, AnUnusableFolderFallsBackToTheDataTree)
{
    // The default folder is under the user's data folder.
    EXPECT_EQ(Narrow(PublishComponentsFolder(Path()).GetText()), Native("home") + "/quillet/components/");
    // The data tree has only a plain file of this name, so a hit with an empty setting can come
    // only from the default folder.
    fs::create_directories(dir_ / "home" / "quillet" / "components" / "ssin_tmp");
    EXPECT_TRUE(FindPublishComponent(kComponentInstallerTemplate, Path()).found);

    std::ofstream(dir_ / "plain file") << "x";
    // The link points at itself, so following it ends in an error other than "no such file", which
    // the lookup has to survive as well.
    fs::create_directory_symlink(dir_ / "loop", dir_ / "loop");
    for (const char* setting : {"plain file", "loop", "missing"}) {
        EXPECT_FALSE(FindPublishComponent(kComponentWindowsPlayer, At(setting)).location.GetText().empty());
        EXPECT_EQ(fs::path(Narrow(FindPublishComponent(kComponentWindowsPlayer, At(setting)).location.GetText())),
            dir_ / "data")
            << setting;
        // The default folder does hold this template by now. Not finding it shows that a bad
        // setting falls back to the data tree alone and not to the default folder.
        EXPECT_FALSE(FindPublishComponent(kComponentInstallerTemplate, At(setting)).found) << setting;
    }
}

TEST_F(ComponentsTest, APlayerThatIsThereButUnusableIsNamedWithWhatIsWrong)
{
    const fs::path players = dir_ / "components" / "rsrc" / "SAfp";
    // Opening a pipe for reading normally waits for a writer, so a loader that opened the file
    // before checking its kind would hang here instead of failing.
    const struct {
        const char* what;
        std::function<void()> make; // puts something unusable where 2201 is looked for
        const char* reason;
    } cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo((players / "2201").c_str(), 0600), 0); }, "is not a plain file"},
        {"a pipe with an extension", [&] { ASSERT_EQ(::mkfifo((players / "2201.bin").c_str(), 0600), 0); },
            "is not a plain file"},
        {"a folder", [&] { fs::create_directories(players / "2201.bin"); }, "is not a plain file"},
        {"a file over the limit",
            [&] {
                std::ofstream(players / "2201.bin") << "x";
                // One byte over the limit is the smallest size to be refused. The cast comes
                // before the addition, so the sum is worked out in the widest type.
                fs::resize_file(players / "2201.bin", std::uintmax_t(kMaxAppResourceBytes) + 1);
            },
            "is larger than 64 MB"},
        {"a link that leads nowhere", [&] { fs::create_symlink(dir_ / "nothing", players / "2201.bin"); },
            "could not be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        PublishComponentLookup lookup;
        EXPECT_EQ(LoadPublishComponent(kComponentMacPlayerResources, At("components"), &lookup), nullptr);
        EXPECT_FALSE(lookup.found);
        const std::string expected = Narrow(lookup.expected);
        EXPECT_NE(expected.find(c.reason), std::string::npos) << expected;
        EXPECT_NE(expected.find((players / "2201").string()), std::string::npos) << expected;
        // Something is there under the right name, so the text must give the reason and not claim
        // the player is missing.
        EXPECT_EQ(expected.find("not found"), std::string::npos) << expected;
        // Whatever the case made has to go, or the next one would meet it too. remove_all takes a
        // folder, a pipe or the link itself, and a name that is not there is no error.
        for (const char* name : {"2201", "2201.bin"})
            fs::remove_all(players / name);
    }
    // With nothing there it is not found, as before.
    PublishComponentLookup lookup;
    EXPECT_EQ(LoadPublishComponent(kComponentMacPlayerResources, At("components"), &lookup), nullptr);
    EXPECT_NE(Narrow(lookup.expected).find("was not found"), std::string::npos);
}

} // namespace
