// Decimal numbers typed with a comma, as a German user types them, into the
// decimal fields of every kind: the Document's frame rate, the Text's
// duration, the Actions' pause, an effect's time (Matrix's delay) and an
// effect's factor (Flow In's scale). Each value is typed through the field
// as a user types it, left with Tab and saved to a project whose name is
// beyond ASCII; the file must hold the number typed, written with a point.
// What is still no number is refused with a message naming the field, and
// the file keeps the value before. Run with the process locale taken from
// the environment, as the toolkit takes it, so that the German run of this
// program reads German numbers.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "animation/fx_panel.h"
#include "animation/fx_params.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/docking_palette.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "core/text_encoding.h"
#include "platform/player/recording_player_host.h"

using namespace toolbox;
using apptest::AlertsAnsweredOK;
using apptest::AppTest;
using apptest::ChooseEffect;
using apptest::FrontButton;
using apptest::SavedAttribute;
namespace fs = std::filesystem;

namespace {

// The process locale as the user's environment gives it, for the test's
// life.
class UserLocale {
public:
    UserLocale()
        : saved_(std::setlocale(LC_ALL, nullptr))
    {
        std::setlocale(LC_ALL, "");
    }
    ~UserLocale() { std::setlocale(LC_ALL, saved_.c_str()); }

private:
    std::string saved_;
};

class DecimalCommaTest;

// One decimal field: how to reach it once a text is added, where its value
// is saved, and the name its refusal gives it.
struct FieldKind {
    const char* what;
    int32_t tab;
    std::function<ControlRef(DecimalCommaTest&)> field;
    const char* element;
    const char* attribute;
    const wchar_t* name;
};

// What a typed text comes to in each field kind.
struct Outcome {
    enum What {
        kSaved, // the file holds `saved`
        kNoNumber, // refused as no number
        kOutOfRange, // refused with the field's range
        kKeysRefused, // the field's filter lets none of the keys in
    } what;
    const char* saved = nullptr;
};
Outcome S(const char* saved) { return {Outcome::kSaved, saved}; }
constexpr Outcome kNoNumber{Outcome::kNoNumber};
constexpr Outcome kOutOfRange{Outcome::kOutOfRange};
constexpr Outcome kKeysRefused{Outcome::kKeysRefused};

constexpr int32_t kText = MainWindow::kTextPane;
constexpr int32_t kDocument = MainWindow::kDocumentPane;
constexpr int32_t kActions = MainWindow::kActionsPane;

class DecimalCommaTest : public AppTest {
public:
    ControlRef Get(const char* code, int32_t pane) { return apptest::MainControl(*main, code, pane); }
    MainWindow& Main() { return *main; }
    // The effect chosen in the palette for the current text, as a click on
    // its row chooses it; the palette then shows its panel.
    text_fx* Choose(const wchar_t* name)
    {
        ChooseEffect(*main, name);
        return main->GetEffectPalette().GetPropertiesPalette().GetShownEffect();
    }
    // The field of the row saved as `attribute`, in the panel of the effect
    // chosen for the current text.
    ControlRef EffectRow(const wchar_t* effect, const char* attribute)
    {
        text_fx* fx = Choose(effect);
        if (!fx || !fx->panel)
            return nullptr;
        for (const auto& [row, control] : FxValueControls(*fx, *fx->Params()))
            if (row->attribute && std::string(row->attribute) == attribute)
                return *control->GetControlHandle();
        return nullptr;
    }

protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
        SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
        AppSettings::Get().auto_preview = kAutoPreviewNone;
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        ShowWindow(*main->GetWindowRefPtr());
    }
    void TearDown() override
    {
        Headless().Clear();
        main.reset();
        SetPlayerHostFactory(nullptr);
        Path::RemoveAppTempFolder();
        AppTest::TearDown();
    }

    // A fresh start with one text and the kind's tab shown, saved to `file`;
    // `field` is the kind's field.
    void StartWith(const FieldKind& kind, const fs::path& file, ControlRef& field)
    {
        TearDown();
        SetUp();
        main->GetTabControl().SelectTab(0, true);
        ClickControl(Get("bAdd", kText));
        main->GetTabControl().SelectTab(kind.tab, true);
        field = kind.field(*this);
        ASSERT_NE(field, nullptr);
        ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
    }
    // Leaves the field with Tab and saves; what the alerts said.
    std::vector<std::wstring> TabAndSave(ControlRef field)
    {
        return AlertsAnsweredOK([&] {
            PressKey(field, U'\t');
            main->OnCommand(Code("save"), nullptr);
        });
    }
    // What was said and saved (`before`: what the file held) is what the
    // outcome asks.
    static void ExpectOutcome(const Outcome& outcome, const std::vector<std::wstring>& told,
        const std::wstring& no_number, const std::string& saved, const std::string& before)
    {
        switch (outcome.what) {
        case Outcome::kSaved:
            EXPECT_EQ(told, std::vector<std::wstring>{});
            EXPECT_EQ(saved, outcome.saved);
            return;
        case Outcome::kOutOfRange:
            ASSERT_EQ(told.size(), 1u);
            EXPECT_TRUE(told[0].starts_with(L"Value Out of Range: ")) << WideToUtf8Lossy(told[0]);
            break;
        case Outcome::kNoNumber: EXPECT_EQ(told, std::vector<std::wstring>{no_number}); break;
        case Outcome::kKeysRefused: EXPECT_EQ(told, std::vector<std::wstring>{}); break;
        }
        EXPECT_EQ(saved, before);
    }
    // The field, showing the value kept, entered, left and saved again as it
    // stands: it says nothing and changes nothing.
    void ExpectKeptValueStands(ControlRef field, const FieldKind& kind, const fs::path& file, const std::string& before)
    {
        const std::vector<std::wstring> told = AlertsAnsweredOK([&] {
            ClickControl(field);
            PressKey(field, U'\t');
            main->OnCommand(Code("save"), nullptr);
        });
        EXPECT_EQ(told, std::vector<std::wstring>{});
        EXPECT_EQ(SavedAttribute(file, kind.element, kind.attribute), before);
    }

    std::unique_ptr<MainWindow> main;
    UserLocale locale;
};

} // namespace

TEST_F(DecimalCommaTest, ACommaIsTheDecimalPointAndWhatIsNoNumberIsRefusedWithTheFieldsName)
{
    const FieldKind kinds[] = {
        {"frame rate", 1, [](DecimalCommaTest& t) { return t.Get("eFps", kDocument); }, "text_data", "fps",
            L"Frame rate"},
        {"duration", 0, [](DecimalCommaTest& t) { return t.Get("eDur", kText); }, "text_item", "duration", L"Duration"},
        {"pause", 2,
            [](DecimalCommaTest& t) {
                ClickControl(t.Get("rPau", kActions));
                return t.Get("ePau", kActions);
            },
            "swf_data", "pause_time", L"Pause"},
        {"Matrix delay", 0,
            [](DecimalCommaTest& t) {
                text_fx* matrix = t.Choose(L"Matrix");
                return matrix && matrix->panel ? *matrix->panel->delay_field.GetControlHandle() : nullptr;
            },
            "text_fx", "apply_delay", L"Delay"},
        {"Flow In scale", 0, [](DecimalCommaTest& t) { return t.EffectRow(L"Flow In", "flow_sx"); }, "text_fx",
            "flow_sx", L"Scale X"},
    };
    // Typed in this order; each outcome for the kinds in the order above.
    const struct {
        const wchar_t* typed;
        Outcome outcome[5];
    } inputs[] = {
        {L"2,5", {S("2.5"), S("2500"), S("2500"), S("2500"), S("2.5")}},
        {L"2.5", {S("2.5"), S("2500"), S("2500"), S("2500"), S("2.5")}},
        {L"12,5", {S("12.5"), S("12500"), S("12500"), S("12500"), S("12.5")}},
        {L"1.234,5", {kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"0,5", {kOutOfRange, S("500"), S("500"), S("500"), S("0.5")}},
        {L"2,5,1", {kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L",5", {kOutOfRange, S("500"), S("500"), S("500"), S("0.5")}},
        {L"1,2.3", {kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"5,", {S("5"), S("5000"), S("5000"), S("5000"), S("5")}},
        {L",", {kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"1,13", {S("1.13"), S("1130"), S("1130"), S("1130"), S("1.13")}},
        {L"abc", {kKeysRefused, kKeysRefused, kKeysRefused, kNoNumber, kKeysRefused}},
        // A minus sign or an exponent goes in with the rest, never dropped
        // into another number: "-5" is no 5, "1e3" no 13.
        {L"-", {kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"-5", {kOutOfRange, kOutOfRange, kOutOfRange, kOutOfRange, S("-5")}},
        {L"1e3", {kNoNumber, kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"12.5", {S("12.5"), S("12500"), S("12500"), S("12500"), S("12.5")}},
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        const FieldKind& kind = kinds[k];
        SCOPED_TRACE(kind.what);
        const fs::path file = scratch / "Grüße Komma.qlt";
        ControlRef field = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWith(kind, file, field));
        const std::wstring no_number = L"Not a Number: The value of \u201C" + std::wstring(kind.name)
            + L"\u201D is not a number. Type digits with at most one decimal point or comma.";

        for (const auto& input : inputs) {
            SCOPED_TRACE(WideToUtf8Lossy(input.typed));
            const Outcome& outcome = input.outcome[k];
            const std::string before = SavedAttribute(file, kind.element, kind.attribute);
            const std::wstring shown = field->text;
            // Typed over the field's text, key by key through its filter,
            // then left with Tab and saved.
            ClickControl(field);
            SetEditSelection(field, 0, 32767);
            TypeText(field, input.typed);
            EXPECT_EQ(field->text, outcome.what == Outcome::kKeysRefused ? shown : input.typed);
            const std::vector<std::wstring> told = TabAndSave(field);
            ASSERT_NO_FATAL_FAILURE(
                ExpectOutcome(outcome, told, no_number, SavedAttribute(file, kind.element, kind.attribute), before));
            if (outcome.what == Outcome::kSaved || outcome.what == Outcome::kKeysRefused)
                continue;
            // The field shows the value kept.
            EXPECT_NE(field->text, input.typed);
            ExpectKeptValueStands(field, kind, file, before);
        }
    }
}

// Whole numbers in the integer fields of every kind: the Document's stage
// width (digits only), the Text's leading (a sign and digits), an
// effect row with the same filter (Flow In's start X) and one without a
// filter (Up Down's distance). Typed key by key the filter decides what goes
// in: a sign, a point, a comma or an exponent goes in wherever it is typed,
// to be refused with the rest, never dropped; text that arrives whole,
// as a paste brings it, is read only when it is a sign and digits. Whatever
// is not is refused with the field's name and the file keeps the value
// before; an empty field reads 0, as it always did.
TEST_F(DecimalCommaTest, AnIntegerFieldTakesASignAndDigitsOnlyAndRefusesTheRest)
{
    auto effect_row = [](const wchar_t* effect, const char* attribute) {
        return [effect, attribute](DecimalCommaTest& t) { return t.EffectRow(effect, attribute); };
    };
    const FieldKind kinds[] = {
        {"stage width", 1, [](DecimalCommaTest& t) { return t.Get("eWid", kDocument); }, "text_data", "width",
            L"Stage width"},
        {"leading", 0, [](DecimalCommaTest& t) { return t.Get("eLed", kText); }, "text_item", "leading", L"Leading"},
        {"Flow In start X", 0, effect_row(L"Flow In", "flow_x"), "text_fx", "flow_x", L"Start X"},
        {"Up Down distance", 0, effect_row(L"Up Down", "distance"), "text_fx", "distance", L"Distance"},
    };
    // Each typed text, the text each kind's field shows once it is typed
    // (null: as typed; empty: the keys were all dropped) and what follows.
    struct Case {
        const wchar_t* text;
        const wchar_t* shown[4];
        Outcome outcome[4];
    };
    const Case typed[] = {
        {L"25", {}, {S("25"), S("25"), S("25"), S("25")}},
        {L"-25", {}, {kOutOfRange, S("-25"), S("-25"), S("-25")}},
        {L"1-2", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"--30", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"-", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"12abc", {L"12", L"12", L"12"}, {S("12"), S("12"), S("12"), kNoNumber}},
        {L"1e3", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"2,5", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"99999999999999999999", {}, {kOutOfRange, kOutOfRange, kOutOfRange, kOutOfRange}},
    };
    // Text put into the field whole, past its key filter.
    const Case pasted[] = {
        {L"40", {}, {S("40"), S("40"), S("40"), S("40")}},
        {L"+41", {}, {S("41"), S("41"), S("41"), S("41")}},
        {L"2,5", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"2.5", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"1-2", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"12abc", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"-", {}, {kNoNumber, kNoNumber, kNoNumber, kNoNumber}},
        {L"", {}, {kOutOfRange, S("0"), S("0"), S("0")}},
    };
    for (size_t k = 0; k < std::size(kinds); ++k) {
        const FieldKind& kind = kinds[k];
        SCOPED_TRACE(kind.what);
        const fs::path file = scratch / "Grüße Ganzzahl.qlt";
        ControlRef field = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWith(kind, file, field));
        const std::wstring no_number = L"Not a Number: The value of \u201C" + std::wstring(kind.name)
            + L"\u201D is not a whole number. Type digits only, with a minus sign only at the start.";

        for (const bool keys : {true, false}) {
            for (const Case& input : keys ? std::span<const Case>(typed) : std::span<const Case>(pasted)) {
                SCOPED_TRACE((keys ? "typed " : "pasted ") + WideToUtf8Lossy(input.text));
                const Outcome& outcome = input.outcome[k];
                const std::string before = SavedAttribute(file, kind.element, kind.attribute);
                const std::wstring was = field->text;
                ClickControl(field);
                SetEditSelection(field, 0, 32767);
                if (keys)
                    TypeText(field, input.text);
                else
                    SetControlText(field, input.text);
                const wchar_t* shown = input.shown[k];
                EXPECT_EQ(field->text, !shown ? std::wstring(input.text) : *shown ? std::wstring(shown) : was);
                const std::vector<std::wstring> told = TabAndSave(field);
                ASSERT_NO_FATAL_FAILURE(ExpectOutcome(
                    outcome, told, no_number, SavedAttribute(file, kind.element, kind.attribute), before));
                if (outcome.what == Outcome::kSaved || outcome.what == Outcome::kKeysRefused)
                    continue;
                // The field shows the value kept.
                EXPECT_EQ(field->text, Utf8ToWide(before));
                ExpectKeptValueStands(field, kind, file, before);
            }
        }
    }
}

namespace {

// The whole-number refusal of the field of that name, as the user reads it.
std::wstring NotAWholeNumber(const std::wstring& name)
{
    return L"Not a Number: The value of \u201C" + name
        + L"\u201D is not a whole number. Type digits only, with a minus sign only at the start.";
}

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

} // namespace

// A point, a comma or an exponent typed into any whole-number field of the
// main window (every integer field of the Document and Text tabs and the
// Actions tab's loop count) goes in as typed and is refused with the
// field's name where it is typed: at Tab, never only at the next save. The
// field then shows the value kept and keeps the keyboard, and the project
// saved next is the one before: "2,5" never becomes 25, nor "1.000" 1000,
// nor "1e3" 13. The fields that used to wait for the save refuse a minus
// sign or too large a number there too, with their range.
TEST_F(DecimalCommaTest, EveryWholeNumberFieldOfThePanesRefusesAPointOrAComma)
{
    // What the user does first so that the field takes keys.
    using Prepare = std::function<void(DecimalCommaTest&)>;
    const Prepare nothing = [](DecimalCommaTest&) {};
    const auto tick = [](const char* code, int32_t pane, bool on) {
        return [code, pane, on](DecimalCommaTest& t) {
            if ((GetControlValue(t.Get(code, pane)) == 1) != on)
                ClickControl(t.Get(code, pane));
        };
    };
    const Prepare image = [tick](DecimalCommaTest& t) {
        tick("cBgi", kDocument, true)(t);
        tick("cFit", kDocument, false)(t);
    };
    const std::wstring range = L"Value Out of Range: ";
    const std::wstring scale = range + L"The value of \u201CScale %\u201D must lie between 0 and 2147483647.";
    auto axis = [&scale](const wchar_t* name) {
        std::wstring text = scale;
        return text.replace(text.find(L'%'), 1, name);
    };
    const struct {
        const char* code;
        int32_t tab, pane;
        const wchar_t* name;
        Prepare prepare;
        // Refused with the field's range: a minus sign, and too large a
        // number; empty for the fields left out here.
        std::wstring range;
        const wchar_t* too_large;
    } fields[] = {
        {"eWid", 1, kDocument, L"Stage width", nothing},
        {"eHei", 1, kDocument, L"Stage height", nothing},
        {"eBgw", 1, kDocument, L"Image width", image},
        {"eBgh", 1, kDocument, L"Image height", image},
        {"eBgx", 1, kDocument, L"Image X", image},
        {"eBgy", 1, kDocument, L"Image Y", image},
        {"eBgq", 1, kDocument, L"Image quality", image},
        {"eTxx", 0, kText, L"X position", tick("cAld", kText, false)},
        {"eTxy", 0, kText, L"Y position", tick("cAld", kText, false)},
        {"eLed", 0, kText, L"Leading", nothing},
        {"eTrk", 0, kText, L"Tracking", nothing},
        {"eLop", 0, kText, L"Repeat", tick("rLop", kText, true),
            range + L"The value of \u201CRepeat\u201D must lie between 0 and 65532.", L"70000"},
        {"eAlp", 0, kText, L"Alpha", nothing},
        {"eScx", 0, kText, L"Scale X", nothing, axis(L"X"), L"99999999999"},
        {"eScy", 0, kText, L"Scale Y", nothing, axis(L"Y"), L"2147483648"},
        {"eLoo", 2, kActions, L"Loop", tick("rLoo", kActions, true),
            range + L"The value of \u201CLoop\u201D must lie between 0 and 2147483647.", L"99999999999"},
    };
    const fs::path file = scratch / "Grüße Trenner.qlt";
    for (const auto& f : fields) {
        SCOPED_TRACE(f.code);
        const FieldKind kind{
            f.code, f.tab, [&f](DecimalCommaTest& t) { return t.Get(f.code, f.pane); }, "", "", f.name};
        ControlRef field = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWith(kind, file, field));
        // Each text typed and what refuses it.
        std::vector<std::pair<std::wstring, std::wstring>> refused;
        for (const wchar_t* typed : {L"2,5", L"2.5", L"1.000", L"1e3"})
            refused.emplace_back(typed, NotAWholeNumber(f.name));
        if (!f.range.empty()) {
            refused.emplace_back(L"-5", f.range);
            refused.emplace_back(f.too_large, f.range);
        }
        for (const auto& [typed, told] : refused) {
            SCOPED_TRACE(WideToUtf8Lossy(typed));
            f.prepare(*this);
            ASSERT_TRUE(field->active);
            ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
            const std::string before = FileBytes(file);
            const std::wstring shown = field->text;
            ClickControl(field);
            SetEditSelection(field, 0, 32767);
            TypeText(field, typed);
            EXPECT_EQ(field->text, typed);
            EXPECT_EQ(AlertsAnsweredOK([&] { PressKey(field, U'\t'); }), std::vector<std::wstring>{told});
            EXPECT_EQ(field->text, shown);
            EXPECT_EQ((*main->GetWindowRefPtr())->focus, field);
            // Saved as it stands, the project is the one before.
            EXPECT_EQ(AlertsAnsweredOK([&] { main->OnCommand(Code("save"), nullptr); }), std::vector<std::wstring>{});
            EXPECT_TRUE(FileBytes(file) == before) << "the saved project changed";
        }
    }
}

// The same in the dialogs' whole-number fields: the pop-up window's size and
// place, the HTML page's and the QuickTime movie's size, and the font's size.
// Typed key by key, "2,5" goes in as typed; OK then refuses it with the
// field's name, the dialog stays open with the field showing again what it
// showed before the typing (for an HTML or QuickTime size just unmatched
// from the movie, the movie's size, not the size kept for an own size), and
// OK then stores that. A whole number typed in its place is taken.
TEST_F(DecimalCommaTest, EveryWholeNumberFieldOfTheDialogsRefusesAPointOrAComma)
{
    using Step = std::function<void(DecimalCommaTest&)>;
    const Step popup = [](DecimalCommaTest& t) {
        t.Main().GetTabControl().SelectTab(2, true);
        ChoosePopupItem(t.Get("mAc2", kActions), 2); // Get URL
        ChoosePopupItem(t.Get("mTg2", kActions), 3); // in a pop-up window
        ClickControl(t.Get("bTg2", kActions));
    };
    const Step publish = [](DecimalCommaTest& t) { t.Main().OnCommand(Code("mPbs"), nullptr); };
    const Step font = [](DecimalCommaTest& t) { ClickControl(t.Get("bFnt", kText)); };
    // Inside the publish dialog: the tab shown and its size fields enabled.
    const auto publish_tab = [](int32_t tab, const std::function<void()>& enable) {
        return [tab, enable] {
            ControlRef tabs = nullptr;
            GetControlByID(FrontWindow(), ControlID{Code("tbPb"), 0}, &tabs);
            SetControlValue(tabs, tab + 1);
            ClickControl(tabs);
            enable();
        };
    };
    const auto front = [](const char* code, int32_t number) {
        FourCharCode signature = 0;
        CodeFromText(code, signature);
        ControlRef c = nullptr;
        GetControlByID(FrontWindow(), ControlID{signature, number}, &c);
        return c;
    };
    const std::function<void()> pixels
        = publish_tab(1, [front] { ChoosePopupItem(front("mHdm", 9001), 2); }); // "Pixels"
    const std::function<void()> own_size = publish_tab(2, [front] {
        if (GetControlValue(front("cMam", 9002)) == 1)
            ClickControl(front("cMam", 9002));
    });
    const std::function<void()> none = [] {};
    const struct {
        const char* code;
        int32_t number;
        const wchar_t* name;
        Step open;
        std::function<void()> prepare;
        std::function<int64_t(DecimalCommaTest&)> stored;
    } fields[] = {
        {"ePow", 2005, L"Popup window width", popup, none,
            [](DecimalCommaTest& t) { return t.Main().GetDocument().swf_data.end_popup.width; }},
        {"ePoh", 2005, L"Popup window height", popup, none,
            [](DecimalCommaTest& t) { return t.Main().GetDocument().swf_data.end_popup.height; }},
        {"ePox", 2005, L"Popup window left", popup, none,
            [](DecimalCommaTest& t) { return t.Main().GetDocument().swf_data.end_popup.x; }},
        {"ePoy", 2005, L"Popup window top", popup, none,
            [](DecimalCommaTest& t) { return t.Main().GetDocument().swf_data.end_popup.y; }},
        {"eWid", 9001, L"HTML width", publish, pixels,
            [](DecimalCommaTest& t) { return t.Main().GetPublishSettings().html.width; }},
        {"eHei", 9001, L"HTML height", publish, pixels,
            [](DecimalCommaTest& t) { return t.Main().GetPublishSettings().html.height; }},
        {"eWid", 9002, L"QuickTime width", publish, own_size,
            [](DecimalCommaTest& t) { return t.Main().GetPublishSettings().quicktime.width; }},
        {"eHei", 9002, L"QuickTime height", publish, own_size,
            [](DecimalCommaTest& t) { return t.Main().GetPublishSettings().quicktime.height; }},
        {"eSiz", 0, L"Font size", font, none,
            [](DecimalCommaTest& t) {
                // The font chosen reaches the text when the pane is read.
                EXPECT_TRUE(t.Main().CommitPanes());
                return int64_t(t.Main().GetTextPane().GetCurrentItem()->style.font.GetSize());
            }},
    };
    const FieldKind text_tab{"font", 0, [](DecimalCommaTest& t) { return t.Get("bFnt", kText); }, "", "", L""};
    for (const auto& f : fields) {
        SCOPED_TRACE(WideToUtf8Lossy(f.name));
        ControlRef button = nullptr;
        ASSERT_NO_FATAL_FAILURE(StartWith(text_tab, scratch / "Grüße Dialog.qlt", button));
        // Types the text into the field as the user does, then presses OK;
        // what the field showed before lands in `shown`.
        std::wstring shown_before;
        auto type_and_ok = [&](const wchar_t* typed) {
            Headless().Script([&f, &front, typed, &shown_before] {
                f.prepare();
                ControlRef field = front(f.code, f.number);
                ASSERT_NE(field, nullptr);
                shown_before = field->text;
                ClickControl(field);
                SetEditSelection(field, 0, 32767);
                TypeText(field, typed);
                EXPECT_EQ(field->text, typed);
                ClickControl(FrontButton(L"OK"));
            });
        };
        for (const wchar_t* typed : {L"2,5", L"2.5", L"1.000", L"1e3"}) {
            SCOPED_TRACE(WideToUtf8Lossy(typed));
            std::vector<std::wstring> told;
            std::wstring shown_after;
            type_and_ok(typed);
            Headless().Script([&told] {
                AlertInfo info;
                if (GetAlertInfo(FrontWindow(), &info)) {
                    told.push_back(info.title + L": " + info.message);
                    ClickControl(FrontButton(L"OK"));
                }
            });
            Headless().Script([&] {
                // Still open, on what it showed.
                ControlRef field = front(f.code, f.number);
                ASSERT_NE(field, nullptr);
                shown_after = field->text;
                ClickControl(FrontButton(L"OK"));
            });
            f.open(*this);
            EXPECT_EQ(Headless().Pending(), 0u);
            Headless().Clear();
            EXPECT_EQ(told, std::vector<std::wstring>{NotAWholeNumber(f.name)});
            EXPECT_EQ(shown_after, shown_before);
            EXPECT_EQ(std::to_wstring(f.stored(*this)), shown_before);
        }
        type_and_ok(L"400");
        f.open(*this);
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
        EXPECT_EQ(f.stored(*this), 400);
    }
}

// The Font dialog takes the sizes a text can have, 1 to 1000 points. A size
// outside them, typed and given with Apply or with OK, is refused with the
// range; the dialog stays open on the size the font has, and the font
// button and the saved text keep that size: nothing is clamped, or dropped,
// without a word. A size within them is taken as typed.
TEST_F(DecimalCommaTest, TheFontDialogRefusesASizeNoTextCanHave)
{
    const FieldKind text_tab{"font", 0, [](DecimalCommaTest& t) { return t.Get("bFnt", kText); }, "", "", L""};
    const fs::path file = scratch / "Grüße Schrift.qlt";
    ControlRef button = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartWith(text_tab, file, button));
    const std::wstring title = button->text;
    const std::string size = SavedAttribute(file, "text_item", "font_size");
    ASSERT_TRUE(title.ends_with(L" " + Utf8ToWide(size) + L" pt")) << WideToUtf8Lossy(title);
    const auto size_field = [] {
        ControlRef c = nullptr;
        GetControlByID(FrontWindow(), ControlID{Code("eSiz"), 0}, &c);
        return c;
    };
    // Types the size and presses the button; when that is refused, what the
    // alert said and what the field then shows, and the dialog is left with
    // Cancel.
    const auto choose = [&](const wchar_t* typed, const wchar_t* press, bool refused, std::vector<std::wstring>* told,
                            std::wstring* shown) {
        Headless().Script([&, typed, press] {
            ControlRef field = size_field();
            ASSERT_NE(field, nullptr);
            ClickControl(field);
            SetEditSelection(field, 0, 32767);
            TypeText(field, typed);
            EXPECT_EQ(field->text, typed);
            ClickControl(FrontButton(press));
        });
        if (refused) {
            Headless().Script([told] {
                AlertInfo info;
                if (GetAlertInfo(FrontWindow(), &info)) {
                    told->push_back(info.title + L": " + info.message);
                    ClickControl(FrontButton(L"OK"));
                }
            });
            Headless().Script([&, shown] {
                if (ControlRef field = size_field()) {
                    *shown = field->text;
                    ClickControl(FrontButton(L"Cancel"));
                }
            });
        }
        ClickControl(button);
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
    };
    for (const wchar_t* typed : {L"0", L"99999999", L"1001", L"-5"}) {
        for (const wchar_t* press : {L"Apply", L"OK"}) {
            SCOPED_TRACE(WideToUtf8Lossy(typed) + ", " + WideToUtf8Lossy(press));
            std::vector<std::wstring> told;
            std::wstring shown;
            choose(typed, press, true, &told, &shown);
            EXPECT_EQ(told,
                std::vector<std::wstring>{L"Value Out of Range: The value of \u201CFont size\u201D must "
                                          L"lie between 1 and 1000."});
            EXPECT_EQ(shown, Utf8ToWide(size));
            EXPECT_EQ(button->text, title);
            EXPECT_EQ(AlertsAnsweredOK([&] { main->OnCommand(Code("save"), nullptr); }), std::vector<std::wstring>{});
            EXPECT_EQ(SavedAttribute(file, "text_item", "font_size"), size);
        }
    }
    for (const wchar_t* typed : {L"1000", L"1"}) {
        SCOPED_TRACE(WideToUtf8Lossy(typed));
        std::vector<std::wstring> told;
        std::wstring shown;
        choose(typed, L"OK", false, &told, &shown);
        EXPECT_EQ(told, std::vector<std::wstring>{});
        EXPECT_TRUE(button->text.ends_with(std::wstring(L" ") + typed + L" pt")) << WideToUtf8Lossy(button->text);
        EXPECT_EQ(AlertsAnsweredOK([&] { main->OnCommand(Code("save"), nullptr); }), std::vector<std::wstring>{});
        EXPECT_EQ(SavedAttribute(file, "text_item", "font_size"), WideToUtf8Lossy(typed));
    }
}
