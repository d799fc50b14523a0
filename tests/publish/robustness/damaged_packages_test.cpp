// Damaged installer packages, their description cut at many lengths and
// their description and payloads flipped bit by bit: the install succeeds
// or fails with a reason, never crashes, leaves no half-built item and
// makes nothing outside the root and the caller's folder.
#include <algorithm>
#include <map>
#include <random>

#include "core/file_ops.h"
#include "publish/install.h"
#include "publish/installer_package.h"
#include "publish_test_support.h"
#include "qt_test_support.h"

using namespace publishtest;
using namespace qttest;

namespace {

// Builds one good installer package from a small screen saver, then installs damaged copies of it
// and checks what each attempt leaves on disk. SetUp keeps the package's files in memory and
// records which entries the scratch folder may hold. The test damages one file at a time and hands
// its bytes to InstallWith, which rebuilds the package from memory on every call, so no damage
// carries over to the next attempt.
class DamagedPackages : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        const fs::path saver = dir_ / "source" / "Damaged.saver";
        fs::create_directories(saver / "Contents" / "Resources");
        WriteBytes(saver / "Contents" / "Info.plist", Bytes(300, 'p'));
        WriteBytes(saver / "Contents" / "Resources" / "movie.swf", Bytes(2000, 7));
        ASSERT_TRUE(WriteResourceFork(At("source/Damaged.saver/Contents/Info.plist"), "fork"));
        InstallerPackage package;
        install_item* item = package.AddItem(kLocationScreenSaver, kDomainCurrentUser);
        ASSERT_NE(package.AddPath(At("source/Damaged.saver"), item), nullptr);
        fs::create_directories(dir_ / "good");
        ASSERT_TRUE(package.WritePackage(At("good")));
        for (const auto& e : fs::directory_iterator(dir_ / "good"))
            good_[e.path().filename().string()] = ReadBytes(e.path());
        // Taken while the install folders don't exist yet, so their names are added by hand below.
        // With only good and source present, the list ends as dest, good, package, root, source.
        for (const auto& e : fs::directory_iterator(dir_))
            top_.push_back(e.path().filename().string());
        std::sort(top_.begin(), top_.end());
        top_.push_back("package");
        top_.push_back("root");
        top_.push_back("dest");
        std::sort(top_.begin(), top_.end());
    }

    // Installs the package with one file replaced by the bytes.
    void InstallWith(const std::string& name, const Bytes& bytes)
    {
        for (const char* folder : {"package", "root", "dest"}) {
            fs::remove_all(dir_ / folder);
            fs::create_directories(dir_ / folder);
        }
        // A name that matches no file of the package would install it undamaged.
        for (const auto& [file, content] : good_)
            WriteBytes(dir_ / "package" / file, file == name ? bytes : content);
        InstallContext context;
        context.resolver = RootedInstallFolders(At("root"));
        context.package_folder = At("package");
        // Success is accepted too, since damage may go unnoticed; only a failure has to give its
        // reason.
        if (!InstallPackage(At("dest"), context))
            EXPECT_FALSE(context.failure.empty());
        std::vector<std::string> top;
        for (const auto& e : fs::directory_iterator(dir_))
            top.push_back(e.path().filename().string());
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, top_) << "nothing outside the root and the caller's folder";
        for (const auto& e : fs::recursive_directory_iterator(dir_ / "root"))
            EXPECT_EQ(e.path().filename().string().find(".installing"), std::string::npos) << e.path();
        // The item is addressed to the screen saver location, so even a successful install puts
        // nothing here.
        EXPECT_TRUE(fs::is_empty(dir_ / "dest"));
    }

    std::map<std::string, Bytes> good_;
    std::vector<std::string> top_;
};

TEST_F(DamagedPackages, CutOrFlippedPackagesInstallOrFailWithAReason)
{
    const Bytes& description = good_.at("installer.dat");
    // At most 60 cuts, from the empty file up to just short of the whole: 600 bytes give a step of
    // 11 and lengths 0, 11 and so on to 594.
    for (std::size_t length = 0; length < description.size(); length += 1 + description.size() / 60) {
        SCOPED_TRACE("description cut at " + std::to_string(length));
        InstallWith("installer.dat", Bytes(description.begin(), description.begin() + std::ptrdiff_t(length)));
    }
    // The fixed seed and the map's sorted order repeat the same flips for the same package bytes.
    std::mt19937 random(69);
    for (const auto& [name, content] : good_) {
        for (int i = 0; i < 40; ++i) {
            Bytes flipped = content;
            // Needs a non-empty file, as the remainder by zero is undefined.
            const std::size_t at = random() % flipped.size();
            // Flips exactly one bit: a shift of 3 gives the mask 0x08, turning 0x41 into 0x49.
            flipped[at] ^= std::uint8_t(1u << (random() % 8));
            SCOPED_TRACE(name + " flipped at " + std::to_string(at));
            InstallWith(name, flipped);
        }
    }
}

} // namespace
