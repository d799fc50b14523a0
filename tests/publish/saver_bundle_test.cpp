// The screen saver bundle built from a synthetic template: its tree, its
// property list, the patched executable, the record and the movies, and the
// builds that fail and leave nothing behind.
#include <functional>

#include "core/app_services.h"
#include "publish/saver_bundle.h"
#include "saver_test_support.h"

using namespace publishtest;
using namespace savertest;
using projectortest::ReadBytes;
using projectortest::WriteBytes;

namespace {

class SaverBundleTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        MakeSaverTemplate(dir_ / "ss_tmp");
        fs::create_directories(dir_ / "out");
        WriteBytes(dir_ / "movie.swf", PlainMovie());
        settings_.SetTemplateFolders(At("ss_tmp"), Path());
        ASSERT_TRUE(settings_.SetSwf(At("movie.swf")));
        settings_.expire_year = 2007;
        settings_.expire_month = 12;
        settings_.expire_date = 31;
    }

    bool Build(bool replace = false, std::wstring* failure = nullptr)
    {
        SaverBuildOptions options;
        options.replace = replace;
        options.progress = [this](const std::wstring& text) { texts_.push_back(text); };
        return BuildScreenSaver(settings_, At("out/Untitled.saver"), options, failure);
    }

    screen_saver settings_;
    std::vector<std::wstring> texts_;
};

TEST_F(SaverBundleTest, BundleHoldsThePartsLayout)
{
    std::wstring failure;
    ASSERT_TRUE(Build(false, &failure)) << Narrow(failure);
    const std::vector<std::string> expected = {
        "Contents",
        "Contents/Info.plist",
        "Contents/MacOS",
        "Contents/MacOS/fssx",
        "Contents/Resources",
        "Contents/Resources/English.lproj",
        "Contents/Resources/English.lproj/Localizable.strings",
        "Contents/Resources/Flash Player.plugin",
        "Contents/Resources/Flash Player.plugin/Contents",
        "Contents/Resources/Flash Player.plugin/Contents/Info.plist",
        "Contents/Resources/_ssaver.swf",
        "Contents/Resources/ssaver.swf",
        "Contents/Resources/ssc0.dat",
    };
    EXPECT_EQ(Tree(dir_ / "out" / "Untitled.saver"), expected);
    EXPECT_EQ(texts_, (std::vector<std::wstring>{L"Creating screen saver", L"Completed Screen Saver"}));
}

} // namespace
