// Values typed one after another into the fields of the Document and Text
// tabs, as a user tries them out: each is left with Tab and the project
// saved, and the file must hold the value typed last, also when it is one
// the field showed earlier.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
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
