// The main window on the headless toolbox, through the real start-up: what
// it shows after it opens, how it follows a resize, where a stored place
// puts it, its command table and the quit question.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "animation/text_fx.h"
#include "app/main_window.h"
#include "app/window_placement.h"
#include "app_fixture.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;
using apptest::MainWindowRef;

namespace {

// Two ways of testing share this fixture. Tests that call Start go through RunApplication, and the
// window they look at exists while the loop runs; the later ones build a window of their own on
// the stack and call it directly. What a step wants to hand to the checks after Start it copies
// into a local of the test, because the window is gone by then.
class MainWindowTest : public AppTest {
protected:
    // Runs the whole start-up; the steps play the user inside the event loop,
    // which ends when they run out (or when the application quits).
    void Start(std::vector<std::function<void()>> steps)
    {
        // The steps are queued in order before the application starts, since RunApplication comes
        // back after its loop has ended. The vector is the function's own copy, so its elements
        // can be moved from.
        for (auto& step : steps)
            Headless().Script(std::move(step));
        RunApplication({});
    }
    static MainWindow* Main() { return Application::Get()->GetMainWindow(); }
    static ControlRef Control(FourCharCode signature, int32_t number)
    {
        // Stays null when the lookup finds nothing; callers test for that where a command may have
        // no button.
        ControlRef c = nullptr;
        GetControlByID(MainWindowRef(), ControlID{signature, number}, &c);
        return c;
    }
    // A missing control gives an all-zero rectangle, so a comparison with real bounds fails
    // instead of a null pointer being followed.
    static Rect BoundsOf(ControlRef c) { return c ? c->bounds : Rect{}; }
    static int Width(const Rect& r) { return r.right - r.left; }
    static int Height(const Rect& r) { return r.bottom - r.top; }
};

} // namespace

TEST_F(MainWindowTest, OpensUntitledOnTheTextTabWithTheToolBarIcons)
{
    // Set inside the step and checked after the loop: without it a start-up that never played the
    // step would pass with none of its checks made.
    bool ran = false;
    Start({[&] {
        ran = true;
        WindowRef w = MainWindowRef();
        // ASSERT returns from the lambda alone; the test function itself goes on after Start.
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(IsWindowVisible(w));
        EXPECT_EQ(w->title, L"Quillet: Untitled");
        EXPECT_EQ(GetMenuBarWindow(), w);
        // Rect holds top, left, bottom, right, so this is x 81, y 54, width 515 and height 480.
        EXPECT_EQ(w->bounds, (Rect{54, 81, 54 + 480, 81 + 515}));
        EXPECT_EQ(CurrentCursor(), ThemeCursor::Arrow);

        ControlRef tabs = Control(Code("tbTx"), 0);
        ASSERT_NE(tabs, nullptr);
        // Tab values count from 1, and tab 1 goes with pane 1000, the one visible of the three
        // panes.
        EXPECT_EQ(GetControlValue(tabs), 1);
        EXPECT_TRUE(IsControlVisible(Control(0, 1000)));
        EXPECT_FALSE(IsControlVisible(Control(0, 1001)));
        EXPECT_FALSE(IsControlVisible(Control(0, 1002)));

        const char* buttons[] = {"new ", "open", "save", "mFxl", "mFxp", "mPva", "mPvt", "mExs", "mExf", "help"};
        // The array's order is part of the check: icon numbers run on from 1000, so "new " must
        // have 1000, "open" 1001 and "help" 1009. The bound 10 has to follow the array's length.
        for (int i = 0; i < 10; ++i) {
            FourCharCode code = 0;
            CodeFromText(buttons[i], code);
            ControlRef button = Control(code, 0);
            ASSERT_NE(button, nullptr) << buttons[i];
            ASSERT_EQ(button->content.kind, ContentKind::Icon) << buttons[i];
            EXPECT_EQ(button->content.icon->resource_number, 1000 + i) << buttons[i];
            EXPECT_TRUE(std::filesystem::is_regular_file(button->content.icon->file)) << buttons[i];
        }
        // The catalogue holds the families' effects, not only the defaults,
        // once the window is open.
        auto holds = [](const std::vector<text_fx*>& list, const std::wstring& name) {
            return std::any_of(list.begin(), list.end(), [&](const text_fx* fx) { return fx->name == name; });
        };
        EXPECT_TRUE(holds(EffectRegistry::Get().Entries(), L"Bounce"));
        EXPECT_TRUE(holds(EffectRegistry::Get().Exits(), L"Fade Out"));
    }});
    EXPECT_TRUE(ran);
    EXPECT_EQ(MainWindowRef(), nullptr); // gone after the loop
}

TEST_F(MainWindowTest, GrowingGrowsTheTabsAndTheTextPaneShrinkingStopsAtTheLayout)
{
    Start({[&] {
        WindowRef w = MainWindowRef();
        ASSERT_NE(w, nullptr);
        // Copies taken before the first resize; both the growth and the return to the layout are
        // measured against them.
        const Rect tabs = BoundsOf(Control(Code("tbTx"), 0));
        const Rect text = BoundsOf(Control(0, 1000));
        const Rect document = BoundsOf(Control(0, 1001));
        const Rect actions = BoundsOf(Control(0, 1002));

        // The arguments are width, then height, the other way round from Rect's vertical-first
        // order.
        ResizeWindowTo(w, 515 + 100, 480 + 50);
        EXPECT_EQ(Width(BoundsOf(Control(Code("tbTx"), 0))), Width(tabs) + 100);
        EXPECT_EQ(Height(BoundsOf(Control(Code("tbTx"), 0))), Height(tabs) + 50);
        EXPECT_EQ(Width(BoundsOf(Control(0, 1000))), Width(text) + 100);
        EXPECT_EQ(Height(BoundsOf(Control(0, 1000))), Height(text) + 50);
        // The two hidden panes keep their bounds while the tabs and the text pane grow.
        EXPECT_EQ(BoundsOf(Control(0, 1001)), document);
        EXPECT_EQ(BoundsOf(Control(0, 1002)), actions);

        // 300 x 200 is below the 515 x 480 layout. Followed literally, the tabs would end 215
        // narrower and 280 shorter than at the start; instead they must come back to exactly their
        // first bounds.
        ResizeWindowTo(w, 300, 200);
        EXPECT_EQ(BoundsOf(Control(Code("tbTx"), 0)), tabs);
        EXPECT_EQ(BoundsOf(Control(0, 1000)), text);
    }});
}

TEST_F(MainWindowTest, AStoredPlaceIsKeptWithinReach)
{
    // The stored values are x, y, width, height, while screens and expected are top, left, bottom,
    // right. A window off the screen is pushed back until it touches the far edges: 768 - 480
    // gives top 288 and 1024 - 515 gives left 509. A size of 300 x 200 is raised to 515 x 480 at
    // the stored corner. A place on the second screen is kept as it is, since x 1200 lies between
    // 1024 and 2048.
    struct Case {
        const char* what;
        std::vector<Rect> screens;
        int32_t x, y, width, height; // stored
        Rect expected; // the content the window opens with
    } cases[] = {
        {"as stored", {{0, 0, 768, 1024}}, 81, 54, 515, 480, {54, 81, 534, 596}},
        {"outside every screen", {{0, 0, 768, 1024}}, 5000, 5000, 515, 480, {288, 509, 768, 1024}},
        {"larger than the screen", {{0, 0, 768, 1024}}, 81, 54, 5000, 5000, {22, 0, 768, 1024}},
        {"below the layout", {{0, 0, 768, 1024}}, 81, 54, 300, 200, {54, 81, 534, 596}},
        {"on the second screen", {{0, 0, 768, 1024}, {0, 1024, 768, 2048}}, 1200, 100, 515, 480,
            {100, 1200, 580, 1715}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The stored place and the screens must both be set before Start, because the window takes
        // its bounds from them as it opens.
        StorePrefs([&](Prefs& p) {
            p.SetInt(L"main_window_x", c.x);
            p.SetInt(L"main_window_y", c.y);
            p.SetInt(L"main_window_width", c.width);
            p.SetInt(L"main_window_height", c.height);
        });
        SetScreenRects(c.screens);
        Rect opened;
        // The bounds are copied out in the step, as there is no window left to ask once Start
        // returns.
        Start({[&] { opened = MainWindowRef()->bounds; }});
        EXPECT_EQ(opened, c.expected);
    }
}

TEST_F(MainWindowTest, EveryCommandOfTheTableReachesItsOperationOrNothing)
{
    // A desktop opener of our own records what help asks it to open.
    const std::filesystem::path bin = scratch / "bin";
    std::filesystem::create_directories(bin);
    apptest::SignalPipe opened(scratch / "opened.fifo");
    {
        // The inner block closes the stream, so the script is completely written before anything
        // runs it. It prints its first argument without a newline, which lets the page be compared
        // exactly at the end.
        std::ofstream script(bin / "xdg-open");
        script << "#!/bin/sh\nprintf '%s' \"$1\" > '" << opened.Path().string() << "'\n";
    }
    // A file made by a stream has no execute permission, and without it the script could not be
    // started as a program.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Our folder comes first in the search path, so this xdg-open is found before an installed
    // one; the old path stays behind it for the other programs.
    apptest::ScopedEnv path("PATH", bin.string() + ":" + std::getenv("PATH"));

    // The commands that work so far, and how each shows that it ran.
    const std::set<std::string> built = {"new ", "open", "save", "svas", "pref", "quit", "mPub", "mPbs", "mPva", "mPvt",
        "mExs", "mExf", "mFxl", "mFxp", "mFxd", "mFxs", "abou", "help"};
    std::wstring quit_title;
    Start({[&] {
               WindowRef w = MainWindowRef();
               ASSERT_NE(w, nullptr);
               for (const MainWindow::Command& c : MainWindow::Commands()) {
                   const std::string code = CodeToText(c.code);
                   SCOPED_TRACE(code);
                   EXPECT_EQ(c.operation != nullptr, built.count(code) == 1);
                   if (c.operation)
                       continue;
                   // Not available: shown disabled and handled by nobody.
                   for (MenuRef menu : MenuBarMenus()) {
                       if (FindMenuItemWithCommand(menu, c.code)) {
                           EXPECT_FALSE(IsMenuCommandEnabled(menu, c.code));
                       }
                   }
                   // Some commands have no tool bar button, so a null result is skipped.
                   ControlRef button = Control(c.code, 0);
                   if (button) {
                       EXPECT_FALSE(button->active);
                   }
                   EXPECT_EQ(SendCommand(w, c.code), eventNotHandledErr);
               }
               // A code that is not in the table gets the same answer as a command without an
               // operation.
               EXPECT_EQ(SendCommand(w, Code("zzzz")), eventNotHandledErr);
               EXPECT_TRUE(Control(Code("help"), 0)->active);

               // Quit asks its question about a changed project (answered
               // below with Cancel).
               ASSERT_TRUE(Application::Get()->GetMainWindow()->GetDocument().SetSize(400, 300));
               // The question is answered while this call is still running: the second step plays
               // inside the alert, and its Cancel lets the application go on to the help command
               // below.
               EXPECT_EQ(SendCommand(w, Code("quit")), noErr);
               // Help opens the help book's start page.
               EXPECT_EQ(ChooseMenuCommand(Code("help")), noErr);
           },
        [&] {
            AlertInfo info;
            ASSERT_TRUE(GetAlertInfo(FrontWindow(), &info));
            quit_title = info.title;
            ClickControl(FrontButton(L"Cancel"));
        }});
    EXPECT_EQ(quit_title, L"Quit Quillet");
    std::string page;
    ASSERT_TRUE(opened.Read(page));
    std::string root;
    GetResourceRoot().GetNativePath(root);
    EXPECT_EQ(page, root + "/help/index.html");
}

TEST_F(MainWindowTest, QuitAsksAndOnlyDontSaveEndsTheRunWithThePlacesStored)
{
    enum class Road { kMenu, kCloseBox };
    struct Case {
        Road road;
        const wchar_t* answer;
        bool quits;
    } cases[] = {
        {Road::kMenu, L"Cancel", false},
        {Road::kMenu, L"Save", false}, // its file dialog is cancelled
        {Road::kMenu, L"Don't Save", true},
        {Road::kCloseBox, L"Cancel", false},
        {Road::kCloseBox, L"Don't Save", true},
    };
    for (const Case& c : cases) {
        // The answer is narrowed character by character for the trace, which works because the
        // button labels are plain ASCII.
        SCOPED_TRACE(testing::Message() << (c.road == Road::kMenu ? "menu " : "close box ")
                                        << std::string(c.answer, c.answer + wcslen(c.answer)));
        Fresh();
        AlertInfo asked;
        size_t effects = 0;
        bool after = false, alive = false;
        int32_t x_during = 0;
        Start({[&] {
                   WindowRef w = MainWindowRef();
                   // Place and size are changed away from the defaults, 81 to 200 and 515 to 600
                   // for instance, so that the settings read at the end show whether this run
                   // stored them.
                   DragWindowTo(w, 200, 150);
                   ResizeWindowTo(w, 600, 500);
                   effects = EffectRegistry::Get().Entries().size();
                   // A change, so that there is something to ask about.
                   Application::Get()->GetMainWindow()->GetDocument().SetSize(400, 300);
                   if (c.road == Road::kMenu)
                       ChooseMenuCommand(Code("quit"));
                   else
                       ClickCloseBox(w);
               },
            [&] {
                GetAlertInfo(FrontWindow(), &asked);
                ClickControl(FrontButton(c.answer));
            },
            [&] {
                // This third step is reached when the loop outlives the question. After a real
                // quit it stays unplayed and the flag remains false.
                after = true;
                alive = IsWindowVisible(MainWindowRef());
                // The window was dragged to x 200, yet the setting must still say 81: moving the
                // window does not touch the settings, and neither does a quit that was called off.
                x_during = AppSettings::Get().main_window_x;
                // A cancelled quit must leave the effect catalogue as it was, neither emptied nor
                // filled twice.
                EXPECT_EQ(EffectRegistry::Get().Entries().size(), effects);
            }});
        EXPECT_EQ(asked.kind, AlertKind::Caution);
        EXPECT_EQ(asked.title, L"Quit Quillet");
        EXPECT_EQ(asked.message, L"Do you want to save the project before quitting?");
        EXPECT_EQ(after, !c.quits); // the loop ran on, or ended at once
        if (!c.quits) {
            EXPECT_TRUE(alive);
            EXPECT_EQ(x_during, 81);
        }

        // What the next start reads.
        AppSettings::ResetToDefaults();
        ResetPrefsForTests();
        ASSERT_TRUE(AppSettings::Get().Load());
        const AppSettings& s = AppSettings::Get();
        if (c.quits) {
            EXPECT_EQ(s.main_window_x, 200);
            EXPECT_EQ(s.main_window_y, 150);
            EXPECT_EQ(s.main_window_width, 600);
            EXPECT_EQ(s.main_window_height, 500);
        } else {
            // The run ended by another road: the places were not copied.
            EXPECT_EQ(s.main_window_x, 81);
            EXPECT_EQ(s.main_window_width, 515);
        }
    }
}

namespace {

// Notes the calls that reach the window. A resize is passed on to the base class, so the window
// still reacts to it; an open request is not, so the paths used in the tests need not exist.
class RecordingMainWindow : public MainWindow {
public:
    void OnDocumentResized(text_data* resized) override
    {
        resizes.push_back(resized);
        MainWindow::OnDocumentResized(resized);
    }
    bool OnOpenFile(const Path* path) override
    {
        // The path is used without a null check, so this override relies on callers that pass a
        // real one.
        opened.push_back(path->GetFullPath());
        return true;
    }
    // Kept to compare addresses; the pointers own nothing.
    std::vector<text_data*> resizes;
    std::vector<std::wstring> opened;
};

} // namespace

TEST_F(MainWindowTest, ADocumentResizeReachesTheWindowOnce)
{
    RecordingMainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    text_data& document = w.GetDocument();
    ASSERT_TRUE(document.SetSize(640, 480));
    ASSERT_EQ(w.resizes.size(), 1u);
    EXPECT_EQ(w.resizes[0], &document);
    // True here means that the size is accepted, not that anything changed.
    EXPECT_TRUE(document.SetSize(640, 480)); // the same size fires nothing
    EXPECT_FALSE(document.SetSize(5, 480)); // nor a refused one
    EXPECT_EQ(w.resizes.size(), 1u);
    // Changing one dimension notifies too. The document is now 700 x 480, the height left from the
    // first call, and these are the numbers the publish settings are checked for below.
    document.SetWidth(700);
    EXPECT_EQ(w.resizes.size(), 2u);

    // Committed panes hand the movie's size to the publish settings.
    ASSERT_TRUE(w.CommitPanes());
    EXPECT_EQ(w.GetPublishSettings().html.orig_width, 700);
    EXPECT_EQ(w.GetPublishSettings().quicktime.swf_height, 480);
}

namespace {

// A window whose panes refuse every commit, as a pane does after its alert
// for a value out of range.
class RefusingMainWindow : public MainWindow {
public:
    bool CommitPanes() override
    {
        // Counted so that the test can tell one attempt from several, as a refused commit leaves
        // no other trace.
        ++commits;
        return false;
    }
    int commits = 0;
};

} // namespace

TEST_F(MainWindowTest, PanesThatRefuseTheirValuesStopThePublishRunBeforeAnyStep)
{
    const std::filesystem::path out = scratch / "out";
    std::filesystem::create_directories(out);
    RefusingMainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    publish_data& settings = w.GetPublishSettings();
    // With a folder and two formats set, the run has real work to do, so an empty folder
    // afterwards shows that it stopped and not that nothing was selected.
    settings.SetOutputFolder(Path(out.wstring()));
    settings.SetPublishSwf(true);
    settings.SetPublishHtml(true);

    // A trap for dialogs: had the run opened one, this script would have played and failed the
    // test. That it is still pending afterwards proves that none came, and it is then cleared so
    // that it cannot play later.
    Headless().Script([] { ADD_FAILURE() << "the run asked or told something"; });
    EXPECT_FALSE(w.Publish());
    EXPECT_EQ(w.commits, 1);
    EXPECT_EQ(Headless().Pending(), 1u);
    Headless().Clear();
    EXPECT_TRUE(std::filesystem::is_empty(out));

    // The run's build commits the panes once more and builds nothing when
    // they refuse.
    std::wstring why;
    EXPECT_FALSE(MainWindow::BuildCallback(Path((out / "movie.swf").wstring()), false, &w, &why));
    // The build reports failure with an empty reason, so its caller has no second message to show.
    EXPECT_EQ(why, L""); // the refusal has had its alert
    EXPECT_EQ(w.commits, 2);
    EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(MainWindowTest, OnlyTheFirstOpenedDocumentReachesTheMainWindow)
{
    Application* application = Application::Get();
    const std::vector<Path> three = {Path(L"/p/a.qlt"), Path(L"/p/b.qlt"), Path(L"/p/c.qlt")};
    // Before the main window exists the request finds nobody.
    EXPECT_EQ(application->OnOpenDocuments(three), noErr);

    RecordingMainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    application->SetMainWindow(&w);
    // An empty list is accepted as well and opens nothing.
    EXPECT_EQ(application->OnOpenDocuments({}), noErr);
    EXPECT_TRUE(w.opened.empty());
    EXPECT_EQ(application->OnOpenDocuments(three), noErr);
    EXPECT_EQ(w.opened, (std::vector<std::wstring>{L"/p/a.qlt"}));
    // The window is a local of this test; the application must let go of it before it is
    // destroyed, or it would keep a dangling pointer.
    application->SetMainWindow(nullptr);
}
