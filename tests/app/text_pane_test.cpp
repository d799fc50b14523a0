// The Text tab on the headless toolbox, driven as a user drives it: clicks on
// rows and buttons, typing, Tab and Return. The list and its commands, the
// fields with their checks and alerts, values left untouched, and projects
// with values no field can take.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "animation/movie_builder.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "app/prefs_dialog.h"
#include "app_fixture.h"
#include "core/text_encoding.h"
#include "platform/player/recording_player_host.h"
#include "platform/toolbox/file_chooser.h"
#include "test_paths.h"
#include "ui/alert_box.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;

namespace {

class TextPaneTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        BeforeWindow();
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    }
    void TearDown() override
    {
        Headless().Clear();
        main.reset();
        AppTest::TearDown();
    }
    // What a fixture sets up on the fresh start before the window opens.
    virtual void BeforeWindow() { }

    TextPane& Pane() { return main->GetTextPane(); }
    text_data& Doc() { return main->GetDocument(); }
    ControlRef Get(const char (&code)[5])
    {
        ControlRef c = nullptr;
        GetControlByID(*main->GetWindowRefPtr(), ControlID{Code(code), 1000}, &c);
        EXPECT_NE(c, nullptr) << code;
        return c;
    }
    std::wstring Text(const char (&code)[5]) { return Get(code)->text; }
    bool Enabled(const char (&code)[5]) { return Get(code)->active; }
    bool Checked(const char (&code)[5]) { return Get(code)->value != 0; }
    // A click reaches only an enabled control; whether anybody handles the
    // hit is the window's business.
    void Click(const char (&code)[5])
    {
        ControlRef c = Get(code);
        EXPECT_TRUE(c->active && IsControlVisible(c)) << code;
        ClickControl(c);
    }
    void ClickRow(int row) { ClickBrowserItem(Get("lTxt"), uint32_t(row + 1)); }
    // Clicks into the field and types over its text.
    void Type(const char (&code)[5], const std::wstring& text)
    {
        ControlRef field = Get(code);
        Click(code);
        SetEditSelection(field, 0, 32767);
        if (text.empty())
            PressKey(field, 8);
        TypeText(field, text);
    }
    void Tab(const char (&code)[5]) { PressKey(Get(code), U'\t'); }
    // The next alert is answered with OK; its message lands in `message`.
    void AnswerAlert(std::wstring* message)
    {
        Headless().Script([message] {
            AlertInfo info;
            if (GetAlertInfo(FrontWindow(), &info))
                *message = info.title + L": " + info.message;
            ClickControl(FrontButton(L"OK"));
        });
    }
    text_item* Add(const std::wstring& text, uint32_t start_ms = 0)
    {
        auto* item = new text_item();
        item->SetText(text);
        item->start_time = start_ms;
        Doc().InsertItem(item, Doc().ItemCount());
        return item;
    }
    std::vector<std::wstring> Column(uint32_t column)
    {
        std::vector<std::wstring> cells;
        for (const ListView::Row& row : Pane().GetList().Rows())
            cells.push_back(row.cells[column].text.value_or(L"(none)"));
        return cells;
    }

    // A command that may follow a change the controls show but the text has
    // not taken yet.
    struct Following {
        const char* what;
        std::function<void()> run;
        bool removes = false; // the changed text goes
        bool replaces_effect = false; // the text takes another effect, or its effect's defaults
    };
    // Each kind of control is changed on the middle text of three, each
    // command follows, and the saved file holds the change on that text and
    // nowhere else.
    void ExpectEachChangeKept(std::span<const Following> commands);

    std::unique_ptr<MainWindow> main;
};

void TextPaneTest::ExpectEachChangeKept(std::span<const Following> commands)
{
    const std::filesystem::path file = scratch / "Gr\u00fc\u00dfe.qlt";
    const std::string middle = "Styled text in motion";
    struct Change {
        const char* what;
        std::function<void()> act;
        bool effect; // the attribute is the text's effect's
        const char* attribute;
        const char* before;
        const char* after;
    };
    const Change changes[] = {
        {"a check box", [&] { Click("cAld"); }, false, "align_to_doc", "false", "true"},
        {"a radio button", [&] { Click("rFvr"); }, false, "loop", "none", "forever"},
        {"a pop-up of the effect's properties",
            [&] {
                text_fx* shown = main->GetEffectPalette().GetPropertiesPalette().GetShownEffect();
                ASSERT_TRUE(shown && shown->panel);
                ChoosePopupItem(*shown->panel->display_popup.GetControlHandle(), 2);
            },
            true, "display", "left_to_right", "right_to_left"},
        {"a field stored only by a commit", [&] { Type("eRot", L"30"); }, false, "skew0", "0", "30"},
    };
    for (const Change& change : changes) {
        for (const Following& command : commands) {
            SCOPED_TRACE(std::string(change.what) + ", then " + command.what);
            std::filesystem::copy_file(
                std::filesystem::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", file,
                std::filesystem::copy_options::overwrite_existing);
            ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(file.string()))));
            main->GetTabControl().SelectTab(0, true);
            ClickRow(1);
            change.act();
            command.run();
            // Every answer a command was given has been asked for.
            EXPECT_EQ(Headless().Pending(), 0u);
            Headless().Clear();
            ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));

            std::ifstream in(file, std::ios::binary);
            const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            int middles = 0, texts = 0;
            for (size_t at = saved.find("<text_item "); at != std::string::npos;
                 at = saved.find("<text_item ", at + 1)) {
                const std::string item = saved.substr(at, saved.find('>', at) - at);
                const size_t fx_at = saved.find("<text_fx ", at);
                const std::string fx = saved.substr(fx_at, saved.find('>', fx_at) - fx_at);
                // A text added has its own values.
                if (apptest::TagAttribute(item, "txt") == "New")
                    continue;
                const bool changed = apptest::TagAttribute(item, "txt") == middle;
                middles += changed;
                ++texts;
                // Another effect, or the defaults, replace what the effect's
                // controls showed; the text's own values stay.
                const bool kept = changed && !(change.effect && command.replaces_effect);
                EXPECT_EQ(apptest::TagAttribute(change.effect ? fx : item, change.attribute),
                    kept ? change.after : change.before)
                    << apptest::TagAttribute(item, "txt");
            }
            EXPECT_EQ(middles, command.removes ? 0 : 1);
            EXPECT_EQ(texts, command.removes ? 2 : 3);
        }
    }
}

const wchar_t* const kXRange = L"Value Out of Range: The X position must lie between -5000 and 5000 pixels.";
// The times are typed in seconds, and the alerts speak in seconds.
const wchar_t* const kStartRange = L"Value Out of Range: The start time must lie between 0 and 2000 seconds.";
const wchar_t* const kDurationRange = L"Value Out of Range: The duration must lie between 0 and 2000 seconds.";

} // namespace

TEST_F(TextPaneTest, TheListAndItsCommands)
{
    enum class Act { kAdd, kRemove, kUp, kDown, kReopenWithOne };
    struct Case {
        const char* what;
        std::vector<std::wstring> texts;
        int selected; // clicked before, -1: none
        Act act;
        std::vector<std::wstring> rows;
        int selected_after;
    } cases[] = {
        {"add with no row selected", {L"a", L"b"}, -1, Act::kAdd, {L"New", L"a", L"b"}, 0},
        {"add with row 2 selected", {L"a", L"b", L"c", L"d"}, 2, Act::kAdd, {L"a", L"b", L"c", L"New", L"d"}, 3},
        {"remove the only text", {L"a"}, 0, Act::kRemove, {}, -1},
        {"remove row 0 of several", {L"a", L"b", L"c"}, 0, Act::kRemove, {L"b", L"c"}, 0},
        {"remove the last row", {L"a", L"b", L"c"}, 2, Act::kRemove, {L"a", L"b"}, 1},
        {"remove with no row selected", {L"a", L"b"}, -1, Act::kRemove, {L"a", L"b"}, -1},
        {"move the first row up", {L"a", L"b"}, 0, Act::kUp, {L"a", L"b"}, 0},
        {"move the last row down", {L"a", L"b"}, 1, Act::kDown, {L"a", L"b"}, 1},
        {"move row 1 up", {L"a", L"b", L"c"}, 1, Act::kUp, {L"b", L"a", L"c"}, 0},
        {"move row 1 down", {L"a", L"b", L"c"}, 1, Act::kDown, {L"a", L"c", L"b"}, 2},
        {"a project with fewer texts than the selected row", {L"a", L"b", L"c"}, 2, Act::kReopenWithOne, {L"x"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new start: the list keeps its selection across a refresh.
        Pane().GetList().SelectItem(0, false);
        Doc().Reset();
        for (const std::wstring& text : c.texts)
            Add(text);
        main->RefreshPanes();
        if (c.selected >= 0)
            ClickRow(c.selected);
        switch (c.act) {
        case Act::kAdd: Click("bAdd"); break;
        case Act::kRemove:
            if (c.selected >= 0)
                Click("bRmv");
            else
                Pane().RemoveItem(); // the button is disabled then
            break;
        case Act::kUp: Click("bTup"); break;
        case Act::kDown: Click("bTdw"); break;
        case Act::kReopenWithOne:
            Doc().Reset();
            Add(L"x");
            main->RefreshPanes();
            break;
        }
        EXPECT_EQ(Column(0), c.rows);
        ASSERT_EQ(Doc().ItemCount(), int32_t(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); ++i)
            EXPECT_EQ(Doc().ItemAt(int64_t(i))->text, c.rows[i]);
        EXPECT_EQ(Pane().GetSelectedIndex(), c.selected_after);
        const bool shown = c.selected_after >= 0;
        EXPECT_EQ(Pane().GetCurrentItem(), shown ? Doc().ItemAt(c.selected_after) : nullptr);
        EXPECT_EQ(Text("eTxt"), shown ? c.rows[size_t(c.selected_after)] : L"");
        for (const char* code : {"eTxt", "eDur", "bFnt", "bCol", "eAlp", "cChn", "bRmv", "bTup", "bTdw"}) {
            FourCharCode signature = 0;
            CodeFromText(code, signature);
            ControlRef control = nullptr;
            GetControlByID(*main->GetWindowRefPtr(), ControlID{signature, 1000}, &control);
            ASSERT_NE(control, nullptr) << code;
            EXPECT_EQ(control->active, shown) << code;
        }
        EXPECT_TRUE(Enabled("bAdd"));
    }
}

// A command that moves, adds or removes a text first keeps what the
// controls show, as a click on another row does.
TEST_F(TextPaneTest, AListCommandKeepsWhatTheControlsShow)
{
    const Following commands[] = {
        {"Move Up", [&] { Click("bTup"); }},
        {"Move Down", [&] { Click("bTdw"); }},
        {"Add", [&] { Click("bAdd"); }},
        {"Remove", [&] { Click("bRmv"); }, true},
    };
    ExpectEachChangeKept(commands);
}

// The commands that show the texts again, give the text another effect or
// read the panes, on a main window whose previews play in a recording player.
class TextPaneCommandTest : public TextPaneTest {
protected:
    void BeforeWindow() override
    {
        ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
        ScriptedChooser().Clear();
        SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
        // An effect chosen builds nothing: the text alone must keep the change.
        AppSettings::Get().auto_preview = kAutoPreviewNone;
    }
    void TearDown() override
    {
        ScriptedChooser().Clear();
        TextPaneTest::TearDown();
        SetPlayerHostFactory(nullptr);
        Path::RemoveAppTempFolder();
    }
    // Clicks into the field of another tab, types over its text and ends it
    // with the key.
    void TypeElsewhere(int tab, const char* code, int32_t pane, const std::wstring& text, char32_t key)
    {
        main->GetTabControl().SelectTab(tab, true);
        ControlRef field = apptest::MainControl(*main, code, pane);
        ClickControl(field);
        SetEditSelection(field, 0, 32767);
        TypeText(field, text);
        PressKey(field, key);
    }
    void Send(const char (&command)[5]) { SendCommand(*main->GetWindowRefPtr(), Code(command)); }
    // A step that presses the button of that code in the front window.
    static std::function<void()> Press(const char* code, int32_t dialog)
    {
        return [code, dialog] {
            FourCharCode signature = 0;
            CodeFromText(code, signature);
            ControlRef button = nullptr;
            GetControlByID(FrontWindow(), ControlID{signature, dialog}, &button);
            ASSERT_NE(button, nullptr) << code;
            ClickControl(button);
        };
    }
};

// Every other command or event that may follow such a change keeps it as a
// click on another row does: the stage resized from the Document tab shows
// the texts again, an effect chosen or reset replaces only the effect, and
// the builds, dialogs and questions read the panes first.
TEST_F(TextPaneCommandTest, EveryCommandKeepsWhatTheControlsShow)
{
    const std::filesystem::path out = scratch / "Ausgabe \u00fc";
    int presets = 0;
    // An empty folder for the outputs of one command.
    auto fresh_output = [&] {
        std::filesystem::remove_all(out);
        std::filesystem::create_directories(out);
    };
    auto export_to = [&](const char* name, const char(&command)[5]) {
        fresh_output();
        ScriptedChooser().Script([&out, name](const FileChooserRequest&, FileChooserReply* reply) {
            reply->items = {out};
            reply->save_name = Utf8ToWide(name);
            return OSStatus(noErr);
        });
        Headless().Script([] { ClickControl(FrontButton(L"OK")); }); // the note that names the file
        Send(command);
        EXPECT_TRUE(std::filesystem::exists(out / name));
    };
    const Following commands[] = {
        {"a stage width typed, then Tab", [&] { TypeElsewhere(1, "eWid", 1001, L"500", U'\t'); }},
        {"a stage height typed, then Return", [&] { TypeElsewhere(1, "eHei", 1001, L"300", U'\r'); }},
        {"a frame rate typed, then Tab", [&] { TypeElsewhere(1, "eFps", 1001, L"24", U'\t'); }},
        {"a movie loop chosen in the Actions tab",
            [&] {
                main->GetTabControl().SelectTab(2, true);
                ClickControl(apptest::MainControl(*main, "rFvr", 1002));
            }},
        {"a duration typed, then Tab",
            [&] {
                Type("eDur", L"4");
                Tab("eDur");
            }},
        {"an effect chosen in the palette", [&] { apptest::ChooseEffect(*main, L"Matrix"); }, false, true},
        {"Reset Effect Defaults", [&] { Send("mFxd"); }, false, true},
        {"Save Effect as Preset",
            [&] {
                // A name the catalogue does not hold yet.
                Headless().Script([name = L"Gr\u00fc\u00dfe " + std::to_wstring(++presets)] {
                    ControlRef field = nullptr;
                    GetControlByID(FrontWindow(), ControlID{Code("eNam"), 2004}, &field);
                    ASSERT_NE(field, nullptr);
                    SetControlText(field, name);
                });
                Headless().Script(Press("ok  ", 2004));
                Send("mFxs");
            }},
        {"Preview of the text", [&] { Click("bPvt"); }},
        {"Preview of every text", [&] { Click("bPva"); }},
        {"Export SWF", [&] { export_to("Gr\u00fc\u00dfe.swf", "mExs"); }},
        {"Export FLA", [&] { export_to("Gr\u00fc\u00dfe.fla", "mExf"); }},
        {"Publish",
            [&] {
                fresh_output();
                publish_data& settings = main->GetPublishSettings();
                settings.SetOutputFolder(Path(Utf8ToWide(out.string())));
                settings.SetPublishSwf(true);
                Send("mPub");
                EXPECT_FALSE(std::filesystem::is_empty(out));
            }},
        {"Publish Settings, cancelled",
            [&] {
                Headless().Script(Press("not!", 0));
                Send("mPbs");
            }},
        {"Preferences, confirmed",
            [&] {
                Headless().Script(Press("ok  ", PrefsDialog::kDialogNumber));
                Send("pref");
            }},
        {"New, cancelled at its question",
            [&] {
                Headless().Script([] { ClickControl(FrontButton(L"Cancel")); });
                Send("new ");
            }},
        {"Quit, cancelled at its question",
            [&] {
                Headless().Script([] { ClickControl(FrontButton(L"Cancel")); });
                Send("quit");
            }},
    };
    ExpectEachChangeKept(commands);
}

TEST_F(TextPaneTest, TheCellsShowTheFirstLineTheEffectAndTheStartTime)
{
    struct Case {
        std::wstring text;
        uint32_t start_ms;
        bool effect;
        std::wstring first_line, effect_name, start;
    } cases[] = {
        {L"one\r\ntwo", 61230, true, L"one", L"[None]", L"01:01.23"},
        {L"", 999, true, L"", L"[None]", L"00:00.99"},
        {L"\r\n\r\n", 0, false, L"", L"N/A", L"00:00.00"},
        {L"\n\nthird\rfourth", 1000, true, L"third", L"[None]", L"00:01.00"},
        {std::wstring(300, L'w') + L"\rx", 0, true, std::wstring(256, L'w'), L"[None]", L"00:00.00"},
    };
    for (const Case& c : cases) {
        text_item* item = Add(c.text, c.start_ms);
        if (!c.effect)
            item->effect.reset();
    }
    main->RefreshPanes();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Column(0)[i], cases[i].first_line);
        EXPECT_EQ(Column(1)[i], cases[i].effect_name);
        EXPECT_EQ(Column(2)[i], cases[i].start);
    }
    const auto& columns = Pane().GetList().Columns();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].title, L"Text");
    EXPECT_EQ(columns[0].width, 140u);
    EXPECT_EQ(columns[1].title, L"Effect");
    EXPECT_EQ(columns[1].width, 140u);
    EXPECT_EQ(columns[2].title, L"Start Time");
    EXPECT_EQ(columns[2].width, 90u);
    // Together within the list at the window's default size.
    Rect list;
    Pane().GetList().GetBounds(list);
    EXPECT_LE(columns[0].width + columns[1].width + columns[2].width, uint32_t(list.right - list.left) - 20u);
}

TEST_F(TextPaneTest, AnXOutOfRangeIsRefusedByTabOrByAClickElsewhere)
{
    struct Case {
        const char* what;
        std::wstring typed;
        bool by_tab;
    } cases[] = {
        {"6000 and Tab", L"6000", true},
        {"6000 and a click on Y", L"6000", false},
        {"more than 32 bits and Tab", L"99999999999", true},
        {"far below and a click on Y", L"-99999999999999999999", false},
    };
    text_item* item = Add(L"a");
    item->SetAlignToDoc(false);
    item->x = 100;
    main->RefreshPanes();
    ClickRow(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::wstring told;
        Type("eTxx", c.typed);
        AnswerAlert(&told);
        if (c.by_tab)
            Tab("eTxx");
        else
            Click("eTxy");
        EXPECT_EQ(told, kXRange);
        EXPECT_EQ(Headless().Pending(), 0u);
        EXPECT_EQ(item->x, 100);
        EXPECT_EQ(Text("eTxx"), L"100");
        EXPECT_EQ((*main->GetWindowRefPtr())->focus, Get("eTxx"));
    }
    // A value in range goes in as the field is left, and Tab moves on.
    Type("eTxx", L"-5000");
    Tab("eTxx");
    EXPECT_EQ(item->x, -5000);
    EXPECT_NE((*main->GetWindowRefPtr())->focus, Get("eTxx"));
}

TEST_F(TextPaneTest, FieldsStoreWhatIsTypedAndRefuseWhatTheyCannotTake)
{
    struct Case {
        const char* code;
        std::wstring typed;
        const wchar_t* alert; // null: accepted
        std::function<bool(const text_item&)> stored;
        const wchar_t* shown_after; // null: as typed
    } cases[] = {
        {"eSta", L"2000", nullptr, [](const text_item& i) { return i.start_time == 2000000; }, L"2000.00"},
        {"eSta", L"2000.01", kStartRange, [](const text_item& i) { return i.start_time == 3000; }, L"3.00"},
        {"eSta", L"1.2345", nullptr, [](const text_item& i) { return i.start_time == 1234; }, L"1.23"},
        {"eSta", L"1.13", nullptr, [](const text_item& i) { return i.start_time == 1130; }, L"1.13"},
        {"eSta", L"0.0009", nullptr, [](const text_item& i) { return i.start_time == 0; }, L"0.00"},
        {"eDur", L"", nullptr, [](const text_item& i) { return i.duration == 0; }, nullptr},
        {"eDur", L"2000000", kDurationRange, [](const text_item& i) { return i.duration == 5000; }, L"5.00"},
        {"eDur", L"99999", kDurationRange, [](const text_item& i) { return i.duration == 5000; }, L"5.00"},
        {"eDur", L"2000.01", kDurationRange, [](const text_item& i) { return i.duration == 5000; }, L"5.00"},
        {"eAlp", L"300", L"Value Out of Range: The alpha must lie between 0 and 255.",
            [](const text_item& i) { return i.alpha == 255; }, L"255"},
        {"eAlp", L"0", nullptr, [](const text_item& i) { return i.alpha == 0; }, nullptr},
        // A minus sign inside the number goes in, and the text is refused,
        // never read as 12.
        {"eTxy", L"1-2",
            L"Not a Number: The value of \u201CY position\u201D is not a whole number. Type digits only, with a minus "
            L"sign only at the start.",
            [](const text_item& i) { return i.y == 0; }, L"0"},
        {"eLed", L"-5000", nullptr, [](const text_item& i) { return i.leading == -5000; }, nullptr},
        {"eTrk", L"5001", L"Value Out of Range: The tracking must lie between -5000 and 5000.",
            [](const text_item& i) { return i.tracking == 0; }, L"0"},
        {"eLed", L"5001", L"Value Out of Range: The leading must lie between -5000 and 5000.",
            [](const text_item& i) { return i.leading == 0; }, L"0"},
        {"eTxy", L"-5001", L"Value Out of Range: The Y position must lie between -5000 and 5000 pixels.",
            [](const text_item& i) { return i.y == 0; }, L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.code << " " << std::string(c.typed.begin(), c.typed.end()));
        Doc().Reset();
        text_item* item = Add(L"a", 3000);
        item->SetAlignToDoc(false);
        item->duration = 5000;
        main->RefreshPanes();
        ClickRow(0);
        FourCharCode code = 0;
        CodeFromText(c.code, code);
        ControlRef field = nullptr;
        GetControlByID(*main->GetWindowRefPtr(), ControlID{code, 1000}, &field);
        ASSERT_NE(field, nullptr);
        ClickControl(field);
        SetEditSelection(field, 0, 32767);
        PressKey(field, 8);
        TypeText(field, c.typed);
        std::wstring told;
        if (c.alert)
            AnswerAlert(&told);
        PressKey(field, U'\t');
        EXPECT_EQ(told, c.alert ? c.alert : L"");
        EXPECT_EQ(Headless().Pending(), 0u);
        EXPECT_TRUE(c.stored(*item));
        EXPECT_EQ(field->text, c.shown_after ? c.shown_after : c.typed);
    }
}

TEST_F(TextPaneTest, AScaleBeyondWhatItHoldsIsRefusedWhereItIsTyped)
{
    text_item* item = Add(L"a");
    main->RefreshPanes();
    ClickRow(0);
    // A number beyond what a scale holds is refused, naming the scale, when
    // the field is left; the field shows the value kept. One within goes in.
    Type("eScx", L"99999999999");
    std::wstring told;
    AnswerAlert(&told);
    Type("eScy", L"250");
    EXPECT_EQ(told, L"Value Out of Range: The value of \u201CScale X\u201D must lie between 0 and 2147483647.");
    EXPECT_EQ(Text("eScx"), L"100");
    Type("eAlp", L"128");
    ASSERT_TRUE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(item->scale_x, 100.0);
    EXPECT_EQ(item->scale_y, 250.0);
    EXPECT_EQ(item->alpha, 128u);
}

TEST_F(TextPaneTest, ARepeatCountNoMovieCanHoldIsRefusedWhereItIsTyped)
{
    text_item* item = Add(L"a");
    text_item* read = Add(L"b");
    read->SetLoop(kItemLoopTimes);
    read->SetLoopCount(4294967295u);
    main->RefreshPanes();
    ClickRow(0);
    Click("rLop");
    // A count past what the field holds, past what a text can repeat, or
    // one repeat more than a movie can ever hold: the field says so.
    for (const wchar_t* typed : {L"99999999999", L"4294967295", L"65533"}) {
        SCOPED_TRACE(WideToUtf8Lossy(typed));
        Type("eLop", typed);
        std::wstring told;
        AnswerAlert(&told);
        EXPECT_FALSE(Pane().CommitAll(&Doc()));
        EXPECT_EQ(told, L"Value Out of Range: The value of \u201CRepeat\u201D must lie between 0 and 65532.");
        EXPECT_EQ(item->loop_count, 1u);
    }
    Type("eLop", L"65532");
    ASSERT_TRUE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(item->loop, kItemLoopTimes);
    EXPECT_EQ(item->loop_count, 65532u);
    EXPECT_EQ(Text("eLop"), L"65532");

    // A count a project brings stays as it is: whether a movie holds it is
    // the build's to say, naming the text.
    ClickRow(1);
    EXPECT_EQ(Text("eLop"), L"4294967295");
    ASSERT_TRUE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(read->loop_count, 4294967295u);
}

TEST_F(TextPaneTest, ChainingTheFirstTextStartsItAtZero)
{
    text_item* first = Add(L"a", 3000);
    text_item* second = Add(L"b", 9000);
    second->SetStartAfterPrevious(true);
    main->RefreshPanes();
    ClickRow(0);
    EXPECT_TRUE(Enabled("eSta"));
    Click("cChn");
    EXPECT_TRUE(first->start_after_previous);
    EXPECT_EQ(first->start_time, 0u);
    EXPECT_EQ(Text("eSta"), L"0.00");
    EXPECT_FALSE(Enabled("eSta"));
    // The second starts where the first ends: on the frame after the
    // first one's entry, exit and duration, at the project's 12 fps.
    EXPECT_EQ(second->start_time, uint32_t(StartTimeOfFrame(12.0, first->Frames(true))));
    EXPECT_EQ(Column(2)[0], L"00:00.00");
    Click("cChn");
    EXPECT_FALSE(first->start_after_previous);
    EXPECT_EQ(first->start_time, 0u);
    EXPECT_TRUE(Enabled("eSta"));
}

TEST_F(TextPaneTest, AlignedToTheStageTheFieldsShowTheComputedPlace)
{
    struct Case {
        int32_t width, height;
        const wchar_t *x, *y;
    } cases[] = {
        {320, 240, L"160", L"120"},
        {321, 240, L"160", L"120"},
        {321, 241, L"160", L"120"},
        {1999, 11, L"999", L"5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Doc().Reset();
        ASSERT_TRUE(Doc().SetSize(c.width, c.height));
        text_item* item = Add(L"a");
        item->SetAlignToDoc(false);
        item->x = 7;
        item->y = 8;
        main->RefreshPanes();
        ClickRow(0);
        EXPECT_TRUE(Enabled("eTxx"));
        Click("cAld");
        Click("bCnh");
        Click("bCnv");
        EXPECT_EQ(Text("eTxx"), c.x);
        EXPECT_EQ(Text("eTxy"), c.y);
        EXPECT_FALSE(Enabled("eTxx"));
        EXPECT_FALSE(Enabled("eTxy"));
        // Not stored before the commit, then stored as shown.
        EXPECT_EQ(item->x, 7);
        ASSERT_TRUE(Pane().CommitAll(&Doc()));
        EXPECT_TRUE(item->align_to_doc);
        EXPECT_EQ(item->halign, kAlignCenter);
        EXPECT_EQ(item->valign, kAlignMiddle);
        EXPECT_EQ(std::to_wstring(item->x), c.x);
        EXPECT_EQ(std::to_wstring(item->y), c.y);
        Click("cAld");
        EXPECT_TRUE(Enabled("eTxx"));
    }
}

TEST_F(TextPaneTest, ARotationTurnsBothAxesAndSkewModeShowsThem)
{
    text_item* item = Add(L"a");
    item->skew0 = 5.0;
    item->skew1 = 7.0;
    item->rotate_type = kRotateSkew;
    main->RefreshPanes();
    ClickRow(0);
    EXPECT_TRUE(Checked("rSkw"));
    EXPECT_FALSE(Enabled("eRot"));
    EXPECT_TRUE(Enabled("eSk0"));
    Click("rRot");
    EXPECT_TRUE(Enabled("eRot"));
    EXPECT_FALSE(Enabled("eSk1"));
    Type("eRot", L"30.0");
    ASSERT_TRUE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(item->rotate_type, kRotateNormal);
    EXPECT_EQ(item->skew0, 30.0);
    EXPECT_EQ(item->skew1, 30.0);
    Click("rSkw");
    EXPECT_EQ(Text("eSk0"), L"30.0");
    EXPECT_EQ(Text("eSk1"), L"30.0");
    // In skew mode the rotation field is not stored.
    Type("eSk1", L"-12.5");
    SetControlText(Get("eRot"), L"90");
    ASSERT_TRUE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(item->rotate_type, kRotateSkew);
    EXPECT_EQ(item->skew0, 30.0);
    EXPECT_EQ(item->skew1, -12.5);
}

// The mode chosen takes the angles left in the mode before, as a commit
// would store them; a save or a quit cancelled in between, which show the
// text again, change nothing of that. What the fields show is what the
// next save writes.
TEST_F(TextPaneTest, TheAngleAModeTakesIsTheOneLeftWhateverCameBetween)
{
    const std::filesystem::path file = scratch / "Gr\u00fc\u00dfe.qlt";
    struct Between {
        const char* what;
        std::function<void()> act;
    };
    const Between betweens[] = {
        {"nothing", [] {}},
        {"a save", [&] { SendCommand(*main->GetWindowRefPtr(), Code("save")); }},
        {"a quit cancelled",
            [&] {
                std::wstring asked;
                Headless().Script([&asked] {
                    AlertInfo info;
                    if (GetAlertInfo(FrontWindow(), &info))
                        asked = info.message;
                    ClickControl(FrontButton(L"Cancel"));
                });
                SendCommand(*main->GetWindowRefPtr(), Code("quit"));
                EXPECT_FALSE(asked.empty());
                EXPECT_EQ(Headless().Pending(), 0u);
            }},
    };
    struct Case {
        const char* what;
        uint32_t mode;
        double skew0, skew1;
        std::function<void(const std::function<void()>&)> play;
        // What the fields of the mode chosen show, then what is saved.
        std::vector<std::pair<const char*, std::wstring>> shown;
        const char* rotate_type;
        const char* saved0;
        const char* saved1;
    };
    const Case cases[] = {
        {"skew 12 left, then 0, then rotate", kRotateNormal, 0, 0,
            [&](const std::function<void()>& between) {
                Click("rSkw");
                Type("eSk0", L"12");
                Tab("eSk0");
                between();
                Type("eSk0", L"0");
                Tab("eSk0");
                Click("rRot");
            },
            {{"eRot", L"0.0"}}, "normal", "0", "0"},
        {"rotation 30 typed, then 5, then skew", kRotateNormal, 0, 0,
            [&](const std::function<void()>& between) {
                Type("eRot", L"30");
                between();
                Type("eRot", L"5");
                Click("rSkw");
            },
            {{"eSk0", L"5.0"}, {"eSk1", L"5.0"}}, "skew", "5", "5"},
        {"a skew of two angles to rotate and back", kRotateSkew, 10, 20,
            [&](const std::function<void()>& between) {
                Click("rRot");
                EXPECT_EQ(Text("eRot"), L"10.0");
                between();
                Click("rSkw");
            },
            {{"eSk0", L"10.0"}, {"eSk1", L"20.0"}}, "skew", "10", "20"},
    };
    for (const Case& c : cases) {
        for (const Between& between : betweens) {
            SCOPED_TRACE(std::string(c.what) + ", " + between.what + " in between");
            main->ResetDocument();
            text_item* item = Add(L"a");
            item->rotate_type = c.mode;
            item->skew0 = c.skew0;
            item->skew1 = c.skew1;
            main->RefreshPanes();
            ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
            ClickRow(0);
            c.play(between.act);
            for (const auto& [code, text] : c.shown) {
                const ControlRef field = apptest::MainControl(*main, code, MainWindow::kTextPane);
                ASSERT_NE(field, nullptr);
                EXPECT_TRUE(field->active) << code;
                EXPECT_EQ(field->text, text) << code;
            }
            SendCommand(*main->GetWindowRefPtr(), Code("save"));
            EXPECT_EQ(apptest::SavedAttribute(file, "text_item", "rotate_type"), c.rotate_type);
            EXPECT_EQ(apptest::SavedAttribute(file, "text_item", "skew0"), c.saved0);
            EXPECT_EQ(apptest::SavedAttribute(file, "text_item", "skew1"), c.saved1);
            Headless().Clear();
        }
    }
}

TEST_F(TextPaneTest, ARefusedValueStopsTheCommitBeforeTheFieldsAfterIt)
{
    text_item* item = Add(L"a");
    item->SetAlignToDoc(false);
    item->x = 1;
    item->y = 2;
    main->RefreshPanes();
    ClickRow(0);
    // Typed without leaving the fields.
    SetControlText(Get("eTxt"), L"changed");
    SetControlText(Get("eTxx"), L"6000");
    SetControlText(Get("eTxy"), L"3");
    SetControlText(Get("eLed"), L"4");
    SetControlText(Get("eScx"), L"200");
    SetControlValue(Get("cChn"), 1);
    std::wstring told;
    AnswerAlert(&told);
    EXPECT_FALSE(Pane().CommitItem());
    EXPECT_EQ(told, kXRange);
    EXPECT_EQ(item->text, L"changed"); // stored before X
    EXPECT_EQ(item->x, 1);
    EXPECT_EQ(item->y, 2);
    EXPECT_EQ(item->leading, 0);
    EXPECT_EQ(item->scale_x, 100.0);
    EXPECT_FALSE(item->start_after_previous);
    EXPECT_EQ(Text("eTxx"), L"1"); // the field gives back what it held
}

TEST_F(TextPaneTest, UntouchedFieldsKeepTheirValues)
{
    text_item* item = Add(L"a", 1234);
    item->scale_x = 150.7;
    item->scale_y = 99.99;
    item->skew0 = 12.345;
    item->skew1 = 12.345;
    item->duration = 1005;
    main->RefreshPanes();
    ClickRow(0);
    EXPECT_EQ(Text("eSta"), L"1.23");
    EXPECT_EQ(Text("eDur"), L"1.00"); // shown rounded, kept exact
    EXPECT_EQ(Text("eScx"), L"150");
    EXPECT_EQ(Text("eScy"), L"99");
    EXPECT_EQ(Text("eRot"), L"12.3");
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(Pane().CommitAll(&Doc()));
        ClickRow(0);
    }
    EXPECT_EQ(item->start_time, 1234u);
    EXPECT_EQ(item->duration, 1005u);
    EXPECT_EQ(item->scale_x, 150.7);
    EXPECT_EQ(item->scale_y, 99.99);
    EXPECT_EQ(item->skew0, 12.345);
    EXPECT_EQ(item->skew1, 12.345);
    // Typing what was shown counts as untouched; typing anything else
    // stores it as the field reads it.
    Type("eScx", L"151");
    Type("eSta", L"1.23");
    ASSERT_TRUE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(item->scale_x, 151.0);
    EXPECT_EQ(item->start_time, 1234u);
}

TEST_F(TextPaneTest, ReturnBreaksTheLineOfTheTextAndCommitsTheOtherFields)
{
    text_item* item = Add(L"a");
    item->SetAlignToDoc(false);
    main->RefreshPanes();
    ClickRow(0);
    Type("eTxt", L"ab");
    PressKey(Get("eTxt"), U'\r');
    TypeText(Get("eTxt"), L"cd");
    EXPECT_EQ(Text("eTxt"), L"ab\rcd");
    // Stored once the field is left; the first line names the row.
    Click("eTxx");
    EXPECT_EQ(item->text, L"ab\rcd");
    EXPECT_EQ(Column(0)[0], L"ab");
    Type("eTxx", L"42");
    PressKey(Get("eTxx"), U'\r');
    EXPECT_EQ(item->x, 42);
    EXPECT_EQ(Text("eTxx"), L"42");
}

// Tab leaves the text as a click elsewhere does: the text is stored and the
// list's Text column shows its first line at once, with the row still
// selected and the focus in the next field. Return stays a line break.
TEST_F(TextPaneTest, TabStoresTheTextAndTheListShowsItAtOnce)
{
    struct Case {
        const char* what;
        std::wstring typed, row;
    } cases[] = {
        {"a line", L"Gr\u00fc\u00dfe", L"Gr\u00fc\u00dfe"},
        {"two lines", L"Zeile \u00fc\rzwei", L"Zeile \u00fc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Click("bAdd");
        const int32_t row = Pane().GetSelectedIndex();
        ASSERT_GE(row, 0);
        ASSERT_EQ(Column(0)[size_t(row)], L"New");
        Type("eTxt", L"");
        for (wchar_t ch : c.typed)
            PressKey(Get("eTxt"), ch == L'\r' ? U'\r' : char32_t(ch));
        EXPECT_EQ(Column(0)[size_t(row)], L"New") << "stored before it was left";
        Tab("eTxt");
        EXPECT_EQ(Doc().ItemAt(row)->text, c.typed);
        EXPECT_EQ(Column(0)[size_t(row)], c.row);
        EXPECT_EQ(Pane().GetSelectedIndex(), row);
        EXPECT_NE((*main->GetWindowRefPtr())->focus, Get("eTxt"));
    }
}

TEST_F(TextPaneTest, AChosenEffectGoesToTheShownText)
{
    text_item* item = Add(L"a");
    main->RefreshPanes();
    Pane().ApplyEffect(EffectRegistry::Get().Entries().back());
    EXPECT_EQ(item->Fx()->name, L"[None]"); // no text shown: nothing changes
    ClickRow(0);
    const text_fx* chosen = EffectRegistry::Get().Entries().back();
    Pane().ApplyEffect(chosen);
    ASSERT_NE(item->Fx(), chosen);
    EXPECT_EQ(item->Fx()->name, chosen->name);
    EXPECT_EQ(Column(1)[0], chosen->name);
    EXPECT_EQ(Pane().GetSelectedIndex(), 0);
}

TEST_F(TextPaneTest, AbsurdValuesShowAndAreRefusedAtTheNextCommitNeverWrapped)
{
    const std::wstring megabyte(1u << 20, L'm');
    text_item* item = Add(megabyte);
    item->SetAlignToDoc(false);
    item->x = 1000000000;
    item->alpha = 300;
    Font tiny = item->style.font;
    tiny.SetSize(0);
    item->style.font = tiny;
    for (int i = 1; i < 10000; ++i)
        Add(L"t" + std::to_wstring(i));
    main->RefreshPanes();
    EXPECT_EQ(Pane().GetList().GetItemCount(), 10000);
    ClickRow(9999);
    EXPECT_EQ(Text("eTxt"), L"t9999");
    ClickRow(0);
    EXPECT_EQ(Text("eTxt").size(), megabyte.size());
    EXPECT_EQ(Text("eTxx"), L"1000000000");
    EXPECT_EQ(Text("eAlp"), L"300");

    std::wstring told;
    AnswerAlert(&told);
    EXPECT_FALSE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(told, kXRange);
    EXPECT_EQ(item->x, 1000000000);
    Type("eTxx", L"5");
    Tab("eTxx");
    AnswerAlert(&told);
    EXPECT_FALSE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(told, L"Value Out of Range: The alpha must lie between 0 and 255.");
    EXPECT_EQ(item->alpha, 300u);
    Type("eAlp", L"255");
    ASSERT_TRUE(Pane().CommitAll(&Doc()));
    EXPECT_EQ(item->x, 5);
    EXPECT_EQ(item->alpha, 255u);
    EXPECT_EQ(item->text, megabyte);
    EXPECT_GE(item->style.font.GetSize(), 1u); // brought into range, not wrapped
    EXPECT_EQ(Headless().Pending(), 0u);
}

TEST_F(TextPaneTest, ARefusedValueCancelsTheCommandThatCommitsThePanes)
{
    const std::filesystem::path out = scratch / "out";
    std::filesystem::create_directories(out);
    publish_data& settings = main->GetPublishSettings();
    settings.SetOutputFolder(Path(out.wstring()));
    settings.SetPublishSwf(true);
    const std::filesystem::path built = out / "built.swf";
    struct Case {
        const char* what;
        const char command[5]; // empty: the build itself
        const char* file; // the name a file dialog answers with
    } cases[] = {
        {"publish", "mPub", ""},
        {"export the movie", "mExs", "exported.swf"},
        {"export the authoring document", "mExf", "exported.fla"},
        {"save", "save", "saved.qlt"},
        {"build", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc().Reset();
        Add(L"a");
        text_item* item = Add(L"b");
        item->SetAlignToDoc(false);
        item->x = 10;
        main->RefreshPanes();
        ClickRow(1);
        // Typed, never left: the command's commit is the first to read it.
        Type("eTxx", L"6000");
        ScriptedChooser().Clear();
        const std::string file = c.file;
        ScriptedChooser().Script([&out, file](const FileChooserRequest&, FileChooserReply* reply) {
            reply->items = {out};
            reply->save_name = std::filesystem::path(file).wstring();
            return OSStatus(noErr);
        });
        std::wstring told;
        AnswerAlert(&told);
        if (*c.command)
            SendCommand(*main->GetWindowRefPtr(), Code(c.command));
        else
            EXPECT_FALSE(main->BuildPreview(Path(built.wstring()), -1, false));
        EXPECT_EQ(told, kXRange);
        EXPECT_EQ(Headless().Pending(), 0u);
        EXPECT_TRUE(std::filesystem::is_empty(out));
        EXPECT_EQ(item->x, 10);
        // The list and its selection stay as they were.
        EXPECT_EQ(Column(0), (std::vector<std::wstring>{L"a", L"b"}));
        EXPECT_EQ(Pane().GetSelectedIndex(), 1);
        // The field gives back what it held before the refused typing.
        EXPECT_EQ(Text("eTxx"), L"10");
    }
    ScriptedChooser().Clear();

    // Once the value is in range the same build goes ahead.
    Type("eTxx", L"50");
    ASSERT_TRUE(main->BuildPreview(Path(built.wstring()), -1, false));
    EXPECT_TRUE(std::filesystem::exists(built));
    EXPECT_EQ(Doc().ItemAt(1)->x, 50);
}
