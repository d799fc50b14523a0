// The title's mark of unsaved changes on the headless toolbox: shown after
// each kind of change the user makes through the main window's controls,
// never after what only looks at the project, and gone again once the
// project is saved, opened or made new.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "animation/fx_params.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/app_settings.h"
#include "app/effects_list.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "core/text_encoding.h"
#include "core/xml_writer.h"
#include "platform/player/recording_player_host.h"
#include "platform/toolbox/file_chooser.h"
#include "ui/font_dialog.h"
#include "ui/menu.h"
#include "ui/tree_list.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;
namespace fs = std::filesystem;

namespace {

class MarkSessions;

class ModifiedMarkTest : public AppTest {
    friend class MarkSessions;

protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(LoadMenuBar());
        ScriptedChooser().Clear();
        welcome = scratch / "welcome.qlt";
        fs::copy_file(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", welcome);
        other = scratch / "other.qlt";
        fs::copy_file(welcome, other);
    }
    void TearDown() override
    {
        Headless().Clear();
        main.reset();
        ScriptedChooser().Clear();
        AppTest::TearDown();
    }
    void NewWindow()
    {
        main.reset();
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    }
    // Another start of the program with the project opened: Quit ends a
    // session, so each case that quits starts afresh.
    [[nodiscard]] bool StartAgainWith(const Path& project)
    {
        main.reset();
        Headless().Clear();
        Fresh();
        if (!LoadMenuBar())
            return false;
        NewWindow();
        return !HasFatalFailure() && main->OpenProject(project);
    }
    WindowRef Window() const { return *main->GetWindowRefPtr(); }
    // The control of the pane (1000 Text, 1001 Document, 1002 Actions).
    ControlRef Get(const char (&code)[5], int32_t pane = MainWindow::kTextPane)
    {
        ControlRef c = nullptr;
        GetControlByID(Window(), ControlID{Code(code), pane}, &c);
        EXPECT_NE(c, nullptr) << code;
        return c;
    }
    void Click(const char (&code)[5], int32_t pane = MainWindow::kTextPane) { ClickControl(Get(code, pane)); }
    void ClickRow(int row) { ClickBrowserItem(Get("lTxt"), uint32_t(row + 1)); }
    // Clicks into the field and types over its text.
    void Type(const char (&code)[5], const std::wstring& text, int32_t pane = MainWindow::kTextPane)
    {
        ControlRef field = Get(code, pane);
        ClickControl(field);
        SetEditSelection(field, 0, 32767);
        TypeText(field, text);
    }
    void Tab(const char (&code)[5], int32_t pane = MainWindow::kTextPane) { PressKey(Get(code, pane), U'\t'); }
    // A command of the File menu, as its item or its key sends it.
    void Command(const char (&code)[5]) { SendCommand(Window(), Code(code)); }
    // The tab as its peer picks it: the value first, then the hit.
    void ShowTab(int32_t tab)
    {
        ControlRef tabs = *main->GetTabControl().GetControlHandle();
        SetControlValue(tabs, tab);
        ClickControl(tabs);
    }
    // Publish Settings, the steps played inside the dialog, then OK.
    void PublishSettings(const std::function<void()>& inside)
    {
        Headless().Script([inside] {
            inside();
            ControlRef ok = nullptr;
            GetControlByID(FrontWindow(), ControlID{Code("ok  "), 0}, &ok);
            ASSERT_NE(ok, nullptr);
            ClickControl(ok);
        });
        Command("mPbs");
        EXPECT_EQ(Headless().Pending(), 0u);
    }
    // Inside Publish Settings: the Mac projector's "Full screen" clicked
    // on its tab.
    static void ClickMacFullScreen()
    {
        ControlRef tabs = nullptr, box = nullptr;
        GetControlByID(FrontWindow(), ControlID{Code("tbPb"), 0}, &tabs);
        ASSERT_NE(tabs, nullptr);
        SetControlValue(tabs, 4);
        ClickControl(tabs);
        GetControlByID(FrontWindow(), ControlID{Code("cFlm"), 9003}, &box);
        ASSERT_NE(box, nullptr);
        ClickControl(box);
    }
    // The user clicks an effect in the palette other than the selected
    // text's own: the one named, or any.
    void ChooseOtherEffect(const std::wstring& named = L"")
    {
        main->ShowEffectPalette();
        EffectsList& tree = main->GetEffectPalette().GetTree();
        const text_item* item = main->GetTextPane().GetCurrentItem();
        ASSERT_NE(item, nullptr);
        const std::wstring own = item->Fx() ? item->Fx()->name : L"";
        for (bool opened = true; opened;) {
            opened = false;
            for (const TreeList::Row& row : tree.ShownRows())
                if (!row.item->children.empty() && !tree.IsOpen(row.item->id))
                    opened = tree.Expand(row.item, kTreeOpen);
        }
        for (const TreeList::Row& row : tree.ShownRows()) {
            text_fx* effect = tree.GetEffect(row.item);
            if (effect && effect->name != own && (named.empty() || effect->name == named)) {
                ClickBrowserItem(*tree.GetControlHandle(), row.item->id);
                return;
            }
        }
        ADD_FAILURE() << "no other effect in the palette";
    }
    // Quit, its question (if it asks one) cancelled: how many it asked.
    int QuestionsAtQuit()
    {
        int questions = 0;
        Headless().Script([&questions] {
            ++questions;
            ClickControl(FrontButton(L"Cancel"));
        });
        Command("quit");
        return questions;
    }
    // The next alert is answered with the button.
    void Answer(const std::wstring& button)
    {
        Headless().Script([button] { ClickControl(FrontButton(button)); });
    }
    // The next file dialog chooses the file, or is cancelled for none.
    void Choose(const fs::path& file)
    {
        ScriptedChooser().Script([file](const FileChooserRequest& request, FileChooserReply* reply) {
            return apptest::AnswerWithFile(file, request, reply);
        });
    }

    static std::string ReadAll(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::unique_ptr<MainWindow> main;
    fs::path welcome, other;
};

TEST_F(ModifiedMarkTest, TheMarkFollowsTheUsersChangesUntilTheProjectIsSavedOpenedOrNew)
{
    struct Case {
        const char* what;
        std::function<void()> act;
        bool marked;
    };
    const Case cases[] = {
        {"opened and untouched", [] {}, false},
        {"a text selected", [&] { ClickRow(1); }, false},
        {"the Document and Actions tabs shown",
            [&] {
                ShowTab(2);
                ShowTab(3);
            },
            false},
        {"both palettes shown",
            [&] {
                Command("mFxl");
                Command("mFxp");
            },
            false},
        {"a text clicked into and left as it was",
            [&] {
                ClickRow(0);
                Click("eTxt");
                Tab("eTxt");
            },
            false},
        {"a text being typed",
            [&] {
                ClickRow(0);
                Type("eTxt", L"Typed");
            },
            true},
        {"a text typed and left",
            [&] {
                ClickRow(0);
                Type("eTxt", L"Typed");
                Tab("eTxt");
            },
            true},
        {"a duration typed",
            [&] {
                ClickRow(0);
                Type("eDur", L"9");
                Tab("eDur");
            },
            true},
        {"an effect chosen in the palette",
            [&] {
                ClickRow(0);
                ChooseOtherEffect();
            },
            true},
        {"a text added", [&] { Click("bAdd"); }, true},
        {"a text removed",
            [&] {
                ClickRow(0);
                Click("bRmv");
            },
            true},
        {"a text moved down",
            [&] {
                ClickRow(0);
                Click("bTdw");
            },
            true},
        {"the stage width typed",
            [&] {
                ShowTab(2);
                Type("eWid", L"480", MainWindow::kDocumentPane);
                Tab("eWid", MainWindow::kDocumentPane);
            },
            true},
        {"the movie's compression switched",
            [&] {
                ShowTab(2);
                Click("cCmp", MainWindow::kDocumentPane);
            },
            true},
        {"the movie set to stop on its first frame",
            [&] {
                ShowTab(3);
                Click("rStp", MainWindow::kActionsPane);
            },
            true},
        {"a text added, then saved",
            [&] {
                Click("bAdd");
                Command("save");
            },
            false},
        {"a text typed, then saved under a new name",
            [&] {
                ClickRow(0);
                Type("eTxt", L"Typed");
                Choose(scratch / "named.qlt");
                Command("svas");
            },
            false},
        {"a change, then a new project without saving",
            [&] {
                Click("bAdd");
                Answer(L"Don't Save");
                Command("new ");
            },
            false},
        {"a change, then another project opened without saving",
            [&] {
                ShowTab(2);
                Click("cCmp", MainWindow::kDocumentPane);
                Answer(L"Don't Save");
                Choose(other);
                Command("open");
            },
            false},
        {"a change, then the save dialog cancelled",
            [&] {
                Click("bAdd");
                Choose({});
                Command("svas");
            },
            true},
        {"a change, then the new project's question cancelled",
            [&] {
                Click("bAdd");
                Answer(L"Cancel");
                Command("new ");
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(other, welcome, fs::copy_options::overwrite_existing);
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(welcome.wstring())));
        ASSERT_FALSE(IsWindowModified(Window()));
        c.act();
        EXPECT_EQ(IsWindowModified(Window()), c.marked);
        EXPECT_EQ(main->HasModifiedMark(), c.marked);
        EXPECT_EQ(Headless().Pending(), 0u) << "an expected question did not come";
        Headless().Clear();
        ScriptedChooser().Clear();
    }
}

// Each button of the list changes which texts a save writes, or their
// order: on its own, with nothing else changed, it marks the project, Quit
// asks, and Save writes the list as it now stands. So it is just after the
// project was opened, and just after a save made with the row shown.
TEST_F(ModifiedMarkTest, EachButtonOfTheListMarksTheProjectMakesQuitAskAndReachesTheFile)
{
    // The texts of the file, in order.
    auto texts = [](const fs::path& file) {
        const std::string text = ReadAll(file);
        std::vector<std::string> found;
        for (size_t at = text.find("<text_item "); at != std::string::npos; at = text.find("<text_item ", at + 1))
            found.push_back(apptest::TagAttribute(text.substr(at, text.find('>', at) - at), "txt"));
        return found;
    };
    const std::string w = "Welcome to Quillet", s = "Styled text in motion", p = "Preview, export, publish";
    struct Case {
        const char button[5];
        int row; // the row selected first
        std::vector<std::string> saved;
    };
    const Case cases[] = {
        {"bTup", 2, {w, p, s}},
        {"bTdw", 0, {s, w, p}},
        {"bAdd", 1, {w, s, "New", p}},
        {"bRmv", 1, {w, p}},
    };
    const fs::path file = scratch / "Gr\u00fc\u00dfe.qlt";
    for (const Case& c : cases) {
        for (const bool saved_first : {false, true}) {
            SCOPED_TRACE(std::string(c.button) + (saved_first ? ", just after a save" : ", just after the open"));
            fs::copy_file(other, file, fs::copy_options::overwrite_existing);
            ASSERT_TRUE(StartAgainWith(Path(Utf8ToWide(file.string()))));
            ClickRow(c.row);
            if (saved_first)
                Command("save");
            ASSERT_FALSE(IsWindowModified(Window()));
            ASSERT_EQ(texts(file), (std::vector<std::string>{w, s, p}));
            Click(c.button);
            EXPECT_TRUE(IsWindowModified(Window()));
            EXPECT_EQ(QuestionsAtQuit(), 1);
            EXPECT_EQ(Headless().Pending(), 0u);
            Headless().Clear();
            Command("save");
            EXPECT_FALSE(IsWindowModified(Window()));
            EXPECT_EQ(texts(file), c.saved);
        }
    }
}

// Publishing, previewing, exporting, a value refused and put back, and
// commits that store what the project holds already change nothing a
// save would write: the title stays unmarked and Quit asks nothing. A
// change does both, and a text typed back to what it was is no change.
TEST_F(ModifiedMarkTest, OnlyWhatASaveWouldWriteMarksTheProjectAndMakesQuitAsk)
{
    ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
    SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
    const fs::path project = scratch / "Gr\u00fc\u00dfe.qlt";
    const fs::path out = scratch / "Ausgabe \u00fc";
    fs::create_directories(out);
    auto wide = [](const fs::path& file) { return Path(Utf8ToWide(file.string())); };
    // The example set up to publish its movie and page into a folder of
    // the user's, and saved so.
    NewWindow();
    ASSERT_TRUE(main->OpenProject(Path(welcome.wstring())));
    main->GetPublishSettings().SetOutputFolder(wide(out));
    main->GetPublishSettings().SetPublishSwf(true);
    main->GetPublishSettings().SetPublishHtml(true);
    ASSERT_TRUE(main->SaveProject(wide(project)));
    std::vector<std::wstring> alerts;
    // The next alert is answered with the button; its text is recorded.
    auto answer = [&](const std::wstring& button) {
        Headless().Script([&alerts, button] {
            AlertInfo info;
            GetAlertInfo(FrontWindow(), &info);
            alerts.push_back(info.message);
            ClickControl(FrontButton(button));
        });
    };
    // The first text typed over and left, then typed back as it was and
    // left again when asked.
    auto typed_back = [this](bool leave) {
        ClickRow(0);
        std::wstring first_text;
        GetControlText(Get("eTxt"), &first_text);
        Type("eTxt", L"Typed");
        Tab("eTxt");
        Type("eTxt", first_text);
        if (leave)
            Tab("eTxt");
    };
    struct Case {
        const char* what;
        std::function<void()> act;
        bool marked;
    };
    const Case cases[] = {
        {"the movie published",
            [&] {
                answer(L"OK");
                Command("mPub");
                ASSERT_EQ(alerts.size(), 1u);
                EXPECT_TRUE(alerts[0].starts_with(L"Every selected format was published to "));
                EXPECT_TRUE(fs::exists(out / "Untitled.swf"));
                EXPECT_TRUE(fs::exists(out / "Untitled.html"));
            },
            false},
        {"every text previewed",
            [&] {
                Command("mPva");
                EXPECT_TRUE(main->GetPreviewWindow().IsVisible());
            },
            false},
        {"the selected text previewed",
            [&] {
                ClickRow(1);
                Command("mPvt");
                EXPECT_TRUE(main->GetPreviewWindow().IsVisible());
            },
            false},
        {"the movie exported",
            [&] {
                Choose(out / "film.swf");
                answer(L"OK");
                Command("mExs");
                EXPECT_TRUE(fs::exists(out / "film.swf"));
            },
            false},
        {"a duration out of range refused",
            [&] {
                ClickRow(0);
                Type("eDur", L"99999");
                answer(L"OK");
                Tab("eDur");
                EXPECT_EQ(alerts.size(), 1u);
            },
            false},
        {"a frame rate out of range refused",
            [&] {
                ShowTab(2);
                Type("eFps", L"999", MainWindow::kDocumentPane);
                answer(L"OK");
                Tab("eFps", MainWindow::kDocumentPane);
                EXPECT_EQ(alerts.size(), 1u);
            },
            false},
        {"a chained text's duration left as it was, the start times chained again",
            [&] {
                ClickRow(1);
                Click("eDur");
                Tab("eDur");
                ClickRow(0);
            },
            false},
        {"a text typed, then typed back as it was", [&] { typed_back(true); }, false},
        {"a text typed and left, then typed back as it was and not left", [&] { typed_back(false); }, false},
        {"an alignment chosen, then chosen back",
            [&] {
                ClickRow(0);
                Click("bCnh");
                Click("bLft");
            },
            false},
        {"the movie's loop chosen, then chosen back",
            [&] {
                ShowTab(3);
                Click("rLoo", MainWindow::kActionsPane);
                Click("rOnc", MainWindow::kActionsPane);
            },
            false},
        {"another mouse event shown in the Actions tab",
            [&] {
                ShowTab(3);
                ChoosePopupItem(Get("mClk", MainWindow::kActionsPane), 3);
            },
            false},
        {"a duration typed in range",
            [&] {
                ClickRow(0);
                Type("eDur", L"9");
                Tab("eDur");
            },
            true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(StartAgainWith(wide(project)));
        ASSERT_FALSE(IsWindowModified(Window()));
        alerts.clear();
        c.act();
        EXPECT_EQ(IsWindowModified(Window()), c.marked);
        EXPECT_EQ(Headless().Pending(), 0u) << "an expected question did not come";
        Headless().Clear();
        alerts.clear();
        answer(L"Cancel");
        Command("quit");
        EXPECT_EQ(alerts.size(), c.marked ? 1u : 0u);
        Headless().Clear();
    }
    SetPlayerHostFactory(nullptr);
    Path::RemoveAppTempFolder();
}

// After every step of a session the mark says whether a save now would
// write other bytes than the file holds, the file written by a save being
// the witness: a step's change marks the project, and taking it back
// unmarks it, also where the change moved other texts (the chain, the
// stage's anchors) or the texts' order.
TEST_F(ModifiedMarkTest, AfterEveryStepTheMarkSaysWhetherASaveWouldWriteOtherBytesThanTheFile)
{
    // The example with its second and third texts chained after the one
    // before, and its first anchored to the middle of the stage.
    std::string project = ReadAll(welcome);
    auto replace = [&project](const std::string& from, const std::string& to, size_t count) {
        for (size_t at = 0; count > 0; --count) {
            at = project.find(from, at);
            ASSERT_NE(at, std::string::npos) << from;
            project.replace(at, from.size(), to);
            at += to.size();
        }
    };
    replace("x=\"20\" y=\"50\" halign=\"left\" valign=\"top\" align_to_doc=\"false\"",
        "x=\"200\" y=\"130\" halign=\"center\" valign=\"center\" align_to_doc=\"true\"", 1);
    replace(
        "start_after_previous=\"false\" start_time=\"1500\"", "start_after_previous=\"true\" start_time=\"1500\"", 1);
    replace(
        "start_after_previous=\"false\" start_time=\"3000\"", "start_after_previous=\"true\" start_time=\"3000\"", 1);
    const fs::path file = scratch / "Gr\u00fc\u00dfe.qlt";
    std::ofstream(file, std::ios::binary) << project;
    NewWindow();
    ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(file.string()))));
    ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
    const std::string saved = ReadAll(file);
    // What a save would write now, the panes committed as a save commits
    // them, into a file of its own.
    auto save_differs = [&] {
        EXPECT_TRUE(main->CommitPanes());
        const fs::path probe = scratch / "probe.qlt";
        XmlWriter writer;
        EXPECT_TRUE(writer.Open(Path(Utf8ToWide(probe.string())), XmlWriterOptions(), true));
        main->WriteProjectXml(writer);
        EXPECT_TRUE(writer.Close());
        const bool differs = ReadAll(probe) != saved;
        fs::remove(probe);
        return differs;
    };
    std::wstring first_text;
    struct Step {
        const char* what;
        std::function<void()> act;
        bool marked;
    };
    constexpr int32_t kDocument = MainWindow::kDocumentPane;
    const Step steps[] = {
        {"the first text selected", [&] { ClickRow(0); }, false},
        {"its text typed and left",
            [&] {
                GetControlText(Get("eTxt"), &first_text);
                Type("eTxt", L"Typed");
                Tab("eTxt");
            },
            true},
        {"its text typed back and left",
            [&] {
                Type("eTxt", first_text);
                Tab("eTxt");
            },
            false},
        {"its duration typed", [&] { Type("eDur", L"9"); }, true},
        {"its duration typed back and left",
            [&] {
                Type("eDur", L"2.50");
                Tab("eDur");
            },
            false},
        {"the second text selected", [&] { ClickRow(1); }, false},
        {"it moved down", [&] { Click("bTdw"); }, true},
        {"it moved back up", [&] { Click("bTup"); }, false},
        {"a text added after it", [&] { Click("bAdd"); }, true},
        {"the added text removed", [&] { Click("bRmv"); }, false},
        {"the stage made wider",
            [&] {
                ShowTab(2);
                Type("eWid", L"480", kDocument);
                Tab("eWid", kDocument);
            },
            true},
        {"the stage's width typed back",
            [&] {
                Type("eWid", L"400", kDocument);
                Tab("eWid", kDocument);
            },
            false},
        {"the frame rate typed", [&] { Type("eFps", L"24", kDocument); }, true},
        {"the frame rate typed back and left",
            [&] {
                Type("eFps", L"12", kDocument);
                Tab("eFps", kDocument);
            },
            false},
        {"the movie set to stop on its first frame",
            [&] {
                ShowTab(3);
                Click("rStp", MainWindow::kActionsPane);
            },
            true},
        {"the movie set to play at once again", [&] { Click("rAut", MainWindow::kActionsPane); }, false},
        {"another effect chosen for the third text",
            [&] {
                ShowTab(1);
                ClickRow(2);
                ChooseOtherEffect();
            },
            true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Headless().Pending(), 0u);
        const bool marked = IsWindowModified(Window());
        EXPECT_EQ(marked, step.marked);
        EXPECT_EQ(save_differs(), marked);
    }
}

// A save leaves the text it was made with shown, and what goes into that
// text afterwards is a change whenever it is stored: typed and left, chosen
// with a button, the palette or a dialog, or held by the pane until another
// row is clicked. The mark stays, Quit asks, and the next save writes it,
// after Save and after Save As alike. (The pane tells the document's record
// of changes about the text when another row's click commits it: until
// then the text is compared as that commit would leave it.)
TEST_F(ModifiedMarkTest, AnEditOfTheTextShownAtASaveStaysAChangeOnceAnotherRowIsClicked)
{
    // The attribute of the third text as the file holds it ("fx:name": of
    // its effect).
    auto third = [](const fs::path& file, std::string attribute) {
        const std::string text = ReadAll(file);
        size_t at = text.find("<text_items>");
        for (int i = 0; i < 3 && at != std::string::npos; ++i)
            at = text.find("<text_item ", at + 1);
        if (attribute.starts_with("fx:")) {
            attribute.erase(0, 3);
            at = text.find("<text_fx ", at);
        }
        if (at == std::string::npos)
            return std::string("(no third text)");
        return apptest::TagAttribute(text.substr(at, text.find('>', at) - at), attribute.c_str());
    };
    struct Edit {
        const char* what;
        std::function<void()> act;
        const char* attribute;
        const char* saved;
    };
    const Edit edits[] = {
        {"X typed and left",
            [&] {
                Type("eTxx", L"99");
                Tab("eTxx");
            },
            "x", "99"},
        {"Y typed and left",
            [&] {
                Type("eTxy", L"77");
                Tab("eTxy");
            },
            "y", "77"},
        {"the text typed and left",
            [&] {
                Type("eTxt", L"Lost words");
                Tab("eTxt");
            },
            "txt", "Lost words"},
        {"a colour chosen",
            [&] {
                HeadlessChooser().Answer(RGBColor{0xFFFF, 0, 0});
                Click("bCol");
            },
            "color", "255"},
        {"a font size chosen",
            [&] {
                Headless().Script([] {
                    ControlRef size = nullptr;
                    GetControlByID(FrontWindow(), ControlID{Code("eSiz"), 0}, &size);
                    ASSERT_NE(size, nullptr);
                    ClickControl(size);
                    SetEditSelection(size, 0, 32767);
                    TypeText(size, L"31");
                    ClickControl(FrontButton(L"OK"));
                });
                Click("bFnt");
            },
            "font_size", "31"},
        {"centred", [&] { Click("bCnh"); }, "halign", "center"},
        {"its duration typed and left",
            [&] {
                Type("eDur", L"9");
                Tab("eDur");
            },
            "duration", "9000"},
        {"no longer chained to the text before", [&] { Click("cChn"); }, "start_after_previous", "false"},
        {"another effect chosen in the palette", [&] { ChooseOtherEffect(L"Wave"); }, "fx:name", "Wave"},
        // The angle a rotation takes reaches the text as the mode is left.
        {"a rotation typed, then the skew mode chosen",
            [&] {
                Click("rRot");
                Type("eRot", L"12");
                Click("rSkw");
            },
            "skew0", "12"},
    };
    // The example with its third text chained after the second.
    std::string project = ReadAll(other);
    const std::string unchained = "start_after_previous=\"false\" start_time=\"3000\"";
    const size_t at = project.find(unchained);
    ASSERT_NE(at, std::string::npos);
    project.replace(at, unchained.size(), "start_after_previous=\"true\" start_time=\"3000\"");
    const fs::path named = scratch / "Gr\u00fc\u00dfe.qlt";
    for (const bool save_as : {false, true}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(std::string(edit.what) + (save_as ? ", after Save As" : ", after Save"));
            std::ofstream(welcome, std::ios::binary | std::ios::trunc) << project;
            fs::remove(named);
            ASSERT_TRUE(StartAgainWith(Path(welcome.wstring())));
            ClickRow(2);
            if (save_as)
                Choose(named);
            Command(save_as ? "svas" : "save");
            const fs::path file = save_as ? named : welcome;
            ASSERT_FALSE(IsWindowModified(Window()));
            ASSERT_NE(third(file, edit.attribute), edit.saved);
            edit.act();
            EXPECT_TRUE(IsWindowModified(Window()));
            ClickRow(0);
            EXPECT_TRUE(IsWindowModified(Window()));
            EXPECT_EQ(QuestionsAtQuit(), 1);
            EXPECT_EQ(Headless().Pending(), 0u);
            Headless().Clear();
            Command("save");
            EXPECT_FALSE(IsWindowModified(Window()));
            EXPECT_EQ(third(file, edit.attribute), edit.saved);
        }
    }
}

// The font dialog's Apply changes the text's font while the dialog stays
// open: the font button names the size applied and the mark shows whether
// a save would write another size, at once, before the dialog is left. OK
// and Cancel then keep what the last Apply gave (Cancel drops only what
// was typed after it), and Save writes the size the button names.
TEST_F(ModifiedMarkTest, TheFontDialogsApplyShowsInTheButtonAndTheMarkAtOnceAndCancelKeepsIt)
{
    const fs::path file = scratch / "Gr\u00fc\u00dfe Schrift.qlt";
    fs::copy_file(welcome, file);
    const std::wstring size = L"28"; // the first text's
    ASSERT_EQ(apptest::SavedAttribute(file, "text_item", "font_size"), WideToUtf8Lossy(size));
    // Inside the dialog: a size typed (none when empty), then a button.
    struct Press {
        std::wstring typed, button;
    };
    struct Case {
        const char* what;
        std::vector<Press> presses; // the last one leaves the dialog
        std::wstring kept;
    };
    const Case cases[] = {
        {"Apply, then OK", {{L"18", L"Apply"}, {L"", L"OK"}}, L"18"},
        {"Apply, then Cancel", {{L"18", L"Apply"}, {L"", L"Cancel"}}, L"18"},
        {"Apply, another size typed, then Cancel", {{L"18", L"Apply"}, {L"24", L"Cancel"}}, L"18"},
        {"Apply of the size the text has, then Cancel", {{size, L"Apply"}, {L"", L"Cancel"}}, size},
        {"Apply, then Apply of the size the text has, then Cancel",
            {{L"18", L"Apply"}, {size, L"Apply"}, {L"", L"Cancel"}}, size},
    };
    const auto title_says
        = [](const std::wstring& title, const std::wstring& points) { return title.ends_with(L" " + points + L" pt"); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(welcome, file, fs::copy_options::overwrite_existing);
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(file.string()))));
        ClickRow(0);
        ASSERT_FALSE(IsWindowModified(Window()));
        ControlRef button = Get("bFnt");
        ASSERT_TRUE(title_says(button->text, size)) << WideToUtf8Lossy(button->text);
        for (const Press& press : c.presses)
            Headless().Script([&, press] {
                ControlRef field = nullptr;
                GetControlByID(FrontWindow(), ControlID{Code("eSiz"), 0}, &field);
                ASSERT_NE(field, nullptr);
                if (!press.typed.empty()) {
                    ClickControl(field);
                    SetEditSelection(field, 0, 32767);
                    TypeText(field, press.typed);
                }
                ClickControl(FrontButton(press.button));
                if (press.button != L"Apply")
                    return;
                // The dialog is still open.
                SCOPED_TRACE("Apply of " + WideToUtf8Lossy(press.typed));
                EXPECT_NE(FrontWindow(), Window());
                EXPECT_TRUE(title_says(button->text, press.typed)) << WideToUtf8Lossy(button->text);
                EXPECT_EQ(IsWindowModified(Window()), press.typed != size);
            });
        Click("bFnt");
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
        // The dialog left: what the last Apply gave stays, and shows.
        const bool changed = c.kept != size;
        EXPECT_TRUE(title_says(button->text, c.kept)) << WideToUtf8Lossy(button->text);
        EXPECT_EQ(IsWindowModified(Window()), changed);
        EXPECT_EQ(QuestionsAtQuit(), changed ? 1 : 0);
        Headless().Clear();
        Command("save");
        EXPECT_FALSE(IsWindowModified(Window()));
        EXPECT_EQ(apptest::SavedAttribute(file, "text_item", "font_size"), WideToUtf8Lossy(c.kept));
    }
}

// A project the program saved, opened in a program just started: a
// setting of Publish Settings changed and changed back is no change, as
// it is none after a save, and Save writes the file's own bytes.
TEST_F(ModifiedMarkTest, APublishSettingChangedBackIsNoChangeInAProgramJustStarted)
{
    const fs::path file = scratch / "Gr\u00fc\u00dfe.qlt";
    NewWindow();
    ASSERT_TRUE(main->OpenProject(Path(welcome.wstring())));
    PublishSettings([] {});
    ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
    const std::string saved = ReadAll(file);
    ASSERT_TRUE(StartAgainWith(Path(Utf8ToWide(file.string()))));
    PublishSettings(ClickMacFullScreen);
    EXPECT_TRUE(IsWindowModified(Window()));
    PublishSettings(ClickMacFullScreen);
    EXPECT_FALSE(IsWindowModified(Window()));
    EXPECT_EQ(QuestionsAtQuit(), 0);
    Headless().Clear();
    Command("save");
    EXPECT_EQ(ReadAll(file), saved);
}

// The shipped example holds what Publish Settings itself stores: OK with
// nothing changed leaves a copy of it unmarked, Quit asks nothing, and a
// save would write what it wrote before. The example's own settings are
// the ones written, but for the output folder, which it leaves to the
// machine it is opened on.
TEST_F(ModifiedMarkTest, PublishSettingsConfirmedAsTheyAreChangeNothingOfTheShippedExample)
{
    auto written = [this] {
        std::string bytes;
        XmlWriter writer(bytes);
        main->WriteProjectXml(writer);
        return bytes;
    };
    auto settings = [](std::string text) {
        const size_t at = text.find("<publish_data ");
        if (at == std::string::npos)
            return std::string("(no settings)");
        text = text.substr(at, text.find("</publish_data>", at) - at);
        const size_t folder = text.find(" output=\"");
        if (folder != std::string::npos)
            text.erase(folder, text.find('"', folder + 9) + 1 - folder);
        return text;
    };
    NewWindow();
    ASSERT_TRUE(main->OpenProject(Path(welcome.wstring())));
    const std::string before = written();
    PublishSettings([] {});
    EXPECT_FALSE(IsWindowModified(Window()));
    EXPECT_EQ(QuestionsAtQuit(), 0);
    Headless().Clear();
    EXPECT_EQ(written(), before);
    EXPECT_EQ(settings(written()),
        settings(ReadAll(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt")));
}

// The automatic preview's player may take its time with the first movie
// after the start: an effect chosen in the palette marks the project
// before the player is handed the movie, for either kind of preview.
TEST_F(ModifiedMarkTest, AnEffectChosenMarksTheProjectBeforeTheAutomaticPreviewLoads)
{
    ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
    // The player notes whether the title showed the mark as each movie came.
    class WatchingPlayer : public RecordingPlayerHost {
    public:
        explicit WatchingPlayer(std::vector<bool>* marked)
            : marked_(marked)
        {
        }
        bool Load(std::span<const std::uint8_t> movie, const std::string& name, int width, int height,
            std::string& reason) override
        {
            marked_->push_back(IsWindowModified(apptest::MainWindowRef()));
            return RecordingPlayerHost::Load(movie, name, width, height, reason);
        }

    private:
        std::vector<bool>* marked_;
    };
    std::vector<bool> marked;
    SetPlayerHostFactory([&marked] { return std::make_unique<WatchingPlayer>(&marked); });
    for (const int32_t preview : {kAutoPreviewText, kAutoPreviewAllText}) {
        SCOPED_TRACE(preview);
        AppSettings::Get().auto_preview = preview;
        marked.clear();
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(welcome.wstring())));
        ClickRow(1);
        ChooseOtherEffect();
        EXPECT_EQ(marked, std::vector<bool>{true});
        EXPECT_TRUE(IsWindowModified(Window()));
    }
    main.reset();
    SetPlayerHostFactory(nullptr);
    Path::RemoveAppTempFolder();
}

// The mark is worked out in memory: without a private folder for
// temporary files (the runtime and cache folders are files here, so that
// none can be made anywhere), inputs that change nothing leave an opened
// project unmarked, a change marks it, a save unmarks it and Quit then asks
// nothing.
TEST_F(ModifiedMarkTest, TheMarkNeedsNoPrivateFolder)
{
    const fs::path not_a_folder = scratch / "not a folder";
    std::ofstream(not_a_folder) << "";
    apptest::ScopedEnv runtime_folder("XDG_RUNTIME_DIR", not_a_folder.string());
    apptest::ScopedEnv cache_folder("XDG_CACHE_HOME", not_a_folder.string());
    Path::RemoveAppTempFolder();
    ASSERT_FALSE(Path::CreateAppTempFolder(L"_quillet"));
    NewWindow();
    ASSERT_TRUE(main->OpenProject(Path(welcome.wstring())));
    ClickRow(1);
    ShowTab(2);
    ShowTab(1);
    EXPECT_FALSE(IsWindowModified(Window()));
    Type("eTxt", L"Typed");
    EXPECT_TRUE(IsWindowModified(Window()));
    Command("save");
    EXPECT_FALSE(IsWindowModified(Window()));
    EXPECT_NE(ReadAll(welcome).find("txt=\"Typed\""), std::string::npos);
    EXPECT_EQ(QuestionsAtQuit(), 0);
}

// A number typed again in another spelling (a comma, a trailing zero) is
// the number the project keeps, in every decimal field: the title stays
// unmarked and Quit asks nothing while the field holds it, once it is left
// and once another text is selected. Another number marks the project and
// makes Quit ask at each of these moments.
TEST_F(ModifiedMarkTest, ANumberTypedInAnotherSpellingIsNoChangeToTheMarkOrToQuit)
{
    // The example with a rotated first text, a skewed second one and a
    // pause before the movie plays, so that every decimal field is offered.
    std::string project;
    {
        std::ifstream in(welcome, std::ios::binary);
        project.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto replace = [&project](const std::string& from, const std::string& to) {
        const size_t at = project.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        project.replace(at, from.size(), to);
    };
    replace("skew0=\"0\" skew1=\"0\"", "skew0=\"30.5\" skew1=\"30.5\"");
    replace("rotate_type=\"normal\" skew0=\"0\" skew1=\"0\"", "rotate_type=\"skew\" skew0=\"12.5\" skew1=\"-7.5\"");
    replace("movie_start_action=\"play_automatically\" pause_time=\"0\"",
        "movie_start_action=\"play_after_pause\" pause_time=\"1500\"");
    const fs::path file = scratch / "Gr\u00fc\u00dfe.qlt";
    std::ofstream(file, std::ios::binary) << project;

    auto effect_field = [this](const char* attribute) -> ControlRef {
        text_fx* shown = main->GetEffectPalette().GetPropertiesPalette().GetShownEffect();
        if (!shown || !shown->panel)
            return nullptr;
        if (!attribute)
            return *shown->panel->delay_field.GetControlHandle();
        for (const auto& [row, control] : FxValueControls(*shown, *shown->Params()))
            if (row->attribute && std::string(row->attribute) == attribute)
                return *control->GetControlHandle();
        return nullptr;
    };
    struct Field {
        const char* what;
        int32_t tab; // 1 Text, 2 Document, 3 Actions
        int row; // the text selected first
        std::function<ControlRef()> field;
        // Two spellings of the value the project keeps, then another value.
        const wchar_t* typed[3];
    };
    constexpr int32_t kText = MainWindow::kTextPane;
    const Field fields[] = {
        {"start", 1, 1, [&] { return Get("eSta", kText); }, {L"1,5", L"1.500", L"1,6"}},
        {"duration", 1, 0, [&] { return Get("eDur", kText); }, {L"2,5", L"2.500", L"2,6"}},
        {"rotation", 1, 0, [&] { return Get("eRot", kText); }, {L"30,5", L"30.50", L"30,6"}},
        {"skew 0", 1, 1, [&] { return Get("eSk0", kText); }, {L"12,5", L"12.50", L"12,6"}},
        {"skew 1", 1, 1, [&] { return Get("eSk1", kText); }, {L"-7,5", L"-7.50", L"-7,6"}},
        {"frame rate", 2, 0, [&] { return Get("eFps", MainWindow::kDocumentPane); }, {L"12,0", L"12.00", L"12,5"}},
        {"pause", 3, 0, [&] { return Get("ePau", MainWindow::kActionsPane); }, {L"1,5", L"1.500", L"1,6"}},
        {"the effect's delay", 1, 0, [&] { return effect_field(nullptr); }, {L"0,2", L"0.200", L"0,3"}},
        {"the effect's speed", 1, 0, [&] { return effect_field("speed"); }, {L"1,5", L"1.500", L"1,6"}},
    };
    const char* const moments[] = {"typed", "left with Tab", "left, then another text selected"};
    for (const Field& field : fields) {
        for (int value = 0; value < 3; ++value) {
            for (int moment = 0; moment < 3; ++moment) {
                SCOPED_TRACE(
                    std::string(field.what) + " " + WideToUtf8Lossy(field.typed[value]) + ", " + moments[moment]);
                ASSERT_TRUE(StartAgainWith(Path(Utf8ToWide(file.string()))));
                Command("mFxp");
                ClickRow(field.row);
                ShowTab(field.tab);
                ControlRef c = field.field();
                ASSERT_NE(c, nullptr);
                ClickControl(c);
                SetEditSelection(c, 0, 32767);
                TypeText(c, field.typed[value]);
                if (moment >= 1)
                    PressKey(c, U'\t');
                if (moment >= 2) {
                    ShowTab(1);
                    ClickRow(1 - field.row);
                }
                const bool changed = value == 2;
                EXPECT_EQ(Headless().Pending(), 0u);
                EXPECT_EQ(IsWindowModified(Window()), changed);
                EXPECT_EQ(QuestionsAtQuit(), changed ? 1 : 0);
                Headless().Clear();
            }
        }
    }
}

// Changes made in the effect's properties while no text is shown are the
// palette's settings for the next text added: they mark nothing and Quit
// asks nothing, and the next text added takes them.
TEST_F(ModifiedMarkTest, PaletteEditsWithNoTextShownMarkNothingAndTheNextTextTakesThem)
{
    const fs::path file = scratch / "Gr\u00fc\u00dfe.qlt";
    auto shown = [this]() -> text_fx* { return main->GetEffectPalette().GetPropertiesPalette().GetShownEffect(); };
    struct Edit {
        const char* what;
        std::function<void()> act;
        const char* attribute; // of the added text's effect
        const char* saved;
    };
    auto delay = [shown](bool leave) {
        ASSERT_TRUE(shown() && shown()->panel);
        ControlRef field = *shown()->panel->delay_field.GetControlHandle();
        ClickControl(field);
        SetEditSelection(field, 0, 32767);
        TypeText(field, L"0,55");
        if (leave)
            PressKey(field, U'\t');
    };
    const Edit edits[] = {
        {"a delay typed and left", [&] { delay(true); }, "apply_delay", "550"},
        {"a delay typed", [&] { delay(false); }, "apply_delay", "550"},
        {"a pop-up item chosen",
            [&] {
                ASSERT_TRUE(shown() && shown()->panel);
                ChoosePopupItem(*shown()->panel->display_popup.GetControlHandle(), 2);
            },
            "display", "right_to_left"},
    };
    for (const Edit& edit : edits) {
        for (const bool add : {false, true}) {
            SCOPED_TRACE(std::string(edit.what) + (add ? ", then a text added" : ", then Quit"));
            ASSERT_TRUE(StartAgainWith(Path(welcome.wstring())));
            Command("mFxp");
            // A text shown, then a new project: the palette keeps showing
            // that text's effect, and no text is selected.
            ClickRow(0);
            Command("new ");
            ASSERT_EQ(main->GetTextPane().GetCurrentItem(), nullptr);
            edit.act();
            EXPECT_FALSE(IsWindowModified(Window()));
            if (add) {
                Click("bAdd");
                EXPECT_TRUE(IsWindowModified(Window()));
                ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
                EXPECT_EQ(apptest::SavedAttribute(file, "text_fx", edit.attribute), edit.saved);
                continue;
            }
            EXPECT_EQ(QuestionsAtQuit(), 0);
            Headless().Clear();
        }
    }
}

// A new window starts unmarked, and the mark goes with the title it is
// shown in: the title itself never carries it.
TEST_F(ModifiedMarkTest, ANewWindowIsUnmarkedAndTheTitleTextStaysItsOwn)
{
    NewWindow();
    EXPECT_FALSE(IsWindowModified(Window()));
    EXPECT_TRUE(Window()->shows_modified);
    Click("bAdd");
    EXPECT_TRUE(IsWindowModified(Window()));
    EXPECT_EQ(Window()->title, L"Quillet: Untitled");
}

// Sessions of the user's operations drawn from fixed seeds, each step held
// against the plain truth: the mark, and whether Quit asks, say exactly
// whether a save now would write other bytes than the file the project
// was last saved to or opened from holds (or, made new, than it would have
// written then). What a save would write, after the commit a save makes,
// is worked out in a copy of this process, so that the commit leaves the
// session as it was. A failure names its seed and its steps;
// QUILLET_MARK_SESSIONS="first count steps" plays others (such as
// "1 500 60"), shared among the parts of the test.
class MarkSessions {
public:
    MarkSessions(ModifiedMarkTest& test, uint32_t seed, const fs::path& folder)
        : t(test)
        , seed_(seed)
        , random_(seed)
        , folder_(folder)
    {
    }
    // False once a step disagreed with the truth (its failure is added).
    bool Play(int steps);

private:
    // What Quit and a save would do now, seen in a copy of this process.
    struct Truth {
        bool answered = false; // the copy told it
        bool refused = false; // a pane refused a value: nothing is saved
        bool asked = false; // Quit asked whether to save
        std::string bytes; // what a save would write, inside the file's frame
    };
    Truth Now();
    // The bytes a save is compared with, inside the file's frame.
    std::string Reference();
    bool Check();

    uint32_t Pick(uint32_t count) { return count ? uint32_t(random_() % count) : 0; }
    template <typename T> const T& PickOf(std::span<const T> items) { return items[Pick(uint32_t(items.size()))]; }
    bool Usable(const char (&code)[5], int32_t pane = MainWindow::kTextPane)
    {
        ControlRef c = t.Get(code, pane);
        return c && c->active && IsControlVisible(c);
    }
    // The tab of the pane shows.
    void ShowPane(int32_t tab)
    {
        if (GetControlValue(*t.main->GetTabControl().GetControlHandle()) != tab)
            t.ShowTab(tab);
    }
    // Answers what comes during a step as the step means: a question
    // whether to save with `answer`, any other alert with OK; the font
    // dialog takes `font_size` (empty: cancelled), the publish dialog plays
    // `publish`.
    void Respond();
    // Inside Publish Settings: what `publish` says, then OK or Cancel; what
    // was typed is added to `played`.
    void PlayPublishSettings();
    // One step; what it did, for the failure's list of steps.
    std::string Step();
    std::string TypeIntoTextPane();
    std::string ClickRow();
    std::string ListButton();
    std::string ClickChoice();
    std::string ColourOrFont();
    std::string ChooseEffect();
    std::string DocumentTab();
    std::string ActionsTab();
    std::string Save();
    std::string SaveAs();
    std::string NewProject();
    std::string OpenProject();
    std::string QuitOrPublish();
    // The project files of the session that exist.
    std::vector<fs::path> Files() const;
    fs::path AnyName() { return folder_ / PickOf(std::span<const char* const>(kNames)); }

    static constexpr const char* kNames[] = {"Gr\u00fc\u00dfe.qlt", "b.qlt", "c \u00fc.qlt"};
    // How a question whether to save may be answered.
    static constexpr const wchar_t* kAnswers[] = {L"Save", L"Don't Save", L"Cancel"};
    // What a project file holds around what the project writes.
    static constexpr const char* kFileHead = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
    static constexpr const char* kFileTail = "\n</xml>\n";

    ModifiedMarkTest& t;
    uint32_t seed_;
    std::mt19937 random_;
    fs::path folder_;
    std::vector<std::string> done_;
    // The bytes the project had when it was last made new, and whether the
    // step just played made it new.
    std::string untitled_;
    bool renewed_ = false;
    Truth last_;
    // How the step's questions and dialogs are answered.
    std::wstring answer_ = L"Cancel";
    std::wstring font_size_;
    // What a step does in Publish Settings: the Mac projector's "Full
    // screen" clicked; the HTML page's dimensions chosen (the menu's item:
    // 1 Match Movie, 2 Pixels, 3 Percent; 0 leaves it) and, where its
    // fields take them, sizes typed (an index into the unit's sizes; -1
    // for none); the QuickTime movie's "Match movie" clicked and sizes
    // typed likewise; OK or Cancel.
    struct Publish {
        bool full_screen = false;
        int32_t dimensions = 0;
        int page_size = -1;
        bool match_movie = false;
        int movie_size = -1;
        bool ok = true;
    };
    Publish publish_;
    std::string played_;
    fs::path save_name_, open_name_;
};

MarkSessions::Truth MarkSessions::Now()
{
    Truth truth;
    int ends[2];
    if (pipe(ends) != 0)
        return truth;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ends[0]);
        std::string told = "--";
        Headless().Clear();
        Headless().Script([&told] {
            AlertInfo info;
            if (!GetAlertInfo(FrontWindow(), &info))
                return;
            const bool question = FrontButton(L"Don't Save") != nullptr;
            told[question ? 1 : 0] = '+';
            ClickControl(FrontButton(question ? L"Cancel" : L"OK"));
        });
        t.main->Quit();
        XmlWriter writer(told);
        t.main->WriteProjectXml(writer);
        for (size_t at = 0; at < told.size();) {
            const ssize_t put = write(ends[1], told.data() + at, told.size() - at);
            if (put <= 0)
                _exit(1);
            at += size_t(put);
        }
        _exit(0);
    }
    close(ends[1]);
    std::string told;
    char chunk[65536];
    for (ssize_t got; pid > 0 && (got = read(ends[0], chunk, sizeof chunk)) != 0;) {
        if (got > 0)
            told.append(chunk, size_t(got));
        else if (errno != EINTR)
            break;
    }
    close(ends[0]);
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || told.size() < 2)
        return truth;
    truth.answered = true;
    truth.refused = told[0] == '+';
    truth.asked = told[1] == '+';
    truth.bytes = kFileHead + told.substr(2) + kFileTail;
    return truth;
}

std::string MarkSessions::Reference()
{
    const Path& path = t.main->GetProjectPath();
    if (path.IsEmpty())
        return untitled_;
    std::string native;
    path.GetNativePath(native);
    return ModifiedMarkTest::ReadAll(native);
}

bool MarkSessions::Check()
{
    last_ = Now();
    if (std::exchange(renewed_, false))
        untitled_ = last_.bytes;
    const bool marked = IsWindowModified(t.Window());
    std::string problem;
    if (!last_.answered) {
        problem = "the copy of the session did not answer";
    } else if (last_.refused) {
        // Nothing can be saved until the value is put right: the project
        // counts as changed, and Quit stays after its alert.
        if (!marked || last_.asked)
            problem = std::string("a value is refused; the mark ") + (marked ? "shows" : "does not show")
                + (last_.asked ? ", and Quit asks" : "");
    } else {
        const bool differs = last_.bytes != Reference();
        if (marked != differs || last_.asked != differs)
            problem = std::string("a save would write ") + (differs ? "other bytes" : "the same bytes") + "; the mark "
                + (marked ? "shows" : "does not show") + ", and Quit " + (last_.asked ? "asks" : "does not ask");
    }
    if (problem.empty())
        return true;
    std::string steps;
    for (size_t i = 0; i < done_.size(); ++i)
        steps += "\n  " + std::to_string(i + 1) + ". " + done_[i];
    ADD_FAILURE() << "seed " << seed_ << ", after step " << done_.size() << ": " << problem << steps;
    return false;
}

void MarkSessions::Respond()
{
    for (int i = 0; i < 4; ++i)
        Headless().Script([this] {
            WindowRef front = FrontWindow();
            AlertInfo info;
            ControlRef c = nullptr;
            if (GetAlertInfo(front, &info)) {
                const bool question = FrontButton(L"Don't Save") != nullptr;
                ClickControl(FrontButton(question ? answer_ : std::wstring(L"OK")));
            } else if (GetControlByID(front, ControlID{Code("eSiz"), 0}, &c) == noErr && c) {
                if (!font_size_.empty()) {
                    ClickControl(c);
                    SetEditSelection(c, 0, 32767);
                    TypeText(c, font_size_);
                }
                ClickControl(FrontButton(font_size_.empty() ? L"Cancel" : L"OK"));
            } else if (GetControlByID(front, ControlID{Code("tbPb"), 0}, &c) == noErr && c) {
                PlayPublishSettings();
            }
        });
    // A save dialog, then an open dialog at the most (Open, answered Save).
    for (int i = 0; i < 2; ++i)
        ScriptedChooser().Script([this](const FileChooserRequest& request, FileChooserReply* reply) {
            const fs::path& file = request.kind == FileChooserKind::Save ? save_name_ : open_name_;
            return apptest::AnswerWithFile(file, request, reply);
        });
}

void MarkSessions::PlayPublishSettings()
{
    auto control = [](const char* code, int32_t pane) {
        FourCharCode signature = 0;
        CodeFromText(code, signature);
        ControlRef c = nullptr;
        GetControlByID(FrontWindow(), ControlID{signature, pane}, &c);
        return c;
    };
    auto show_tab = [&control](int32_t tab) {
        ControlRef tabs = control("tbPb", 0);
        SetControlValue(tabs, tab);
        ClickControl(tabs);
    };
    // Both sizes typed over, if the fields take them (they are off while
    // they match the movie).
    auto type_sizes = [&control, this](int32_t pane, const wchar_t* width, const wchar_t* height) {
        ControlRef fields[] = {control("eWid", pane), control("eHei", pane)};
        if (!fields[0] || !fields[0]->active)
            return;
        const wchar_t* sizes[] = {width, height};
        for (int i = 0; i < 2; ++i) {
            ClickControl(fields[i]);
            SetEditSelection(fields[i], 0, 32767);
            TypeText(fields[i], sizes[i]);
        }
        played_ += std::string(", ") + (pane == 9001 ? "page " : "movie ") + WideToUtf8Lossy(width) + " x "
            + WideToUtf8Lossy(height) + " typed";
    };
    if (publish_.full_screen) {
        ModifiedMarkTest::ClickMacFullScreen();
        played_ += ", Mac full screen clicked";
    }
    constexpr int32_t kHtmlPane = 9001, kQuickTimePane = 9002;
    if (publish_.dimensions != 0 || publish_.page_size >= 0) {
        show_tab(2);
        ControlRef menu = control("mHdm", kHtmlPane);
        static const char* const kDimensions[] = {"", "Match Movie", "Pixels", "Percent"};
        if (publish_.dimensions != 0) {
            ChoosePopupItem(menu, publish_.dimensions);
            played_ += std::string(", the page's dimensions ") + kDimensions[publish_.dimensions];
        }
        // Sizes a page takes in either unit.
        static const wchar_t* const kPixels[][2] = {{L"550", L"400"}, {L"640", L"480"}, {L"120", L"90"}};
        static const wchar_t* const kPercent[][2] = {{L"100", L"100"}, {L"80", L"64"}, {L"50", L"75"}};
        if (publish_.page_size >= 0) {
            const auto& size = (GetControlValue(menu) == 3 ? kPercent : kPixels)[publish_.page_size];
            type_sizes(kHtmlPane, size[0], size[1]);
        }
    }
    if (publish_.match_movie || publish_.movie_size >= 0) {
        show_tab(3);
        if (publish_.match_movie) {
            ClickControl(control("cMam", kQuickTimePane));
            played_ += ", QuickTime's Match movie clicked";
        }
        static const wchar_t* const kSizes[][2] = {{L"320", L"200"}, {L"640", L"480"}, {L"400", L"260"}};
        if (publish_.movie_size >= 0)
            type_sizes(kQuickTimePane, kSizes[publish_.movie_size][0], kSizes[publish_.movie_size][1]);
    }
    played_ += publish_.ok ? ", OK" : ", Cancel";
    ClickControl(control(publish_.ok ? "ok  " : "not!", 0));
}

std::vector<fs::path> MarkSessions::Files() const
{
    std::vector<fs::path> files;
    for (const char* name : kNames)
        if (fs::exists(folder_ / name))
            files.push_back(folder_ / name);
    return files;
}

std::string MarkSessions::TypeIntoTextPane()
{
    struct Field {
        const char code[5];
        std::vector<std::wstring> values; // the first one is refused
    };
    static const Field kFields[] = {
        {"eTxt", {L"", L"Typed", L"Lost words", L"Zweite \u00fc"}},
        {"eTxx", {L"6000", L"0", L"20", L"99", L"-40"}},
        {"eTxy", {L"-6000", L"50", L"77"}},
        {"eLed", {L"9000", L"0", L"3"}},
        {"eTrk", {L"9000", L"0", L"-2"}},
        {"eAlp", {L"300", L"255", L"128"}},
        {"eScx", {L"", L"100", L"150"}},
        {"eScy", {L"", L"100", L"80"}},
        {"eSta", {L"9999", L"0", L"1.5", L"1,50", L"3"}},
        {"eDur", {L"99999", L"2.5", L"2,50", L"9", L"0"}},
        {"eLop", {L"99999", L"1", L"3"}},
        {"eRot", {L"", L"0", L"12", L"12,5", L"-7.5"}},
        {"eSk0", {L"", L"0", L"12", L"12,5"}},
        {"eSk1", {L"", L"0", L"-7.5"}},
    };
    std::vector<const Field*> usable;
    for (const Field& f : kFields)
        if (Usable(f.code))
            usable.push_back(&f);
    if (usable.empty())
        return ListButton();
    const Field& field = *usable[Pick(uint32_t(usable.size()))];
    ControlRef c = t.Get(field.code);
    // Mostly a value it takes, sometimes what it shows again, seldom one it
    // refuses (an empty text is no refusal).
    std::wstring value;
    const uint32_t kind = Pick(12);
    if (kind < 3)
        GetControlText(c, &value);
    else if (kind == 3)
        value = field.values[0];
    else
        value = field.values[1 + Pick(uint32_t(field.values.size() - 1))];
    const bool leave = Pick(2) == 0;
    ClickControl(c);
    SetEditSelection(c, 0, 32767);
    if (value.empty())
        PressKey(c, 8);
    TypeText(c, value);
    if (leave)
        t.Tab(field.code);
    return "type \"" + WideToUtf8Lossy(value) + "\" into " + field.code + (leave ? ", then Tab" : "");
}

std::string MarkSessions::ClickRow()
{
    const int32_t rows = t.main->GetDocument().ItemCount();
    if (rows == 0)
        return ListButton();
    const int row = int(Pick(uint32_t(rows)));
    t.ClickRow(row);
    return "click row " + std::to_string(row + 1);
}

std::string MarkSessions::ListButton()
{
    // Add is always offered, on the Text tab.
    ShowPane(1);
    static const char kButtons[][5] = {"bAdd", "bRmv", "bTup", "bTdw"};
    std::vector<const char*> usable;
    for (const auto& code : kButtons)
        if (Usable(code))
            usable.push_back(code);
    const char* code = usable[Pick(uint32_t(usable.size()))];
    ClickControl(apptest::MainControl(*t.main, code, MainWindow::kTextPane));
    return std::string("click ") + code;
}

std::string MarkSessions::ClickChoice()
{
    static const char kChoices[][5]
        = {"bLft", "bCnh", "bRit", "bTop", "bCnv", "bBot", "cAld", "cChn", "rRot", "rSkw", "rPly", "rLop", "rFvr"};
    std::vector<const char*> usable;
    for (const auto& code : kChoices)
        if (Usable(code))
            usable.push_back(code);
    if (usable.empty())
        return ListButton();
    const char* code = usable[Pick(uint32_t(usable.size()))];
    ClickControl(apptest::MainControl(*t.main, code, MainWindow::kTextPane));
    return std::string("click ") + code;
}

std::string MarkSessions::ColourOrFont()
{
    if (!Usable("bCol"))
        return ListButton();
    if (Pick(2) == 0) {
        static const RGBColor kColours[] = {{0xFFFF, 0, 0}, {0, 0x8080, 0xFFFF}, {0x1E1E, 0x3C3C, 0x7878}};
        const uint32_t colour = Pick(4);
        HeadlessChooser().Answer(colour < 3 ? std::optional<RGBColor>(kColours[colour]) : std::nullopt);
        t.Click("bCol");
        return colour < 3 ? "choose colour " + std::to_string(colour + 1) : std::string("cancel the colour picker");
    }
    static const wchar_t* const kSizes[] = {L"", L"12", L"20", L"31"};
    font_size_ = kSizes[Pick(4)];
    t.Click("bFnt");
    return font_size_.empty() ? std::string("cancel the font dialog")
                              : "choose font size " + WideToUtf8Lossy(font_size_);
}

std::string MarkSessions::ChooseEffect()
{
    const text_item* item = t.main->GetTextPane().GetCurrentItem();
    text_fx* shown = t.main->GetEffectPalette().GetPropertiesPalette().GetShownEffect();
    if (Pick(3) == 0 && shown && shown->panel) {
        static const wchar_t* const kDelays[] = {L"0,3", L"0.2", L"0.25"};
        const wchar_t* delay = kDelays[Pick(3)];
        ControlRef field = *shown->panel->delay_field.GetControlHandle();
        ClickControl(field);
        SetEditSelection(field, 0, 32767);
        TypeText(field, delay);
        const bool leave = Pick(2) == 0;
        if (leave)
            PressKey(field, U'\t');
        return "type \"" + WideToUtf8Lossy(delay) + "\" into the effect's delay" + (leave ? ", then Tab" : "");
    }
    if (!item)
        return ListButton();
    EffectsList& tree = t.main->GetEffectPalette().GetTree();
    for (bool opened = true; opened;) {
        opened = false;
        for (const TreeList::Row& row : tree.ShownRows())
            if (!row.item->children.empty() && !tree.IsOpen(row.item->id))
                opened = tree.Expand(row.item, kTreeOpen);
    }
    std::vector<std::pair<uint32_t, std::wstring>> others;
    for (const TreeList::Row& row : tree.ShownRows()) {
        text_fx* effect = tree.GetEffect(row.item);
        if (effect && (!item->Fx() || effect->name != item->Fx()->name))
            others.emplace_back(row.item->id, effect->name);
    }
    if (others.empty())
        return "(no other effect)";
    const auto& [id, name] = others[Pick(uint32_t(others.size()))];
    ClickBrowserItem(*tree.GetControlHandle(), id);
    return "choose the effect " + WideToUtf8Lossy(name);
}

std::string MarkSessions::DocumentTab()
{
    constexpr int32_t kPane = MainWindow::kDocumentPane;
    struct Field {
        const char code[5];
        const wchar_t* values[4];
    };
    static const Field kFields[] = {
        {"eWid", {L"400", L"480", L"320", L"640"}},
        {"eHei", {L"260", L"300", L"240", L"480"}},
        {"eFps", {L"12", L"24", L"12,0", L"12,5"}},
    };
    if (Pick(3) == 0) {
        static const char kBoxes[][5] = {"cCmp", "cLok", "cPad"};
        const char(&code)[5] = kBoxes[Pick(3)];
        t.Click(code, kPane);
        return std::string("click ") + code;
    }
    const Field& field = kFields[Pick(3)];
    const wchar_t* value = field.values[Pick(4)];
    const bool leave = Pick(2) == 0;
    t.Type(field.code, value, kPane);
    if (leave)
        t.Tab(field.code, kPane);
    return "type \"" + WideToUtf8Lossy(value) + "\" into " + field.code + (leave ? ", then Tab" : "");
}

std::string MarkSessions::ActionsTab()
{
    constexpr int32_t kPane = MainWindow::kActionsPane;
    if (Pick(4) == 0) {
        const int32_t item = int32_t(1 + Pick(5));
        ChoosePopupItem(t.Get("mClk", kPane), item);
        return "show the mouse event " + std::to_string(item);
    }
    static const char kChoices[][5] = {"rAut", "rStp", "rOnc", "rLoo", "rFvr"};
    const char(&code)[5] = kChoices[Pick(std::size(kChoices))];
    t.Click(code, kPane);
    return std::string("click ") + code;
}

std::string MarkSessions::Save()
{
    save_name_ = AnyName();
    const bool untitled = t.main->GetProjectPath().IsEmpty();
    t.Command("save");
    return "Save" + (untitled ? ", named " + save_name_.filename().string() : std::string());
}

std::string MarkSessions::SaveAs()
{
    save_name_ = AnyName();
    t.Command("svas");
    return "Save As " + save_name_.filename().string();
}

std::string MarkSessions::NewProject()
{
    answer_ = kAnswers[Pick(3)];
    save_name_ = AnyName();
    const bool asked = last_.asked && !last_.refused;
    t.Command("new ");
    // What the new project is, as the check after this step sees it: the
    // bytes it is held against from now.
    renewed_ = !last_.refused && (!asked || answer_ != L"Cancel");
    return "New" + (asked ? ", answered " + WideToUtf8Lossy(answer_) : std::string());
}

std::string MarkSessions::OpenProject()
{
    const std::vector<fs::path> files = Files();
    answer_ = kAnswers[Pick(3)];
    save_name_ = AnyName();
    open_name_ = files[Pick(uint32_t(files.size()))];
    const bool asked = last_.asked && !last_.refused;
    t.Command("open");
    return "Open " + open_name_.filename().string()
        + (asked ? ", answered " + WideToUtf8Lossy(answer_) : std::string());
}

std::string MarkSessions::QuitOrPublish()
{
    if (last_.asked && !last_.refused && Pick(2) == 0) {
        answer_ = L"Cancel";
        t.Command("quit");
        return "Quit, answered Cancel";
    }
    publish_.full_screen = Pick(4) == 0;
    if (Pick(2) == 0) {
        publish_.dimensions = int32_t(Pick(4));
        publish_.page_size = int(Pick(4)) - 1;
    }
    if (Pick(2) == 0) {
        publish_.match_movie = Pick(2) == 0;
        publish_.movie_size = int(Pick(4)) - 1;
    }
    publish_.ok = Pick(4) != 0;
    played_.clear();
    t.Command("mPbs");
    return "Publish Settings" + (played_.empty() ? std::string(", not shown") : played_);
}

std::string MarkSessions::Step()
{
    answer_ = L"Cancel";
    font_size_.clear();
    publish_ = {};
    save_name_.clear();
    open_name_.clear();
    Respond();
    // Each kind of operation, how often it comes, and the tab it is made
    // on (0: any).
    struct Kind {
        uint32_t weight;
        int32_t tab;
        std::string (MarkSessions::*run)();
    };
    static const Kind kKinds[] = {
        {24, 1, &MarkSessions::TypeIntoTextPane},
        {14, 1, &MarkSessions::ClickRow},
        {10, 1, &MarkSessions::ListButton},
        {8, 1, &MarkSessions::ClickChoice},
        {4, 1, &MarkSessions::ColourOrFont},
        {7, 0, &MarkSessions::ChooseEffect},
        {7, 2, &MarkSessions::DocumentTab},
        {5, 3, &MarkSessions::ActionsTab},
        {9, 0, &MarkSessions::Save},
        {3, 0, &MarkSessions::SaveAs},
        {2, 0, &MarkSessions::NewProject},
        {4, 0, &MarkSessions::OpenProject},
        {6, 0, &MarkSessions::QuitOrPublish},
    };
    uint32_t total = 0;
    for (const Kind& k : kKinds)
        total += k.weight;
    uint32_t drawn = Pick(total);
    const Kind* kind = kKinds;
    while (drawn >= kind->weight)
        drawn -= (kind++)->weight;
    if (kind->tab != 0)
        ShowPane(kind->tab);
    const std::string what = (this->*kind->run)();
    Headless().Clear();
    ScriptedChooser().Clear();
    return what;
}

bool MarkSessions::Play(int steps)
{
    // The session starts on a project the program saved: its file is what
    // a save writes once it is opened.
    const fs::path start = folder_ / kNames[0];
    if (!t.main->OpenProject(Path(Utf8ToWide(start.string())))) {
        ADD_FAILURE() << "seed " << seed_ << ": the session's project does not open";
        return false;
    }
    t.Command("mFxp");
    done_.push_back("open " + start.filename().string());
    if (!Check())
        return false;
    for (int i = 0; i < steps; ++i) {
        done_.push_back(Step());
        if (!Check())
            return false;
    }
    return true;
}

// Under the address sanitizer each copy of the process takes a tenth of a
// second: fewer sessions are played there by default. The sessions are
// played in parts, each a test of its own that runs beside the others:
// the n-th session falls to part n mod kParts.
#if defined(__SANITIZE_ADDRESS__)
constexpr uint32_t kSessions = 2, kParts = 2;
#else
constexpr uint32_t kSessions = 12, kParts = 4;
#endif

class ModifiedMarkSessions : public ModifiedMarkTest, public ::testing::WithParamInterface<uint32_t> { };

TEST_P(ModifiedMarkSessions, InRandomSessionsTheMarkAndQuitSayWhetherASaveWouldWriteOtherBytes)
{
    uint32_t first = 1, count = kSessions;
    int steps = 40;
    if (const char* asked = std::getenv("QUILLET_MARK_SESSIONS")) {
        std::istringstream in(asked);
        in >> first >> count >> steps;
    }
    // The example, three texts with starts of their own, the first aligned
    // to the stage so that a new stage size moves it.
    std::string project = ReadAll(other);
    const std::string placed = "x=\"20\" y=\"50\" halign=\"left\" valign=\"top\" align_to_doc=\"false\"";
    const size_t at = project.find(placed);
    ASSERT_NE(at, std::string::npos);
    project.replace(at, placed.size(), "x=\"200\" y=\"130\" halign=\"center\" valign=\"center\" align_to_doc=\"true\"");
    const fs::path folder = scratch / "Sitzung \u00fc";
    // Every text shown names its face as the font dialog does, from the
    // installed families: listed once here, not again in every copy of the
    // session, they are the same.
    const std::vector<FontFamilyEntry> families = InstalledFontFamilies();
    SetFontFamilySource([families] { return families; });
    struct Installed {
        ~Installed() { SetFontFamilySource(nullptr); }
    } installed;
    for (uint32_t seed = first + GetParam(); seed < first + count; seed += kParts) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fs::remove_all(folder);
        fs::create_directories(folder);
        const fs::path start = folder / "Gr\u00fc\u00dfe.qlt";
        std::ofstream(start, std::ios::binary) << project;
        // Saved by the program, then opened by another start of it.
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(start.string()))));
        ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(start.string()))));
        main.reset();
        Headless().Clear();
        Fresh();
        ASSERT_TRUE(LoadMenuBar());
        AppSettings::Get().auto_preview = kAutoPreviewNone;
        NewWindow();
        MarkSessions session(*this, seed, folder);
        if (!session.Play(steps))
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, ModifiedMarkSessions, ::testing::Range(0u, kParts), [](const ::testing::TestParamInfo<uint32_t>& part) {
        return std::to_string(part.param + 1) + "of" + std::to_string(kParts);
    });

} // namespace
