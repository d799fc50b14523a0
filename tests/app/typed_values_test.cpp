// Values typed one after another into the fields of the Document, Text and
// Actions tabs, as a user tries them out: each is left with Tab and the
// project saved, and the file must hold the value typed last, also when it
// is one the field showed earlier, and the value taken last when a value
// typed after it was refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app_fixture.h"
#include "core/text_encoding.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::SavedAttribute;

namespace {

// One field: where it is, what to do before typing into it, three texts
// it may hold (the first as it shows at the start) and the attribute each
// is saved as.
struct FieldCase {
    int32_t pane;
    const char* code;
    std::function<void(class TypedValuesTest&)> setup;
    const char* element; // "text_data" or "text_item"
    const char* attribute;
    struct Value {
        const wchar_t* typed;
        const char* saved;
    } start, a, b;
};

class TypedValuesTest : public AppTest {
public:
    ControlRef Get(const char* code, int32_t pane) { return apptest::MainControl(*main, code, pane); }
    void Click(const char* code, int32_t pane) { ClickControl(Get(code, pane)); }

protected:
    void SetUp() override
    {
        AppTest::SetUp();
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        ShowWindow(*main->GetWindowRefPtr());
    }
    void TearDown() override
    {
        Headless().Clear();
        main.reset();
        AppTest::TearDown();
    }

    // Clicks into the field, types over its text and leaves it with Tab.
    void TypeAndTab(const FieldCase& field, const std::wstring& text)
    {
        ControlRef c = Get(field.code, field.pane);
        ClickControl(c);
        SetEditSelection(c, 0, 32767);
        TypeText(c, text);
        PressKey(c, U'\t');
    }
    std::unique_ptr<MainWindow> main;
};

constexpr int32_t kText = MainWindow::kTextPane;
constexpr int32_t kDocument = MainWindow::kDocumentPane;

void Nothing(TypedValuesTest&) { }
void Unaligned(TypedValuesTest& t) { t.Click("cAld", kText); }
void Skewing(TypedValuesTest& t) { t.Click("rSkw", kText); }
void Repeating(TypedValuesTest& t) { t.Click("rLop", kText); }
void WithImage(TypedValuesTest& t)
{
    t.Click("cBgi", kDocument);
    t.Click("cFit", kDocument);
}

} // namespace

TEST_F(TypedValuesTest, EveryValueTypedIsSavedEvenOneTheFieldShowedBefore)
{
    const FieldCase fields[] = {
        {kDocument, "eFps", Nothing, "text_data", "fps", {L"12", "12"}, {L"24", "24"}, {L"15", "15"}},
        {kDocument, "eWid", Nothing, "text_data", "width", {L"320", "320"}, {L"400", "400"}, {L"640", "640"}},
        {kDocument, "eHei", Nothing, "text_data", "height", {L"240", "240"}, {L"300", "300"}, {L"480", "480"}},
        {kDocument, "eBgw", WithImage, "text_data", "bgimage_width", {L"320", "320"}, {L"100", "100"}, {L"50", "50"}},
        {kDocument, "eBgh", WithImage, "text_data", "bgimage_height", {L"240", "240"}, {L"100", "100"}, {L"50", "50"}},
        {kDocument, "eBgx", WithImage, "text_data", "bgimage_x", {L"0", "0"}, {L"7", "7"}, {L"-3", "-3"}},
        {kDocument, "eBgy", WithImage, "text_data", "bgimage_y", {L"0", "0"}, {L"7", "7"}, {L"-3", "-3"}},
        {kDocument, "eBgq", WithImage, "text_data", "bgimage_quality", {L"80", "80"}, {L"50", "50"}, {L"100", "100"}},
        {kText, "eTxt", Nothing, "text_item", "txt", {L"New", "New"}, {L"Grüße", "Gr&#xfc;&#xdf;e"}, {L"Hi", "Hi"}},
        {kText, "eTxx", Unaligned, "text_item", "x", {L"0", "0"}, {L"7", "7"}, {L"-3", "-3"}},
        {kText, "eTxy", Unaligned, "text_item", "y", {L"0", "0"}, {L"7", "7"}, {L"-3", "-3"}},
        {kText, "eLed", Nothing, "text_item", "leading", {L"0", "0"}, {L"4", "4"}, {L"-2", "-2"}},
        {kText, "eTrk", Nothing, "text_item", "tracking", {L"0", "0"}, {L"4", "4"}, {L"-2", "-2"}},
        {kText, "eRot", Nothing, "text_item", "skew0", {L"0.0", "0"}, {L"30.0", "30"}, {L"-45.5", "-45.5"}},
        {kText, "eSk0", Skewing, "text_item", "skew0", {L"0.0", "0"}, {L"10.0", "10"}, {L"20.5", "20.5"}},
        {kText, "eSk1", Skewing, "text_item", "skew1", {L"0.0", "0"}, {L"10.0", "10"}, {L"20.5", "20.5"}},
        {kText, "eSta", Nothing, "text_item", "start_time", {L"0.00", "0"}, {L"1.50", "1500"}, {L"2.25", "2250"}},
        {kText, "eDur", Nothing, "text_item", "duration", {L"0.00", "0"}, {L"1.50", "1500"}, {L"2.25", "2250"}},
        {kText, "eLop", Repeating, "text_item", "loop_count", {L"1", "1"}, {L"3", "3"}, {L"7", "7"}},
        {kText, "eAlp", Nothing, "text_item", "alpha", {L"255", "255"}, {L"100", "100"}, {L"50", "50"}},
        {kText, "eScx", Nothing, "text_item", "scale_x", {L"100", "100"}, {L"150", "150"}, {L"75", "75"}},
        {kText, "eScy", Nothing, "text_item", "scale_y", {L"100", "100"}, {L"150", "150"}, {L"75", "75"}},
    };
    // New, Add, Save As, then the field: one value or two before each
    // save, coming back to the ones it showed before.
    for (const FieldCase& field : fields) {
        SCOPED_TRACE(field.code);
        TearDown();
        SetUp();
        main->GetTabControl().SelectTab(0, true);
        Click("bAdd", kText);
        const std::filesystem::path file = scratch / "Grüße.qlt";
        ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
        main->GetTabControl().SelectTab(field.pane == kText ? 0 : 1, true);
        field.setup(*this);
        EXPECT_EQ(Get(field.code, field.pane)->text, field.start.typed);

        using V = FieldCase::Value;
        const std::vector<std::vector<V>> steps = {
            {field.a},
            {field.start},
            {field.a},
            {field.b, field.a},
            {field.a, field.start},
            {field.start, field.b},
            {field.b},
        };
        for (const auto& step : steps) {
            std::string typed;
            for (const V& value : step) {
                TypeAndTab(field, value.typed);
                typed += WideToUtf8Lossy(value.typed) + " ";
            }
            ASSERT_TRUE(main->OnCommand(Code("save"), nullptr));
            EXPECT_EQ(SavedAttribute(file, field.element, field.attribute), step.back().saved) << "typed " << typed;
        }
    }
}

namespace {

void PausingFirst(TypedValuesTest& t) { t.Click("rPau", MainWindow::kActionsPane); }
void Looping(TypedValuesTest& t) { t.Click("rLoo", MainWindow::kActionsPane); }

} // namespace

// A value refused, where it is typed or by the save that reads it, gives
// back what the field held before it was typed: the value taken last, never
// the one saved before it. The project saved next holds that value. Each
// field is tried with a text that is no number and with one beyond its
// range, in every number field of the three tabs whose values are refused.
// The angles take any number, and reach the text only at a commit, yet text
// that is no number is refused where it is typed all the same.
TEST_F(TypedValuesTest, ARefusedValueGivesBackTheValueTakenBeforeIt)
{
    constexpr int32_t kActions = MainWindow::kActionsPane;
    const std::wstring no_number = L"Not a Number: ", range = L"Value Out of Range: ";
    const struct {
        FieldCase field; // its start value unused
        std::vector<const wchar_t*> no_numbers;
        const wchar_t* beyond; // beyond the range; null for a field without one
    } fields[] = {
        {{kDocument, "eFps", Nothing, "text_data", "fps", {}, {L"24", "24"}}, {L"2,5,1"}, L"0"},
        {{kDocument, "eWid", Nothing, "text_data", "width", {}, {L"400", "400"}}, {L"2,5"}, L"5"},
        {{kDocument, "eHei", Nothing, "text_data", "height", {}, {L"300", "300"}}, {L"1e3"}, L"2001"},
        {{kDocument, "eBgw", WithImage, "text_data", "bgimage_width", {}, {L"100", "100"}}, {L"1.0"}, L"5"},
        {{kDocument, "eBgh", WithImage, "text_data", "bgimage_height", {}, {L"100", "100"}}, {L"2,5"}, L"9"},
        {{kDocument, "eBgx", WithImage, "text_data", "bgimage_x", {}, {L"-3", "-3"}}, {L"2,5"}, L"100001"},
        {{kDocument, "eBgy", WithImage, "text_data", "bgimage_y", {}, {L"7", "7"}}, {L"1e3"}, L"-100001"},
        {{kDocument, "eBgq", WithImage, "text_data", "bgimage_quality", {}, {L"50", "50"}}, {L"1.0"}, L"101"},
        {{kText, "eTxx", Unaligned, "text_item", "x", {}, {L"7", "7"}}, {L"1e3"}, L"6000"},
        {{kText, "eTxy", Unaligned, "text_item", "y", {}, {L"-3", "-3"}}, {L"2,5"}, L"-5001"},
        {{kText, "eLed", Nothing, "text_item", "leading", {}, {L"4", "4"}}, {L"2.5"}, L"5001"},
        {{kText, "eTrk", Nothing, "text_item", "tracking", {}, {L"-2", "-2"}}, {L"--2"}, L"-5001"},
        {{kText, "eSta", Nothing, "text_item", "start_time", {}, {L"1,5", "1500"}}, {L"1e3"}, L"-5"},
        {{kText, "eDur", Nothing, "text_item", "duration", {}, {L"2.25", "2250"}}, {L"2,5,1"}, L"2000,01"},
        {{kText, "eLop", Repeating, "text_item", "loop_count", {}, {L"3", "3"}}, {L"2,5"}, L"70000"},
        {{kText, "eAlp", Nothing, "text_item", "alpha", {}, {L"100", "100"}}, {L"1e3"}, L"256"},
        {{kText, "eScx", Nothing, "text_item", "scale_x", {}, {L"150", "150"}}, {L"1,5"}, L"99999999999"},
        {{kText, "eScy", Nothing, "text_item", "scale_y", {}, {L"75", "75"}}, {L"7.5"}, L"2147483648"},
        {{kActions, "ePau", PausingFirst, "swf_data", "pause_time", {}, {L"3", "3000"}}, {L"1e3"}, L"-5"},
        {{kActions, "eLoo", Looping, "swf_data", "loop_count", {}, {L"7", "7"}}, {L"2,5"}, L"99999999999"},
        {{kText, "eRot", Nothing, "text_item", "skew0", {}, {L"12,5", "12.5"}}, {L"1e3", L"2,5,1", L"--2"}, nullptr},
        {{kText, "eSk0", Skewing, "text_item", "skew0", {}, {L"-7.5", "-7.5"}}, {L"2,5,1", L"1e3", L"-"}, nullptr},
        {{kText, "eSk1", Skewing, "text_item", "skew1", {}, {L"30", "30"}}, {L"--2", L"1e3", L"2.5.1"}, nullptr},
    };
    for (const auto& f : fields) {
        const FieldCase& field = f.field;
        SCOPED_TRACE(field.code);
        TearDown();
        SetUp();
        main->GetTabControl().SelectTab(0, true);
        Click("bAdd", kText);
        const std::filesystem::path file = scratch / "Grüße zurück.qlt";
        ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
        main->GetTabControl().SelectTab(field.pane == kText ? 0 : field.pane == kDocument ? 1 : 2, true);
        field.setup(*this);
        ControlRef c = Get(field.code, field.pane);
        ASSERT_TRUE(c->active);
        EXPECT_EQ(apptest::AlertsAnsweredOK([&] { TypeAndTab(field, field.a.typed); }), std::vector<std::wstring>{});
        // What the field holds once it took the value (a start time shows
        // "1,5" as 1.50; an angle shows "12,5" as 12.5 once a save stored
        // it).
        std::wstring taken = c->text;
        std::vector<std::pair<std::wstring, std::wstring>> refused;
        for (const wchar_t* typed : f.no_numbers)
            refused.emplace_back(typed, no_number);
        if (f.beyond)
            refused.emplace_back(f.beyond, range);
        for (const auto& [typed, title] : refused) {
            SCOPED_TRACE(WideToUtf8Lossy(typed));
            // Left with Tab: refused there, the field back on the value
            // taken and still holding the keyboard.
            std::vector<std::wstring> told = apptest::AlertsAnsweredOK([&] { TypeAndTab(field, typed); });
            EXPECT_EQ(told.size(), 1u);
            EXPECT_TRUE(told.size() == 1 && told[0].starts_with(title))
                << WideToUtf8Lossy(told.empty() ? L"" : told[0]);
            EXPECT_EQ(c->text, taken);
            EXPECT_EQ((*main->GetWindowRefPtr())->focus, c);
            ASSERT_TRUE(main->OnCommand(Code("save"), nullptr));
            EXPECT_EQ(SavedAttribute(file, field.element, field.attribute), field.a.saved);
            taken = c->text;

            // Typed and saved at once: the save refuses it and saves
            // nothing, and the field is back on the value taken, which the
            // next save writes.
            ClickControl(c);
            SetEditSelection(c, 0, 32767);
            TypeText(c, typed);
            told = apptest::AlertsAnsweredOK([&] { main->OnCommand(Code("save"), nullptr); });
            EXPECT_EQ(told.size(), 1u);
            EXPECT_TRUE(told.size() == 1 && told[0].starts_with(title))
                << WideToUtf8Lossy(told.empty() ? L"" : told[0]);
            EXPECT_EQ(c->text, taken);
            EXPECT_EQ(apptest::AlertsAnsweredOK([&] { main->OnCommand(Code("save"), nullptr); }),
                std::vector<std::wstring>{});
            EXPECT_EQ(SavedAttribute(file, field.element, field.attribute), field.a.saved);
        }
    }
}
