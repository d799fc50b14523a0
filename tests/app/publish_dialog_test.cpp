// The publish settings dialog, headless: what each tab shows of the settings,
// how its controls follow each other, what OK, Cancel and Publish store, and
// settings that no dialog could have written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "../platform/media/picture_files.h"
#include "app/publish_dialog.h"
#include "core/app_services.h"
#include "core/png_image.h"
#include "core/text_encoding.h"
#include "dialog_support.h"
#include "platform/toolbox/file_chooser.h"
#include "publish/publish_data.h"
#include "ui/alert_box.h"

using namespace toolbox;

namespace {

// Page ids, passed as the second argument when a control is looked up; 0 is passed for controls of
// the dialog itself, such as OK, Publish and the tab bar. The id is needed because pages share
// codes: "eWid" is on both kHtml and kQuickTime. An id minus 9000 is also the index ShowTab takes,
// so kSaver is tab 4.
constexpr int32_t kFormats = 9000, kHtml = 9001, kQuickTime = 9002, kProjectors = 9003, kSaver = 9004;
// kBoxes, kFields and kOutputs run in step: index i names the check box, the name field and the
// output of one format. Index 3, for instance, is "cWpj", "eWpj" and kPublishWinProjector. A
// format added to one array must be added at the same place in the other two, and to the lists of
// seven names in the first test.
const char* const kBoxes[] = {"cSwf", "cHtm", "cMpj", "cWpj", "cMov", "cSsv", "cSvi"};
const char* const kFields[] = {"eSwf", "eHtm", "eMpj", "eWpj", "eMov", "eSsv", "eSvi"};
const PublishOutput kOutputs[] = {kPublishSwf, kPublishHtml, kPublishMacProjector, kPublishWinProjector,
    kPublishQuickTime, kPublishScreenSaver, kPublishInstaller};

using Alerts = std::vector<std::pair<std::wstring, std::wstring>>;

// Fixture for the tests below. A test fills a publish_data, queues steps that act as the user, and
// calls Run, which shows the real dialog modally while the queued steps drive it. Checks on what
// the dialog shows belong inside a step, as the controls exist only while it runs; checks on what
// was stored may follow Run.
class PublishDialogTest : public apptest::DialogTest {
protected:
    // The desktop folder is redirected into the scratch folder before a test body builds its
    // settings, since new settings are expected to publish to the desktop. The layout name is
    // inherited, so it is assigned in the body and cannot stand in the initializer list.
    PublishDialogTest()
        : desktop("XDG_DESKTOP_DIR", (scratch / "desk").string())
    {
        layout = "IDD_SWF_PUBLISH";
    }
    void TearDown() override
    {
        // Chooser replies a test queued but did not use are dropped here. Some of them capture
        // locals of the test by reference, so they must not be run after the test has ended.
        ScriptedChooser().Clear();
        DialogTest::TearDown();
    }
    // Runs the dialog on the settings; the steps play the user.
    int32_t Run(publish_data& settings, std::vector<std::function<void()>> steps)
    {
        // The steps are queued before the dialog opens because DoModal returns only once the
        // dialog has closed. One of them therefore has to close it, with OK or Cancel. They run in
        // the order given, and when a step raises an alert, the next one in the queue runs while
        // that alert is in front.
        for (auto& step : steps)
            Headless().Script(std::move(step));
        // The dialog gets a pointer to the caller's settings, so a step can look at them while the
        // dialog is open, and the caller sees what was stored. The result is the code of the
        // button that closed it, "ok  " or "not!".
        PublishDialog dialog(&settings);
        return dialog.DoModal(GetNibRef(), layout, nullptr, 0);
    }
    std::function<void()> Press(const char* code)
    {
        // The control is looked up when the step runs, not when it is made: steps are built before
        // the dialog exists. The pointer is captured as it is, so the code must outlive the step,
        // as a string literal does.
        return [this, code] { ClickControl(Ctl(code, 0)); };
    }
    void ChooseNext(const std::filesystem::path& folder)
    {
        // Queues the answer to one opening of the chooser; a test that opens it twice needs two
        // answers. The folder is captured by value because the reply is used after this function
        // has returned.
        ScriptedChooser().Script([folder](const FileChooserRequest&, FileChooserReply* reply) {
            reply->items = {folder};
            return noErr;
        });
    }

    // A member, so that the variable stays set for the whole test body, in which settings are
    // created and dialogs opened.
    apptest::ScopedEnv desktop;
};

} // namespace

TEST_F(PublishDialogTest, NewSettingsAndTheDefaultNamesBox)
{
    publish_data settings;
    // The base name is given while default names are off, so it must leave the "Untitled" names
    // alone. It shows up only when the box is ticked later, which turns L"Untitled.exe" into
    // L"Demo.exe".
    settings.SetBaseName(L"Demo"); // default names are off: the names stay
    const std::vector<std::wstring> untitled = {L"Untitled.swf", L"Untitled.html", L"Untitled", L"Untitled.exe",
        L"Untitled.mov", L"Untitled.saver", L"Untitled_Installer"};
    const std::vector<std::wstring> demo
        = {L"Demo.swf", L"Demo.html", L"Demo", L"Demo.exe", L"Demo.mov", L"Demo.saver", L"Demo_Installer"};
    Run(settings,
        {[&] {
             // A new publish_data points to the desktop folder, which the fixture moved to
             // scratch/desk. It is shown with a closing slash, unlike a folder taken from the
             // chooser.
             EXPECT_EQ(Text("sPth", kFormats), (scratch / "desk").wstring() + L"/");
             for (int i = 0; i < 7; ++i) {
                 SCOPED_TRACE(kFields[i]);
                 EXPECT_EQ(Value(kBoxes[i], kFormats), 0);
                 EXPECT_EQ(Text(kFields[i], kFormats), untitled[i]);
                 EXPECT_FALSE(Enabled(kFields[i], kFormats));
             }
             EXPECT_EQ(Value("cDfn", kFormats), 0);

             // Ticking one format must enable its own name field and leave its neighbours as they
             // were.
             Click("cHtm", kFormats);
             EXPECT_TRUE(Enabled("eHtm", kFormats));
             EXPECT_FALSE(Enabled("eSwf", kFormats));

             // Default names reach the settings at once.
             Click("cDfn", kFormats);
             // With default names on, no name can be typed: "eHtm", enabled a moment ago by its
             // box, must be disabled again. The settings are read while the dialog is still open,
             // which shows that the names do not wait for OK.
             for (int i = 0; i < 7; ++i) {
                 SCOPED_TRACE(kFields[i]);
                 EXPECT_EQ(Text(kFields[i], kFormats), demo[i]);
                 EXPECT_FALSE(Enabled(kFields[i], kFormats));
                 EXPECT_EQ(settings.FileName(kOutputs[i]), demo[i]);
             }
             EXPECT_TRUE(settings.UsesDefaultNames());
         },
            Press("not!")});
    // Cancel keeps what the box already did, and nothing else.
    EXPECT_TRUE(settings.UsesDefaultNames());
    // The HTML box was ticked before Cancel, so this tells the two kinds of change apart: the
    // default names box acts at once, a format's box waits for a commit.
    EXPECT_FALSE(settings.IsPublished(kPublishHtml));
}

TEST_F(PublishDialogTest, OkStoresWhatTheFormatsTabShowsOrRefusesWithNothingStored)
{
    // Longer than a stored file name may be: of the 300 characters typed, the first 127 are
    // expected in the settings, with no alert.
    const std::wstring long_name(300, L'n');
    // One round of typing and its outcome. An empty alerts list means that OK is expected to
    // succeed. Otherwise the numbers are looked up with Alert, and refused_name, when not empty,
    // is put into the text. The text for an empty name depends on the format: 8000 for "eSwf" at
    // index 0, 8003 for "eWpj" at index 3.
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, std::wstring>> typed; // field, text
        std::vector<std::pair<int32_t, int32_t>> alerts; // title, text
        std::wstring refused_name; // the argument of the file name alert
    } cases[] = {
        {"the first empty checked name is the one reported", {{"eSwf", L""}, {"eHtm", L""}}, {{10001, 8000}}, L""},
        {"an empty name in the middle", {{"eWpj", L""}}, {{10001, 8003}}, L""},
        {"a name with a folder in it", {{"eMov", L"a/b.mov"}}, {{10001, 8030}}, L"a/b.mov"},
        {"the parent folder", {{"eSsv", L".."}}, {{10001, 8030}}, L".."},
        {"names as typed",
            {{"eSwf", L"one.swf"}, {"eHtm", L"two.html"}, {"eMpj", L"Three"}, {"eWpj", L"four.exe"},
                {"eMov", L"five.mov"}, {"eSsv", L"six.saver"}, {"eSvi", long_name}},
            {}, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        publish_data settings;
        // FLV and F4V have no box among the seven. Their old names show whether a commit took
        // place: they must survive a refused OK, while a successful one puts them back to
        // L"Untitled.flv" and L"Untitled.f4v".
        settings.SetFileName(kPublishFlv, L"old.flv");
        settings.SetFileName(kPublishF4v, L"old.f4v");
        Alerts shown;
        std::vector<std::function<void()>> steps = {[&] {
            // All seven boxes are ticked first, since a name field is disabled until its format is
            // checked. It also makes an empty name matter in every case, because an unchecked
            // format is not published.
            for (const char* box : kBoxes)
                Click(box, kFormats);
            for (const auto& [field, text] : c.typed)
                Type(field, kFormats, text);
            ClickControl(Ctl("ok  ", 0));
        }};
        // One answer for each expected alert. It runs while the click on OK, made by the first
        // step, is still under way.
        for (size_t i = 0; i < c.alerts.size(); ++i)
            steps.push_back(AnswerAlert(&shown));
        // A refused OK leaves the dialog open, so Cancel is needed to end the run. After a
        // successful OK there is no dialog left to cancel, and the step would stay in the queue.
        if (!c.alerts.empty())
            steps.push_back(Press("not!"));
        const int32_t result = Run(settings, steps);

        Alerts expected;
        for (const auto& [title, text] : c.alerts) {
            expected.push_back(Alert(title, text));
            // The alert's text has a place for the name, filled here the way the dialog fills it,
            // so that a wrong name in the alert fails the comparison too.
            if (!c.refused_name.empty())
                expected.back().second = AlertBox::Format(expected.back().second, {c.refused_name});
        }
        EXPECT_EQ(shown, expected);
        if (!c.alerts.empty()) {
            EXPECT_EQ(result, int32_t(Code("not!")));
            // All seven boxes were ticked when OK was refused. Not even the formats with good
            // names may be stored, as a commit is all or nothing.
            for (PublishOutput output : kOutputs)
                EXPECT_FALSE(settings.IsPublished(output));
            EXPECT_EQ(settings.FileName(kPublishFlv), L"old.flv");
            continue;
        }
        EXPECT_EQ(result, int32_t(Code("ok  ")));
        for (PublishOutput output : kOutputs)
            EXPECT_TRUE(settings.IsPublished(output));
        EXPECT_EQ(settings.FileName(kPublishSwf), L"one.swf");
        EXPECT_EQ(settings.FileName(kPublishScreenSaver), L"six.saver");
        // 127 of the 300 characters typed remain.
        EXPECT_EQ(settings.FileName(kPublishInstaller), std::wstring(127, L'n'));
        EXPECT_EQ(settings.FileName(kPublishFlv), L"Untitled.flv");
        EXPECT_EQ(settings.FileName(kPublishF4v), L"Untitled.f4v");
        EXPECT_FALSE(settings.UsesDefaultNames());
    }
}

TEST_F(PublishDialogTest, AChosenFolderIsStoredOnlyByACommit)
{
    const std::filesystem::path chosen = scratch / "out";
    std::filesystem::create_directories(chosen);
    publish_data settings;
    // Kept as a copy to compare with, as the dialog works on the settings themselves.
    const Path before = settings.OutputFolder();

    // Chosen, then Cancel: the settings keep their folder.
    ChooseNext(chosen);
    // The folder's label follows the choice at once, but the choice itself is held by the dialog
    // until a commit, so Cancel drops it.
    Run(settings,
        {[&] {
             Click("bBrw", kFormats);
             EXPECT_EQ(Text("sPth", kFormats), chosen.wstring());
         },
            Press("not!")});
    EXPECT_EQ(settings.OutputFolder().GetText(), before.GetText());

    // Chosen, a cancelled chooser, then Publish with nothing to publish: the
    // run says so, the dialog stays open and in front, and the commit made
    // by Publish survives Cancel.
    ChooseNext(chosen);
    // The second answer: it leaves the reply untouched and returns the cancel code. The dialog has
    // to go by the code and keep the folder chosen first, not take an empty reply for a choice.
    ScriptedChooser().Script([](const FileChooserRequest&, FileChooserReply*) { return userCanceledErr; });
    Alerts shown;
    bool front_after = false;
    Run(settings,
        {[&] {
             // The two clicks use up the two queued answers in order: the first picks the folder,
             // the second is cancelled, and the label must still show the first.
             Click("bBrw", kFormats);
             Click("bBrw", kFormats);
             EXPECT_EQ(Text("sPth", kFormats), chosen.wstring());
             ClickControl(Ctl("bPbl", 0));
         },
            AnswerAlert(&shown),
            [&] {
                // Read after the alert has been answered, to show that the dialog, and no other
                // window, is in front again before Cancel closes it.
                front_after = FrontWindow() == Named(layout);
                ClickControl(Ctl("not!", 0));
            }});
    EXPECT_EQ(shown, (Alerts{Alert(8010, 8016)}));
    EXPECT_TRUE(front_after);
    // This run also ended with Cancel, yet the folder is stored, because Publish commits before it
    // starts. The first run had no such commit and kept the old folder.
    EXPECT_EQ(settings.OutputFolder().GetFullPath(), chosen.wstring());
}

namespace {

// Writes a small movie: header, one frame, end.
bool WriteSmallMovie(const Path& target, bool, void*, std::wstring*)
{
    // Stands in for the real build of a movie. The three parameters without names are not needed
    // here.
    static const unsigned char kMovie[] = {'F', 'W', 'S', 6, 17, 0, 0, 0, 0x00, 0x00, 12, 1, 0, 0x40, 0x00, 0x00, 0x00};
    std::string native;
    // Reports failure when the path has no native form or when the file cannot be opened or
    // written. The stream is a temporary, so the file is closed by the time the caller goes on to
    // use it.
    return target.GetNativePath(native)
        && std::ofstream(native, std::ios::binary).write(reinterpret_cast<const char*>(kMovie), sizeof kMovie).good();
}

} // namespace

// Publish runs on a copy of the settings: what a run fills in for itself
// (the screen saver's movie, the components folder) stays out of the
// project's settings, which keep what the user made them.
TEST_F(PublishDialogTest, PublishFillsInOnlyACopyOfTheSettings)
{
    // The folder, the movie and the components folder have letters outside ASCII in their names,
    // so the run also shows that such paths survive the way from the settings to the disk and
    // back.
    const std::filesystem::path out = scratch / "Ausgabe \u00fc";
    std::filesystem::create_directories(out);
    publish_data settings;
    settings.SetOutputFolder(Path(Utf8ToWide(out.string())));
    settings.SetPublish(kPublishSwf, true);
    settings.SetPublish(kPublishScreenSaver, true);
    settings.SetSwfFileName(L"Gr\u00fc\u00dfe.swf");
    // A folder other than any a run would find for itself, so that a value written back into the
    // project's settings would be noticed at the end.
    settings.components_folder = Path(L"/nirgends/Gr\u00fc\u00dfe");
    settings.SetBuildCallback(WriteSmallMovie, nullptr);
    // Remembered before the run, since publishing a screen saver needs a movie and fills in its
    // path.
    const std::wstring saverMovie = settings.saver.swf.GetText();
    Alerts shown;
    // Publish leaves the dialog open after its report, so the steps are Publish, the answer to the
    // alert, and Cancel.
    Run(settings, {Press("bPbl"), AnswerAlert(&shown), Press("not!")});
    // The movie is published; the screen saver finds no template.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(shown[0].second.starts_with(L"The screen saver could not be published."))
        << WideToUtf8Lossy(shown[0].second);
    // A failure of the screen saver must not undo or hold back the movie, which was asked for in
    // the same run.
    EXPECT_TRUE(std::filesystem::exists(out / "Gr\u00fc\u00dfe.swf"));
    EXPECT_EQ(settings.saver.swf.GetText(), saverMovie);
    EXPECT_EQ(settings.components_folder.GetText(), L"/nirgends/Gr\u00fc\u00dfe");
}

// The folder chooser starts in the folder the files go to now, and in the
// Desktop while that folder does not exist (never in the program's own).
TEST_F(PublishDialogTest, TheFolderChooserStartsInTheOutputFolderElseTheDesktop)
{
    const std::filesystem::path out = scratch / "out", other = scratch / "other";
    std::filesystem::create_directories(out);
    std::filesystem::create_directories(other);
    // first is where the chooser should start when nothing has been chosen yet, second where it
    // should start after `other` was chosen in it. The second is the same in both cases, as a
    // choice replaces the old folder whether that existed or not.
    struct Case {
        const char* what;
        std::filesystem::path folder; // the settings' output folder
        std::filesystem::path first, second; // where the two choosers start
    } cases[] = {
        {"an existing folder", out, out, other},
        {"a folder that is gone", scratch / "gone", scratch / "desk", other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        publish_data settings;
        settings.SetOutputFolder(Path(c.folder.wstring()));
        std::vector<std::filesystem::path> started;
        for (int i = 0; i < 2; ++i)
            ScriptedChooser().Script([&](const FileChooserRequest& request, FileChooserReply* reply) {
                // Both answers note where the chooser was told to start and then choose `other`.
                // They capture by reference, which is sound because Run uses them up before these
                // locals go out of scope.
                started.push_back(request.folder);
                reply->items = {other};
                return noErr;
            });
        Run(settings,
            {[&] {
                 Click("bBrw", kFormats);
                 Click("bBrw", kFormats); // after a choice: the chosen folder
             },
                Press("not!")});
        // Stops the test here if the chooser did not open twice, as the lines below index both
        // entries.
        ASSERT_EQ(started.size(), 2u);
        std::error_code ec;
        // equivalent compares what the paths lead to, not their spelling, so a closing slash makes
        // no difference. With the error code a missing folder gives false, and so a failed check,
        // instead of an exception.
        EXPECT_TRUE(std::filesystem::equivalent(started[0], c.first, ec)) << started[0];
        EXPECT_TRUE(std::filesystem::equivalent(started[1], c.second, ec)) << started[1];
    }
}

namespace {

// The items of a menu of days or years, with both ends included: Numbers(1, 28) has 28 entries,
// from L"1" to L"28".
std::vector<std::wstring> Numbers(int first, int last)
{
    std::vector<std::wstring> v;
    for (int n = first; n <= last; ++n)
        v.push_back(std::to_wstring(n));
    return v;
}

// 2030-07-01 00:00 UTC: the year menus offer 2005 to 2040.
constexpr std::time_t kMid2030 = 1909094400;

} // namespace

TEST_F(PublishDialogTest, OtherTabsLoadFollowAndCommit)
{
    // prepare sets up the project before the dialog opens, play acts and looks while it is open,
    // and check reads the settings after OK. Cases that change nothing in play still matter: they
    // show what a plain OK writes back.
    struct Case {
        const char* what;
        std::function<void(publish_data&)> prepare;
        std::function<void()> play; // inside the dialog, before OK
        std::function<void(const publish_data&)> check; // after OK
    };
    const Path readme(L"/docs/readme.txt"), license(L"/docs/license.txt");
    Case cases[] = {
        {"page size of the movie",
            [](publish_data& s) {
                // The page's own size, 300 by 200, differs from the movie's on purpose. New
                // settings match the movie, so the fields must show 550 by 400, and OK must store
                // that over the old numbers.
                s.SetMovieWidth(550);
                s.SetMovieHeight(400);
                s.html.width = 300;
                s.html.height = 200;
            },
            [&] {
                EXPECT_EQ(Shown("mHdm", kHtml), L"Match Movie");
                EXPECT_EQ(Text("eWid", kHtml), L"550");
                EXPECT_EQ(Text("eHei", kHtml), L"400");
                EXPECT_FALSE(Enabled("eWid", kHtml));
                EXPECT_FALSE(Enabled("eHei", kHtml));
                EXPECT_EQ(Text("tUni", kHtml), L"pixels");
                // The box says the reverse of the setting: unticked here, while auto_play is true
                // after OK.
                EXPECT_EQ(Value("cPau", kHtml), 0); // auto play on
            },
            [](const publish_data& s) {
                EXPECT_EQ(s.html.dimension_type, 0);
                EXPECT_EQ(s.html.width, 550);
                EXPECT_EQ(s.html.height, 400);
                EXPECT_TRUE(s.html.auto_play);
            }},
        {"page size in per cent",
            [](publish_data& s) {
                s.SetMovieWidth(550);
                s.SetMovieHeight(400);
            },
            [&] {
                ShowTab("tbPb", 0, 1);
                // Changing the kind of size swaps the unit but not the number: the 550 that were
                // pixels are now 550 percent. The fields become editable, as the size no longer
                // comes from the movie.
                Choose("mHdm", kHtml, L"Percent");
                EXPECT_EQ(Text("eWid", kHtml), L"550");
                EXPECT_TRUE(Enabled("eWid", kHtml));
                EXPECT_TRUE(Enabled("eHei", kHtml));
                EXPECT_EQ(Text("tUni", kHtml), L"percent");
                Type("eHei", kHtml, L"80");
                Choose("mHql", kHtml, L"Best");
            },
            [](const publish_data& s) {
                // The kind of size and the quality are stored as positions in their menus, counted
                // from 0. Here they are 2 for Percent and 5 for Best.
                EXPECT_EQ(s.html.dimension_type, 2);
                EXPECT_EQ(s.html.width, 550);
                EXPECT_EQ(s.html.height, 80);
                EXPECT_EQ(s.html.quality, 5);
            }},
        {"QuickTime size of the movie",
            [](publish_data& s) {
                s.SetMovieWidth(640);
                s.SetMovieHeight(480);
                s.quicktime.width = 100;
                s.quicktime.height = 50;
                s.quicktime.match_movie_dimensions = true;
            },
            [&] {
                EXPECT_EQ(Text("eWid", kQuickTime), L"640");
                EXPECT_FALSE(Enabled("eWid", kQuickTime));
                ShowTab("tbPb", 0, 2);
                // Unticking the match box frees the fields but keeps the movie's 640 by 480 in
                // them; the 100 by 50 stored earlier do not come back.
                Click("cMam", kQuickTime);
                EXPECT_EQ(Text("eWid", kQuickTime), L"640");
                EXPECT_EQ(Text("eHei", kQuickTime), L"480");
                EXPECT_TRUE(Enabled("eWid", kQuickTime));
                EXPECT_TRUE(Enabled("eHei", kQuickTime));
                Choose("mCon", kQuickTime, L"Standard");
            },
            [](const publish_data& s) {
                EXPECT_FALSE(s.quicktime.match_movie_dimensions);
                EXPECT_EQ(s.quicktime.width, 640);
                EXPECT_EQ(s.quicktime.height, 480);
                EXPECT_EQ(s.quicktime.controller, 1);
            }},
        {"days of the month", [](publish_data&) {},
            [&] {
                EXPECT_EQ(Items("mXdm", kProjectors), Numbers(1, 31));
                ShowTab("tbPb", 0, 3);
                // Both expiry boxes are ticked first, because the date menus are disabled while
                // expiry is off.
                Click("cExm", kProjectors);
                Click("cExw", kProjectors);
                // Choosing another month builds the day menu anew and sets it back to 1, even
                // though the 20 chosen before would still fit February's 28 days.
                Choose("mXdm", kProjectors, L"20");
                Choose("mXmm", kProjectors, L"Feb");
                EXPECT_EQ(Items("mXdm", kProjectors), Numbers(1, 28));
                EXPECT_EQ(Shown("mXdm", kProjectors), L"1");
                // The Windows menus follow their own month: April gives them 30 days while the Mac
                // menu keeps its 28.
                Choose("mXmw", kProjectors, L"Apr");
                EXPECT_EQ(Items("mXdw", kProjectors), Numbers(1, 30));
                EXPECT_EQ(Items("mXym", kProjectors), Numbers(2005, 2040));
            },
            [](const publish_data& s) {
                EXPECT_EQ(s.mac_projector.expire_month, 2);
                EXPECT_EQ(s.mac_projector.expire_date, 1);
                EXPECT_EQ(s.win_projector.expire_month, 4);
            }},
        {"stored dates outside the menus",
            [](publish_data& s) {
                // Loading a date differs from choosing a month: a stored day too large for its
                // month goes to the last day, so February 31 becomes 28, not 1. The year 2000 lies
                // before the menu's first entry and becomes 2005, while 2033 is within 2005 to
                // 2040 and stays.
                s.mac_projector.expire_month = 2;
                s.mac_projector.expire_date = 31;
                s.mac_projector.expire_year = 2000;
                s.win_projector.expire_year = 2033;
            },
            [&] {
                EXPECT_EQ(Shown("mXdm", kProjectors), L"28");
                EXPECT_EQ(Shown("mXym", kProjectors), L"2005");
                EXPECT_EQ(Shown("mXyw", kProjectors), L"2033");
            },
            [](const publish_data& s) {
                // The nearest items are written back by OK although the user touched nothing, so
                // opening the dialog and pressing OK changes such a project.
                EXPECT_EQ(s.mac_projector.expire_date, 28);
                EXPECT_EQ(s.mac_projector.expire_year, 2005);
                EXPECT_EQ(s.win_projector.expire_year, 2033);
            }},
        {"a year beyond the menu's ten", [](publish_data& s) { s.win_projector.expire_year = 2050; },
            [&] {
                // A stored year past the usual end, 2040, stretches the menu up to itself instead
                // of being cut down. The Mac menu, with no such year, keeps its usual length.
                EXPECT_EQ(Items("mXyw", kProjectors), Numbers(2005, 2050));
                EXPECT_EQ(Items("mXym", kProjectors), Numbers(2005, 2040));
            },
            [](const publish_data& s) { EXPECT_EQ(s.win_projector.expire_year, 2050); }},
        {"expiry switched off",
            [](publish_data& s) {
                s.mac_projector.expire = true;
                s.mac_projector.expire_month = 5;
                s.mac_projector.expire_date = 7;
                s.mac_projector.expire_year = 2031;
                s.mac_projector.expire_message = L"bye";
            },
            [&] {
                EXPECT_TRUE(Enabled("mXdm", kProjectors));
                EXPECT_FALSE(Enabled("mXdw", kProjectors));
                ShowTab("tbPb", 0, 3);
                Click("cExm", kProjectors);
                // Switching expiry off disables the date and message controls but does not clear
                // them. The check below finds the whole date and the message still stored, ready
                // for when expiry is switched on again.
                for (const char* code : {"mXmm", "mXdm", "mXym", "eXmm"})
                    EXPECT_FALSE(Enabled(code, kProjectors)) << code;
            },
            [](const publish_data& s) {
                EXPECT_FALSE(s.mac_projector.expire);
                EXPECT_EQ(s.mac_projector.expire_month, 5);
                EXPECT_EQ(s.mac_projector.expire_date, 7);
                EXPECT_EQ(s.mac_projector.expire_year, 2031);
                EXPECT_EQ(s.mac_projector.expire_message, L"bye");
            }},
        {"installer files",
            [&](publish_data& s) {
                // The read me has a source but is switched off. The label then shows L"N/A" in
                // place of the path, while the path stays in the settings.
                s.saver.SetReadMe(false);
                s.saver.SetReadMeSource(readme);
                s.saver.SetLicense(true);
                s.saver.SetLicenseSource(license);
            },
            [&] {
                EXPECT_EQ(Text("sRed", kSaver), L"N/A");
                EXPECT_FALSE(Enabled("sRed", kSaver));
                EXPECT_FALSE(Enabled("bRed", kSaver));
                EXPECT_EQ(Text("sLic", kSaver), L"/docs/license.txt");
                EXPECT_TRUE(Enabled("bLic", kSaver));
                ShowTab("tbPb", 0, 4);
                Click("cRed", kSaver);
                EXPECT_TRUE(Enabled("bRed", kSaver));
                // Ticking the box enables the button but does not bring the stored path back into
                // the label. OK must not mistake that L"N/A" for a path: the check expects the old
                // source still to be stored.
                EXPECT_EQ(Text("sRed", kSaver), L"N/A");
                Click("cLic", kSaver);
                EXPECT_FALSE(Enabled("bLic", kSaver));
            },
            [&](const publish_data& s) {
                EXPECT_TRUE(s.saver.installer_readme);
                EXPECT_EQ(s.saver.installer_readme_src.GetText(), readme.GetText());
                EXPECT_FALSE(s.saver.installer_license);
                EXPECT_EQ(s.saver.installer_license_src.GetText(), license.GetText());
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clock is fixed before the dialog opens, because the year menus reach ten years past
        // the current one. In 2030 that gives the 2040 the cases expect, whatever the real date
        // is.
        SetFixedClock(kMid2030);
        publish_data settings;
        c.prepare(settings);
        // The Cancel code here would mean that the dialog closed without a commit, and the checks
        // that follow would then say nothing about OK.
        EXPECT_EQ(Run(settings, {c.play, Press("ok  ")}), int32_t(Code("ok  ")));
        c.check(settings);
    }
}

// Each installer file is chosen among pictures or texts. A file the
// installer could not carry is refused where it is chosen, with the file and
// the reason; the choice before it stays, shown and stored.
TEST_F(PublishDialogTest, ChoosingInstallerFilesOffersPicturesOrTextsAndRefusesWhatCannotBeUsed)
{
    namespace fs = std::filesystem;
    const fs::path picture = scratch / "Bild.png", cut = scratch / "gekürzt.png", text = scratch / "Liesmich.txt",
                   pipe = scratch / "Röhre.txt", missing = scratch / "fehlt.txt";
    const std::vector<uint8_t> rgb(16 * 12 * 3, 70);
    std::vector<uint8_t> png;
    // One small valid picture is encoded in memory and written twice, whole and cut to half its
    // bytes, so the two files differ in nothing but their length.
    ASSERT_TRUE(EncodeRgbPng(rgb.data(), 16, 12, 16 * 3, &png));
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    std::ofstream(cut, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size() / 2));
    std::ofstream(text) << "Read me first.";
    // A named pipe exists and has a .txt name, but it is not an ordinary file. Opening one to read
    // can wait for a writer that never comes, so it has to be refused by its kind and not by
    // trying to read it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Within the pixels a picture may have, but wider than any is drawn.
    const fs::path tooWide = scratch / "zu breit.png";
    // One row of grey serves for all 800 rows of the picture, so 20000 bytes are enough for a
    // picture of 16 million pixels. Its width is over the limit of 16384 while its height is well
    // below it.
    const pictures::Bytes grey(20000, 128);
    ASSERT_TRUE(pictures::WritePng(tooWide, 20000, 800, 1, [&](int) { return grey.data(); }));
    // An animated PNG and a JPEG-LS are used; a whole QOI picture is not
    // read, and a JPEG-LS cut short is damaged.
    const fs::path animated = scratch / "bewegt.png", lossless = scratch / "verlustfrei.jls",
                   qoi = scratch / "Grüße.qoi", cutLossless = scratch / "gekürzt.jls";
    const pictures::Raster gradient = pictures::Gradient(16, 12);
    ASSERT_TRUE(pictures::WriteAnimatedPng(animated, gradient, pictures::Flat(16, 12, {0, 0, 0}), false));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(lossless, gradient, "jpegls"));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(qoi, gradient, "qoi"));
    const pictures::Bytes whole = pictures::ReadFile(lossless);
    // Only the last two bytes are missing, so the start of the file still looks right, and the
    // damage is found only if the end is checked as well.
    ASSERT_TRUE(pictures::WriteFile(cutLossless, pictures::Bytes(whole.begin(), whole.end() - 2)));
    const auto wide = [](const fs::path& p) { return Utf8ToWide(p.string()); };
    // One kind of installer file with a file that is taken and one that is refused. stored is a
    // pointer to the member of screen_saver that holds the path, which lets the same loop check
    // the picture, the read me and the licence.
    struct Case {
        const char* box;
        const char* button;
        const char* shown;
        std::wstring first_format;
        fs::path good, bad;
        std::wstring refusal;
        Path screen_saver::*stored;
    } cases[] = {
        {"cPic", "bPic", "sPic", L"All Images", picture, cut,
            L"This picture cannot be used as the installer's picture.\n" + wide(cut)
                + L"\nIt is not a picture that can be read: it may be damaged or cut short.",
            &screen_saver::installer_custom_pic_src},
        {"cPic", "bPic", "sPic", L"All Images", picture, tooWide,
            L"This picture cannot be used as the installer's picture.\n" + wide(tooWide)
                + L"\nIt is 20000 \u00D7 800 pixels, more than can be drawn: a picture may be at most 16384 pixels "
                  L"wide and 16384 pixels high.",
            &screen_saver::installer_custom_pic_src},
        {"cPic", "bPic", "sPic", L"All Images", animated, qoi,
            L"This picture cannot be used as the installer's picture.\n" + wide(qoi)
                + L"\nIt is a QOI picture, a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be "
                  L"used.",
            &screen_saver::installer_custom_pic_src},
        {"cPic", "bPic", "sPic", L"All Images", lossless, cutLossless,
            L"This picture cannot be used as the installer's picture.\n" + wide(cutLossless)
                + L"\nIt is not a picture that can be read: it may be damaged or cut short.",
            &screen_saver::installer_custom_pic_src},
        {"cRed", "bRed", "sRed", L"Text", text, pipe,
            L"This file cannot be used as the installer's read me.\n" + wide(pipe) + L"\nIt is not an ordinary file.",
            &screen_saver::installer_readme_src},
        {"cLic", "bLic", "sLic", L"Text", text, missing,
            L"This file cannot be used as the installer's licence.\n" + wide(missing)
                + L"\nThe file or folder does not exist.",
            &screen_saver::installer_license_src},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.bad.string());
        std::wstring first_format;
        // Queued in the order in which the button is clicked: the good file first, then the bad
        // one. item is copied into the answer because the loop variable is gone when the chooser
        // opens.
        for (const fs::path& item : {c.good, c.bad})
            ScriptedChooser().Script([&first_format, item](const FileChooserRequest& r, FileChooserReply* reply) {
                // Keeps the first format of the first request. An empty list is noted as "-", so
                // that the second request does not overwrite it and a chooser without formats
                // fails the comparison.
                if (first_format.empty())
                    first_format = r.formats.empty() ? L"-" : r.formats[0];
                reply->items = {item};
                return noErr;
            });
        std::vector<std::wstring> told;
        publish_data settings;
        Run(settings,
            {[&] {
                 ShowTab("tbPb", 0, 4);
                 // The button that opens the chooser is disabled until its box is ticked.
                 Click(c.box, kSaver);
                 Click(c.button, kSaver);
                 EXPECT_EQ(Text(c.shown, kSaver), wide(c.good));
                 Click(c.button, kSaver); // the refusal's alert comes in between
                 EXPECT_EQ(Text(c.shown, kSaver), wide(c.good));
             },
                [&] {
                    AlertInfo info;
                    // Checked first, as the message is meaningless if the front window is no
                    // alert. A failure leaves this step only, not the whole test.
                    ASSERT_TRUE(GetAlertInfo(FrontWindow(), &info));
                    told.push_back(info.message);
                    ClickControl(apptest::FrontButton(L"OK"));
                },
                Press("ok  ")});
        EXPECT_EQ(first_format, c.first_format);
        // The list must hold exactly one message, so this also shows that the good file was taken
        // without an alert.
        EXPECT_EQ(told, std::vector<std::wstring>{c.refusal});
        // The refused file did not replace the good one: the path chosen first is what OK stores.
        EXPECT_EQ((settings.saver.*c.stored).GetText(), wide(c.good));
    }
}

TEST_F(PublishDialogTest, SettingsNoDialogWroteOpenAtTheNearestItems)
{
    SetFixedClock(kMid2030);
    publish_data settings;
    // Values below a menu's range, here -3 for the kind of size, are expected at its first item,
    // and values above it, such as 99 for the quality, at its last.
    settings.html.dimension_type = -3;
    settings.html.quality = 99;
    settings.html.flash_align = 1 << 30;
    settings.quicktime.alpha = -1;
    settings.mac_projector.expire_month = 13;
    settings.mac_projector.expire_date = 0;
    settings.mac_projector.expire_year = -5;
    // The extremes of the type, so any arithmetic done on a month or day before it is limited
    // would overflow. They come out as January and 31, the last day of that month.
    settings.win_projector.expire_month = INT32_MIN;
    settings.win_projector.expire_date = INT32_MAX;
    // A year menu grows to reach a stored year, as the case with 2050 shows, but not without end:
    // 99999 stops at 9999.
    settings.win_projector.expire_year = 99999;
    // Texts far beyond what their fields hold: the message ends at 255 characters and the file
    // name at 127. Neither may raise an alert, as no step is queued to answer one.
    settings.mac_projector.expire_message = std::wstring(10000, L'm');
    settings.SetFileName(kPublishSwf, std::wstring(10000, L's'));
    EXPECT_EQ(Run(settings,
                  {[&] {
                       EXPECT_EQ(Shown("mHdm", kHtml), L"Match Movie");
                       EXPECT_EQ(Shown("mHql", kHtml), L"Best");
                       EXPECT_EQ(Shown("mFal", kHtml), L"Bottom Right");
                       EXPECT_EQ(Shown("mAlp", kQuickTime), L"None");
                       EXPECT_EQ(Shown("mXmm", kProjectors), L"Dec");
                       EXPECT_EQ(Shown("mXdm", kProjectors), L"1");
                       EXPECT_EQ(Shown("mXym", kProjectors), L"2005");
                       EXPECT_EQ(Shown("mXmw", kProjectors), L"Jan");
                       EXPECT_EQ(Shown("mXdw", kProjectors), L"31");
                       EXPECT_EQ(Shown("mXyw", kProjectors), L"9999");
                   },
                      Press("ok  ")}),
        int32_t(Code("ok  ")));
    // OK stores the items that were shown, so every value set above is back in range afterwards.
    // The alignment, 1 << 30 before, is now 8, the value of Bottom Right.
    EXPECT_EQ(settings.html.dimension_type, 0);
    EXPECT_EQ(settings.html.quality, 5);
    EXPECT_EQ(settings.html.flash_align, 8);
    EXPECT_EQ(settings.quicktime.alpha, 0);
    EXPECT_EQ(settings.mac_projector.expire_month, 12);
    EXPECT_EQ(settings.mac_projector.expire_date, 1);
    EXPECT_EQ(settings.mac_projector.expire_year, 2005);
    EXPECT_EQ(settings.win_projector.expire_month, 1);
    EXPECT_EQ(settings.win_projector.expire_date, 31);
    EXPECT_EQ(settings.win_projector.expire_year, 9999);
    EXPECT_EQ(settings.mac_projector.expire_message.size(), 255u);
    EXPECT_EQ(settings.FileName(kPublishSwf), std::wstring(127, L's'));
}

namespace {

// The alert of a size beyond its range, in the unit its field shows.
std::wstring SizeRange(const wchar_t* field, const wchar_t* maximum, const wchar_t* unit)
{
    // The limit and the unit are passed as text. SizeRange(L"QuickTime width", L"16384",
    // L"pixels") ends in "must lie between 1 and 16384 pixels.", with the field's name in curly
    // quotes.
    return L"The value of \u201C" + std::wstring(field) + L"\u201D must lie between 1 and " + maximum + L" " + unit
        + L".";
}

} // namespace

// A size of the page or of the QuickTime movie that makes none is refused
// where it is typed (Tab, or a click on another control of the page) and at
// OK (Return and Enter answer the dialog: the same), naming the field and
// its range in the unit the field shows. The field then shows again the
// size it held before the typing, the last one taken, with the keyboard in
// it, the dialog stays open, and that size is what OK stores. A size within
// the range is taken.
TEST_F(PublishDialogTest, ASizeThatMakesNoPageOrMovieIsRefusedWhereItIsTypedAndAtOk)
{
    const wchar_t* const pixels = L"pixels";
    const wchar_t* const percent = L"percent";
    // refused and taken lie on the two sides of a limit where there is one: 32767 is taken and
    // 32768 refused. told and title belong to the alert expected for every text in refused. A
    // field that is no whole number gets another title, so those cases name theirs, while the
    // others leave the default.
    struct Case {
        const char* what;
        int32_t page; // kHtml or kQuickTime
        int32_t dimension; // the page's kind of size; unused for QuickTime
        const char* field;
        std::vector<const wchar_t*> refused;
        std::wstring told;
        std::vector<const wchar_t*> taken;
        std::wstring title = L"Value Out of Range";
    } cases[] = {
        {"page width in pixels", kHtml, kHtmlPixels, "eWid", {L"-5", L"0", L"32768", L"99999999999"},
            SizeRange(L"HTML width", L"32767", pixels), {L"1", L"32767"}},
        {"page height in pixels", kHtml, kHtmlPixels, "eHei", {L"-1", L"40000"},
            SizeRange(L"HTML height", L"32767", pixels), {L"1", L"32767"}},
        {"page width in per cent", kHtml, kHtmlPercent, "eWid", {L"-5", L"0", L"32768"},
            SizeRange(L"HTML width", L"32767", percent), {L"1", L"32767"}},
        {"page height in per cent", kHtml, kHtmlPercent, "eHei", {L"-100", L"50000"},
            SizeRange(L"HTML height", L"32767", percent), {L"100", L"250"}},
        {"QuickTime width", kQuickTime, 0, "eWid", {L"0", L"-5", L"16385"},
            SizeRange(L"QuickTime width", L"16384", pixels), {L"1", L"16384"}},
        {"QuickTime height", kQuickTime, 0, "eHei", {L"-1", L"20000"}, SizeRange(L"QuickTime height", L"16384", pixels),
            {L"1", L"16384"}},
        {"page width that is no whole number", kHtml, kHtmlPercent, "eWid", {L"2,5", L"1e3"},
            L"The value of \u201CHTML width\u201D is not a whole number. Type digits only, with a minus sign only at "
            L"the start.",
            {}, L"Not a Number"},
        {"QuickTime height that is no whole number", kQuickTime, 0, "eHei", {L"2.5"},
            L"The value of \u201CQuickTime height\u201D is not a whole number. Type digits only, with a minus sign "
            L"only at the start.",
            {}, L"Not a Number"},
    };
    // The ways to leave a field with a bad value in it. The first two check the field alone;
    // Return, Enter and OK would close the dialog if the value were taken.
    enum Leave { kTab, kClickElsewhere, kReturn, kEnter, kOk };
    const std::pair<Leave, const char*> leaves[]
        = {{kTab, "Tab"}, {kClickElsewhere, "a click elsewhere"}, {kReturn, "Return"}, {kEnter, "Enter"}, {kOk, "OK"}};
    // The starting size, 120 by 90, differs from the movie's 640 by 480 and from the 77 typed
    // later, so a wrong value shows where it came from. The QuickTime page does not match the
    // movie, as its fields would be disabled otherwise. For the QuickTime cases the HTML page does
    // match it, and so raises no alert of its own.
    const auto prepare = [](const Case& c) {
        publish_data settings;
        settings.SetMovieWidth(640);
        settings.SetMovieHeight(480);
        settings.html.dimension_type = c.dimension;
        settings.html.width = settings.quicktime.width = 120;
        settings.html.height = settings.quicktime.height = 90;
        settings.quicktime.match_movie_dimensions = false;
        return settings;
    };
    // Reads back the one number the case is about, chosen by page and field.
    const auto stored = [](const Case& c, const publish_data& s) {
        const bool width = std::string(c.field) == "eWid";
        if (c.page == kHtml)
            return width ? s.html.width : s.html.height;
        return width ? s.quicktime.width : s.quicktime.height;
    };
    for (const Case& c : cases) {
        for (const wchar_t* typed : c.refused) {
            for (const auto& [leave, how] : leaves) {
                SCOPED_TRACE(std::string(c.what) + ", " + WideToUtf8Lossy(typed) + ", " + how);
                // Fresh settings for each way of leaving, so that the 77 stored by one round
                // cannot make the next one pass.
                publish_data settings = prepare(c);
                Alerts shown;
                std::wstring after;
                bool focused = false;
                Run(settings,
                    {[&] {
                         ShowTab("tbPb", 0, c.page == kHtml ? 1 : 2);
                         ControlRef field = Ctl(c.field, c.page);
                         // A size taken first: the refusal gives it back.
                         ClickControl(field);
                         // 77 is typed and taken with Tab before the bad value. The refusal must
                         // therefore bring back 77, not the 120 or 90 the dialog was opened with.
                         Type(c.field, c.page, L"77");
                         PressKey(field, U'\t');
                         ClickControl(field);
                         Type(c.field, c.page, typed);
                         // The alert opens inside whichever call is made here. The queued
                         // AnswerAlert closes it before the call returns, so the lines after the
                         // switch see the dialog as the refusal left it.
                         switch (leave) {
                         case kTab: PressKey(field, U'\t'); break;
                         case kClickElsewhere: Click("cLoo", c.page); break;
                         case kReturn: PressKey(field, U'\r'); break;
                         case kEnter: PressKey(field, 3); break;
                         case kOk: ClickControl(Ctl("ok  ", 0)); break;
                         }
                         // Return, Enter and OK could have closed the dialog. In that case the
                         // step ends here, before it uses controls that no longer exist.
                         ASSERT_NE(Named(layout), nullptr) << "the dialog closed";
                         after = Text(c.field, c.page);
                         focused = Named(layout)->focus == field;
                         // The field holds 77 again, so this OK must pass without a second alert,
                         // for which no answer is queued.
                         ClickControl(Ctl("ok  ", 0));
                     },
                        AnswerAlert(&shown)});
                // Nothing left in the queue means that the alert did come up and took its answer.
                // The queue is emptied even so, to keep a failed round from passing its leftover
                // step to the next one.
                EXPECT_EQ(Headless().Pending(), 0u);
                Headless().Clear();
                EXPECT_EQ(shown, (Alerts{{c.title, c.told}}));
                EXPECT_EQ(after, L"77");
                EXPECT_TRUE(focused);
                EXPECT_EQ(stored(c, settings), 77);
                EXPECT_EQ(settings.html.dimension_type, c.dimension);
            }
        }
        for (const wchar_t* typed : c.taken) {
            SCOPED_TRACE(std::string(c.what) + ", " + WideToUtf8Lossy(typed));
            publish_data settings = prepare(c);
            // No answer to an alert is queued here, as a size within the range must raise none,
            // whether at Tab, at the click elsewhere or at OK.
            Run(settings, {[&] {
                ShowTab("tbPb", 0, c.page == kHtml ? 1 : 2);
                ControlRef field = Ctl(c.field, c.page);
                ClickControl(field);
                Type(c.field, c.page, typed);
                PressKey(field, U'\t');
                Click("cLoo", c.page);
                ClickControl(Ctl("ok  ", 0));
            }});
            EXPECT_EQ(Headless().Pending(), 0u);
            Headless().Clear();
            // The number is turned into text to compare it with what was typed, so the typed sizes
            // must be written plainly, without leading zeros.
            EXPECT_EQ(std::to_wstring(stored(c, settings)), typed);
        }
    }
}

// A project may hold a size that makes no page or movie. The dialog shows
// it as it is; OK refuses it, bringing its page to the front, until it is
// changed. While the page or the movie matches the movie, the fields show
// the movie's size and nothing is refused.
TEST_F(PublishDialogTest, AStoredSizeThatMakesNoPageIsShownAndRefusedAtOkUntilChanged)
{
    // shown is what the width field holds at first, even where the height is at fault: the page 0
    // pixels high shows L"50" there. An empty told marks the cases in which the first OK must
    // succeed.
    struct Case {
        const char* what;
        std::function<void(publish_data&)> stored;
        int32_t page;
        std::wstring shown; // in the width field
        std::wstring told; // empty: nothing refused
        std::wstring kept; // in the refused field after each refusal
    } cases[] = {
        {"a page of -5 per cent",
            [](publish_data& s) {
                s.html.dimension_type = kHtmlPercent;
                s.html.width = -5;
            },
            kHtml, L"-5", SizeRange(L"HTML width", L"32767", L"percent"), L"-5"},
        {"a page of 0 pixels high",
            [](publish_data& s) {
                s.html.dimension_type = kHtmlPixels;
                s.html.width = 50;
                s.html.height = 0;
            },
            kHtml, L"50", SizeRange(L"HTML height", L"32767", L"pixels"), L"0"},
        {"a page matching the movie",
            [](publish_data& s) {
                // The kind of size is left at its default, matching the movie, so the bad numbers
                // are never used: the fields show 640 by 480, and OK stores these over them.
                s.html.width = -5;
                s.html.height = 0;
            },
            kHtml, L"640", L"", L""},
        {"a QuickTime movie too wide",
            [](publish_data& s) {
                s.quicktime.match_movie_dimensions = false;
                s.quicktime.width = 20000;
            },
            kQuickTime, L"20000", SizeRange(L"QuickTime width", L"16384", L"pixels"), L"20000"},
        {"a QuickTime movie matching the movie",
            [](publish_data& s) {
                s.quicktime.width = 0;
                s.quicktime.height = -7;
            },
            kQuickTime, L"640", L"", L""},
    };
    // The page's or the movie's size after OK.
    const auto size_of = [](const publish_data& s, int32_t page) {
        return page == kHtml ? std::pair{s.html.width, s.html.height}
                             : std::pair{s.quicktime.width, s.quicktime.height};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        publish_data settings;
        // The project's sizes come first and the movie's size after them. A matching page must
        // therefore follow a movie size that arrives later, while a size of its own, such as -5
        // per cent, must not be touched by it.
        c.stored(settings);
        // Learnt after the project was read, as the main window does.
        settings.SetMovieWidth(640);
        settings.SetMovieHeight(480);
        const bool refused = !c.told.empty();
        // The field at fault is read from the expected message: L"height" in it means "eHei",
        // otherwise it is "eWid". Rewording the message therefore needs a look here.
        const char* field = c.told.find(L"height") != std::wstring::npos ? "eHei" : "eWid";
        Alerts shown;
        std::wstring before, again;
        int32_t tab = 0;
        bool focused = false;
        std::vector<std::function<void()>> steps = {[&] {
            before = Text("eWid", c.page);
            // OK is pressed with another tab in front, and nothing was typed, so the stored size
            // itself has to be checked at OK and not just a field being left.
            ClickControl(Ctl("ok  ", 0)); // on the Formats tab
            // With nothing refused, OK has closed the dialog, and the controls used below are
            // gone.
            if (!refused)
                return;
            ASSERT_NE(Named(layout), nullptr) << "the dialog closed";
            // The tab bar counts its tabs from 1, while ShowTab and the comparison below count
            // from 0, hence the 1 taken off.
            tab = Value("tbPb", 0) - 1;
            focused = Named(layout)->focus == Ctl(field, c.page);
            again = Text(field, c.page);
            // Unlike a typed size, a bad stored one has no good value to go back to. The field
            // keeps it, and a second OK must raise the same alert again.
            ClickControl(Ctl("ok  ", 0)); // unchanged: refused again
            Type(field, c.page, L"64");
            ClickControl(Ctl("ok  ", 0));
        }};
        // Two answers for the two refusals; the third OK, with 64 in the field, must need none.
        if (refused) {
            steps.push_back(AnswerAlert(&shown));
            steps.push_back(AnswerAlert(&shown));
        }
        EXPECT_EQ(Run(settings, steps), int32_t(Code("ok  ")));
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
        EXPECT_EQ(before, c.shown);
        if (!refused) {
            EXPECT_EQ(shown, Alerts{});
            // Matching the movie replaces the bad numbers in the settings, so a plain OK mends
            // such a project without a word.
            EXPECT_EQ(size_of(settings, c.page), (std::pair{640, 480}));
            continue;
        }
        EXPECT_EQ(shown, (Alerts{{L"Value Out of Range", c.told}, {L"Value Out of Range", c.told}}));
        EXPECT_EQ(tab, c.page == kHtml ? 1 : 2) << "the refused field's page comes to the front";
        EXPECT_TRUE(focused);
        EXPECT_EQ(again, c.kept);
        const std::pair<int32_t, int32_t> size = size_of(settings, c.page);
        // Only the field that was refused is checked here, as 64 was typed into that one.
        EXPECT_EQ(std::string(field) == "eWid" ? size.first : size.second, 64);
    }
}
