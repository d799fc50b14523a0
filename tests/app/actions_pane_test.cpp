// The Actions tab and the popup settings dialog on the headless toolbox:
// what a new project shows, when each value reaches the document, the
// target rules, and projects with values outside the menus.
#include "pane_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "animation/fla_export.h"
#include "animation/movie_builder.h"
#include "animation/text_item.h"

using namespace toolbox;
using apptest::FrontButton;
using apptest::PaneTest;

namespace {

constexpr int32_t kPane = 1002;
constexpr int32_t kDialog = 2005;

// Menu positions as the user picks them (items count from 1).
constexpr int32_t kClickItem = 1, kOverItem = 3;
constexpr int32_t kNoneItem = 1, kGetUrlItem = 2, kClickTagItem = 4;
constexpr int32_t kCustomItem = 1, kSeparatorItem = 2, kPopupItem = 3, kSelfItem = 7;

class ActionsPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        main.GetTabControl().SelectTab(2, true);
    }
    ControlRef A(const char (&code)[5]) const { return C(code, kPane); }
    ActionsPane& Pane() { return main.GetActionsPane(); }
    swf_data& Data() { return Doc().swf_data; }
    bool Commit() { return Pane().Commit(&Doc()); }
    // The value a pop-up shows, from 1.
    static int32_t Item(ControlRef c) { return GetControlValue(c); }
    // Whether the target and URL rows of a row ('1' mouse, '2' movie end)
    // show: label, menu and URL controls decide it.
    bool RowsShown(char row)
    {
        const char codes[][4] = {"sTg", "mTg", "sUr", "eUr", "cUr"};
        int shown = 0;
        for (const auto& stem : codes) {
            const char code[5] = {stem[0], stem[1], stem[2], row, 0};
            ControlRef c = nullptr;
            GetControlByID(*main.GetWindowRefPtr(), ControlID{Code(code), kPane}, &c);
            shown += Visible(c) ? 1 : 0;
        }
        EXPECT_TRUE(shown == 0 || shown == 5) << shown;
        return shown == 5;
    }
};

} // namespace

TEST_F(ActionsPaneTest, ANewProjectPlaysOnceAtOnceWithoutActions)
{
    EXPECT_TRUE(Checked(A("rAut")));
    EXPECT_FALSE(Checked(A("rPau")));
    EXPECT_FALSE(Checked(A("rStp")));
    EXPECT_TRUE(Checked(A("rOnc")));
    EXPECT_EQ(Text(A("ePau")), L"0.00");
    EXPECT_FALSE(Enabled(A("ePau")));
    EXPECT_EQ(Text(A("eLoo")), L"1");
    EXPECT_FALSE(Enabled(A("eLoo")));
    EXPECT_EQ(Item(A("mClk")), kClickItem);
    EXPECT_EQ(Item(A("mAc1")), kNoneItem);
    EXPECT_EQ(Item(A("mAc2")), kNoneItem);
    EXPECT_FALSE(RowsShown('1'));
    EXPECT_FALSE(RowsShown('2'));
    for (const char* code : {"eTg1", "cTg1", "bTg1", "eTg2", "cTg2", "bTg2"}) {
        ControlRef c = nullptr;
        FourCharCode signature = 0;
        CodeFromText(code, signature);
        GetControlByID(*main.GetWindowRefPtr(), ControlID{signature, kPane}, &c);
        EXPECT_FALSE(Visible(c)) << code;
    }
    // The menus carry their texts.
    std::wstring text;
    GetMenuItemText(A("mTg1")->menu, kSelfItem, &text);
    EXPECT_EQ(text, L"_self");
    GetMenuItemText(A("mAc1")->menu, kClickTagItem, &text);
    EXPECT_EQ(text, L"clickTAG");
    GetMenuItemText(A("mAc2")->menu, 4, &text);
    EXPECT_EQ(text, L"Unload movie");
}

TEST_F(ActionsPaneTest, PauseAndLoopAreStoredAsTyped)
{
    ClickControl(A("rPau"));
    EXPECT_TRUE(Enabled(A("ePau")));
    EXPECT_FALSE(Checked(A("rAut")));
    ClickControl(A("rLoo"));
    EXPECT_TRUE(Enabled(A("eLoo")));
    struct Case {
        const wchar_t* pause;
        int32_t stored;
    } cases[] = {
        {L"1.5", 1500},
        {L"0.0005", 0},
        {L"0.29", 290}, // no binary fraction loses the last millisecond
        {L"2", 2000},
        {L".75", 750},
        {L"", 0},
        {L"2147483.647", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.pause)));
        Put(A("ePau"), c.pause);
        Put(A("eLoo"), L"3");
        ASSERT_TRUE(Commit());
        EXPECT_EQ(Data().pause_time, c.stored);
        EXPECT_EQ(Data().movie_start_action, kStartPlayAfterPause);
        EXPECT_EQ(Data().loop, kMovieLoopTimes);
        EXPECT_EQ(Data().loop_count, 3);
    }
    // Shown with two decimals, a pause the user leaves alone keeps its
    // milliseconds.
    Data().pause_time = 1234;
    Pane().ShowDocument(&Doc());
    EXPECT_EQ(Text(A("ePau")), L"1.23");
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Data().pause_time, 1234);

    // A loop count beyond 32 bits is refused, the document untouched.
    Put(A("ePau"), L"9");
    Put(A("eLoo"), L"4294967296");
    ClickControl(A("rFvr"));
    std::vector<AlertInfo> seen = Alerts([&] { EXPECT_FALSE(Commit()); });
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, L"The value of \u201CLoop\u201D must lie between 0 and 2147483647.");
    EXPECT_EQ(Data().pause_time, 1234);
    EXPECT_EQ(Data().loop, kMovieLoopTimes);
    EXPECT_EQ(Data().loop_count, 3);

    // A pause before the start, or longer than a movie counts, is refused
    // as typed, never stored as 0 or as the longest; the field shows the
    // pause kept.
    for (const wchar_t* pause : {L"-5", L"99999999999", L"2147483.648"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(pause)));
        Put(A("eLoo"), L"3");
        Put(A("ePau"), pause);
        seen = Alerts([&] { EXPECT_FALSE(Commit()); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].message, L"The value of \u201CPause\u201D must lie between 0 and 2147483.647 seconds.");
        EXPECT_EQ(Data().pause_time, 1234);
        EXPECT_EQ(Data().loop, kMovieLoopTimes);
        EXPECT_EQ(Text(A("ePau")), L"1.23");
    }
}

TEST_F(ActionsPaneTest, MouseValuesReachTheDocumentAtASwitchOfEventOrAtCommit)
{
    // clickTAG hides the rows and survives a trip to another event.
    ChoosePopupItem(A("mAc1"), kClickTagItem);
    EXPECT_FALSE(RowsShown('1'));
    EXPECT_EQ(Data().click_action, kUrlActionNone); // not yet
    ChoosePopupItem(A("mClk"), kOverItem);
    EXPECT_EQ(Data().click_action, kUrlActionClickTag);
    EXPECT_EQ(Item(A("mAc1")), kNoneItem);
    ChoosePopupItem(A("mClk"), kClickItem);
    EXPECT_EQ(Item(A("mAc1")), kClickTagItem);
    EXPECT_FALSE(RowsShown('1'));

    // Get URL shows the rows; a window name is stored at once for the shown
    // event alone, and its title becomes the hidden target.
    ChoosePopupItem(A("mAc1"), kGetUrlItem);
    EXPECT_TRUE(RowsShown('1'));
    ChoosePopupItem(A("mTg1"), kSelfItem);
    EXPECT_EQ(Data().click_target_type, kTargetSelf);
    EXPECT_EQ(Data().over_target_type, kTargetBlank);
    EXPECT_EQ(Data().release_target_type, kTargetBlank);
    EXPECT_FALSE(Visible(A("eTg1")));
    EXPECT_FALSE(Visible(A("cTg1")));
    EXPECT_EQ(Text(A("eTg1")), L"_self");
    // A separator puts the stored type back.
    ChoosePopupItem(A("mTg1"), kSeparatorItem);
    EXPECT_EQ(Item(A("mTg1")), kSelfItem);
    EXPECT_EQ(Data().click_target_type, kTargetSelf);
    // A custom target shows its field and expression box.
    ChoosePopupItem(A("mTg1"), kCustomItem);
    EXPECT_TRUE(Visible(A("eTg1")));
    EXPECT_TRUE(Visible(A("cTg1")));
    EXPECT_FALSE(Visible(A("bTg1")));

    // Leaving click stores its values first; a long URL stays whole.
    const std::wstring url = L"https://a.invalid/" + std::wstring(2000 - 18, L'u');
    Put(A("eUr1"), url);
    Put(A("eTg1"), L"frame2");
    ClickControl(A("cUr1"));
    ChoosePopupItem(A("mClk"), kOverItem);
    EXPECT_EQ(Data().click_action, kUrlActionGetUrl);
    EXPECT_EQ(Data().click_url, url);
    EXPECT_EQ(Data().click_url.size(), 2000u);
    EXPECT_EQ(Data().click_target, L"frame2");
    EXPECT_EQ(Data().click_target_type, kTargetCustom);
    EXPECT_TRUE(Data().click_url_expression);
    EXPECT_EQ(Text(A("eUr1")), L"http://");

    // An emptied field keeps what the event held.
    ChoosePopupItem(A("mClk"), kClickItem);
    Put(A("eUr1"), L"");
    Put(A("eTg1"), L"");
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Data().click_url, url);
    EXPECT_EQ(Data().click_target, L"frame2");
}

TEST_F(ActionsPaneTest, TheMovieEndActionAndItsTargetTypeAreStoredWhenChosen)
{
    ChoosePopupItem(A("mAc1"), kGetUrlItem);
    ChoosePopupItem(A("mAc2"), kGetUrlItem);
    EXPECT_EQ(Data().end_action, kUrlActionGetUrl);
    EXPECT_EQ(Data().click_action, kUrlActionNone);
    EXPECT_TRUE(RowsShown('2'));
    ChoosePopupItem(A("mTg2"), kCustomItem);
    EXPECT_EQ(Data().end_target_type, kTargetCustom);
    ChoosePopupItem(A("mAc2"), 4);
    EXPECT_EQ(Data().end_action, kUrlActionUnloadMovie);
    EXPECT_FALSE(RowsShown('2'));
}

TEST_F(ActionsPaneTest, ThePopupButtonEditsTheShownEventsSettingsOnly)
{
    ChoosePopupItem(A("mClk"), kOverItem);
    ChoosePopupItem(A("mAc1"), kGetUrlItem);
    ChoosePopupItem(A("mTg1"), kPopupItem);
    EXPECT_EQ(Data().over_target_type, kTargetPopup);
    EXPECT_TRUE(Visible(A("bTg1")));
    EXPECT_FALSE(Visible(A("eTg1")));
    EXPECT_FALSE(Visible(A("cTg1")));

    std::string dialog;
    Headless().Script([&] {
        WindowRef front = FrontWindow();
        dialog = front->name;
        ControlRef width = nullptr, menubar = nullptr;
        GetControlByID(front, ControlID{Code("ePow"), kDialog}, &width);
        GetControlByID(front, ControlID{Code("cMen"), kDialog}, &menubar);
        SetControlText(width, L"640");
        ClickControl(menubar);
        ClickControl(FrontButton(L"OK"));
    });
    ClickControl(A("bTg1"));
    EXPECT_EQ(dialog, "IDD_POPUP_SETTINGS");
    EXPECT_EQ(Data().over_popup.width, 640);
    EXPECT_TRUE(Data().over_popup.menubar);
    EXPECT_EQ(Data().click_popup.width, 100);
    EXPECT_FALSE(Data().end_popup.menubar);
}

TEST_F(ActionsPaneTest, PopupDialogLoadsTheRecordAndStoresItOnlyOnOk)
{
    popup_data& record = Data().end_popup;
    record = popup_data{};
    record.width = 320;
    record.height = 200;
    record.x = -40;
    record.y = 12;
    record.toolbar = true;
    record.location = true;
    struct Field {
        const char code[5];
        const wchar_t* shown;
        const wchar_t* typed;
    } fields[] = {
        {"ePow", L"320", L"32767"},
        {"ePoh", L"200", L"+120"},
        {"ePox", L"-40", L""}, // empty: 0, as an empty field always read
        {"ePoy", L"12", L"7"},
    };
    const char* boxes[] = {"cRes", "cToo", "cScr", "cDir", "cSta", "cLoc", "cMen"};
    const bool loaded[] = {false, true, false, false, false, true, false};
    for (const wchar_t* answer : {L"Cancel", L"OK"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(answer)));
        Headless().Script([&] {
            WindowRef front = FrontWindow();
            for (const Field& f : fields) {
                ControlRef c = nullptr;
                FourCharCode code = 0;
                CodeFromText(f.code, code);
                ASSERT_EQ(GetControlByID(front, ControlID{code, kDialog}, &c), noErr) << f.code;
                EXPECT_EQ(Text(c), f.shown) << f.code;
                SetControlText(c, f.typed);
            }
            for (size_t i = 0; i < std::size(boxes); ++i) {
                ControlRef c = nullptr;
                FourCharCode code = 0;
                CodeFromText(boxes[i], code);
                ASSERT_EQ(GetControlByID(front, ControlID{code, kDialog}, &c), noErr) << boxes[i];
                EXPECT_EQ(Checked(c), loaded[i]) << boxes[i];
                ClickControl(c);
            }
            ClickControl(FrontButton(answer));
        });
        Pane().EditEndPopup();
        EXPECT_EQ(Headless().Pending(), 0u);
    }
    EXPECT_EQ(record.width, 32767);
    EXPECT_EQ(record.height, 120);
    EXPECT_EQ(record.x, 0);
    EXPECT_EQ(record.y, 7);
    EXPECT_TRUE(record.resizable);
    EXPECT_FALSE(record.toolbar);
    EXPECT_TRUE(record.scrollbar);
    EXPECT_TRUE(record.directory);
    EXPECT_TRUE(record.status);
    EXPECT_FALSE(record.location);
    EXPECT_TRUE(record.menubar);
}

TEST_F(ActionsPaneTest, ValuesOutsideTheMenusShowTheirNearestItem)
{
    const std::wstring huge(100 * 1024, L'h');
    swf_data& d = Data();
    d.movie_start_action = 7;
    d.loop = 99;
    d.loop_count = -5;
    d.pause_time = -1000;
    d.click_action = 0xFFFFFFFF;
    d.click_target_type = 3; // a separator's position
    d.click_url = huge;
    d.end_action = 9;
    d.end_target_type = 1000;
    d.end_url = huge;
    ASSERT_TRUE(Pane().ShowDocument(&Doc()));
    EXPECT_TRUE(Checked(A("rAut")));
    EXPECT_TRUE(Checked(A("rOnc")));
    EXPECT_EQ(Item(A("mAc1")), kClickTagItem);
    EXPECT_EQ(Item(A("mAc2")), 4);
    EXPECT_EQ(Item(A("mTg2")), kSelfItem + 1);
    EXPECT_EQ(Text(A("eUr1")), huge);
    EXPECT_FALSE(RowsShown('1'));
    // Committed untouched, the fields store what they show and nothing
    // is wrapped.
    ASSERT_TRUE(Commit());
    EXPECT_EQ(d.click_url, huge);
    EXPECT_EQ(d.loop_count, -5);
    EXPECT_EQ(d.pause_time, -1000);
    EXPECT_EQ(d.click_action, kUrlActionClickTag);
}

TEST_F(ActionsPaneTest, TheMostRepeatsTheFieldTakesMakeAMovieOfTheLongestText)
{
    // The movie counts its passes as it plays: however many it repeats, it
    // is built, with the longest text a movie holds, as SWF and as FLA.
    ClickControl(A("rLoo"));
    Put(A("eLoo"), L"2147483647");
    ASSERT_TRUE(Commit());
    ASSERT_EQ(Data().loop_count, 2147483647);
    auto* item = new text_item();
    item->SetText(L"Grüße");
    ASSERT_TRUE(item->SetDuration(2000000));
    Doc().InsertItem(item, 0);
    const std::filesystem::path movie = scratch / "Grüße.swf";
    SwfBuildResult built;
    ASSERT_TRUE(BuildSwfMovie(Doc(), Path(Utf8ToWide(movie.string())), -1, false, &built))
        << WideToUtf8Lossy(built.error);
    std::ifstream in(movie, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find(std::string("2147483647", 11)), std::string::npos);
    for (const int version : {5, 7}) {
        std::wstring why;
        EXPECT_TRUE(ExportFla(Doc(), Path(Utf8ToWide((scratch / "Grüße.fla").string())), version, &why))
            << version << " " << WideToUtf8Lossy(why);
    }
}

// The pop-up window takes what a browser window can take: 100 to 32767
// pixels wide and high, placed 0 to 32767 pixels from the screen's corner.
// OK refuses anything else, naming the field and the range in pixels; the
// dialog stays open on what the field held, with the keyboard in it, and
// the record keeps its values. The edges of the ranges are taken.
TEST_F(ActionsPaneTest, ThePopupDialogRefusesWhatABrowserWindowCannotTake)
{
    popup_data& record = Data().end_popup;
    record = popup_data{};
    record.width = 320;
    record.height = 200;
    record.x = 40;
    record.y = 12;
    const struct {
        const char code[5];
        const wchar_t* shown;
        const wchar_t* message;
        std::vector<const wchar_t*> refused;
    } fields[] = {
        {"ePow", L"320", L"The value of \u201CPopup window width\u201D must lie between 100 and 32767 pixels.",
            {L"99", L"32768", L"-5", L"99999999999"}},
        {"ePoh", L"200", L"The value of \u201CPopup window height\u201D must lie between 100 and 32767 pixels.",
            {L"0", L"32768"}},
        {"ePox", L"40", L"The value of \u201CPopup window left\u201D must lie between 0 and 32767 pixels.",
            {L"-1", L"40000"}},
        {"ePoy", L"12", L"The value of \u201CPopup window top\u201D must lie between 0 and 32767 pixels.",
            {L"-5", L"99999999999"}},
    };
    auto front_field = [](const char* code) {
        ControlRef c = nullptr;
        FourCharCode signature = 0;
        CodeFromText(code, signature);
        GetControlByID(FrontWindow(), ControlID{signature, kDialog}, &c);
        return c;
    };
    for (const auto& f : fields) {
        for (const wchar_t* typed : f.refused) {
            SCOPED_TRACE(std::string(f.code) + " " + WideToUtf8Lossy(typed));
            std::wstring told, shown_after;
            bool focused = false;
            Headless().Script([&] {
                SetControlText(front_field(f.code), typed);
                ClickControl(FrontButton(L"OK"));
            });
            Headless().Script([&] {
                AlertInfo info;
                if (GetAlertInfo(FrontWindow(), &info)) {
                    told = info.message;
                    ClickControl(FrontButton(L"OK"));
                }
            });
            Headless().Script([&] {
                ControlRef field = front_field(f.code);
                ASSERT_NE(field, nullptr);
                shown_after = Text(field);
                focused = FrontWindow()->focus == field;
                ClickControl(FrontButton(L"Cancel"));
            });
            Pane().EditEndPopup();
            EXPECT_EQ(Headless().Pending(), 0u);
            Headless().Clear();
            EXPECT_EQ(told, f.message);
            EXPECT_EQ(shown_after, f.shown);
            EXPECT_TRUE(focused);
            EXPECT_EQ(record.width, 320);
            EXPECT_EQ(record.height, 200);
            EXPECT_EQ(record.x, 40);
            EXPECT_EQ(record.y, 12);
        }
    }
    for (const auto& edges : {std::vector<const wchar_t*>{L"100", L"32767", L"0", L"32767"},
             std::vector<const wchar_t*>{L"32767", L"100", L"32767", L"0"}}) {
        Headless().Script([&] {
            for (size_t i = 0; i < std::size(fields); ++i)
                SetControlText(front_field(fields[i].code), edges[i]);
            ClickControl(FrontButton(L"OK"));
        });
        Pane().EditEndPopup();
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
        EXPECT_EQ(std::to_wstring(record.width), edges[0]);
        EXPECT_EQ(std::to_wstring(record.height), edges[1]);
        EXPECT_EQ(std::to_wstring(record.x), edges[2]);
        EXPECT_EQ(std::to_wstring(record.y), edges[3]);
    }
}
