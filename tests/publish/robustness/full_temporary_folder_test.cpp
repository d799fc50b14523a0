// A runtime folder on a full disk, with room in the output folder: the
// outputs that need no scratch file are published as ever, and one that
// does fails with the temporary folder named as the disk that is full,
// never the output folder.
#include <string>
#include <vector>

#include "full_runtime_folder.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/backend.h"
#include "platform/toolbox/input.h"
#include "publish/publish_data.h"
#include "publish_run_fixture.h"
#include "ui/localized.h"

using namespace publishtest;

namespace {

// Each case runs a real publish against a full runtime folder, with this callback supplying the
// movie and queued scripts answering the alerts. A case is then judged by three things: what
// Publish returned, which names stand in the output folder, and the text of the single alert. The
// full folder is set up once and serves all cases, while the output folder, settings and alert
// list start afresh for each.
bool WriteMovie(const Path& target, bool, void*, std::wstring*)
{
    // The 17 in the header is the SWF length field and equals the size of the array, so adding or
    // removing a byte means changing it too.
    static const unsigned char kMovie[] = {'F', 'W', 'S', 6, 17, 0, 0, 0, 0x00, 0x00, 12, 1, 0, 0x40, 0x00, 0x00, 0x00};
    std::ofstream(Narrow(target.GetText()), std::ios::binary)
        .write(reinterpret_cast<const char*>(kMovie), sizeof kMovie);
    return true;
}

class FullTemporaryFolderTest : public PublishRunFixture {
protected:
    FullTemporaryFolderTest()
        : PublishRunFixture("Ausgabe")
    {
    }
};

} // namespace

TEST_F(FullTemporaryFolderTest, TheFullFolderIsNamedAndTheOutputsBeforeItAreWritten)
{
    // Lives to the end of the test, so the folder stays full through every case.
    const FullRuntimeFolder full(dir_ / "Laufzeit");
    if (!full.Ready())
        GTEST_SKIP() << "no small file system can be mounted here";
    struct Case {
        const char* what;
        std::vector<PublishOutput> outputs;
        // Must be listed in sorted order, as the names found are sorted before the comparison;
        // "._Untitled" comes first because '.' sorts before 'U'.
        std::vector<std::string> written;
        const char* scratch; // what could not be written; null: published
    } cases[] = {
        {"the HTML page, the projectors and the screen saver",
            {kPublishHtml, kPublishMacProjector, kPublishWinProjector, kPublishScreenSaver},
            {"._Untitled", "Untitled", "Untitled.exe", "Untitled.html", "Untitled.saver"}, nullptr},
        {"the installer", {kPublishInstaller}, {}, "The screen saver for the installer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, the outputs of the first case would still be there when the second expects
        // an empty folder.
        fs::remove_all(out_);
        fs::create_directories(out_);
        std::vector<std::wstring> alerts;
        // Two answers are queued although one alert is expected, so an unwanted second one is
        // recorded and fails the count below instead of waiting for a click.
        for (int i = 0; i < 2; ++i)
            toolbox::Headless().Script([&] {
                toolbox::AlertInfo info;
                // The message is taken before the click on OK, while the alert is still the front
                // window.
                if (toolbox::GetAlertInfo(toolbox::FrontWindow(), &info))
                    alerts.push_back(info.message);
                toolbox::ClickControl(
                    toolbox::FindControlByText(toolbox::FrontWindow(), toolbox::ControlKind::PushButton, L"OK"));
            });
        publish_data settings;
        settings.SetOutputFolder(Path(Wide(out_.string())));
        settings.SetBuildCallback(WriteMovie, nullptr);
        settings.components_folder = components_;
        for (PublishOutput o : c.outputs)
            settings.SetPublish(o, true);
        // With the SWF output off, neither list expects a .swf name, so a movie left behind by the
        // run would fail the comparison.
        settings.SetPublish(kPublishSwf, false);
        PublishTargets targets;
        EXPECT_EQ(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr()), c.scratch == nullptr);
        toolbox::Headless().Clear();
        std::vector<std::string> written;
        for (const auto& e : fs::directory_iterator(out_))
            written.push_back(e.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, c.written);
        // A successful run also shows exactly one alert. The assertion ends the test on any other
        // count, which keeps alerts[0] valid below.
        ASSERT_EQ(alerts.size(), 1u);
        if (c.scratch)
            EXPECT_EQ(Narrow(alerts[0]),
                Narrow(ui::LocalizedOrKey(8020)) + "\n" + c.scratch
                    + " could not be written in the temporary folder \u201C" + full.PrivateFolder()
                    + "\u201D.\nThere is no space left on the disk.");
    }
}
