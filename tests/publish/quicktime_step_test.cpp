// The QuickTime step inside the publish run, with the headless toolbox
// answering the sheets and alerts: the movie the run built becomes a
// QuickTime movie that FFmpeg reads; every failure shows its alert, keeps
// an existing movie and leaves nothing in the private temporary folder.
#include <zlib.h>

#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "fake_frame_renderer.h"
#include "full_runtime_folder.h"
#include "platform/player/swf_frame_renderer.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/backend.h"
#include "platform/toolbox/input.h"
#include "publish/publish_data.h"
#include "publish/publish_steps.h"
#include "publish_test_support.h"
#include "qt_test_support.h"
#include "ui/alert_box.h"
#include "ui/localized.h"
#include "ui/nib_file.h"
#include "ui/window.h"

using namespace publishtest;
using namespace qttest;
using namespace toolbox;

namespace {

// Filled by the answers that ScriptAnswers queues and emptied by Publish before each run. A test
// that scripts its own answers does not touch it and keeps the alert's text in a local instead.
std::vector<std::string> g_log;

// Reaches WriteMovie through the untyped argument of SetBuildCallback, which is given just its
// address, so the object has to outlive the publish call.
struct BuildArgument {
    Bytes movie;
    std::function<void()> after; // runs once the movie is written
};

// Stands in for the real build: it puts the prepared bytes where the run wants its movie. It
// reports success even for bytes that are no movie, so a failure a test sees comes from a later
// stage of the run.
bool WriteMovie(const Path& target, bool, void* argument, std::wstring*)
{
    auto* build = static_cast<BuildArgument*>(argument);
    WriteBytes(Narrow(target.GetText()), build->movie);
    // Calling an empty std::function throws, and most tests pass nullptr here.
    if (build->after)
        build->after();
    return true;
}

// The compressed form of a plain movie, deflated by zlib here.
Bytes Compressed(const Bytes& plain)
{
    // The first 8 bytes of a SWF (signature, version, length) stay uncompressed; the zlib stream
    // starts after them. compressBound gives the worst case, so compress2 cannot run out of room.
    // The input must hold at least 8 bytes, or the unsigned subtraction wraps around.
    uLongf length = compressBound(plain.size() - 8);
    Bytes packed(length);
    EXPECT_EQ(compress2(packed.data(), &length, plain.data() + 8, plain.size() - 8, 9), Z_OK);
    // compress2 has replaced the bound in length with the number of bytes it really wrote; the
    // unused tail must not end up in the file.
    packed.resize(length);
    // The length field is copied as it stands, since a compressed SWF states its uncompressed size
    // there: PlainSwf(24) has 13 + 24 * 2 + 2 = 63 bytes, and the compressed form still says 63.
    // Apart from the packing, just the signature's first letter changes.
    Bytes cws = Cat({Bytes(plain.begin(), plain.begin() + 8), packed});
    cws[0] = 'C';
    return cws;
}

// "8010/8015", "QTError/Failed to create file", with " + " and the second
// line up to its colon. A text that names a folder matches only when it
// names the output folder.
std::string Keys(const AlertInfo& info, const fs::path& out)
{
    // Turns a text back into its key by formatting the candidates 8010 to 8021 with the output
    // folder and comparing whole texts. The first match wins, so of two keys with equal texts the
    // lower one is reported.
    auto key = [&out](const std::wstring& text) {
        for (std::int32_t k = 8010; k <= 8021; ++k)
            if (text == AlertBox::Format(ui::LocalizedOrKey(k), {Wide(out.string())}))
                return std::to_string(k);
        // A text that matches no key is returned as it is, which is how "QTError" and the messages
        // under it get into the expected logs.
        return Narrow(text);
    };
    // Without a line break this is npos, and substr(0, npos) below then takes the whole message.
    const std::size_t newline = info.message.find(L'\n');
    std::string keys = key(info.title) + "/" + key(info.message.substr(0, newline));
    if (newline != std::wstring::npos) {
        const std::wstring rest = info.message.substr(newline + 1);
        // Cutting at the colon keeps the details behind it out of the expected logs. With no
        // colon, find returns npos and all of the rest is kept.
        keys += " + " + Narrow(rest.substr(0, rest.find(L':')));
    }
    return keys;
}

// The table names its fields with designated initializers, which must follow the order of
// declaration. A field left out takes its default, so a scenario without .result expects the run
// to fail.
struct Scenario {
    const char* what;
    Bytes movie;
    std::function<void(publish_data&)> setup;
    // Null when the output folder starts out empty.
    const char* existing = nullptr; // "file" or "folder" in the .mov's place
    bool result = false;
    std::vector<std::string> log;
};

// Gives each test a parent window for the sheets and alerts, and the path of an output folder
// inside the scratch folder. A usual test creates the folder, takes PrivateFiles, publishes with
// scripted answers, and then compares the log, the output folder and PrivateFiles again.
class QuickTimeStepTest : public ScratchTest {
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        toolbox::Reset();
        ResetNibRef();
        // Keys compares alert texts with what ui::LocalizedOrKey returns, so each test starts from
        // the same source of texts.
        ui::SetLocalizedSource(nullptr);
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so no test runs without
        // its parent window.
        ASSERT_TRUE(parent_.Create(100, 100, 400, 300, kWindowFlagShow, nullptr));
        // Just the path; the tests create the folder themselves, several of them anew for each
        // case.
        out_ = dir_ / "out";
        SetPublishStepsForTests(nullptr);
    }
    void TearDown() override
    {
        // Answers left over may capture this fixture, so they go first. The window is destroyed
        // before the toolbox is reset, the reverse of the order in SetUp.
        Headless().Clear();
        parent_.Destroy();
        toolbox::Reset();
        // The error code keeps permissions from throwing when a test never created the folder.
        std::error_code ec;
        // AReadOnlyOutputFolderKeepsTheOldMovie ends with the folder read-only, because the build
        // callback takes the rights away during the run. The owner gets them back before the base
        // class tears down.
        fs::permissions(out_, fs::perms::owner_all, fs::perm_options::add, ec);
        ScratchTest::TearDown();
    }

    // Lists the names in the private temporary folder, which it finds as the parent of a fresh
    // temporary path. Tests call it before and after a run and expect equal lists, so files that
    // were already there do no harm.
    static std::vector<std::string> PrivateFiles()
    {
        Path probe;
        EXPECT_TRUE(probe.MakeTempPath(L"probe", true));
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(fs::path(Narrow(probe.GetText())).parent_path(), ec))
            names.push_back(e.path().filename().string());
        // A directory iterator promises no order, and the lists are compared element by element.
        std::sort(names.begin(), names.end());
        return names;
    }

    // Queues eight answers, more than any scenario needs: the longest takes three, one question
    // and two alerts. Each answer deals with the window in front when it runs. The caller has to
    // clear what is left, or it would answer the next run's windows.
    void ScriptAnswers()
    {
        for (int i = 0; i < 8; ++i)
            Headless().Script([this] {
                // An ASSERT inside a lambda leaves just the lambda. The test goes on, with the
                // failure recorded.
                WindowRef front = FrontWindow();
                ASSERT_NE(front, nullptr);
                // The Replace button tells the question about an existing movie from an alert. It
                // is looked for first, because everything after this block takes the window for an
                // alert.
                if (ControlRef replace = FindControlByText(front, ControlKind::PushButton, L"Replace")) {
                    g_log.push_back("ask: Replace");
                    ClickControl(replace);
                    return;
                }
                AlertInfo info;
                ASSERT_TRUE(GetAlertInfo(front, &info));
                // Logged before OK is clicked, while the alert is still there to be read. The kind
                // sets the closing note of a successful run apart from an alert about a failure.
                g_log.push_back(std::string(info.kind == AlertKind::Note ? "note " : "alert ") + Keys(info, out_));
                ClickControl(FindControlByText(front, ControlKind::PushButton, L"OK"));
            });
    }

    // Publishes only the QuickTime movie; the run builds its own SWF.
    bool Publish(BuildArgument& build, const std::function<void(publish_data&)>& setup, publish_data& settings)
    {
        // The settings belong to the caller, so a test can look at what the run left in them, as
        // TheVideoExportGetsItsParameters does. The setup comes after these basic values and may
        // change them.
        settings.SetOutputFolder(Path(Wide(out_.string())));
        settings.SetBuildCallback(WriteMovie, &build);
        settings.SetPublishQuickTime(true);
        if (setup)
            setup(settings);
        // Cleared just before the run, so the log holds the entries of this run alone.
        g_log.clear();
        ScriptAnswers();
        PublishTargets targets;
        const bool result = publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr());
        // Drops the answers that were not used up, so that they cannot reach a later run.
        Headless().Clear();
        return result;
    }

    Window parent_;
    fs::path out_;
};

TEST_F(QuickTimeStepTest, Scenarios)
{
    // 24 frames at the default 12 frames a second make the two seconds that ffprobe is asked for
    // below.
    const Bytes swf = PlainSwf(24);
    const Scenario scenarios[] = {
        {.what = "a plain movie, flattened", .movie = swf, .result = true, .log = {"note 8017/8018"}},
        {.what = "a compressed movie, replacing an old one",
            .movie = Compressed(swf),
            .setup = [](publish_data& d) { d.quicktime.flatten_movie = false; },
            .existing = "file",
            .result = true,
            .log = {"ask: Replace", "note 8017/8018"}},
        {.what = "a compressed movie without frames",
            .movie = Compressed(PlainSwf(0)),
            .existing = "file",
            .log = {"ask: Replace", "alert QTError/Failed to add Flash Track compressed", "alert 8010/8015"}},
        {.what = "a plain movie without frames",
            .movie = PlainSwf(0),
            .existing = "file",
            .log = {"ask: Replace", "alert QTError/Failed to add Flash track", "alert 8010/8015"}},
        {.what = "a frame rate of 0",
            .movie = PlainSwf(24, 0),
            .existing = "file",
            .log = {"ask: Replace", "alert 8010/8015 + The movie's frame rate is too low"}},
        {.what = "a movie that cannot be read",
            .movie = {'n', 'o', 'n', 'e'},
            .log = {"alert 8010/8015 + The published movie could not be read"}},
        {.what = "a folder in the movie's place",
            .movie = swf,
            .existing = "folder",
            // A folder is never replaced: the run stops at once and says so.
            .log = {"alert 8010/8015 + \u201CUntitled.mov\u201D is the name of a folder in the output folder"}},
        // A size of its own that makes no movie (a project file may hold one)
        // stops the run before anything is written, as Publish Settings word it.
        {.what = "a width of 0",
            .movie = swf,
            .setup =
                [](publish_data& d) {
                    // The width of 0 counts only once the movie's own dimensions are no longer
                    // matched.
                    d.quicktime.match_movie_dimensions = false;
                    d.quicktime.width = 0;
                },
            .log = {"alert 8010/8015 + The value of \u201CQuickTime width\u201D must lie between 1 and 16384 pixels."}},
        {.what = "a height of -1",
            .movie = swf,
            .setup =
                [](publish_data& d) {
                    d.quicktime.match_movie_dimensions = false;
                    d.quicktime.height = -1;
                },
            .log
            = {"alert 8010/8015 + The value of \u201CQuickTime height\u201D must lie between 1 and 16384 pixels."}},
        {.what = "a width of 100000",
            .movie = swf,
            .setup =
                [](publish_data& d) {
                    d.quicktime.match_movie_dimensions = false;
                    d.quicktime.width = 100000;
                },
            .log = {"alert 8010/8015 + The value of \u201CQuickTime width\u201D must lie between 1 and 16384 pixels."}},
        {.what = "rendered video frames without a player",
            .movie = swf,
            .setup = [](publish_data& d) { d.quicktime.export_uncompressed_video = true; },
            .existing = "file",
            .log = {"ask: Replace", "alert 8010/8015 + The movie could not be played for rendering"}},
        {.what = "transparent rendered video frames without a player",
            .movie = StageSwf(24, 40, 30),
            .setup =
                [](publish_data& d) {
                    d.quicktime.export_uncompressed_video = true;
                    d.quicktime.alpha = kQtAlphaAuto;
                },
            .log = {"alert 8010/8015 + The movie could not be played for rendering"}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        // Each scenario starts with an empty output folder, since the listing after the run is
        // compared exactly. remove_all does not mind a folder that is not there yet.
        fs::remove_all(out_);
        fs::create_directory(out_);
        // The pointer is tested first because a std::string must not be made from null. The
        // conversion makes this a comparison of texts, not of addresses.
        if (s.existing && std::string(s.existing) == "file")
            std::ofstream(out_ / "Untitled.mov") << "old";
        if (s.existing && std::string(s.existing) == "folder")
            fs::create_directory(out_ / "Untitled.mov");
        const std::vector<std::string> privateBefore = PrivateFiles();

        BuildArgument build{s.movie, nullptr};
        publish_data settings;
        EXPECT_EQ(Publish(build, s.setup, settings), s.result);
        EXPECT_EQ(g_log, s.log);
        EXPECT_EQ(PrivateFiles(), privateBefore) << "the private folder holds nothing the run made";
        std::vector<std::string> after;
        for (const auto& e : fs::directory_iterator(out_))
            after.push_back(e.path().filename().string());
        // Something named Untitled.mov is there after a success, and after a failure if it was
        // there before. That includes the folder, which a failed run must leave in place.
        const bool movieThere = s.result || s.existing;
        EXPECT_EQ(after, movieThere ? std::vector<std::string>{"Untitled.mov"} : std::vector<std::string>{})
            << "the run leaves nothing else in the output folder";
        // A failed run has no new movie to probe. What is left to check is that an old file still
        // has its old content.
        if (!s.result) {
            if (s.existing && std::string(s.existing) == "file") {
                EXPECT_EQ(Slurp(out_ / "Untitled.mov"), "old");
            }
            continue;
        }
        // FFmpeg finds the Flash track of two seconds and the plain movie.
        const std::string probe = Probe(out_ / "Untitled.mov");
        EXPECT_NE(probe.find("codec_type=data\n"), std::string::npos) << probe;
        EXPECT_NE(probe.find("duration=2.000000\n"), std::string::npos) << probe;
        const Bytes sample = ExtractData(out_ / "Untitled.mov", dir_ / "sample.bin");
        // Both scenarios that succeed expect the same plain bytes. For the compressed one this
        // shows that the track holds the unpacked movie, signature included.
        EXPECT_EQ(sample, swf);
        EXPECT_EQ(Slice(sample, 0, 3), (Bytes{'F', 'W', 'S'}));
    }
}

// Publishes one movie per case and reads the atoms back with the walker, so each setting is
// checked by where it lands in the file.
TEST_F(QuickTimeStepTest, TheSettingsReachTheMovie)
{
    struct Case {
        const char* what;
        std::function<void(quicktime_swf&)> setup;
        std::uint16_t mode; // of the Flash track
        // The types of the atoms in moov/udta, in file order.
        std::vector<std::string> userData;
        std::uint32_t width, height;
    } cases[] = {
        {"the defaults: playing, standard controller", [](quicktime_swf&) {}, 0, {"play"}, 300, 200},
        {"transparent, paused, no controller, looping",
            [](quicktime_swf& q) {
                q.alpha = kQtAlphaAuto;
                q.paused_at_start = true;
                q.controller = kQtControllerNone;
                q.loop = true;
            },
            0x100, {"ctyp", "LOOP"}, 300, 200},
        {"a size of its own",
            [](quicktime_swf& q) {
                q.match_movie_dimensions = false;
                q.width = 640;
                q.height = 480;
                q.paused_at_start = true;
            },
            0, {}, 640, 480},
        {"matching the movie, the stage's size however old the size kept",
            [](quicktime_swf& q) {
                // The stage size and the kept size differ on purpose: 640 x 480 in the track
                // header can come only from the stage, as 400 x 260 would show that the kept size
                // was used.
                q.swf_width = 640;
                q.swf_height = 480;
                q.width = 400;
                q.height = 260;
            },
            0, {"play"}, 640, 480},
    };
    fs::create_directory(out_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the movie of the previous case would still be there, and the run would ask
        // whether to replace it.
        fs::remove(out_ / "Untitled.mov");
        BuildArgument build{PlainSwf(24), nullptr};
        publish_data settings;
        ASSERT_TRUE(Publish(
            build,
            [&](publish_data& d) {
                // Set before the case's own setup, so a case could still override it.
                d.quicktime.flatten_movie = false;
                c.setup(d.quicktime);
            },
            settings));
        const Bytes movie = ReadBytes(out_ / "Untitled.mov");
        const auto gmin = Find(movie, {"moov", "trak", "mdia", "minf", "gmhd", "gmin"});
        const auto tkhd = Find(movie, {"moov", "trak", "tkhd"});
        // Find returns an empty optional when a part of the path is missing; the lines below
        // dereference both.
        ASSERT_TRUE(gmin && tkhd);
        // The 16-bit mode follows the 4 bytes of version and flags.
        EXPECT_EQ(Be16(movie, gmin->Body() + 4), c.mode);
        // In a version 0 track header the width lies 76 bytes into the body and the height 80,
        // both as 16.16 fixed point: 640 is stored as 640 << 16, or 0x02800000.
        EXPECT_EQ(Be32(movie, tkhd->Body() + 76), c.width << 16);
        EXPECT_EQ(Be32(movie, tkhd->Body() + 80), c.height << 16);
        std::vector<std::string> items;
        // A movie without udta leaves the list empty, which is what the case without user data
        // expects. Children records a failure for fewer than 8 bytes left over, so the entries
        // have to fill udta exactly.
        if (const auto udta = Find(movie, {"moov", "udta"}))
            for (const Atom& a : Children(movie, *udta))
                items.push_back(a.type);
        EXPECT_EQ(items, c.userData);
    }
}

// No renderer is installed, so the run fails, but by then it has filled settings.flash_track, and
// that is what is checked here.
TEST_F(QuickTimeStepTest, TheVideoExportGetsItsParameters)
{
    fs::create_directory(out_);
    // The rate is in 8.8 form: 0x1D is 29 and 0xF8 / 256 is 0.96875, together 29.96875. A float
    // holds this exactly, so the comparison below needs no tolerance.
    BuildArgument build{PlainSwf(24, 0x1DF8), nullptr}; // 29.97 fps
    publish_data settings;
    EXPECT_FALSE(Publish(
        build,
        [](publish_data& d) {
            d.quicktime.export_uncompressed_video = true;
            d.quicktime.match_movie_dimensions = false;
            d.quicktime.width = 640;
            d.quicktime.height = 480;
            d.quicktime.alpha = kQtAlphaAuto;
            d.quicktime.controller = kQtControllerNone;
            d.quicktime.paused_at_start = true;
            d.quicktime.loop = true;
        },
        settings));
    // One entry, as the output folder is empty and there is nothing to ask about. The assertion
    // also guards the access to g_log[0].
    ASSERT_EQ(g_log.size(), 1u);
    // The 16 characters reach up to the space after the second key; the reason that follows is not
    // compared here.
    EXPECT_EQ(g_log[0].substr(0, 16), "alert 8010/8015 ");
    const FlashTrackExportParams& p = settings.flash_track;
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 480);
    EXPECT_EQ(p.fps, 29.96875f);
    EXPECT_TRUE(p.has_alpha);
    EXPECT_EQ(p.alpha, kQtAlphaAuto);
    EXPECT_EQ(p.controller, kQtControllerNone);
    EXPECT_TRUE(p.paused_at_start);
    EXPECT_TRUE(p.loop);
    // Not set above, so this is the default coming through.
    EXPECT_TRUE(p.flatten_movie);
}

TEST_F(QuickTimeStepTest, AReadOnlyOutputFolderKeepsTheOldMovie)
{
    fs::create_directory(out_);
    std::ofstream(out_ / "Untitled.mov") << "old";
    // The folder turns read-only once the run has built its movie there.
    BuildArgument build{PlainSwf(24), [this] { fs::permissions(out_, fs::perms::owner_read | fs::perms::owner_exec); }};
    // Tried by hand first, to learn whether the missing right stops this user at all; root, for
    // one, writes anyway. WriteMovie calls it again during the run, after the rights have been
    // given back here.
    build.after();
    const bool writable = std::ofstream(out_ / "probe").good();
    // Deleting the probe needs write permission on the folder, so the rights return first. If the
    // probe was never created, remove just returns false.
    fs::permissions(out_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove(out_ / "probe");
    if (writable)
        GTEST_SKIP() << "this user writes into read-only folders";
    const std::vector<std::string> privateBefore = PrivateFiles();
    publish_data settings;
    EXPECT_FALSE(Publish(build, nullptr, settings));
    // Two alerts for one failure: first the one that names the file that could not be created,
    // then the step's general one.
    EXPECT_EQ(
        g_log, (std::vector<std::string>{"ask: Replace", "alert QTError/Failed to create file", "alert 8010/8015"}));
    EXPECT_EQ(Slurp(out_ / "Untitled.mov"), "old");
    EXPECT_EQ(PrivateFiles(), privateBefore);
}

// A runtime folder on a full disk, with room in the output folder: the
// scratch files of the QuickTime step cannot be written, and the alert names
// the temporary folder whose disk is full, never the output folder, with no
// alert of the writer's own before it. The old movie stays, nothing is left.
TEST_F(QuickTimeStepTest, AFullTemporaryFolderIsNamedNotTheOutputFolder)
{
    const FullRuntimeFolder full(dir_ / "Laufzeit");
    if (!full.Ready())
        GTEST_SKIP() << "no small file system can be mounted here";
    // Taken once the full folder stands, so that both lists describe the same private folder.
    const std::vector<std::string> privateBefore = PrivateFiles();
    struct Case {
        const char* what;
        Bytes movie;
        bool flatten;
        // How the alert's sentence begins, and with it which scratch file failed: the flattened
        // copy for a plain movie, the unpacked SWF for a compressed one with flattening off.
        const char* scratch;
    } cases[] = {
        {"a plain movie, flattened", PlainSwf(24), true, "The flattened QuickTime movie"},
        {"a compressed movie", Compressed(PlainSwf(24)), false, "The movie's uncompressed form"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out_);
        fs::create_directory(out_);
        std::ofstream(out_ / "Untitled.mov") << "old";
        std::wstring message;
        // Exactly two answers, in the order the windows come up. They are scripted here because
        // Keys cuts the text at a colon, while this test compares the message to its last word.
        Headless().Script([] { ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"Replace")); });
        Headless().Script([&] {
            AlertInfo info;
            ASSERT_TRUE(GetAlertInfo(FrontWindow(), &info));
            message = info.title + L"/" + info.message;
            ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
        });
        BuildArgument build{c.movie, nullptr};
        publish_data settings;
        settings.SetOutputFolder(Path(Wide(out_.string())));
        settings.SetBuildCallback(WriteMovie, &build);
        settings.SetPublishQuickTime(true);
        settings.quicktime.flatten_movie = c.flatten;
        PublishTargets targets;
        EXPECT_FALSE(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr()));
        // The second answer holds a reference to message, so whatever was not used has to go
        // before message does.
        Headless().Clear();
        EXPECT_EQ(Narrow(message),
            Narrow(ui::LocalizedOrKey(8010)) + "/" + Narrow(ui::LocalizedOrKey(8015)) + "\n" + c.scratch
                + " could not be written in the temporary folder \u201C" + full.PrivateFolder()
                + "\u201D.\nThere is no space left on the disk.");
        EXPECT_EQ(Slurp(out_ / "Untitled.mov"), "old");
        EXPECT_EQ(PrivateFiles(), privateBefore);
    }
}

TEST_F(QuickTimeStepTest, TheVideoExportWritesTheMovieAsRawFrames)
{
    fakerenderer::FakeLog log;
    log.flat = true;
    // The factory refers to the local log, so it must be removed before the log goes out of scope.
    SetSwfFrameRendererFactory([&] { return std::make_unique<fakerenderer::FakeRenderer>(log); });
    fs::create_directory(out_);
    const std::vector<std::string> privateBefore = PrivateFiles();
    BuildArgument build{PlainSwf(24), nullptr};
    publish_data settings;
    // The stage is 40 x 30 and the movie 80 x 60, so the checks can tell the size that was
    // rendered from the size that was written.
    settings.SetMovieWidth(40);
    settings.SetMovieHeight(30);
    // The result is kept and asserted later: a failed ASSERT here would leave the test with the
    // factory still installed.
    const bool published = Publish(
        build,
        [](publish_data& d) {
            d.quicktime.export_uncompressed_video = true;
            d.quicktime.match_movie_dimensions = false;
            d.quicktime.width = 80;
            d.quicktime.height = 60;
        },
        settings);
    SetSwfFrameRendererFactory(nullptr);
    ASSERT_TRUE(published);
    EXPECT_EQ(g_log, std::vector<std::string>{"note 8017/8018"});
    EXPECT_EQ(log.width, 40) << "the stage is rendered";
    EXPECT_EQ(log.height, 30);
    EXPECT_EQ(log.frames.size(), 24u);
    EXPECT_EQ(PrivateFiles(), privateBefore);
    const std::string probe = Probe(out_ / "Untitled.mov");
    EXPECT_NE(probe.find("codec_type=video\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_name=rawvideo\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=80\nheight=60\n"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_frames=24\n"), std::string::npos) << probe;
    const Bytes decoded = DecodeRgba(out_ / "Untitled.mov", dir_ / "decoded.rgba");
    // 24 frames of 80 * 60 * 4 = 19200 bytes make 460800. The assertion also guarantees that the
    // first frame can be cut out below.
    ASSERT_EQ(decoded.size(), 24u * 80u * 60u * 4u);
    EXPECT_EQ(Bytes(decoded.begin(), decoded.begin() + 80 * 60 * 4), fakerenderer::FakeFrame(1, 80, 60, true));
}

TEST_F(QuickTimeStepTest, WithoutAPlayerTheVideoExportSaysWhyAndLeavesNothing)
{
    fs::create_directory(out_);
    const std::vector<std::string> privateBefore = PrivateFiles();
    std::wstring message;
    // A single answer is enough, as there is no old movie to ask about. It keeps the whole
    // message, because the renderer's reason is looked for in it.
    Headless().Script([&] {
        AlertInfo info;
        ASSERT_TRUE(GetAlertInfo(FrontWindow(), &info));
        message = info.message;
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
    });
    publish_data settings;
    settings.SetOutputFolder(Path(Wide(out_.string())));
    BuildArgument build{StageSwf(24, 40, 30), nullptr};
    settings.SetBuildCallback(WriteMovie, &build);
    settings.SetPublishQuickTime(true);
    settings.quicktime.export_uncompressed_video = true;
    settings.quicktime.alpha = kQtAlphaAuto;
    PublishTargets targets;
    EXPECT_FALSE(publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr()));
    // Cleared while message still exists, as the answer refers to it.
    Headless().Clear();
    EXPECT_NE(message.find(Wide(UnavailableSwfFrameRenderer::kNotBuilt)), std::wstring::npos) << Narrow(message);
    EXPECT_EQ(PrivateFiles(), privateBefore) << "no movie of the run and no intermediate movie is left";
    EXPECT_TRUE(fs::is_empty(out_));
}

} // namespace

namespace {

// Records what the run tells and stops it at the step it is told to.
class StoppingProgress : public PublishProgress {
public:
    explicit StoppingProgress(std::wstring stop_at)
        : stop_at_(std::move(stop_at))
    {
    }
    // Returning false asks the run to stop. The step is recorded before that is decided, so the
    // one that stopped the run is in the list too. The count is added only when there is a total,
    // as in " [5/24]".
    bool Step(const std::wstring& what, std::int64_t done, std::int64_t total) override
    {
        told.push_back(
            Narrow(what) + (total > 0 ? " [" + std::to_string(done) + "/" + std::to_string(total) + "]" : ""));
        // The test for an empty text is needed: find returns 0 for an empty string, so without it
        // "never stop" would stop at the first step.
        return stop_at_.empty() || what.find(stop_at_) == std::wstring::npos;
    }
    void Finished() override { told.push_back("finished"); }
    std::vector<std::string> told;

private:
    std::wstring stop_at_;
};

} // namespace

// A long video export tells its progress frame by frame; stopped, at a frame
// or before the export began, it keeps the old movie, leaves nothing of its
// own behind and ends without an alert.
TEST_F(QuickTimeStepTest, TheVideoExportTellsItsFramesAndStopsWhereItIsCancelled)
{
    // A text to stop at matches any step that contains it. At "frame 5 of" the fifth frame has
    // already been rendered when its step is told, hence 5 and not 4.
    struct Case {
        const char* what;
        std::wstring stop_at;
        bool published;
        std::size_t rendered; // frames the renderer was asked for
    } cases[] = {
        {"never stopped", L"", true, 24},
        {"stopped at frame 5", L"frame 5 of", false, 5},
        {"stopped before the export", L"Publishing the QuickTime movie", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fakerenderer::FakeLog log;
        log.flat = true;
        SetSwfFrameRendererFactory([&] { return std::make_unique<fakerenderer::FakeRenderer>(log); });
        fs::remove_all(out_);
        fs::create_directory(out_);
        std::ofstream(out_ / "Untitled.mov") << "old";
        const std::vector<std::string> privateBefore = PrivateFiles();
        BuildArgument build{PlainSwf(24), nullptr};
        publish_data settings;
        settings.SetMovieWidth(40);
        settings.SetMovieHeight(30);
        // Set up here and not through Publish, which uses targets of its own and offers no way to
        // pass a progress object.
        settings.SetOutputFolder(Path(Wide(out_.string())));
        settings.SetBuildCallback(WriteMovie, &build);
        settings.SetPublishQuickTime(true);
        settings.quicktime.export_uncompressed_video = true;
        settings.quicktime.width = 40;
        settings.quicktime.height = 30;
        g_log.clear();
        ScriptAnswers();
        StoppingProgress progress(c.stop_at);
        PublishTargets targets;
        targets.progress = &progress;
        // Kept in a variable so that the factory, which refers to this round's log, is removed
        // before any check.
        const bool published = publish_data::Publish(targets, settings, *parent_.GetWindowRefPtr());
        Headless().Clear();
        SetSwfFrameRendererFactory(nullptr);

        EXPECT_EQ(published, c.published);
        // Tells a cancelled run from a failed one; Publish returns false for both.
        EXPECT_EQ(targets.cancelled, !c.published);
        EXPECT_EQ(log.frames.size(), c.rendered);
        // Told in order: the movie, the step, each frame with the count; the
        // end comes before the closing note.
        ASSERT_GE(progress.told.size(), 3u);
        EXPECT_EQ(progress.told[0], "Building the movie\u2026");
        EXPECT_EQ(progress.told[1], "Publishing the QuickTime movie\u2026");
        EXPECT_EQ(progress.told.back(), "finished");
        EXPECT_EQ(std::count(progress.told.begin(), progress.told.end(), "finished"), 1);
        // Two entries come before the frames, so frame n is at index 1 + n: frame 5 at 6, frame 24
        // at 25. With no frame rendered, that index would be the step "Publishing the QuickTime
        // movie".
        if (c.rendered > 0)
            EXPECT_EQ(progress.told[1 + c.rendered],
                "Rendering the QuickTime movie: frame " + std::to_string(c.rendered) + " of 24 ["
                    + std::to_string(c.rendered) + "/24]");
        // The two opening steps, one entry a frame and "finished": 27 for the full run, 8 when
        // stopped at frame 5, 3 when stopped before the export.
        EXPECT_EQ(progress.told.size(), 3 + c.rendered);
        if (c.published) {
            EXPECT_EQ(g_log, (std::vector<std::string>{"ask: Replace", "note 8017/8018"}));
            EXPECT_NE(Slurp(out_ / "Untitled.mov"), "old");
        } else {
            // The question is in the log even when the run stops before the export, so it was
            // answered by then; the old movie must survive although Replace was clicked.
            EXPECT_EQ(g_log, std::vector<std::string>{"ask: Replace"}) << "no alert after a cancel";
            EXPECT_EQ(Slurp(out_ / "Untitled.mov"), "old");
        }
        std::vector<std::string> left;
        for (const auto& e : fs::directory_iterator(out_))
            left.push_back(e.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"Untitled.mov"}) << "the run's own movie is gone";
        EXPECT_EQ(PrivateFiles(), privateBefore);
    }
}
