// The preview window and the preview commands on the headless toolbox, with
// a player that records what it is asked: the stage size, the order of the
// calls, closing and reloading, refusals with alert 106, alert 105 without
// a selected text, and the movie of one text. Then the external player: our
// own program, a second preview ending the first, and one that ignores the
// request to quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "animation/text_item.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "movie_head.h"
#include "no_private_folder.h"
#include "platform/player/recording_player_host.h"
#include "platform/toolbox/alerts.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;

namespace {

namespace fs = std::filesystem;

using apptest::MovieHead;

void Write(const fs::path& file, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class PreviewTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Where the preview file goes, as the start-up makes it.
        ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
        SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
    }
    void TearDown() override
    {
        SetPlayerHostFactory(nullptr);
        Path::RemoveAppTempFolder();
        AppTest::TearDown();
    }
    static RecordingPlayerHost& Player(SwfPreviewWindow& preview)
    {
        return *static_cast<RecordingPlayerHost*>(preview.GetHost());
    }
    static std::pair<int, int> ContentSize(SwfPreviewWindow& preview)
    {
        int32_t w = 0, h = 0;
        preview.GetSize(w, h);
        return {w, h};
    }
};

TEST_F(PreviewTest, TheWindowLoadsAtTheStageSizeAndReplacesClosesAndReplays)
{
    MainWindow main;
    ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    SwfPreviewWindow& preview = main.GetPreviewWindow();
    RecordingPlayerHost& player = Player(preview);

    // Not a movie: refused before the player hears of it.
    const fs::path text = scratch / "preview.swf";
    Write(text, {'<', 'h', 't', 'm', 'l', '>'});
    EXPECT_FALSE(preview.LoadMovie(Path(text.wstring()), true, true, true));
    EXPECT_TRUE(player.calls.empty());
    EXPECT_FALSE(preview.IsVisible());

    struct Case {
        int width_twips, height_twips;
        std::pair<int, int> pixels;
    };
    const Case cases[] = {
        {11000, 8000, {550, 400}}, {10999, 8000, {549, 400}}, // truncated, not rounded
        {19, 39, {0, 0}}, // less than a pixel: no stage to show
    };
    const Case& first = cases[0];
    Write(text, MovieHead(first.width_twips, first.height_twips));
    ASSERT_TRUE(preview.LoadMovie(Path(text.wstring()), true, true, true));
    EXPECT_EQ(ContentSize(preview), first.pixels);
    const std::string bytes = std::to_string(MovieHead(11000, 8000).size());
    // The layout's own size already: no resize to make.
    EXPECT_EQ(player.calls, (std::vector<std::string>{"load preview.swf 550x400 " + bytes, "play"}));
    EXPECT_TRUE(preview.IsVisible());
    EXPECT_TRUE(preview.IsPlaying());

    // A second movie: the first goes before the second comes.
    player.calls.clear();
    Write(text, MovieHead(cases[1].width_twips, cases[1].height_twips));
    ASSERT_TRUE(preview.LoadMovie(Path(text.wstring()), true, true, true));
    EXPECT_EQ(ContentSize(preview), cases[1].pixels);
    EXPECT_EQ(player.calls,
        (std::vector<std::string>{"pause", "resize 549x400", "unload", "load preview.swf 549x400 " + bytes, "play"}));

    // Closing hides and pauses; the window and its movie stay.
    player.calls.clear();
    EXPECT_TRUE(preview.OnClose());
    EXPECT_FALSE(preview.IsVisible());
    EXPECT_EQ(player.calls, std::vector<std::string>{"pause"});
    player.calls.clear();
    ASSERT_TRUE(preview.LoadMovie(Path(text.wstring()), true, true, true));
    EXPECT_TRUE(preview.IsVisible());
    EXPECT_EQ(player.calls.back(), "play");

    // No stage: refused with a reason, nothing handed on.
    player.calls.clear();
    Write(text, MovieHead(cases[2].width_twips, cases[2].height_twips));
    EXPECT_FALSE(preview.LoadMovie(Path(text.wstring()), true, true, true));
    EXPECT_FALSE(preview.GetLastError().empty());
    EXPECT_EQ(
        std::count_if(player.calls.begin(), player.calls.end(), [](auto& c) { return c.starts_with("load"); }), 0);
}

// Bad files never reach the player: they fail with a reason.
TEST_F(PreviewTest, BadFilesFailWithAReasonBeforeThePlayer)
{
    MainWindow main;
    ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    SwfPreviewWindow& preview = main.GetPreviewWindow();
    const std::vector<std::vector<std::uint8_t>> bad = {
        {},
        {'F', 'W'},
        {'C', 'W', 'S', 6, 40, 0, 0, 0, 1, 2, 3, 4, 5}, // a compressed body that is not deflate
        MovieHead(0x3fffffff, 8000, 31), // a stage of 53 million pixels
        MovieHead(8193 * 20, 8000, 31),
    };
    const fs::path file = scratch / "preview.swf";
    for (size_t i = 0; i < bad.size(); ++i) {
        Write(file, bad[i]);
        EXPECT_FALSE(preview.LoadMovie(Path(file.wstring()), true, true, true)) << i;
        EXPECT_FALSE(preview.GetLastError().empty()) << i;
    }
    EXPECT_TRUE(Player(preview).calls.empty());
}

TEST_F(PreviewTest, ARefusingPlayerGivesAlert106WithItsReason)
{
    bool asked = false;
    AlertInfo info;
    Headless().Script([&] {
        asked = GetAlertInfo(FrontWindow(), &info);
        ClickControl(FrontButton(L"OK"));
    });
    MainWindow main;
    ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    Player(main.GetPreviewWindow()).refusal = "The player is out of order.";
    EXPECT_FALSE(main.PreviewAll());
    ASSERT_TRUE(asked);
    EXPECT_EQ(info.kind, AlertKind::Stop);
    EXPECT_EQ(info.title, L"Error");
    EXPECT_NE(info.message.find(L"preview window"), std::wstring::npos) << info.message;
    EXPECT_NE(info.message.find(L"\nThe player is out of order."), std::wstring::npos) << info.message;
    EXPECT_FALSE(main.GetPreviewWindow().IsVisible());
}

TEST_F(PreviewTest, PreviewSelectedWithoutASelectionShows105AndBuildsNothing)
{
    MainWindow main;
    ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    AlertInfo info;
    Headless().Script([&] {
        GetAlertInfo(FrontWindow(), &info);
        ClickControl(FrontButton(L"OK"));
    });
    EXPECT_FALSE(main.PreviewSelected());
    EXPECT_EQ(info.message, L"Select a text in the list to preview it.");
    std::string preview;
    main.GetPreviewPath().GetNativePath(preview);
    EXPECT_FALSE(fs::exists(preview));
    EXPECT_TRUE(Player(main.GetPreviewWindow()).calls.empty());
}

TEST_F(PreviewTest, PreviewOfOneTextBuildsAMovieOfThatTextOnly)
{
    MainWindow main;
    ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    text_data& document = main.GetDocument();
    document.SetCompress(false);
    for (const wchar_t* text : {L"Kj", L"Mq", L"Vz"}) {
        auto* item = new text_item();
        item->SetText(text);
        document.InsertItem(item, document.ItemCount());
    }
    auto holds = [](const std::vector<std::uint8_t>& movie, const char* text) {
        const std::string bytes(movie.begin(), movie.end());
        return bytes.find(text) != std::string::npos;
    };
    RecordingPlayerHost& player = Player(main.GetPreviewWindow());
    ASSERT_TRUE(main.PreviewText(2));
    const std::vector<std::uint8_t> one = player.last_movie;
    ASSERT_TRUE(main.PreviewAll());
    const std::vector<std::uint8_t> all = player.last_movie;
    // Each text plays in its own clip, named by its place in the project.
    for (const char* name : {"FX_0", "FX_1", "FX_2"})
        EXPECT_TRUE(holds(all, name)) << name;
    EXPECT_TRUE(holds(one, "FX_2"));
    EXPECT_FALSE(holds(one, "FX_0"));
    EXPECT_FALSE(holds(one, "FX_1"));
}

// The preview shows the project it was made from: New and Open put the
// movie of the project before them away at once, and the next preview shows
// the new one.
TEST_F(PreviewTest, NewAndOpenPutAwayThePreviewOfTheProjectBefore)
{
    MainWindow main;
    ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    SwfPreviewWindow& preview = main.GetPreviewWindow();
    RecordingPlayerHost& player = Player(preview);
    const fs::path other = scratch / "Gr\u00fc\u00dfe.qlt";
    std::ofstream(other) << "<xml version=\"1.0\" encoding=\"UTF-8\">\n<quillet version_major=\"1\" "
                            "version_minor=\"121\" platform=\"mac\">\n<text_data width=\"400\" height=\"300\">"
                            "</text_data>\n</quillet>\n</xml>\n";
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"New", [&] { main.New(); }},
        {"another project opened", [&] { main.OpenProject(Path(Utf8ToWide(other.string()))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* item = new text_item();
        item->SetText(L"Alt");
        main.GetDocument().InsertItem(item, 0);
        main.MarkClean();
        ASSERT_TRUE(main.PreviewAll());
        ASSERT_TRUE(preview.IsVisible());
        ASSERT_TRUE(preview.IsPlaying());
        player.calls.clear();
        c.act();
        EXPECT_FALSE(preview.IsVisible());
        EXPECT_FALSE(preview.IsPlaying());
        EXPECT_EQ(player.calls, std::vector<std::string>{"pause"});
        EXPECT_EQ(Headless().Pending(), 0u);
    }
}

// Where no private folder can be had, a preview says so and where one was
// looked for, and hands the player nothing; once one can be had, the same
// window previews again.
TEST_F(PreviewTest, WithoutAPrivateFolderThePreviewSaysWhereOneWasLookedFor)
{
    using noprivatefolder::WithoutPrivateFolder;
    Path::RemoveAppTempFolder();
    std::vector<AlertInfo> alerts;
    std::string notMade;
    for (const noprivatefolder::Place place : noprivatefolder::kPlaces) {
        std::unique_ptr<MainWindow> main;
        {
            const WithoutPrivateFolder without(place, scratch);
            SCOPED_TRACE(without.What());
            if (!without.Ready()) {
                notMade += std::string(notMade.empty() ? "" : "; ") + without.What();
                continue;
            }
            main = std::make_unique<MainWindow>();
            ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
            auto* item = new text_item();
            item->SetText(L"Grüße");
            main->GetDocument().InsertItem(item, 0);
            alerts.clear();
            for (int i = 0; i < 2; ++i)
                Headless().Script([&] {
                    alerts.emplace_back();
                    GetAlertInfo(FrontWindow(), &alerts.back());
                    ClickControl(FrontButton(L"OK"));
                });
            EXPECT_FALSE(main->PreviewAll());
            EXPECT_FALSE(main->PreviewText(0));
            ASSERT_EQ(alerts.size(), 2u);
            for (const AlertInfo& info : alerts) {
                EXPECT_EQ(info.kind, AlertKind::Stop);
                EXPECT_EQ(info.message, L"The movie for the preview could not be made.\n" + without.Why());
            }
            EXPECT_TRUE(Player(main->GetPreviewWindow()).calls.empty());
            EXPECT_FALSE(main->GetPreviewWindow().IsVisible());
        }
        SCOPED_TRACE("with the runtime folder back");
        EXPECT_TRUE(main->PreviewAll());
        EXPECT_TRUE(main->GetPreviewWindow().IsVisible());
        Path::RemoveAppTempFolder();
    }
    if (!notMade.empty())
        GTEST_SKIP() << "this machine cannot make: " << notMade;
}

// A stage larger than the screen's usable area opens scaled down, its
// aspect kept, with its whole frame on the screen: beside the main window,
// where the user left it, or where it shows; a stage that fits keeps its
// size; Escape closes the window as its close box does.
TEST_F(PreviewTest, AStageLargerThanTheScreenOpensScaledDownOnItAndEscapeClosesIt)
{
    // 1024 x 768 with a panel of 32 pixels along the bottom.
    SetScreenRects({Rect{0, 0, 736, 1024}});
    const Box screen{0, 0, 1024, 736};
    MainWindow main;
    ASSERT_TRUE(main.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    SwfPreviewWindow& preview = main.GetPreviewWindow();
    RecordingPlayerHost& player = Player(preview);
    std::string movie;
    ASSERT_TRUE(main.GetPreviewPath().GetNativePath(movie));
    struct Case {
        const char* what;
        int width, height;
        std::pair<int, int> shown;
        std::optional<Point> dragged_to; // afterwards, by the user
        bool escape; // afterwards
    } cases[] = {
        {"2000 x 2000, beside the main window", 2000, 2000, {714, 714}, std::nullopt, true},
        {"the default stage", 550, 400, {550, 400}, Point{900, 700}, false},
        {"1280 x 720, shown where the user dragged it", 1280, 720, {1024, 576}, Point{-300, 600}, true},
        {"2000 x 2000, where the user left it", 2000, 2000, {714, 714}, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write(movie, MovieHead(c.width * 20, c.height * 20, 17));
        player.calls.clear();
        ASSERT_TRUE(main.ShowPreview());
        EXPECT_TRUE(preview.IsVisible());
        EXPECT_EQ(ContentSize(preview), c.shown);
        // The player scales the stage to the window.
        ASSERT_GE(player.calls.size(), 2u);
        const std::string load = player.calls[player.calls.size() - 2];
        EXPECT_TRUE(load.starts_with(
            "load preview.swf " + std::to_string(c.shown.first) + "x" + std::to_string(c.shown.second) + " "))
            << load;
        Rect frame;
        ASSERT_EQ(GetWindowBounds(*preview.GetWindowRefPtr(), true, &frame), noErr);
        EXPECT_GE(frame.left, screen.left);
        EXPECT_GE(frame.top, screen.top);
        EXPECT_LE(frame.right, screen.right);
        EXPECT_LE(frame.bottom, screen.bottom);
        if (c.dragged_to)
            DragWindowTo(*preview.GetWindowRefPtr(), int16_t(c.dragged_to->x), int16_t(c.dragged_to->y));
        if (c.escape) {
            player.calls.clear();
            EXPECT_EQ(PressWindowKey(*preview.GetWindowRefPtr(), 27), noErr);
            EXPECT_FALSE(preview.IsVisible());
            EXPECT_FALSE(preview.IsPlaying());
            EXPECT_EQ(player.calls, std::vector<std::string>{"pause"});
        }
    }
}

} // namespace

namespace {

// The external preview with stand-ins for the player: a copy of the shell,
// so the process runs a program at a path of ours, given the preview file
// as its script.
class StandInMainWindow : public MainWindow {
public:
    Path player;

protected:
    Path ExternalPlayerPath() const override { return player; }
};

class ExternalPreviewTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        AppSettings::Get().use_external_preview = true;
        fs::copy_file("/bin/sh", scratch / "stand-in");
        main = std::make_unique<StandInMainWindow>();
        main->player = Path((scratch / "stand-in").wstring());
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    }
    void TearDown() override
    {
        main.reset();
        PreviewTest::TearDown();
    }
    // The "movie" the stand-in runs.
    void Script(const std::string& text)
    {
        std::string preview;
        main->GetPreviewPath().GetNativePath(preview);
        std::ofstream(preview) << text;
    }
    // The stand-ins end at once when asked; one still running after the
    // longest wait never will.
    static bool Ends(pid_t pid)
    {
        return PollUntil([pid] { return !Path::IsApplicationRunning(pid); });
    }
    std::unique_ptr<StandInMainWindow> main;
};

constexpr const char* kPlays = "while true; do sleep 0.2; done\n";
// Says when it has begun to ignore the request.
std::string IgnoresQuit(const fs::path& ready)
{
    return "trap '' TERM\necho x > '" + ready.string() + "'\nwhile true; do sleep 0.2; done\n";
}

TEST_F(ExternalPreviewTest, ASecondPreviewEndsTheFirstPlayerAndClosingEndsTheLast)
{
    Script(kPlays);
    ASSERT_TRUE(main->ShowPreview());
    const pid_t first = main->GetPreviewPlayer();
    ASSERT_GT(first, 0);
    EXPECT_TRUE(Path::IsApplicationRunning(first));
    EXPECT_FALSE(main->GetPreviewWindow().IsVisible());

    // The next preview ends the first player before it builds and starts
    // another.
    ASSERT_TRUE(main->PreviewAll());
    EXPECT_FALSE(Path::IsApplicationRunning(first));
    EXPECT_NE(main->GetPreviewPlayer(), first);
    EXPECT_TRUE(Player(main->GetPreviewWindow()).calls.empty());
    const pid_t second = main->GetPreviewPlayer();
    EXPECT_TRUE(main->StopExternalPreview());
    EXPECT_TRUE(Ends(second));

    Script(kPlays);
    ASSERT_TRUE(main->ShowPreview());
    const pid_t last = main->GetPreviewPlayer();
    EXPECT_TRUE(Path::IsApplicationRunning(last));
    main.reset();
    EXPECT_TRUE(Ends(last));
}

// New puts away the external player's movie of the project before it, as
// it does the preview window's.
TEST_F(ExternalPreviewTest, NewEndsThePlayerOfTheProjectBefore)
{
    Script(kPlays);
    ASSERT_TRUE(main->ShowPreview());
    const pid_t player = main->GetPreviewPlayer();
    ASSERT_GT(player, 0);
    main->New();
    EXPECT_EQ(main->GetPreviewPlayer(), 0);
    EXPECT_TRUE(Ends(player));
}

TEST_F(ExternalPreviewTest, APlayerThatIgnoresTheRequestToQuitIsEndedByForce)
{
    Script(IgnoresQuit(scratch / "ready"));
    ASSERT_TRUE(main->ShowPreview());
    const pid_t stubborn = main->GetPreviewPlayer();
    ASSERT_TRUE(apptest::WaitForFile(scratch / "ready"));
    EXPECT_TRUE(main->StopExternalPreview());
    EXPECT_FALSE(Path::IsApplicationRunning(stubborn));
    EXPECT_EQ(main->GetPreviewPlayer(), 0);
}

TEST_F(ExternalPreviewTest, APlayerThatCannotStartShows106WithItsPathAndWhyAndSignalsNoOne)
{
    fs::create_directories(scratch / "a folder");
    std::ofstream(scratch / "not runnable") << "#!/bin/sh\n";
    fs::permissions(scratch / "not runnable", fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        const char* name;
        const wchar_t* why;
    } cases[] = {
        {"no-such-player", L"The file or folder does not exist."},
        {"a folder", L"It is not a program file."},
        {"not runnable", L"It may not be run: it is not marked executable."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main->player = Path((scratch / c.name).wstring());
        AlertInfo info;
        Headless().Script([&] {
            GetAlertInfo(FrontWindow(), &info);
            ClickControl(FrontButton(L"OK"));
        });
        Script(kPlays);
        EXPECT_FALSE(main->ShowPreview());
        EXPECT_EQ(main->GetPreviewPlayer(), 0);
        // The first line says what failed, the second which program and why.
        const std::wstring expected = L"The movie cannot be shown in the preview window.\nThe preview player "
            + (scratch / c.name).wstring() + L" could not be started. " + c.why;
        EXPECT_EQ(info.message, expected);
        // A process we did not start is never asked to quit.
        EXPECT_TRUE(main->StopExternalPreview());
    }
}

} // namespace
