// The publish run, one table of scenarios: the headless toolbox answers the
// replace sheets and alerts, a build callback writes a small real movie (or
// fails) and recording steps stand in for the outputs' writers. Each
// scenario lists everything the run did, in order.
#include <algorithm>
#include <functional>
#include <map>
#include <set>

#include "../core/scoped_mount.h"
#include "core/file_ops.h"
#include "installer_test_support.h"
#include "no_private_folder.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/backend.h"
#include "platform/toolbox/input.h"
#include "projector_test_support.h"
#include "publish/publish_data.h"
#include "publish/publish_steps.h"
#include "publish_test_support.h"
#include "saver_test_support.h"
#include "ui/alert_box.h"
#include "ui/localized.h"
#include "ui/nib_file.h"
#include "ui/window.h"

using namespace publishtest;
using projectortest::LockFolder;
using namespace toolbox;

namespace {

// What the run did, one line per event.
std::vector<std::string> g_log;
// Outputs whose RecordingStep is to fail. Run copies each scenario's failing set in here just
// before it calls Publish, since the steps are plain functions that get no access to the scenario.
// The value left over from an earlier scenario is therefore replaced, not added to.
std::set<PublishOutput> g_failing;
std::map<PublishOutput, std::string> g_stepNames
    = {{kPublishHtml, "html"}, {kPublishMacProjector, "mac"}, {kPublishWinProjector, "win"}, {kPublishQuickTime, "qt"},
        {kPublishScreenSaver, "saver"}, {kPublishInstaller, "installer"}};

// The file as "out/name" or "private/name", with "(missing)" when a step is
// handed a file that is not there.
std::string Where(const Path& file, const fs::path& outFolder, bool mustExist = true)
{
    // An output or movie path that was never set shows up in the log as "(none)", so a step that
    // is handed no movie fails the comparison with a readable line.
    if (file.IsEmpty())
        return "(none)";
    // The comparison is between parent folders, so the file itself need not exist. A private
    // temporary path is requested merely to learn its folder. The output folder is compared first,
    // and a file in neither place keeps its full folder in the text, which makes the log line
    // differ from the expected one and shows where the file went.
    const fs::path p = Narrow(file.GetText());
    Path privateFile;
    privateFile.MakeTempPath(L"x", true);
    const fs::path privateFolder = Narrow(privateFile.GetText());
    const std::string place = p.parent_path() == outFolder ? "out/"
        : p.parent_path() == privateFolder.parent_path()   ? "private/"
                                                           : p.parent_path().string() + "/";
    // Build callbacks pass false for mustExist, because they log the target before they write it.
    // Steps keep the default: a movie that was removed too early then reads, for example,
    // "out/Untitled__.swf(missing)" and fails the scenario.
    return place + p.filename().string() + (!mustExist || fs::exists(p) ? "" : "(missing)");
}

// Set by SetUp to "out" in the test's scratch folder. It is a global because the build and check
// callbacks, the steps and AlertKeys are free functions without access to the fixture. SetUp only
// names the folder; Run or the test itself creates it.
fs::path g_out;

// Writes a small movie: header, one frame, end.
bool WriteMovie(const Path& target, bool quickTime, void* argument, std::wstring*)
{
    // The argument is the pointer given to SetBuildCallback: Run passes its own buildFails flag,
    // other tests pass nullptr, which means the build succeeds. The flag is read at call time, so
    // it has to live until Publish returns.
    const bool fails = argument != nullptr && *static_cast<bool*>(argument);
    g_log.push_back("build " + Where(target, g_out, false) + (quickTime ? " qt" : "") + (fails ? " fails" : ""));
    // A failing build leaves no file and gives no reason through the last parameter. That is why
    // the scenarios with buildFails expect the bare "alert 8010/8011", without the " + " part
    // AlertKeys adds for a second line.
    if (fails)
        return false;
    // The array is 17 bytes long. ScreenSaverThroughTheRun compares the size of the movie inside
    // the finished bundle with that number, so a change of length here has to be carried over
    // there.
    static const unsigned char kMovie[] = {'F', 'W', 'S', 6, 17, 0, 0, 0, 0x00, 0x00, 12, 1, 0, 0x40, 0x00, 0x00, 0x00};
    std::ofstream(Narrow(target.GetText()), std::ios::binary)
        .write(reinterpret_cast<const char*>(kMovie), sizeof kMovie);
    return true;
}

// The project's check before the run makes any file: logged with what
// the output folder holds then, and refused while g_checkRefuses says so,
// as the main window refuses a project that needs more characters than a
// movie holds.
bool g_checkRefuses = false;
// Takes the place of the project's own check and is only passed to SetBuildCallback when a
// scenario sets checked. The line it logs is "check" followed by the names found, so "check
// Untitled.swf" proves that the old movie was there and that no "Untitled__.swf" had been made
// yet.
bool CheckMovie(void*, std::wstring* why)
{
    std::vector<std::string> names;
    // With an error code the iterator of an output folder that cannot be read yields no entries
    // instead of throwing through Publish. The line then is the bare "check".
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(g_out, ec))
        names.push_back(e.path().filename().string());
    // A directory iterator gives its entries in no fixed order, so the names are sorted before
    // they go into a line that is compared as text.
    std::sort(names.begin(), names.end());
    std::string line = "check";
    for (const std::string& name : names)
        line += " " + name;
    // And what the private folder holds, where a run makes its movie when
    // none goes into the output folder.
    Path probe;
    // Where no private folder can be had, this adds nothing. Otherwise a movie made too early
    // would appear as " private/_tmppblsh.swf" and break the expected line, which in the scenarios
    // names files of the output folder only.
    if (probe.MakeTempPath(L"probe", true))
        for (const auto& e : fs::directory_iterator(fs::path(Narrow(probe.GetText())).parent_path(), ec))
            line += " private/" + e.path().filename().string();
    g_log.push_back(line);
    // The reason has a colon after "can hold". AlertKeys cuts the second line there, so the
    // scenarios expect the text up to that point and not the counts behind it.
    if (g_checkRefuses)
        *why = L"The movie needs more than the 65535 characters a movie can hold: with its 3 texts it would need "
               L"75,004, and only its first 2 texts fit in one movie.";
    return !g_checkRefuses;
}

template <PublishOutput Output> bool RecordingStep(PublishTargets& targets, publish_data& settings, bool replace)
{
    std::string line = "step " + g_stepNames[Output] + " from " + Where(targets.movie, g_out);
    // The QuickTime step can be given a second movie. With uncompressed video the run builds one
    // of its own and the line reads "from out/Untitled.swf source private/_tmppblsh2.swf"; without
    // it both places name the same file.
    if (Output == kPublishQuickTime)
        line += " source " + Where(targets.quicktime_source, g_out);
    // The saver and the installer have their movie in settings.saver.swf. Logging it shows that
    // the run filled it in before these steps: "saver out/Untitled__.swf", or "saver
    // private/_tmppblsh.swf" when the outputs that share a movie were all declined.
    if (Output == kPublishScreenSaver || Output == kPublishInstaller)
        line += " saver " + Where(settings.saver.swf, g_out);
    if (replace)
        line += " replace";
    const bool fails = g_failing.count(Output) != 0;
    g_log.push_back(line + (fails ? " fails" : ""));
    // A failing step returns before it writes, so its output is absent from the scenario's after
    // list. The failure text of the targets stays untouched, and the alert consists of the
    // output's own message alone, as in "alert 8010/8012".
    if (fails)
        return false;
    // The page is written by the real code even here, because ThePageNamesTheMovieOutput reads the
    // page back to see which movie it names. The other outputs get a small text file in place of
    // their real content.
    if (Output == kPublishHtml)
        return publish_data::PublishHtml(targets, settings, replace);
    Path target;
    // OutputTarget gives the path without ".app" for the installer: the scenario with an old
    // installer ends with both "Untitled_Installer", written here, and the untouched
    // "Untitled_Installer.app". The real writer's result is looked at in InstallerThroughTheRun.
    settings.OutputTarget(Output, target);
    std::ofstream(Narrow(target.GetText())) << g_stepNames[Output];
    return true;
}

// One row for each output that has a writer after the movie, in the order the scenarios' logs
// expect the steps. The last member is the reason shown when the function is null, as
// kStepsWithoutMacProjector uses it; with a function present it stays null.
const PublishStep kRecordingSteps[kPublishStepCount] = {
    {kPublishHtml, RecordingStep<kPublishHtml>, nullptr},
    {kPublishMacProjector, RecordingStep<kPublishMacProjector>, nullptr},
    {kPublishWinProjector, RecordingStep<kPublishWinProjector>, nullptr},
    {kPublishQuickTime, RecordingStep<kPublishQuickTime>, nullptr},
    {kPublishScreenSaver, RecordingStep<kPublishScreenSaver>, nullptr},
    {kPublishInstaller, RecordingStep<kPublishInstaller>, nullptr},
};

// The alert's keys found back from its texts.
std::string AlertKeys(const AlertInfo& info)
{
    // Turns an alert back into numbers, so the scenarios don't depend on the wording of the
    // localized texts. The title gives the first number: "8010" for the failures and "8017" for
    // the closing notes. Both sides go through LocalizedOrKey and so see the same source of texts.
    std::string keys;
    for (std::int32_t key = 8010; key <= 8025; ++key)
        if (info.title == ui::LocalizedOrKey(key))
            keys = std::to_string(key);
    // Worked through for a refused page: the title matches 8010, the message starts with the text
    // of 8012, and what remains is a line break and the reason. The result is "8010/8012 + " and
    // the reason up to its first colon. A remainder of "\nPublished:\n..." has its colon at index
    // 10, so nine characters from index 1 are taken: "Published".
    std::wstring rest = info.message;
    for (std::int32_t key = 8010; key <= 8025; ++key) {
        // A text that names a folder matches only when it names the output
        // folder.
        const std::wstring text = AlertBox::Format(ui::LocalizedOrKey(key), {Wide(g_out.string())});
        // A match must end where the message ends or at a line break. Without that a text that
        // happens to be the beginning of a longer one would be taken for it, and the rest of the
        // sentence would be reported as a second line.
        if (rest.compare(0, text.size(), text) == 0 && (rest.size() == text.size() || rest[text.size()] == L'\n')) {
            keys += "/" + std::to_string(key);
            // Cutting the matched text off leaves only the second line, if there is one. The loop
            // has to stop here: the message holds one numbered text, and going on would compare
            // the remaining keys with the reason.
            rest.erase(0, text.size());
            break;
        }
    }
    // A second line up to its first colon: what went wrong, without the
    // details.
    return keys + (rest.empty() ? "" : " + " + Narrow(rest.substr(1, rest.find(L':') - 1)));
}

// The tables fill this with designated initializers, which C++ accepts only in the order of the
// declaration. A new field can go anywhere, but moving an existing one breaks the tables. The
// defaults describe a run that succeeds, so a scenario names only what differs from that.
struct Scenario {
    const char* what;
    // An empty set is a case of its own: the run shows "alert 8010/8016" and still counts as a
    // success, since the scenario leaves result at true.
    std::set<PublishOutput> selected;
    // Run makes a real old installer bundle for a name that ends in ".app" and a text file "old
    // <name>" for any other. "Untitled.saver" therefore becomes a plain file, which is what the
    // scenario with a file in the bundle's place wants.
    std::vector<std::string> existing; // files in the output folder before the run
    // A name that is asked about but not listed is answered with Replace. Listing it with
    // "Replace" changes nothing in the run and only makes the scenario easier to read.
    std::map<std::string, std::string> answers; // file name asked about → button
    std::set<PublishOutput> failing;
    bool buildFails = false;
    // Called last, after the output folder is filled and the settings have their folder, callback
    // and outputs. It can therefore override any of these, and it can put links, folders or a
    // read-only state into the output folder that Run would otherwise clear away or trip over.
    std::function<void(publish_data&)> setup;
    bool checked = false; // the project is checked before the run makes a file
    bool checkRefuses = false;
    // What Publish must return. Declining a file is not a failure: runs that keep some or even
    // every file they asked about are expected to return true.
    bool result = true;
    std::vector<std::string> log;
    // Compared with a sorted list of names, so the entries have to stand in byte order: "Untitled"
    // before "Untitled.html", and that before "Untitled_Installer.app", because a dot sorts before
    // an underscore. Links and folders are listed by name like files.
    std::vector<std::string> after; // the output folder's files afterwards
    // Set to false by Everything for a repeated run, which has to find the outputs of the run
    // before it.
    bool fresh = true; // the run starts from an empty output folder
};

// Drives publish_data::Publish from the first question to the closing note. The steps are the
// recording ones unless a test installs others, the windows are answered by scripts queued
// beforehand, and Run compares the log, the output folder and the private folder with the
// scenario.
class PipelineTest : public ScratchTest {
protected:
    void SetUp() override
    {
        // The base class has to go first, since the scratch folder dir_ is used below for g_out.
        // TearDown runs the other way round and leaves the scratch folder to the end.
        ScratchTest::SetUp();
        toolbox::Reset();
        ResetNibRef();
        ui::SetLocalizedSource(nullptr);
        // An assertion and not an expectation, because the tests dereference the parent's window
        // pointer when they call Publish.
        ASSERT_TRUE(parent_.Create(100, 100, 400, 300, kWindowFlagShow, nullptr));
        g_out = dir_ / "out";
        // The table is a global setting of the publish code. Tests that want the real writers set
        // nullptr after this, and TearDown sets nullptr whatever the test had chosen, so no table
        // leaks into tests outside this fixture.
        SetPublishStepsForTests(kRecordingSteps);
    }
    void TearDown() override
    {
        SetPublishStepsForTests(nullptr);
        // Scripts that were not used up are dropped first. Some hold references to local variables
        // of a test that has ended, so none of them may run any more.
        Headless().Clear();
        parent_.Destroy();
        toolbox::Reset();
        ScratchTest::TearDown();
    }

    // What the private folder holds; nothing where none can be had.
    static std::vector<std::string> PrivateFiles()
    {
        // The folder is found through a temporary path in it, as in Where. Run calls this before
        // and after a publish and compares the two lists, so files left there by something else
        // don't disturb the test, while a forgotten "_tmppblsh.swf" does.
        Path probe;
        if (!probe.MakeTempPath(L"probe", true))
            return {};
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(Narrow(probe.GetText())).parent_path(), ec))
            names.push_back(e.path().filename().string());
        // Sorted because two walks over the same folder need not give the same order, and the
        // lists are compared element by element.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Answers every sheet and alert the run shows, logging what it was.
    void ScriptAnswers(const std::map<std::string, std::string>& answers)
    {
        // Each script deals with one window, so several are queued. The longest run of these tests
        // asks seven questions and shows one note, which makes eight; the rest are removed by
        // Headless().Clear() after Publish. The scripts copy the answers, since they run after
        // this function has returned.
        for (int i = 0; i < 16; ++i)
            Headless().Script([answers] {
                WindowRef front = FrontWindow();
                ASSERT_NE(front, nullptr);
                // Only the replace question has a "Don't Replace" button, so finding it tells a
                // question from an alert. The question must be a sheet, while an alert is not held
                // to a window class here.
                if (ControlRef keep = FindControlByText(front, ControlKind::PushButton, L"Don't Replace")) {
                    EXPECT_EQ(front->window_class, WindowClass::Sheet);
                    std::string asked;
                    for (auto& c : front->controls)
                        if (c->kind == ControlKind::StaticText) {
                            // The file name stands between the first two straight quotes of the
                            // text: with the quotes at 3 and 16 the name is the 12 characters from
                            // index 4, such as "Untitled.swf". The loop overwrites the name for
                            // each static text, so the last one in the window decides.
                            const std::string text = Narrow(c->text);
                            const std::size_t open = text.find('"');
                            asked = text.substr(open + 1, text.find('"', open + 1) - open - 1);
                        }
                    const auto answer = answers.find(asked);
                    // The default answer keeps the tables short. The chosen button goes into the
                    // log together with the name, so a scenario checks both which files were asked
                    // about and in which order.
                    const std::string button = answer == answers.end() ? "Replace" : answer->second;
                    g_log.push_back("ask " + asked + ": " + button);
                    ClickControl(
                        button == "Replace" ? FindControlByText(front, ControlKind::PushButton, L"Replace") : keep);
                    return;
                }
                AlertInfo info;
                // A window that is neither the question nor an alert stops the script here.
                // Publish is expected to show nothing else.
                ASSERT_TRUE(GetAlertInfo(front, &info));
                // A note closes a run that went through; every other alert kind is logged as
                // "alert". A run that ended with the right text but the wrong kind would therefore
                // still fail the comparison.
                g_log.push_back(std::string(info.kind == AlertKind::Note ? "note " : "alert ") + AlertKeys(info));
                ClickControl(FindControlByText(front, ControlKind::PushButton, L"OK"));
            });
    }

    // Answers the replace questions (Replace, but for the names the answers
    // keep) and records each alert's whole text, a note's as it is.
    void ScriptNotes(std::vector<std::string>& notes, const std::map<std::string, std::string>& answers = {})
    {
        // Four scripts are enough for the tests that use this: at most two questions and one
        // closing note. The notes vector is captured by reference, so it must be declared before
        // the scripts are queued and outlive them; the callers clear the queue before it goes out
        // of scope.
        for (int i = 0; i < 4; ++i)
            Headless().Script([&notes, answers] {
                WindowRef front = FrontWindow();
                if (ControlRef keep = FindControlByText(front, ControlKind::PushButton, L"Don't Replace")) {
                    std::string asked;
                    // Here the map is searched the other way round, for one of its names in quotes
                    // within the text. Being listed is what counts: a listed file is kept and any
                    // other is replaced, without a look at the button given for it.
                    for (auto& control : front->controls)
                        if (control->kind == ControlKind::StaticText && asked.empty())
                            for (const auto& [name, button] : answers)
                                if (Narrow(control->text).find("\"" + name + "\"") != std::string::npos)
                                    asked = name;
                    ClickControl(asked.empty() ? FindControlByText(front, ControlKind::PushButton, L"Replace") : keep);
                    return;
                }
                AlertInfo info;
                ASSERT_TRUE(GetAlertInfo(front, &info));
                // The prefix makes a failure visible in the comparison: an error alert with the
                // expected words would still not equal the expected note.
                notes.push_back((info.kind == AlertKind::Note ? "" : "(not a note) ") + Narrow(info.message));
                ClickControl(FindControlByText(front, ControlKind::PushButton, L"OK"));
            });
    }

    // Prepares the output folder, the settings and the scripts, publishes once, and compares four
    // things: the return value, the log, the names in the output folder, and the private folder
    // before and after. Tests call it again and again on the same folder, so it must not depend on
    // what the last call left, except when fresh is false.
    void Run(const Scenario& s)
    {
        SCOPED_TRACE(s.what);
        // An earlier scenario may have made the folder read-only. Its write permission has to come
        // back before remove_all, which otherwise could not delete the entries in it.
        if (fs::exists(g_out))
            LockFolder(g_out, false);
        // With fresh at false the outputs of the previous run stay. create_directories accepts a
        // folder that already exists, so the line after this serves both cases.
        if (s.fresh)
            fs::remove_all(g_out);
        fs::create_directories(g_out);
        for (const std::string& name : s.existing) {
            if (fs::path(name).extension() == ".app")
                installertest::MakeOldInstallerBundle(g_out / name);
            else
                std::ofstream(g_out / name) << "old " << name;
        }
        // Taken before the settings and the setup exist, so that anything the run puts into the
        // private folder and doesn't remove shows up as a difference.
        const std::vector<std::string> privateBefore = PrivateFiles();

        publish_data settings;
        settings.SetOutputFolder(Path(Wide(g_out.string())));
        // A copy, because the callback's argument is a non-const pointer and the scenario is
        // const. It lives in this function's frame, which outlasts the call of Publish that reads
        // it.
        bool buildFails = s.buildFails;
        settings.SetBuildCallback(WriteMovie, &buildFails, s.checked ? CheckMovie : nullptr);
        g_checkRefuses = s.checkRefuses;
        for (PublishOutput o : s.selected)
            settings.SetPublish(o, true);
        // Setup comes after the defaults and the selection so that it has the last word, for
        // example when it takes the build callback away again to see what the run does without
        // one.
        if (s.setup)
            s.setup(settings);
        // Cleared only now, after setup, so the comparison below covers the run itself and nothing
        // that came before it.
        g_log.clear();
        g_failing = s.failing;
        ScriptAnswers(s.answers);
        PublishTargets targets;
        EXPECT_EQ(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr()), s.result);
        // Unused scripts would otherwise answer the windows of the next scenario with this one's
        // answers.
        Headless().Clear();
        EXPECT_EQ(g_log, s.log);

        std::vector<std::string> after;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(g_out, ec))
            after.push_back(e.path().filename().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, s.after);
        EXPECT_EQ(PrivateFiles(), privateBefore) << "the private folder holds nothing the run made";
        // This looks only at regular files the scenario explicitly answers with something other
        // than Replace. The content "old <name>" was written above, so a file that was rewritten
        // under the same name is caught although the list of names is the same.
        for (const std::string& name : s.existing)
            if (fs::is_regular_file(g_out / name) && s.answers.count(name) && s.answers.at(name) != "Replace")
                EXPECT_EQ(Slurp(g_out / name), "old " + name) << "declined files stay as they were";
    }

    Window parent_;
};

TEST_F(PipelineTest, Scenarios)
{
    const std::string dontReplace = "Don't Replace";
    // "Untitled__.swf" is the run's own movie, made when the SWF output is not written. Taken
    // names are passed over: with "Untitled__.swf" and "Untitled__0.swf" present it becomes
    // "Untitled__1.swf". Only when the Mac projector, the Windows projector and QuickTime are all
    // selected and all declined is the movie made as "_tmppblsh.swf" in the private folder.
    // Neither kind may appear in an after list.
    const Scenario scenarios[] = {
        {.what = "nothing selected", .log = {"alert 8010/8016"}},
        {.what = "FLV alone counts as selected but is never written",
            .selected = {kPublishFlv},
            .log = {"build out/Untitled__.swf", "note 8017/8018"}},
        {.what = "only HTML",
            .selected = {kPublishHtml},
            .log = {"build out/Untitled__.swf", "step html from out/Untitled__.swf", "note 8017/8018"},
            .after = {"Untitled.html"}},
        {.what = "SWF present and declined, a projector selected",
            .selected = {kPublishSwf, kPublishMacProjector},
            .existing = {"Untitled.swf"},
            .answers = {{"Untitled.swf", dontReplace}},
            .log = {"ask Untitled.swf: Don't Replace", "build out/Untitled__.swf", "step mac from out/Untitled__.swf",
                "note 8017/8022 + Published"},
            .after = {"Untitled", "Untitled.swf"}},
        {.what = "SWF present and replaced",
            .selected = {kPublishSwf, kPublishHtml},
            .existing = {"Untitled.swf", "Untitled.html"},
            .answers = {{"Untitled.swf", "Replace"}},
            .log = {"ask Untitled.swf: Replace", "ask Untitled.html: Replace", "build out/Untitled.swf",
                "step html from out/Untitled.swf replace", "note 8017/8018"},
            .after = {"Untitled.html", "Untitled.swf"}},
        {.what = "the unique name skips taken ones",
            .selected = {kPublishWinProjector},
            .existing = {"Untitled__.swf", "Untitled__0.swf"},
            .log = {"build out/Untitled__1.swf", "step win from out/Untitled__1.swf", "note 8017/8018"},
            .after = {"Untitled.exe", "Untitled__.swf", "Untitled__0.swf"}},
        {.what = "the saver from the private movie when the three are declined",
            .selected = {kPublishScreenSaver, kPublishMacProjector, kPublishWinProjector, kPublishQuickTime},
            .existing = {"Untitled", "Untitled.exe", "Untitled.mov"},
            .answers = {{"Untitled", dontReplace}, {"Untitled.exe", dontReplace}, {"Untitled.mov", dontReplace}},
            .log = {"ask Untitled: Don't Replace", "ask Untitled.exe: Don't Replace", "ask Untitled.mov: Don't Replace",
                "build private/_tmppblsh.swf", "step saver from private/_tmppblsh.swf saver private/_tmppblsh.swf",
                "note 8017/8022 + Published"},
            .after = {"Untitled", "Untitled.exe", "Untitled.mov", "Untitled.saver"}},
        {.what = "both projectors declined while QuickTime goes ahead",
            .selected = {kPublishMacProjector, kPublishWinProjector, kPublishQuickTime},
            .existing = {"Untitled", "Untitled.exe"},
            .answers = {{"Untitled", dontReplace}, {"Untitled.exe", dontReplace}},
            .log = {"ask Untitled: Don't Replace", "ask Untitled.exe: Don't Replace", "build out/Untitled__.swf",
                "step qt from out/Untitled__.swf source out/Untitled__.swf", "note 8017/8022 + Published"},
            .after = {"Untitled", "Untitled.exe", "Untitled.mov"}},
        {.what = "the installer is asked about as an application",
            .selected = {kPublishInstaller},
            .existing = {"Untitled_Installer.app"},
            .log = {"ask Untitled_Installer.app: Replace", "build out/Untitled__.swf",
                "step installer from out/Untitled__.swf saver out/Untitled__.swf replace", "note 8017/8018"},
            .after = {"Untitled_Installer", "Untitled_Installer.app"}},
        {.what = "QuickTime video gets its own movie",
            .selected = {kPublishSwf, kPublishQuickTime},
            .setup = [](publish_data& d) { d.quicktime.export_uncompressed_video = true; },
            .log = {"build out/Untitled.swf", "build private/_tmppblsh2.swf qt",
                "step qt from out/Untitled.swf source private/_tmppblsh2.swf", "note 8017/8018"},
            .after = {"Untitled.mov", "Untitled.swf"}},
        {.what = "a failing page after the movie",
            .selected = {kPublishSwf, kPublishHtml, kPublishMacProjector},
            .failing = {kPublishHtml},
            .result = false,
            .log = {"build out/Untitled.swf", "step html from out/Untitled.swf fails", "alert 8010/8012"},
            .after = {"Untitled.swf"}},
        {.what = "a failing Windows projector",
            .selected = {kPublishHtml, kPublishMacProjector, kPublishWinProjector, kPublishScreenSaver},
            .failing = {kPublishWinProjector},
            .result = false,
            .log = {"build out/Untitled__.swf", "step html from out/Untitled__.swf", "step mac from out/Untitled__.swf",
                "step win from out/Untitled__.swf fails", "alert 8010/8014"},
            .after = {"Untitled", "Untitled.html"}},
        {.what = "a failing build of the SWF output",
            .selected = {kPublishSwf, kPublishHtml},
            .buildFails = true,
            .result = false,
            .log = {"build out/Untitled.swf fails", "alert 8010/8011"}},
        {.what = "a failing build of the run's own movie",
            .selected = {kPublishHtml},
            .buildFails = true,
            .result = false,
            .log = {"build out/Untitled__.swf fails", "alert 8010/8011"}},
        {.what = "a failing build of the private movie",
            .selected = {kPublishScreenSaver, kPublishMacProjector, kPublishWinProjector, kPublishQuickTime},
            .existing = {"Untitled", "Untitled.exe", "Untitled.mov"},
            .answers = {{"Untitled", dontReplace}, {"Untitled.exe", dontReplace}, {"Untitled.mov", dontReplace}},
            .buildFails = true,
            .result = false,
            .log = {"ask Untitled: Don't Replace", "ask Untitled.exe: Don't Replace", "ask Untitled.mov: Don't Replace",
                "build private/_tmppblsh.swf fails", "alert 8010/8011"},
            .after = {"Untitled", "Untitled.exe", "Untitled.mov"}},
        {.what = "no build callback",
            .selected = {kPublishSwf},
            .setup = [](publish_data& d) { d.SetBuildCallback(nullptr, nullptr); },
            .result = false,
            .log = {"alert 8010/8011"}},
        {.what = "a name that leaves the output folder",
            .selected = {kPublishSwf, kPublishHtml},
            .setup = [](publish_data& d) { d.SetHtmlFileName(L"../page.html"); },
            .result = false,
            .log = {"alert 8010/8012 + \u201c../page.html\u201d cannot be used as a file name"}},
        {.what = "an empty movie name, with only the page selected",
            .selected = {kPublishHtml},
            .setup = [](publish_data& d) { d.SetSwfFileName(L""); },
            .result = false,
            .log = {"alert 8010/8011 + \u201c\u201d cannot be used as a file name"}},
        {.what = "a hidden page name is refused before anything is asked or written",
            .selected = {kPublishSwf, kPublishHtml},
            .existing = {".bashrc", "Untitled.swf"},
            .answers = {{".bashrc", dontReplace}, {"Untitled.swf", dontReplace}},
            .setup = [](publish_data& d) { d.SetHtmlFileName(L".bashrc"); },
            .result = false,
            .log = {"alert 8010/8012 + \u201c.bashrc\u201d cannot be used as a file name"},
            .after = {".bashrc", "Untitled.swf"}},
        {.what = "a hidden projector name",
            .selected = {kPublishMacProjector},
            .setup = [](publish_data& d) { d.SetMacProjectorFileName(L".profile"); },
            .result = false,
            .log = {"alert 8010/8013 + \u201c.profile\u201d cannot be used as a file name"}},
        {.what = "two outputs of one name are refused before anything is asked",
            .selected = {kPublishMacProjector, kPublishWinProjector},
            .existing = {"Untitled.exe"},
            .setup = [](publish_data& d) { d.SetMacProjectorFileName(L"Untitled.exe"); },
            .result = false,
            .log = {"alert 8010/8014 + \u201cUntitled.exe\u201d is also the name of the Mac projector"},
            .after = {"Untitled.exe"}},
        // A project file may hold a size of the user's own that makes no page
        // or movie: the run stops before anything is asked or written, in
        // the words Publish Settings refuse it with.
        {.what = "a page's own size in per cent that makes no page",
            .selected = {kPublishSwf, kPublishHtml},
            .existing = {"Untitled.html"},
            .setup =
                [](publish_data& d) {
                    // The type has to be set along with the number. The last of the size scenarios
                    // leaves it at its default, and the same width of -5 is then not looked at.
                    d.html.dimension_type = kHtmlPercent;
                    d.html.width = -5;
                },
            .result = false,
            .log = {"alert 8010/8012 + The value of \u201cHTML width\u201d must lie between 1 and 32767 percent."},
            .after = {"Untitled.html"}},
        {.what = "a page's own height in pixels beyond what a browser draws",
            .selected = {kPublishHtml},
            .setup =
                [](publish_data& d) {
                    // 40000 lies above the upper bound of 32767 that the alert names, while the
                    // scenario before this one goes below the lower bound of 1. The two also
                    // differ in the unit, per cent and pixels, that the alert must name.
                    d.html.dimension_type = kHtmlPixels;
                    d.html.height = 40000;
                },
            .result = false,
            .log = {"alert 8010/8012 + The value of \u201cHTML height\u201d must lie between 1 and 32767 pixels."}},
        {.what = "a size that matches the movie, or of an output not selected, is not looked at",
            .selected = {kPublishSwf, kPublishHtml},
            .setup =
                [](publish_data& d) {
                    // Two values that would be refused elsewhere: the page takes the movie's size,
                    // so its width is ignored, and QuickTime is not selected, so its zero width
                    // doesn't count. The run has to succeed and write the page.
                    d.html.width = -5;
                    d.quicktime.match_movie_dimensions = false;
                    d.quicktime.width = 0;
                },
            .log = {"build out/Untitled.swf", "step html from out/Untitled.swf", "note 8017/8018"},
            .after = {"Untitled.html", "Untitled.swf"}},
        {.what = "the installer's bundle name counts",
            .selected = {kPublishHtml, kPublishInstaller},
            .setup = [](publish_data& d) { d.SetHtmlFileName(L"Untitled_Installer.app"); },
            .result = false,
            .log = {"alert 8010/8020 + \u201cUntitled_Installer.app\u201d is also the name of the HTML page"}},
        {.what = "a base name of 127 characters keeps every suffix, so the names stay apart",
            .selected = {kPublishMacProjector, kPublishWinProjector, kPublishInstaller},
            .setup =
                [](publish_data& d) {
                    // All three names end up 127 characters long at most by cutting the base and
                    // not the suffix: 123 and ".exe", 117 and "_Installer", and the full 127 for
                    // the Mac projector. Cutting the finished name instead would turn ".exe" off
                    // and make both projectors collide. The run's movie is built from 123
                    // characters, with "__" before its extension.
                    d.SetUseDefaultNames(true);
                    d.SetBaseName(std::wstring(127, L'x').c_str());
                },
            .log
            = {"build out/" + std::string(123, 'x') + "__.swf", "step mac from out/" + std::string(123, 'x') + "__.swf",
                "step win from out/" + std::string(123, 'x') + "__.swf",
                "step installer from out/" + std::string(123, 'x') + "__.swf saver out/" + std::string(123, 'x')
                    + "__.swf",
                "note 8017/8018"},
            .after = {std::string(117, 'x') + "_Installer", std::string(123, 'x') + ".exe", std::string(127, 'x')}},
        {.what = "a project the movie cannot hold is refused before any file of the run is made",
            .selected = {kPublishHtml, kPublishMacProjector},
            .checked = true,
            .checkRefuses = true,
            .result = false,
            .log = {"check", "alert 8010/8011 + The movie needs more than the 65535 characters a movie can hold"}},
        {.what = "the movie output is checked after the questions, before it is written",
            .selected = {kPublishSwf, kPublishHtml},
            .existing = {"Untitled.swf"},
            .answers = {{"Untitled.swf", "Replace"}},
            .checked = true,
            .checkRefuses = true,
            .result = false,
            .log = {"ask Untitled.swf: Replace", "check Untitled.swf",
                "alert 8010/8011 + The movie needs more than the 65535 characters a movie can hold"},
            .after = {"Untitled.swf"}},
        {.what = "and before the private movie is made",
            .selected = {kPublishScreenSaver, kPublishMacProjector, kPublishWinProjector, kPublishQuickTime},
            .existing = {"Untitled", "Untitled.exe", "Untitled.mov"},
            .answers = {{"Untitled", dontReplace}, {"Untitled.exe", dontReplace}, {"Untitled.mov", dontReplace}},
            .checked = true,
            .checkRefuses = true,
            .result = false,
            .log = {"ask Untitled: Don't Replace", "ask Untitled.exe: Don't Replace", "ask Untitled.mov: Don't Replace",
                "check Untitled Untitled.exe Untitled.mov",
                "alert 8010/8011 + The movie needs more than the 65535 characters a movie can hold"},
            .after = {"Untitled", "Untitled.exe", "Untitled.mov"}},
        {.what = "a project that fits is built as before",
            .selected = {kPublishSwf, kPublishHtml},
            .checked = true,
            .log = {"check", "build out/Untitled.swf", "step html from out/Untitled.swf", "note 8017/8018"},
            .after = {"Untitled.html", "Untitled.swf"}},
        {.what = "the names of outputs that are not written are not checked",
            .selected = {kPublishSwf, kPublishF4v},
            .setup = [](publish_data& d) { d.SetQuickTimeFileName(L".."); },
            .log = {"build out/Untitled.swf", "note 8017/8018"},
            .after = {"Untitled.swf"}},
    };
    // One fixture serves the whole table. Run empties the folder for each entry, and its trace
    // prints the entry's description beside a failed comparison.
    for (const Scenario& s : scenarios)
        Run(s);
}

// The page names the movie output's file, never the file the run built in
// its place: the movie's own name when it is written, the same name when
// it is declined or not selected and a temporary movie stands in for it.
TEST_F(PipelineTest, ThePageNamesTheMovieOutput)
{
    const std::string dontReplace = "Don't Replace";
    // Each case adds the movie name the page must hold. The logs show that the file really built
    // differs in three of the four cases, for example "clip__.swf" built and "clip.swf" named.
    const struct {
        Scenario run;
        std::string named;
    } cases[] = {
        {{.what = "the page alone",
             .selected = {kPublishHtml},
             .log = {"build out/Untitled__.swf", "step html from out/Untitled__.swf", "note 8017/8018"},
             .after = {"Untitled.html"}},
            "Untitled.swf"},
        {{.what = "the page with the movie",
             .selected = {kPublishSwf, kPublishHtml},
             .log = {"build out/Untitled.swf", "step html from out/Untitled.swf", "note 8017/8018"},
             .after = {"Untitled.html", "Untitled.swf"}},
            "Untitled.swf"},
        {{.what = "the page with the movie declined",
             .selected = {kPublishSwf, kPublishHtml},
             .existing = {"Untitled.swf"},
             .answers = {{"Untitled.swf", dontReplace}},
             .log = {"ask Untitled.swf: Don't Replace", "build out/Untitled__.swf", "step html from out/Untitled__.swf",
                 "note 8017/8022 + Published"},
             .after = {"Untitled.html", "Untitled.swf"}},
            "Untitled.swf"},
        {{.what = "the page alone, the movie named by the user",
             .selected = {kPublishHtml},
             .setup = [](publish_data& d) { d.SetSwfFileName(L"clip.swf"); },
             .log = {"build out/clip__.swf", "step html from out/clip__.swf", "note 8017/8018"},
             .after = {"Untitled.html"}},
            "clip.swf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.run.what);
        Run(c.run);
        const std::string page = Slurp(g_out / "Untitled.html");
        std::vector<std::string> named;
        // The page names the movie in two places, the PARAM and the EMBED. Both are read and must
        // agree, since each is checked against the same name below.
        for (const std::string opener : {"<PARAM NAME=movie VALUE=\"", "<EMBED src=\""}) {
            const std::size_t at = page.find(opener);
            // An assertion, because the position is used for the arithmetic that follows; the
            // whole page is printed when the opener is missing.
            ASSERT_NE(at, std::string::npos) << page;
            // The value starts right after the opener, whose last character is the quote, and runs
            // to the next quote: from `<EMBED src="Untitled.swf"` this takes "Untitled.swf".
            const std::size_t from = at + opener.size();
            named.push_back(page.substr(from, page.find('"', from) - from));
        }
        EXPECT_EQ(named, (std::vector<std::string>{c.named, c.named}));
    }
}

// A file the user keeps is left as it was, to the byte and to its time,
// and the closing note names it as kept, not as published.
TEST_F(PipelineTest, TheNoteNamesWhatWasKept)
{
    const fs::path page = g_out / "Grüße.html";
    const fs::path movie = g_out / "Grüße.swf";
    // Built through Path in the same way as the settings' output folder, so that the expected text
    // spells the folder as the note does, whatever form the scratch folder's name has.
    const std::string folder = Narrow(Path(Wide(g_out.string())).GetFullPath());
    const struct {
        const char* what;
        std::vector<fs::path> existing;
        std::map<std::string, std::string> answers;
        std::string note;
    } cases[] = {
        {"the page kept, the movie published", {page}, {{"Grüße.html", "Don't Replace"}},
            "The selected formats were published to " + folder
                + ", but for the files you chose to keep.\nPublished:\nGrüße.swf\n"
                  "Kept as they were, not replaced:\nGrüße.html"},
        {"both kept", {page, movie}, {{"Grüße.html", "Don't Replace"}, {"Grüße.swf", "Don't Replace"}},
            "Nothing was published to " + folder
                + ": the files you were asked about were kept as they were.\n"
                  "Kept as they were, not replaced:\nGrüße.swf\nGrüße.html"},
        {"both replaced", {page, movie}, {}, "Every selected format was published to " + folder},
    };
    // A fixed time for the old files, so a file that was written again gets a different one. Only
    // equality matters below, not which date this is on the file clock.
    const auto old = fs::file_time_type(std::chrono::seconds(1700000000));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(g_out);
        fs::create_directories(g_out);
        for (const fs::path& file : c.existing) {
            // The line break of two characters and a byte that is not valid UTF-8 would not
            // survive a copy that went through text conversion. The space after \xff is needed: a
            // "b" directly behind it would be read as another hex digit.
            std::ofstream(file, std::ios::binary) << "old\r\n\xff bytes";
            // Set after the stream of the line above has been closed at the end of its statement;
            // closing it later would move the time again.
            fs::last_write_time(file, old);
        }
        publish_data settings;
        settings.SetOutputFolder(Path(Wide(g_out.string())));
        settings.SetBuildCallback(WriteMovie, nullptr);
        settings.SetUseDefaultNames(true);
        settings.SetBaseName(L"Grüße");
        settings.SetPublishSwf(true);
        settings.SetPublishHtml(true);
        std::vector<std::string> notes;
        ScriptNotes(notes, c.answers);
        PublishTargets targets;
        EXPECT_TRUE(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr()));
        Headless().Clear();
        EXPECT_EQ(notes, std::vector<std::string>{c.note});
        for (const fs::path& file : c.existing) {
            // A file is kept when the case has an answer for it, as ScriptNotes reads the map. The
            // two checks compare with this flag in both directions: a kept file must be unchanged
            // in bytes and time, and a replaced one must have changed in both.
            const bool kept = c.answers.count(file.filename().string()) != 0;
            EXPECT_EQ(Slurp(file) == "old\r\n\xff bytes", kept) << file;
            EXPECT_EQ(fs::last_write_time(file) == old, kept) << file;
        }
    }
}

// Whatever stands at an output's name is asked about, a link whose target
// is gone included, and a link is replaced as itself: nothing is written
// where it leads. A folder at the name stops the run before anything is
// asked.
TEST_F(PipelineTest, LinksAndFoldersAtAnOutputsName)
{
    const std::string dontReplace = "Don't Replace";
    const fs::path victim = dir_ / "victim.txt";
    const fs::path elsewhere = dir_ / "elsewhere";
    // Returns a setup function, so the link is made after Run has emptied the output folder. The
    // target is copied into the inner lambda, because it runs long after this call. A relative
    // target such as "gone.html" is resolved from the output folder.
    auto link
        = [](const fs::path& to) { return [to](publish_data&) { fs::create_symlink(to, g_out / "Untitled.html"); }; };
    const std::vector<std::string> replaced = {"ask Untitled.html: Replace", "build out/Untitled.swf",
        "step html from out/Untitled.swf replace", "note 8017/8018"};
    struct Case {
        Scenario scenario;
        // Replacing must swap the link for a real file, and keeping must leave the link itself.
        // The after list can't tell these apart, since both show "Untitled.html".
        bool linkAfter; // the page's name is still a link afterwards
    } cases[] = {
        {{.what = "a dangling link, replaced",
             .selected = {kPublishSwf, kPublishHtml},
             .setup = link("gone.html"),
             .log = replaced,
             .after = {"Untitled.html", "Untitled.swf"}},
            false},
        {{.what = "a dangling link, kept",
             .selected = {kPublishSwf, kPublishHtml},
             .answers = {{"Untitled.html", dontReplace}},
             .setup = link("gone.html"),
             .log = {"ask Untitled.html: Don't Replace", "build out/Untitled.swf", "note 8017/8022 + Published"},
             .after = {"Untitled.html", "Untitled.swf"}},
            true},
        {{.what = "a link to a file elsewhere, replaced",
             .selected = {kPublishSwf, kPublishHtml},
             .setup = link(victim),
             .log = replaced,
             .after = {"Untitled.html", "Untitled.swf"}},
            false},
        {{.what = "a link to a folder elsewhere, replaced",
             .selected = {kPublishSwf, kPublishHtml},
             .setup = link(elsewhere),
             .log = replaced,
             .after = {"Untitled.html", "Untitled.swf"}},
            false},
        {{.what = "a folder",
             .selected = {kPublishSwf, kPublishHtml},
             .setup = [](publish_data&) { fs::create_directory(g_out / "Untitled.html"); },
             .result = false,
             .log = {"alert 8010/8012 + \u201cUntitled.html\u201d is the name of a folder in the output folder"},
             .after = {"Untitled.html"}},
            false},
    };
    for (const Case& c : cases) {
        // The file and folder the links lead to are set up again for each case, outside the output
        // folder, so damage done by one case doesn't carry over into the next.
        std::ofstream(victim) << "victim";
        fs::create_directories(elsewhere);
        Run(c.scenario);
        // is_symlink looks at the entry itself and doesn't follow it, so this also works for a
        // dangling link, for which fs::exists would report false.
        EXPECT_EQ(fs::is_symlink(g_out / "Untitled.html"), c.linkAfter) << c.scenario.what;
        EXPECT_EQ(Slurp(victim), "victim") << c.scenario.what;
        EXPECT_TRUE(fs::is_empty(elsewhere)) << c.scenario.what;
        // Writing through the dangling link would create its target. The file's absence shows that
        // the page went to the name and not to where the link led.
        EXPECT_FALSE(fs::exists(g_out / "gone.html")) << c.scenario.what;
    }
}

TEST_F(PipelineTest, TheOutputFolderMustBeAFolder)
{
    // The first name is never created, the second is a regular file. In both cases the single
    // alert must be the whole log: no question and no build may come before it.
    for (const char* folder : {"missing", "a file"}) {
        // Written again on each pass, so the last check can tell that the run neither replaced nor
        // emptied it.
        std::ofstream(dir_ / "a file") << "x";
        publish_data settings;
        settings.SetOutputFolder(At(folder));
        settings.SetBuildCallback(WriteMovie, nullptr);
        settings.SetPublishSwf(true);
        g_log.clear();
        ScriptAnswers({});
        PublishTargets targets;
        EXPECT_FALSE(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr())) << folder;
        Headless().Clear();
        // A missing folder the text names; a file, the system's reason too.
        const std::string expected = std::string(folder) == "missing"
            ? "alert 8010/8021"
            : "alert 8010/8021 + A part of the path is not a folder.";
        EXPECT_EQ(g_log, (std::vector<std::string>{expected})) << folder;
        EXPECT_EQ(Slurp(dir_ / "a file"), "x");
    }
}

TEST_F(PipelineTest, AHostileProjectStopsBeforeAnythingIsWritten)
{
    fs::create_directory(dir_ / "out");
    std::ofstream(dir_ / "a file") << "x";
    // Far beyond what a name may hold. Reading cuts it to 127 characters, as checked below, so the
    // page's name is not what stops these runs.
    const std::string longName(10000, 'n');
    // Each case pairs an output folder and a movie name with the one alert expected. The other
    // values in the description are bad in the same way each time; the installer's name "../x" is
    // one of them, yet the alert has to be about the movie or the folder.
    struct Case {
        std::string output;
        std::string swfName;
        std::string alert;
    } cases[] = {
        {Native("out"), "../../evil.swf", "alert 8010/8011 + \u201c../../evil.swf\u201d cannot be used as a file name"},
        {Native("out"), "a/b.swf", "alert 8010/8011 + \u201ca/b.swf\u201d cannot be used as a file name"},
        {Native("out"), "..", "alert 8010/8011 + \u201c..\u201d cannot be used as a file name"},
        {Native("out"), "&#x0;", "alert 8010/8011 + \u201c\u201d cannot be used as a file name"},
        {Native("out"), ".profile", "alert 8010/8011 + \u201c.profile\u201d cannot be used as a file name"},
        {Native("out"), "...", "alert 8010/8011 + \u201c...\u201d cannot be used as a file name"},
        {Native("out"), ".", "alert 8010/8011 + \u201c.\u201d cannot be used as a file name"},
        {Native("a file"), "movie.swf", "alert 8010/8021 + A part of the path is not a folder."},
    };
    // The description mixes names that lead out of the folder, numbers out of range and words that
    // are no known choice. Reading must accept it and bring the values into range; refusing a name
    // is left to Publish.
    for (const Case& c : cases) {
        const std::string body = "<publish_data output=\"" + c.output
            + "\" default_base_filename=\"x/..\" use_default_base_filename=\"maybe\">"
              "<swf publish=\"true\" filename=\""
            + c.swfName + "\" /><html publish=\"true\" filename=\"" + longName
            + "\"><html_swf width=\"-99999999999\" height=\"99999999999\" quality=\"ultra\" scale=\"7\" />"
              "</html><screensaver publish_installer=\"true\" installer_filename=\"../x\">"
              "<screen_saver flash_quality=\"-1\" expire_days=\"-5\" /></screensaver></publish_data>";
        publish_data settings;
        ASSERT_TRUE(ReadBody("hostile.xml", body, [&](const XmlElement& e) { return settings.ReadXml(e); }));
        EXPECT_EQ(settings.FileName(kPublishHtml).size(), 127u);
        // A width of -99999999999 doesn't fit in 32 bits and must end at the lowest value instead
        // of wrapping round to some harmless looking number. The unknown quality "ultra" falls
        // back to high in the check after this one.
        EXPECT_EQ(settings.html.width, INT32_MIN);
        EXPECT_EQ(settings.html.quality, kHtmlQualityHigh);
        settings.SetBuildCallback(WriteMovie, nullptr);
        g_log.clear();
        ScriptAnswers({});
        PublishTargets targets;
        EXPECT_FALSE(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr())) << c.swfName;
        Headless().Clear();
        EXPECT_EQ(g_log, (std::vector<std::string>{c.alert})) << c.swfName;
        // Two looks at the disk: the output folder must be empty, and the scratch folder may hold
        // only what the test and its support put there. Something written to "out/.." would show
        // in the second list.
        EXPECT_TRUE(fs::is_empty(dir_ / "out"));
        std::vector<std::string> top;
        for (const auto& e : fs::directory_iterator(dir_))
            top.push_back(e.path().filename().string());
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"Desktop", "a file", "hostile.xml", "out"}));
    }
}

// Calls the real page writer without logging, unlike RecordingStep. The test below therefore
// expects no "step html" line, and sees the page only in the after list and by its content.
bool HtmlOnly(PublishTargets& targets, publish_data& settings, bool replace)
{
    return publish_data::PublishHtml(targets, settings, replace);
}

// The page's real step, and no writer for the Mac projector.
const PublishStep kStepsWithoutMacProjector[kPublishStepCount] = {
    {kPublishHtml, HtmlOnly, nullptr},
    {kPublishMacProjector, nullptr, L"Making Mac projectors is not part of this version of Quillet."},
    {kPublishWinProjector, RecordingStep<kPublishWinProjector>, nullptr},
    {kPublishQuickTime, RecordingStep<kPublishQuickTime>, nullptr},
    {kPublishScreenSaver, RecordingStep<kPublishScreenSaver>, nullptr},
    {kPublishInstaller, RecordingStep<kPublishInstaller>, nullptr},
};

TEST_F(PipelineTest, AnOutputWithoutItsWriterFailsWithItsAlert)
{
    // Replaces the table SetUp installed. TearDown resets it, so the test needs no cleanup of its
    // own.
    SetPublishStepsForTests(kStepsWithoutMacProjector);
    // The page comes before the Mac projector, so it is written and stays although the run then
    // fails. The text given in the table row for the missing writer has to appear as the second
    // line of the alert for that output.
    Run({.what = "the Mac projector",
        .selected = {kPublishSwf, kPublishHtml, kPublishMacProjector},
        .result = false,
        .log
        = {"build out/Untitled.swf", "alert 8010/8013 + Making Mac projectors is not part of this version of Quillet."},
        .after = {"Untitled.html", "Untitled.swf"}});
    // The real page step names the movie by the SWF output's name.
    EXPECT_NE(Slurp(g_out / "Untitled.html").find("<EMBED src=\"Untitled.swf\""), std::string::npos);
}

// The projector steps of the run, with synthetic players in a components
// folder of the test's own.
TEST_F(PipelineTest, ProjectorsThroughTheRun)
{
    // Brings back the real writers, which don't write to g_log. From here on the logs hold
    // questions, builds and the closing window only, and what the steps did is seen in the after
    // lists.
    SetPublishStepsForTests(nullptr);
    // The variable is process-wide and is unset at the end of the test. It points into the scratch
    // folder, so the user's own data folder can't supply a player where a scenario expects none to
    // be found.
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    const fs::path components = dir_ / "components";
    // Makes the folder as well, so it can be called at any time to put a player back. The file is
    // n times the letter p, which is enough for the projector steps to work with.
    const auto writeStub = [&](const char* name, std::size_t n) {
        fs::create_directories(components / "rsrc" / "SAfp");
        std::ofstream(components / "rsrc" / "SAfp" / name, std::ios::binary) << std::string(n, 'p');
    };
    writeStub("2200.bin", 300);
    writeStub("2201.rsrc", 40);
    writeStub("2202.exe", 400);
    const Path folder(Wide(components.string()));
    const auto withPlayers = [folder](publish_data& d) { d.components_folder = folder; };
    // Turns on options for both projectors: the Mac one starts full screen, the Windows one hides
    // its menu and has an expiry. The scenarios that use it check that the after list shows no
    // further file.
    const auto startActions = [folder](publish_data& d) {
        d.components_folder = folder;
        d.mac_projector.fullscreen = true;
        d.win_projector.showmenu = false;
        d.win_projector.expire = true;
    };
    // Runs as a setup, after Run has written the old projector, since the file could not be put
    // into a folder that is already locked. Run unlocks the folder before it clears it the next
    // time.
    const auto readOnly = [folder](publish_data& d) {
        d.components_folder = folder;
        EXPECT_TRUE(LockFolder(g_out, true));
    };
    // The order matters here: the scenario with the missing Windows player deletes the file, and
    // the next one puts it back before it publishes. The Mac player is not found in the scenario
    // without a setup because nothing tells the settings about the components folder.
    const Scenario scenarios[] = {
        {.what = "both projectors",
            .selected = {kPublishSwf, kPublishMacProjector, kPublishWinProjector},
            .setup = withPlayers,
            .log = {"build out/Untitled.swf", "note 8017/8018"},
            .after = {"._Untitled", "Untitled", "Untitled.exe", "Untitled.swf"}},
        {.what = "start actions and the expiry check leave no copy behind",
            .selected = {kPublishMacProjector, kPublishWinProjector},
            .setup = startActions,
            .log = {"build out/Untitled__.swf", "note 8017/8018"},
            .after = {"._Untitled", "Untitled", "Untitled.exe"}},
        {.what = "a declined target stays as it was",
            .selected = {kPublishWinProjector},
            .existing = {"Untitled.exe"},
            .answers = {{"Untitled.exe", "Don't Replace"}},
            .setup = withPlayers,
            .log = {"ask Untitled.exe: Don't Replace", "build out/Untitled__.swf",
                "note 8017/8025 + Kept as they were, not replaced"},
            .after = {"Untitled.exe"}},
        {.what = "a missing Mac player creates no target",
            .selected = {kPublishSwf, kPublishMacProjector},
            .result = false,
            .log = {"build out/Untitled.swf", "alert 8010/8013 + The Mac player resources was not found"},
            .after = {"Untitled.swf"}},
        {.what = "a missing Windows player after the Mac projector",
            .selected = {kPublishSwf, kPublishMacProjector, kPublishWinProjector},
            .setup =
                [&](publish_data& d) {
                    d.components_folder = folder;
                    // Only the Windows player goes away. The Mac projector is made before it is
                    // missed and must stay, together with its "._Untitled" file.
                    fs::remove(components / "rsrc" / "SAfp" / "2202.exe");
                },
            .result = false,
            .log = {"build out/Untitled.swf", "alert 8010/8014 + The Windows player was not found"},
            .after = {"._Untitled", "Untitled", "Untitled.swf"}},
        {.what = "a failure with start actions on leaves no copy behind",
            .selected = {kPublishWinProjector},
            .setup =
                [&](publish_data& d) {
                    writeStub("2202.exe", 400);
                    startActions(d);
                    // startActions has switched the expiry on, so the year is looked at. It can't
                    // be used as a date, and the step must fail without leaving the projector or a
                    // working copy in the folder.
                    d.win_projector.expire_year = 2000000000;
                },
            .result = false,
            .log = {"build out/Untitled__.swf", "alert 8010/8014 + The expiry date cannot be used"}},
    };
    for (const Scenario& s : scenarios)
        Run(s);

    // A read-only folder keeps the previous projector; the run stops at its
    // own movie, which it cannot make there.
    {
        // The question is still asked and answered with Replace, and only then does making
        // "Untitled__.swf" fail. No "build" line is expected, so the run has to notice this before
        // it calls the build callback.
        Run({.what = "a read-only output folder",
            .selected = {kPublishWinProjector},
            .existing = {"Untitled.exe"},
            .answers = {{"Untitled.exe", "Replace"}},
            .setup = readOnly,
            .result = false,
            .log = {"ask Untitled.exe: Replace",
                "alert 8010/8011 + The movie could not be made in the output folder.\n"
                    + (g_out / "Untitled__.swf").string() + "\nYou do not have permission to use this file or folder."},
            .after = {"Untitled.exe"}});
        // Unlocked here, because no further Run follows in this test that would do it and the
        // scratch folder has to be removable afterwards.
        LockFolder(g_out, false);
        EXPECT_EQ(Slurp(g_out / "Untitled.exe"), "old Untitled.exe");
    }
    unsetenv("XDG_DATA_HOME");
}

// The screen saver step of the run, with a synthetic saver template in a
// components folder of the test's own.
TEST_F(PipelineTest, ScreenSaverThroughTheRun)
{
    SetPublishStepsForTests(nullptr);
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    const fs::path components = dir_ / "components";
    fs::create_directories(components);
    const Path folder(Wide(components.string()));
    const auto withComponents = [folder](publish_data& d) { d.components_folder = folder; };

    // Without a template the step names what it looked for, and where.
    {
        // Calls the step directly, without the run around it. The reason is then read from
        // targets.failure in full, including the folder that AlertKeys would cut off after the
        // colon.
        publish_data d;
        d.SetOutputFolder(Path(Wide((dir_ / "Desktop").string())));
        withComponents(d);
        PublishTargets targets;
        EXPECT_FALSE(publish_data::PublishScreenSaver(targets, d, false));
        const std::string line = Narrow(targets.failure);
        EXPECT_NE(line.find("ss_tmp/"), std::string::npos) << line;
        EXPECT_NE(line.find(components.string()), std::string::npos) << line;
    }
    // This has to run before the template is made below; the test builds up the components folder
    // as it goes.
    Run({.what = "no saver template",
        .selected = {kPublishScreenSaver},
        .setup = withComponents,
        .result = false,
        .log = {"build out/Untitled__.swf", "alert 8010/8019 + The screen saver template was not found"}});

    savertest::MakeSaverTemplate(components / "ss_tmp");
    Run({.what = "the bundle",
        .selected = {kPublishScreenSaver},
        .setup = withComponents,
        .log = {"build out/Untitled__.swf", "note 8017/8018"},
        .after = {"Untitled.saver"}});
    // 13 is the number of entries the test helper counts in a finished bundle. The movie in it has
    // 17 bytes, the size of what WriteMovie wrote.
    EXPECT_EQ(savertest::Tree(g_out / "Untitled.saver").size(), 13u);
    EXPECT_EQ(Slurp(g_out / "Untitled.saver" / "Contents" / "Resources" / "ssaver.swf").size(), 17u);
    // Run makes "Untitled.saver" as a plain file here, since only names ending in ".app" become
    // bundles. The file is asked about and a folder takes its place, which the check after this
    // run confirms.
    Run({.what = "a file in the bundle's place, replaced",
        .selected = {kPublishSwf, kPublishScreenSaver},
        .existing = {"Untitled.saver"},
        .setup = withComponents,
        .log = {"ask Untitled.saver: Replace", "build out/Untitled.swf", "note 8017/8018"},
        .after = {"Untitled.saver", "Untitled.swf"}});
    EXPECT_TRUE(fs::is_directory(g_out / "Untitled.saver"));

    // Bad settings from a project stop the step with the reason; nothing is
    // left but what was there.
    fs::create_directories(dir_ / "a folder");
    const std::string folderLine = "The extra file \"" + (dir_ / "a folder").string() + "\" is not a plain file.";
    // Each entry spoils one value of the saver's settings. The expected line is the alert's second
    // line as AlertKeys returns it, so the one about the expiry date ends where the message goes
    // on after a colon.
    const struct {
        const char* what;
        std::function<void(screen_saver&)> change;
        std::string line;
    } bad[] = {
        {"a name of 10,000 characters", [](screen_saver& s) { s.SetName(std::wstring(10000, L'n')); },
            "The screen saver's name is longer than 255 characters."},
        {"an expiry year of 2,000,000,000", [](screen_saver& s) { s.expire_year = 2000000000; },
            "The expiry date cannot be used"},
        {"an extra file that is a folder",
            [this](screen_saver& s) { s.more_files = {Path(Wide((dir_ / "a folder").string()))}; }, folderLine},
        {"an extra file that is a device", [](screen_saver& s) { s.more_files = {Path(L"/dev/zero")}; },
            "The extra file \"/dev/zero\" is not a plain file."},
    };
    // The scenarios leave after at its default, an empty list. Neither a half-made bundle nor the
    // run's own movie may be left when the step refuses a setting. A device such as /dev/zero must
    // be refused before it is read, because reading it never comes to an end.
    for (const auto& b : bad) {
        Run({.what = b.what,
            .selected = {kPublishScreenSaver},
            .setup =
                [&](publish_data& d) {
                    withComponents(d);
                    b.change(d.saver);
                },
            .result = false,
            .log = {"build out/Untitled__.swf", "alert 8010/8019 + " + b.line}});
    }
    unsetenv("XDG_DATA_HOME");
}

// The installer step of the run, with synthetic templates in a components
// folder of the test's own.
TEST_F(PipelineTest, InstallerThroughTheRun)
{
    SetPublishStepsForTests(nullptr);
    setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
    const fs::path components = dir_ / "components";
    // The installer carries a screen saver, so the saver template is there from the start. The
    // first run can then only fail for want of the installer's own template.
    savertest::MakeSaverTemplate(components / "ss_tmp");
    const Path folder(Wide(components.string()));
    const auto withComponents = [folder](publish_data& d) { d.components_folder = folder; };
    Run({.what = "no installer template",
        .selected = {kPublishInstaller},
        .setup = withComponents,
        .result = false,
        .log = {"build out/Untitled__.swf", "alert 8010/8020 + The installer template was not found"}});

    installertest::MakeInstallerTemplate(components / "ssin_tmp", false);
    Run({.what = "both templates",
        .selected = {kPublishInstaller},
        .setup = withComponents,
        .log = {"build out/Untitled__.swf", "note 8017/8018"},
        .after = {"._Untitled_Installer.app", "Untitled_Installer.app"}});
    EXPECT_TRUE(fs::exists(g_out / "Untitled_Installer.app" / "Contents" / "Resources" / "installer.dat"));
    // The old bundle made by Run is recognized as an installer and asked about. The saver is new
    // and raises no question, which is why the log has a single "ask" line.
    Run({.what = "the installer after the screen saver",
        .selected = {kPublishScreenSaver, kPublishInstaller},
        .existing = {"Untitled_Installer.app"},
        .setup = withComponents,
        .log = {"ask Untitled_Installer.app: Replace", "build out/Untitled__.swf", "note 8017/8018"},
        .after = {"._Untitled_Installer.app", "Untitled.saver", "Untitled_Installer.app"}});

    // The step names what is missing, and leaves the saver's name and
    // background in the settings.
    publish_data settings;
    settings.SetOutputFolder(Path(Wide(g_out.string())));
    // Points at a folder that doesn't exist. The step fails, and its reason must name the template
    // folder it looked for.
    settings.components_folder = Path(Wide((dir_ / "nothing").string()));
    settings.SetScreenSaverFileName(L"Stars.saver");
    PublishTargets targets;
    EXPECT_FALSE(publish_data::PublishInstaller(targets, settings, true));
    EXPECT_NE(targets.failure.find(L"ssin_tmp/"), std::wstring::npos) << Narrow(targets.failure);

    settings.components_folder = folder;
    projectortest::WriteBytes(dir_ / "movie.swf", savertest::PlainMovie());
    ASSERT_TRUE(settings.saver.SetSwf(At("movie.swf")));
    // The failed call above left its reason here. It is cleared so that the text printed if the
    // next call fails belongs to that call.
    targets.failure.clear();
    ASSERT_TRUE(publish_data::PublishInstaller(targets, settings, true)) << Narrow(targets.failure);
    // The step makes the installer's saver from these same settings. The values checked here must
    // be those the caller would see afterwards, with the name still taken from the file name set
    // above.
    EXPECT_EQ(settings.saver.config.bgcolor, 0xCCBBAAu);
    EXPECT_EQ(settings.saver.name, L"Stars.saver");
    unsetenv("XDG_DATA_HOME");
}

// Every output with its real writer: stand-in players and templates in a
// components folder of the test's own.
class EveryOutputTest : public PipelineTest {
protected:
    // The base SetUp installs the recording steps, so the real ones are chosen after it. The
    // components folder is complete: three players, the saver template and the installer template,
    // so no output fails for want of a part.
    void SetUp() override
    {
        PipelineTest::SetUp();
        SetPublishStepsForTests(nullptr);
        setenv("XDG_DATA_HOME", (dir_ / "xdg").c_str(), 1);
        const fs::path components = dir_ / "components";
        for (const auto& [name, size] :
            {std::pair{"2200.bin", 300}, std::pair{"2201.rsrc", 40}, std::pair{"2202.exe", 400}})
            projectortest::WriteBytes(
                components / "rsrc" / "SAfp" / name, projectortest::Bytes(std::size_t(size), std::uint8_t('p')));
        savertest::MakeSaverTemplate(components / "ss_tmp");
        installertest::MakeInstallerTemplate(components / "ssin_tmp", false);
        components_ = Path(Wide(components.string()));
    }
    void TearDown() override
    {
        unsetenv("XDG_DATA_HOME");
        PipelineTest::TearDown();
    }

    // Every output selected, every question answered with Replace.
    Scenario Everything(const char* what, bool again) const
    {
        // Starts from the default names. Callers change the copy they get: the selection, the log,
        // the setup or the after list. The log is put together from the questions, the build and
        // the note, as the real steps add no lines.
        Scenario s{.what = what,
            .selected = {kPublishSwf, kPublishHtml, kPublishMacProjector, kPublishWinProjector, kPublishQuickTime,
                kPublishScreenSaver, kPublishInstaller},
            .setup = [folder = components_](publish_data& d) { d.components_folder = folder; },
            .after = kOutputs,
            .fresh = !again};
        // Seven questions in the order of the outputs, asked only when the folder still holds an
        // earlier run. The two "._" files are never asked about, although they are outputs'
        // companions and get replaced too.
        if (again)
            for (const char* name : {"Untitled.swf", "Untitled.html", "Untitled", "Untitled.exe", "Untitled.mov",
                     "Untitled.saver", "Untitled_Installer.app"})
                s.log.push_back(std::string("ask ") + name + ": Replace");
        s.log.push_back("build out/Untitled.swf");
        s.log.push_back("note 8017/8018");
        return s;
    }

    // In byte order, as Run compares it. The two names that start with a dot come first.
    inline static const std::vector<std::string> kOutputs = {"._Untitled", "._Untitled_Installer.app", "Untitled",
        "Untitled.exe", "Untitled.html", "Untitled.mov", "Untitled.saver", "Untitled.swf", "Untitled_Installer.app"};
    Path components_;
};

// Makes every file and folder of the tree read-only, as a bundle copied
// from a read-only medium is.
void MakeReadOnly(const fs::path& tree)
{
    const auto strip = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Links are left out because fs::permissions follows them and would change the file they lead
    // to, perhaps outside the tree.
    for (const auto& e : fs::recursive_directory_iterator(tree))
        if (!e.is_symlink())
            fs::permissions(e.path(), strip, fs::perm_options::remove);
    // The recursive iterator gives what is inside the tree but not its top folder, so that one is
    // done separately. Without write permission there, the entries directly in it can't be removed
    // or renamed.
    fs::permissions(tree, strip, fs::perm_options::remove);
}

// A user publishes again and again into one folder: each run replaces every
// output, the two bundles included, and leaves nothing else behind, also
// when the old bundles' files and folders are read-only.
TEST_F(EveryOutputTest, EveryOutputThreeTimesInARow)
{
    // The first run starts empty, the other two find its outputs. The files named "stale" are
    // added between the second and the third run, before the bundles are made read-only, since
    // afterwards nothing could be created in them.
    Run(Everything("the first run", false));
    const fs::path marker = g_out / "Untitled.saver" / "Contents" / "Resources" / "ssc0.dat";
    const std::string firstConfig = Slurp(marker);
    Run(Everything("the second run", true));
    std::ofstream(g_out / "Untitled_Installer.app" / "Contents" / "stale") << "from before";
    std::ofstream(g_out / "Untitled.saver" / "Contents" / "stale") << "from before";
    MakeReadOnly(g_out / "Untitled.saver");
    MakeReadOnly(g_out / "Untitled_Installer.app");
    Run(Everything("the third run, over read-only bundles", true));
    // A bundle must be replaced as a whole. A writer that copied the new files over the old ones
    // would leave "stale" behind, and the counted entries of the saver would be more than 13.
    EXPECT_FALSE(fs::exists(g_out / "Untitled.saver" / "Contents" / "stale"));
    EXPECT_FALSE(fs::exists(g_out / "Untitled_Installer.app" / "Contents" / "stale"));
    EXPECT_EQ(savertest::Tree(g_out / "Untitled.saver").size(), 13u);
    EXPECT_TRUE(fs::exists(g_out / "Untitled_Installer.app" / "Contents" / "Resources" / "installer.dat"));
    // Each saver carries a configuration of its own.
    EXPECT_EQ(Slurp(marker).size(), firstConfig.size());
}

// Replacing a screen saver and an installer whose old bundles hold another
// file system (a tmpfs, a read-only one, a bind mount that shows the
// user's own folder) keeps what is mounted there, and the closing note
// says what was left of each old bundle and where: under the hidden name
// beside the output, where it stays.
TEST_F(EveryOutputTest, WhatIsLeftOfAnOldBundleIsNamedInTheClosingNote)
{
    const fs::path documents = dir_ / "Dokumente";
    fs::create_directories(documents);
    std::ofstream(documents / "Grüße.txt") << "the user's";
    const std::string folder = Narrow(Path(Wide(g_out.string())).GetFullPath());
    const struct {
        const char* what;
        bool bind, readOnly;
    } cases[] = {{"tmpfs", false, false}, {"read-only tmpfs", false, true}, {"bind mount", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Everything is cut down to the two outputs that are bundles. Without the SWF output the
        // movie is the run's own, hence "Untitled__.swf" in the log, and the after list shrinks
        // with the selection.
        Scenario first = Everything(c.what, false);
        first.selected = {kPublishScreenSaver, kPublishInstaller};
        first.log = {"build out/Untitled__.swf", "note 8017/8018"};
        first.after = {"._Untitled_Installer.app", "Untitled.saver", "Untitled_Installer.app"};
        Run(first);
        const fs::path inSaver = g_out / "Untitled.saver" / "Contents" / "Grüße";
        const fs::path inInstaller = g_out / "Untitled_Installer.app" / "Contents" / "Grüße";
        // The folders to mount on are made inside the finished bundles, after the first run. They
        // are not part of a new bundle, so their absence later shows that the old bundles were
        // exchanged.
        fs::create_directories(inSaver);
        fs::create_directories(inInstaller);
        {
            // The mounts last for this block only. They have to be gone before the output folder
            // is removed at the end of the loop, because with the bind mount still in place the
            // removal would go on into the documents folder.
            ScopedMount saverMount(inSaver.string(), c.bind ? documents.string() : std::string(), c.readOnly);
            ScopedMount installerMount(inInstaller.string(), c.bind ? documents.string() : std::string(), c.readOnly);
            std::vector<std::string> notes;
            ScriptNotes(notes);
            publish_data settings;
            settings.SetOutputFolder(Path(Wide(g_out.string())));
            settings.SetBuildCallback(WriteMovie, nullptr);
            settings.components_folder = components_;
            settings.SetPublishScreenSaver(true);
            settings.SetPublishInstaller(true);
            PublishTargets targets;
            EXPECT_TRUE(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr()));
            Headless().Clear();

            // The new bundles are in place; each old one's rest, with what
            // is mounted in it, under its hidden name.
            EXPECT_FALSE(fs::exists(inSaver));
            EXPECT_FALSE(fs::exists(inInstaller));
            std::string saverRest, installerRest;
            // The hidden names have a part that differs from run to run, so they are found by
            // their beginning: rfind with position 0 matches only at the start of the name. Their
            // full paths are needed below for the expected note.
            for (const auto& e : fs::directory_iterator(g_out)) {
                const std::string name = e.path().filename().string();
                if (name.rfind(".saver-build-", 0) == 0)
                    saverRest = e.path().string();
                if (name.rfind(".installer-", 0) == 0)
                    installerRest = e.path().string();
            }
            EXPECT_FALSE(saverRest.empty());
            EXPECT_FALSE(installerRest.empty());
            EXPECT_TRUE(fs::is_directory(fs::path(saverRest) / "Contents" / "Grüße"));
            EXPECT_TRUE(fs::is_directory(fs::path(installerRest) / "Contents" / "Grüße"));
            // A machine may not let the test mount anything. The user's file is then not to be
            // seen inside the old bundle, so this check is made only for a bind mount that really
            // took place.
            if (c.bind && saverMount.Mounted())
                EXPECT_EQ(Slurp(fs::path(saverRest) / "Contents" / "Grüße" / "Grüße.txt"), "the user's");
            const auto rest = [](const char* bundle, const std::string& where) {
                return std::string("The old \u201C") + bundle
                    + "\u201D was replaced, but not all of it could be removed (a file system mounted inside it is "
                      "kept as it is): what is left of it is in \u201C"
                    + where + "\u201D.";
            };
            // The whole note is compared: the usual closing text, an empty line, then one sentence
            // for each old bundle, the saver before the installer.
            EXPECT_EQ(notes,
                std::vector<std::string>{"Every selected format was published to " + folder + "\n\n"
                    + rest("Untitled.saver", saverRest) + "\n" + rest("Untitled_Installer.app", installerRest)});
            // The mounts went with the old bundles: undone where they are now.
            for (const std::string& where : {saverRest, installerRest})
                if (!where.empty() && saverMount.Mounted())
                    ::umount2((fs::path(where) / "Contents" / "Grüße").c_str(), MNT_DETACH);
        }
        // Read after the mounts are undone, from the real folder. It shows that clearing the old
        // bundle didn't reach through the bind mount.
        EXPECT_EQ(Slurp(documents / "Grüße.txt"), "the user's");
        fs::remove_all(g_out);
    }
}

// Every output made from a base name with dots keeps the whole name, the
// installer's bundle and the saver it installs too; so does the question
// asked when the outputs are there.
TEST_F(EveryOutputTest, EveryOutputKeepsTheWholeBaseName)
{
    // The description writes a letter beyond ASCII as a character reference.
    const std::pair<std::string, std::string> bases[]
        = {{"Intro v1.2", "Intro v1.2"}, {"a.b.c", "a.b.c"}, {"Grüße", "Gr&#xfc;&#xdf;e"}};
    for (const auto& [base, described] : bases) {
        // In the order in which the questions come, so the same list gives the log of the second
        // run. A name cut at the last dot would show here: "a.b.c" must give "a.b.c.exe" and not
        // "a.b.exe".
        const std::vector<std::string> names = {base + ".swf", base + ".html", base, base + ".exe", base + ".mov",
            base + ".saver", base + "_Installer.app"};
        std::vector<std::string> outputs = names;
        outputs.push_back("._" + base);
        outputs.push_back("._" + base + "_Installer.app");
        std::sort(outputs.begin(), outputs.end());
        // The run into the empty folder has to come first, because the second one asks about the
        // files it made.
        for (const bool again : {false, true}) {
            Scenario s = Everything(base.c_str(), again);
            s.setup = [folder = components_, base](publish_data& d) {
                d.components_folder = folder;
                d.SetUseDefaultNames(true);
                d.SetBaseName(Wide(base).c_str());
            };
            // The lines Everything put together name "Untitled" and are of no use with another
            // base name. Selection, fresh and the expected result are kept.
            s.log.clear();
            if (again)
                for (const std::string& name : names)
                    s.log.push_back("ask " + name + ": Replace");
            s.log.push_back("build out/" + base + ".swf");
            s.log.push_back("note 8017/8018");
            s.after = outputs;
            Run(s);
        }
        // The installer's description tells which saver it installs. The name is looked for with
        // its closing quote, so a base that was cut or that lost its suffix isn't found.
        const std::string description
            = Slurp(g_out / (base + "_Installer.app") / "Contents" / "Resources" / "installer.dat");
        EXPECT_NE(description.find("<install_folder name=\"" + described + ".saver\""), std::string::npos)
            << description.substr(0, 400);
    }
}

// A folder at a bundle's name is replaced only when it is that output's
// bundle: its own real Contents/Info.plist says so. Anything else stops the
// run before a question is asked or a file written.
TEST_F(EveryOutputTest, OnlyABundleOfTheSameOutputIsReplaced)
{
    using installertest::kInstallerKeys;
    using installertest::kSaverKeys;
    using installertest::PropertyList;
    using installertest::WriteText;
    const std::string saverRefused = "alert 8010/8019 + \u201cUntitled.saver\u201d is the name of a folder in the "
                                     "output folder that is not a screen saver made before";
    const std::string installerRefused = "alert 8010/8020 + \u201cUntitled_Installer.app\u201d is the name of a "
                                         "folder in the output folder that is not an installer made before";
    // A property list that would pass as a saver's, but outside the output folder. Two cases reach
    // it only through a link, once for the file and once for Contents, and must be refused for
    // that reason alone.
    WriteText(dir_ / "elsewhere" / "Info.plist", PropertyList(kSaverKeys));
    struct Case {
        const char* what;
        const char* folder;
        // Called from the scenario's setup with the full path, after Run has emptied the output
        // folder. The text expected afterwards decides between the two kinds of case: an empty
        // alert means that the folder is asked about and replaced.
        std::function<void(const fs::path&)> make;
        std::string alert; // empty: replaced
    } cases[] = {
        {"a plain folder in the saver's place", "Untitled.saver",
            [](const fs::path& f) { WriteText(f / "notes.txt", "mine"); }, saverRefused},
        {"a folder with an empty Contents", "Untitled.saver",
            [](const fs::path& f) { fs::create_directories(f / "Contents"); }, saverRefused},
        {"an installer in the saver's place", "Untitled.saver",
            [](const fs::path& f) { WriteText(f / "Contents" / "Info.plist", PropertyList(kInstallerKeys)); },
            saverRefused},
        {"a property list that is a link", "Untitled.saver",
            [this](const fs::path& f) {
                fs::create_directories(f / "Contents");
                fs::create_symlink(dir_ / "elsewhere" / "Info.plist", f / "Contents" / "Info.plist");
            },
            saverRefused},
        {"Contents that is a link", "Untitled.saver",
            [this](const fs::path& f) {
                fs::create_directories(f);
                fs::create_directory_symlink(dir_ / "elsewhere", f / "Contents");
            },
            saverRefused},
        {"a plain folder in the installer's place", "Untitled_Installer.app",
            [](const fs::path& f) { WriteText(f / "notes.txt", "mine"); }, installerRefused},
        {"a saver in the installer's place", "Untitled_Installer.app",
            [](const fs::path& f) { WriteText(f / "Contents" / "Info.plist", PropertyList(kSaverKeys)); },
            installerRefused},
        {"a saver written by another tool", "Untitled.saver",
            [](const fs::path& f) { WriteText(f / "Contents" / "Info.plist", PropertyList(kSaverKeys)); }, ""},
        {"an installer written by another tool", "Untitled_Installer.app",
            [](const fs::path& f) { WriteText(f / "Contents" / "Info.plist", PropertyList(kInstallerKeys)); }, ""},
    };
    for (const Case& c : cases) {
        const fs::path folder = g_out / c.folder;
        Scenario s{.what = c.what,
            .selected = {kPublishScreenSaver, kPublishInstaller},
            .setup =
                [&](publish_data& d) {
                    d.components_folder = components_;
                    c.make(folder);
                },
            .result = c.alert.empty()};
        if (c.alert.empty()) {
            s.log = {std::string("ask ") + c.folder + ": Replace", "build out/Untitled__.swf", "note 8017/8018"};
            s.after = {"._Untitled_Installer.app", "Untitled.saver", "Untitled_Installer.app"};
        } else {
            s.log = {c.alert};
            s.after = {c.folder};
        }
        Run(s);
        // The refused folder must still be there with its content. Only the cases with a plain
        // folder have "notes.txt"; the others are covered by the folder itself.
        if (!c.alert.empty()) {
            EXPECT_TRUE(fs::is_directory(folder)) << c.what;
            if (fs::exists(folder / "notes.txt"))
                EXPECT_EQ(Slurp(folder / "notes.txt"), "mine") << c.what;
        }
    }
    EXPECT_EQ(Slurp(dir_ / "elsewhere" / "Info.plist"), PropertyList(kSaverKeys));
}

// The small movie of WriteMovie, compressed as a project that asks for it
// is built.
bool WriteCompressedMovie(const Path& target, bool quickTime, void*, std::wstring*)
{
    // Ignores the argument and succeeds. The word "compressed" at the end of the line shows that
    // the run used this callback and not the one Run had set before the setup replaced it.
    g_log.push_back("build " + Where(target, g_out, false) + (quickTime ? " qt" : "") + " compressed");
    static const unsigned char kMovie[] = {'C', 'W', 'S', 6, 17, 0, 0, 0, 0x78, 0xda, 0x63, 0x60, 0xe0, 0x61, 0x64,
        0x70, 0x60, 0x60, 0x60, 0x00, 0x00, 0x01, 0x63, 0x00, 0x4e};
    std::ofstream(Narrow(target.GetText()), std::ios::binary)
        .write(reinterpret_cast<const char*>(kMovie), sizeof kMovie);
    return true;
}

// Where no private folder can be had, each output is made all the same or
// stops the run saying so, with every place that was looked at: never with
// a reason that points at the movie, the name or the target.
TEST_F(EveryOutputTest, WithoutAPrivateFolderEachOutputIsMadeOrSaysWhereOneWasLookedFor)
{
    using noprivatefolder::WithoutPrivateFolder;
    struct Case {
        const char* what;
        std::set<PublishOutput> selected;
        std::function<void(publish_data&)> setup;
        // This field steers most of the scenario: when it is empty, the run must return false, end
        // with the alert and leave only the kept files. Otherwise it is the list of outputs for a
        // run that succeeds with the usual note.
        std::vector<std::string> after; // empty: the run stops with the alert
        std::vector<std::string> log = {"build out/Untitled__.swf"}; // before the note or the alert
        const char* alert = "";
        std::vector<std::string> kept = {}; // files there before, kept by the user
    };
    // What needs a private folder can be read from the table: a projector with a start action, a
    // flattened QuickTime movie or one of a compressed movie, rendered video, the movie for a
    // saver whose companions are kept, and the installer. Video reports 8011 and not 8015, because
    // its own movie can't be made and the QuickTime step isn't reached.
    const Case cases[] = {
        {"the movie", {kPublishSwf}, nullptr, {"Untitled.swf"}, {"build out/Untitled.swf"}},
        {"the page", {kPublishHtml}, nullptr, {"Untitled.html"}},
        {"the Mac projector", {kPublishMacProjector}, nullptr, {"._Untitled", "Untitled"}},
        {"the Windows projector", {kPublishWinProjector}, nullptr, {"Untitled.exe"}},
        {"a projector that starts full screen", {kPublishWinProjector},
            [](publish_data& d) { d.win_projector.fullscreen = true; }, {}, {"build out/Untitled__.swf"}, "8010/8014"},
        {"a QuickTime movie, not flattened", {kPublishQuickTime},
            [](publish_data& d) { d.quicktime.flatten_movie = false; }, {"Untitled.mov"}},
        {"a flattened QuickTime movie", {kPublishQuickTime}, nullptr, {}, {"build out/Untitled__.swf"}, "8010/8015"},
        {"a QuickTime movie of a compressed movie", {kPublishQuickTime},
            [](publish_data& d) {
                d.quicktime.flatten_movie = false;
                d.SetBuildCallback(WriteCompressedMovie, nullptr);
            },
            {}, {"build out/Untitled__.swf compressed"}, "8010/8015"},
        {"a QuickTime movie rendered to video", {kPublishQuickTime},
            [](publish_data& d) { d.quicktime.export_uncompressed_video = true; }, {}, {"build out/Untitled__.swf"},
            "8010/8011"},
        {"the screen saver", {kPublishScreenSaver}, nullptr, {"Untitled.saver"}},
        {"the screen saver when the outputs that share a movie are all kept",
            {kPublishMacProjector, kPublishWinProjector, kPublishQuickTime, kPublishScreenSaver}, nullptr, {},
            {"ask Untitled: Don't Replace", "ask Untitled.exe: Don't Replace", "ask Untitled.mov: Don't Replace"},
            "8010/8011", {"Untitled", "Untitled.exe", "Untitled.mov"}},
        {"the installer", {kPublishInstaller}, nullptr, {}, {"build out/Untitled__.swf"}, "8010/8020"},
    };
    // A private folder may exist from earlier tests in the same process. It is removed so that the
    // runs below have to look for one again.
    Path::RemoveAppTempFolder();
    std::string notMade;
    for (const noprivatefolder::Place place : noprivatefolder::kPlaces) {
        // Takes away the private folder in one of several ways for as long as the object lives,
        // which is one pass of the loop. What() names the way in the trace, and Why() gives the
        // reason the alert has to end with.
        const WithoutPrivateFolder without(place, dir_);
        SCOPED_TRACE(without.What());
        // Some machines don't allow every one of these ways. Such a place is noted and passed
        // over, so the others are still tested.
        if (!without.Ready()) {
            notMade += std::string(notMade.empty() ? "" : "; ") + without.What();
            continue;
        }
        for (const Case& c : cases) {
            Scenario s{.what = c.what,
                .selected = c.selected,
                .existing = c.kept,
                .setup =
                    [&](publish_data& d) {
                        d.components_folder = components_;
                        // Calling an empty std::function throws, and most cases have no setup of
                        // their own.
                        if (c.setup)
                            c.setup(d);
                    },
                .result = !c.after.empty(),
                .log = c.log,
                .after = c.after.empty() ? c.kept : c.after};
            for (const std::string& name : c.kept)
                s.answers[name] = "Don't Replace";
            // A failing case ends with the output's alert and, as its second line, the places that
            // were looked at. The text comes from the same object that blocked them, so the
            // expectation follows the way chosen.
            s.log.push_back(c.after.empty() ? std::string("alert ") + c.alert + " + " + Narrow(without.Why())
                                            : std::string("note 8017/8018"));
            Run(s);
        }
    }
    // Skipping only at the end keeps the results of the places that could be made; doing it inside
    // the loop would leave the rest untested.
    if (!notMade.empty())
        GTEST_SKIP() << "this machine cannot make: " << notMade;
}

// The run's own movie beside the outputs is gone by the time the note says
// the run is complete.
TEST_F(PipelineTest, TheRunsOwnMovieIsGoneBeforeTheNote)
{
    fs::create_directories(g_out);
    publish_data settings;
    settings.SetOutputFolder(Path(Wide(g_out.string())));
    settings.SetBuildCallback(WriteMovie, nullptr);
    settings.SetPublishHtml(true);
    std::vector<std::string> seen;
    // One script is enough, since the empty folder raises no question and the first window is the
    // closing note. It lists the folder while the note is open and before OK is clicked. A movie
    // removed only after the note would appear here as "Untitled__.swf", although the folder looks
    // right once Publish has returned.
    Headless().Script([&seen] {
        for (const auto& e : fs::directory_iterator(g_out))
            seen.push_back(e.path().filename().string());
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
    });
    PublishTargets targets;
    EXPECT_TRUE(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr()));
    EXPECT_EQ(seen, (std::vector<std::string>{"Untitled.html"}));
}

} // namespace

namespace {

// Writes the small movie as the application's build does: beside the
// target, then renamed over it.
bool WriteMovieBeside(const Path& target, bool, void*, std::wstring*)
{
    static const unsigned char kMovie[] = {'F', 'W', 'S', 6, 17, 0, 0, 0, 0x00, 0x00, 12, 1, 0, 0x40, 0x00, 0x00, 0x00};
    AtomicFile file;
    // Each call runs only if the one before it succeeded, so a failed write is never committed.
    // Writing beside the target is the point of this variant: the neighbour's name is longer than
    // the target's, and that is what the length limits have to leave room for.
    return file.Open(target, nullptr, true) && file.Write(kMovie, sizeof kMovie) && file.Commit();
}

// A name is refused before anything is written when what the run writes
// beside its output would not fit in a name the file system keeps; the
// alert gives the limit in bytes. A name at the limit is published, and
// published again over the first output, with its sidecar where the output
// has one. Among the names: 60 faces (240 bytes) and 123 "é" and ".swf"
// (250 bytes).
TEST_F(EveryOutputTest, ANameIsRefusedBeforeAnythingIsWrittenWhenWhatGoesBesideItWouldNotFit)
{
    // 60 characters of four bytes each in UTF-8 make 240 bytes, and 123 of two bytes plus four for
    // ".swf" make 250. Both are short when counted in characters, so a limit applied to characters
    // would let them through.
    const std::wstring faces(60, L'\U0001F600');
    const std::wstring accented = std::wstring(123, L'\u00E9') + L".swf";
    // Someone else's movies hold every name of the run's own movie but the
    // last one, the longest.
    const auto takeRunMovieNames = [](const std::wstring& movieName) {
        const std::string name = Narrow(movieName);
        const std::string stem = name.substr(0, name.rfind('.')), extension = name.substr(name.rfind('.'));
        std::ofstream(g_out / (stem + "__" + extension)) << "someone else's";
        for (int i = 0; i < 999; ++i)
            std::ofstream(g_out / (stem + "__" + std::to_string(i) + extension)) << "someone else's";
    };
    // Beside the two fixed names, most outputs get a pair one byte apart, such as 247 and 248, to
    // try both sides of a limit. Which of them is refused isn't written here: the loop works it
    // out from OutputNameBytes.
    const struct {
        PublishOutput output;
        std::wstring name;
        bool takenRunMovieNames = false; // the run's movie gets its longest name
    } cases[] = {
        {kPublishSwf, faces},
        {kPublishSwf, accented},
        {kPublishSwf, NameOfBytes(242, L".swf"), true},
        {kPublishSwf, NameOfBytes(243, L".swf")},
        {kPublishHtml, faces},
        {kPublishHtml, accented},
        {kPublishHtml, NameOfBytes(247, L".html")},
        {kPublishHtml, NameOfBytes(248, L".html")},
        {kPublishMacProjector, faces},
        {kPublishMacProjector, accented},
        {kPublishMacProjector, NameOfBytes(237)},
        {kPublishMacProjector, NameOfBytes(238)},
        {kPublishWinProjector, faces},
        {kPublishWinProjector, accented},
        {kPublishWinProjector, NameOfBytes(247, L".exe")},
        {kPublishWinProjector, NameOfBytes(248, L".exe")},
        {kPublishQuickTime, faces},
        {kPublishQuickTime, accented},
        {kPublishQuickTime, NameOfBytes(247, L".mov")},
        {kPublishQuickTime, NameOfBytes(248, L".mov")},
        {kPublishScreenSaver, faces},
        {kPublishScreenSaver, accented},
        {kPublishScreenSaver, NameOfBytes(255, L".saver")},
        {kPublishInstaller, faces},
        {kPublishInstaller, accented},
        {kPublishInstaller, NameOfBytes(249, L"_Installer")},
        {kPublishInstaller, NameOfBytes(250, L"_Installer")},
    };
    for (const auto& c : cases) {
        // The length in UTF-8, which is what the file system counts, and not the number of
        // characters in the wide string.
        const std::size_t bytes = Narrow(c.name).size();
        SCOPED_TRACE("output " + std::to_string(c.output) + ", " + std::to_string(bytes) + " bytes");
        fs::remove_all(g_out);
        fs::create_directories(g_out);
        publish_data settings;
        settings.SetOutputFolder(Path(Wide(g_out.string())));
        settings.SetBuildCallback(WriteMovieBeside, nullptr);
        settings.components_folder = components_;
        settings.SetFileName(c.output, c.name);
        // The movie's name is checked for the run's own movie, which the
        // Windows projector is made from.
        settings.SetPublish(c.output == kPublishSwf ? kPublishWinProjector : c.output, true);
        if (c.takenRunMovieNames)
            takeRunMovieNames(c.name);
        // Taken after the names of the run's movie were occupied, so the 1000 files of others are
        // part of the list. The run has to leave them all in place.
        std::vector<std::string> before;
        for (const auto& e : fs::directory_iterator(g_out))
            before.push_back(e.path().filename().string());
        std::sort(before.begin(), before.end());
        const std::vector<std::string> privateBefore = PrivateFiles();

        std::vector<std::wstring> alerts;
        for (int i = 0; i < 4; ++i)
            Headless().Script([&alerts] {
                AlertInfo info;
                // Notes are clicked away without being recorded. The list therefore holds refusals
                // and failures only, and a run that went through leaves it empty.
                if (GetAlertInfo(FrontWindow(), &info) && info.kind != AlertKind::Note)
                    alerts.push_back(info.message);
                ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
            });
        PublishTargets targets;
        const bool published = publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr());
        Headless().Clear();
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(g_out))
            after.push_back(e.path().filename().string());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(PrivateFiles(), privateBefore);

        // The installer's file on disk is the name with ".app", so four bytes more are counted:
        // 249 bytes become 253.
        const std::size_t counted = Narrow(c.output == kPublishInstaller ? c.name + L".app" : c.name).size();
        const std::size_t most = publish_data::OutputNameBytes(c.output);
        if (counted > most) {
            EXPECT_FALSE(published);
            ASSERT_EQ(alerts.size(), 1u);
            // Both numbers must be in the alert, the limit and the length of the name as counted
            // with its suffix, so the user can tell how much to cut.
            EXPECT_NE(alerts[0].find(L" may hold at most " + std::to_wstring(most) + L" bytes, and this one has "
                          + std::to_wstring(counted)),
                std::wstring::npos)
                << Narrow(alerts[0]);
            EXPECT_EQ(after, before) << "nothing written";
            continue;
        }
        // Recorded as a failure without ending the test, so the remaining names are still tried
        // and a wrong limit shows all the names it affects.
        if (!published) {
            ADD_FAILURE() << "not published: " << (alerts.empty() ? "" : Narrow(alerts[0]));
            continue;
        }
        // The output, and its sidecar where it has one.
        std::string name = Narrow(c.name);
        if (c.output == kPublishInstaller)
            name += ".app";
        // The files this run must add to those found before it. The Mac projector and the
        // installer have a "._" companion, whose name is two bytes longer than the output's own.
        std::vector<std::string> outputs = {c.output == kPublishSwf ? "Untitled.exe" : name};
        if (c.output == kPublishMacProjector || c.output == kPublishInstaller)
            outputs.push_back("._" + name);
        std::vector<std::string> expected = before;
        expected.insert(expected.end(), outputs.begin(), outputs.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(after, expected);

        // Made again over the first: each step as the run calls it when the
        // user answers Replace.
        projectortest::WriteBytes(dir_ / "movie.swf", savertest::PlainMovie());
        targets.movie = At("movie.swf");
        targets.quicktime_source = targets.movie;
        ASSERT_TRUE(settings.saver.SetSwf(targets.movie));
        bool again = false;
        switch (c.output) {
        // The movie has no replace argument and is built through the callback that is still set.
        // It is also the one output here that didn't exist yet, since the run above was for the
        // projector.
        case kPublishSwf: again = publish_data::PublishSwf(targets, settings); break;
        case kPublishHtml: again = publish_data::PublishHtml(targets, settings, true); break;
        case kPublishMacProjector: again = publish_data::PublishMacProjector(targets, settings, true); break;
        case kPublishWinProjector: again = publish_data::PublishWinProjector(targets, settings, true); break;
        case kPublishQuickTime: again = publish_data::PublishQuickTime(targets, settings, true); break;
        case kPublishScreenSaver: again = publish_data::PublishScreenSaver(targets, settings, true); break;
        case kPublishInstaller: again = publish_data::PublishInstaller(targets, settings, true); break;
        default: break;
        }
        EXPECT_TRUE(again) << Narrow(targets.failure);
        after.clear();
        for (const auto& e : fs::directory_iterator(g_out))
            after.push_back(e.path().filename().string());
        std::sort(after.begin(), after.end());
        // The movie is new in the folder after the direct step, so its name is added at its sorted
        // place. For the other outputs the list must be the same as after the first run: replaced,
        // with nothing left beside them.
        if (c.output == kPublishSwf)
            expected.insert(std::lower_bound(expected.begin(), expected.end(), name), name);
        EXPECT_EQ(after, expected);
    }
}

} // namespace
