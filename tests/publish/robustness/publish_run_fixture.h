#pragma once
// A publish run of its own: the private temporary folder under the test's
// scratch folder (never a runtime folder of the user's), components with
// projector stubs and the saver and installer templates, a parent window
// for the run's alerts and an empty output folder of the given name.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "environment_for.h"
#include "installer_test_support.h"
#include "platform/toolbox/backend.h"
#include "projector_test_support.h"
#include "publish_test_support.h"
#include "saver_test_support.h"
#include "ui/nib_file.h"
#include "ui/window.h"

namespace publishtest {

class PublishRunFixture : public ScratchTest {
protected:
    explicit PublishRunFixture(std::string outName)
        : outName_(std::move(outName))
    {
    }

    void SetUp() override
    {
        ScratchTest::SetUp();
        toolbox::Reset();
        ResetNibRef();
        ASSERT_TRUE(parent_.Create(100, 100, 400, 300, kWindowFlagShow, nullptr));
        fs::create_directories(dir_ / "tmp");
        // Without a runtime folder, private folders go into the cache folder.
        // The program's own folders come back afterwards, so that no later
        // test of the program makes its key or private folder in the home.
        environment_.emplace(std::vector<std::pair<const char*, const char*>>{{"TMPDIR", (dir_ / "tmp").c_str()},
            {"XDG_RUNTIME_DIR", nullptr}, {"XDG_DATA_HOME", (dir_ / "xdg").c_str()},
            {"XDG_CACHE_HOME", (dir_ / "cache").c_str()}, {"XDG_STATE_HOME", (dir_ / "state").c_str()}});
        Path::RemoveAppTempFolder();
        const fs::path components = dir_ / "components";
        for (const auto& [name, size] :
            {std::pair{"2200.bin", 300}, std::pair{"2201.rsrc", 40}, std::pair{"2202.exe", 400}})
            projectortest::WriteBytes(
                components / "rsrc" / "SAfp" / name, projectortest::Bytes(std::size_t(size), std::uint8_t('p')));
        savertest::MakeSaverTemplate(components / "ss_tmp");
        installertest::MakeInstallerTemplate(components / "ssin_tmp", false);
        components_ = Path(Wide(components.string()));
        out_ = dir_ / outName_;
        fs::create_directories(out_);
    }
    void TearDown() override
    {
        toolbox::Headless().Clear();
        parent_.Destroy();
        toolbox::Reset();
        Path::RemoveAppTempFolder();
        environment_.reset();
        ScratchTest::TearDown();
    }

    Window parent_;
    Path components_;
    fs::path out_;

private:
    std::string outName_;
    std::optional<EnvironmentFor> environment_;
};

} // namespace publishtest
