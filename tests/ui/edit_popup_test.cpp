/*
 * Checks the edit field and the popup menu by typing, pressing keys and choosing items as a user
 * would, then reading back text, focus, commits and window commands. A typed key passes the
 * field's filter before it changes the text, while Return, Enter, line feed and Tab also run the
 * commit handler. Number reading comes in two kinds: a lenient one that takes the leading part of
 * a text, and a strict one that accepts the whole text or nothing. Controls loaded from a layout
 * are only borrowed by their wrappers, so their filter and menu must be intact afterwards.
 */
#include <optional>

#include "core/font.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"
#include "ui_fixture.h"

using namespace toolbox;

namespace {

// Gives each test an open window with one empty field. The handle in c is fetched once and stays
// usable because the tests do not destroy or recreate that field.
class EditPopupTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        OpenPlain(w);
        ASSERT_TRUE(field.Create(&w, 6001, Rect{0, 0, 16, 50}, L""));
        c = *field.GetControlHandle();
    }
    // The field's text after typing `keys` into `text` with the selection
    // [start, end).
    std::wstring Type(int32_t mode, const std::wstring& text, int16_t start, int16_t end, const std::wstring& keys)
    {
        field.SetFilterMode(mode);
        field.SetText(text, false);
        // The selection comes after the text because its offsets count into the new text. Equal
        // offsets are a bare caret, and a range is replaced by the first key that passes.
        SetEditSelection(c, start, end);
        TypeText(c, keys);
        return field.GetText();
    }
    RecordingWindow w;
    EditText field;
    ControlRef c = nullptr;
};

TEST_F(EditPopupTest, KeyFilterModes)
{
    struct Case {
        int32_t mode;
        const wchar_t* text;
        int16_t start, end;
        const wchar_t* keys;
        const wchar_t* result;
    } cases[] = {
        // unsigned decimal: digits, points and commas, no letters; a second
        // separator, a sign or an exponent goes in too, to be refused with
        // the whole text rather than dropped into another number ("-5" into
        // 5, "1e3" into 13)
        {6, L"1.5", 3, 3, L".", L"1.5."},
        {6, L"1.5", 0, 3, L".", L"."},
        {6, L"1.5", 0, 1, L".", L"..5"},
        {6, L"1.5", 3, 3, L"-a7", L"1.5-7"},
        {6, L"", 0, 0, L"-5", L"-5"},
        {6, L"", 0, 0, L"1e3", L"1e3"},
        {6, L"", 0, 0, L"1E+3", L"1E+3"},
        {6, L"", 0, 0, L"12.5.3", L"12.5.3"},
        {6, L"", 0, 0, L"2,5", L"2,5"},
        {6, L"", 0, 0, L"1.234,5", L"1.234,5"},
        // signed decimal: '-' anywhere and often
        {5, L"", 0, 0, L"-1-.-2.", L"-1-.-2."},
        {5, L"", 0, 0, L"-0,5x", L"-0,5"},
        {5, L"", 0, 0, L"2e-1", L"2e-1"},
        // signed integer, digits, letters; a whole-number field lets the
        // separators, signs and exponents in, so that "4,2" is refused as
        // typed and never becomes 42, nor "1-2" 12, "-5" 5 or "1e3" 13
        {3, L"", 0, 0, L"-4.2x-", L"-4.2-"},
        {3, L"", 0, 0, L"-1.000", L"-1.000"},
        {3, L"", 0, 0, L"1e3", L"1e3"},
        {4, L"", 0, 0, L"-4.2x", L"-4.2"},
        {4, L"", 0, 0, L"4,2", L"4,2"},
        {4, L"", 0, 0, L"1e3+", L"1e3+"},
        {2, L"", 0, 0, L"a1-_B", L"aB"},
        // identifier: no digit at the start
        {7, L"", 0, 0, L"1_a1", L"_a1"},
        {7, L"ab", 0, 0, L"9", L"ab"},
        {7, L"ab", 1, 1, L"9", L"a9b"},
        // no filter
        {0, L"", 0, 0, L"x-.1.", L"x-.1."},
        {9, L"", 0, 0, L"x-", L"x-"},
        // editing keys pass in every mode; a digits field refuses Tab-less
        // control characters such as the up arrow (30)
        {4, L"123", 3, 3, L"\b", L"12"},
        {4, L"123", 1, 1, L"\x7f", L"13"},
        {4, L"123", 3, 3,
            L"\x1c\x1c"
            L"9",
            L"1923"},
    };
    // Rows to read with care: "." typed over the selected "1" of "1.5" gives "..5", and "9" before
    // "ab" is refused because it would start the identifier. In the last row two left arrows
    // (0x1c) move the caret from 3 to 1, so "9" lands after the "1". Its literal is split because
    // "\x1c9" would be read as one longer hex escape.
    for (const auto& t : cases) {
        EXPECT_EQ(Type(t.mode, t.text, t.start, t.end, t.keys), t.result)
            << "mode " << t.mode << " text " << testing::PrintToString(std::wstring(t.text)) << " keys "
            << testing::PrintToString(std::wstring(t.keys));
    }
    // Arrows up and down and Tab are characters like any other to the filter.
    field.SetFilterMode(kFilterDigits);
    EXPECT_FALSE(field.FilterKey(30));
    EXPECT_FALSE(field.FilterKey(31));
    EXPECT_FALSE(field.FilterKey(9));
    field.SetFilterMode(0);
    // Without a filter even the arrow code passes, so the refusals above come from the digits
    // mode.
    EXPECT_TRUE(field.FilterKey(30));
}

TEST_F(EditPopupTest, ReturnCommitsAndIsSwallowedUnlessAccepted)
{
    std::vector<std::wstring> commits;
    int argument = 0;
    field.SetCommitHandler(
        [&](EditText* f, void* arg) {
            // The pointer given to SetCommitHandler comes back unchanged as the second argument.
            EXPECT_EQ(arg, &argument);
            commits.push_back(f->GetText());
        },
        &argument);
    TypeText(c, L"12");
    // Return, Enter and line feed commit; none of them reaches the field.
    int pressed = 0;
    // Wraps the field's own filter to count the line-ending keys that it lets through. The capture
    // copies the old filter before the assignment replaces it, so the wrapper calls the original
    // and not itself.
    c->key_filter = [inner = c->key_filter, &pressed](ControlRef r, char16_t ch) {
        bool pass = inner(r, ch);
        if (pass && (ch == 13 || ch == 3 || ch == 10))
            ++pressed;
        return pass;
    };
    PressKey(c, U'\r');
    PressKey(c, 3);
    PressKey(c, U'\n');
    // The same text three times over: a commit happens on each key, even with nothing changed
    // since the last one.
    EXPECT_EQ(commits, (std::vector<std::wstring>{L"12", L"12", L"12"}));
    EXPECT_EQ(pressed, 0);

    field.SetAcceptReturn(true);
    PressKey(c, U'\r');
    EXPECT_EQ(pressed, 1); // mode 0: it reaches the field
    field.SetFilterMode(kFilterDigits);
    PressKey(c, U'\r');
    EXPECT_EQ(pressed, 1); // a digits field still refuses it
    // Three commits from before plus one for each later Return. The key commits whether or not the
    // filter then refuses it.
    EXPECT_EQ(commits.size(), 5u);
}

TEST_F(EditPopupTest, TabCommitsAndMovesTheFocus)
{
    // A second field in the same window gives the Tab somewhere to go.
    EditText second;
    ASSERT_TRUE(second.Create(&w, 6002, Rect{20, 0, 36, 50}, L"7"));
    int commits = 0;
    field.SetCommitHandler([&](EditText*, void*) { ++commits; }, nullptr);
    SetFocus(*w.GetWindowRefPtr(), c);
    PressKey(c, U'\t');
    EXPECT_EQ(commits, 1);
    EXPECT_EQ((*w.GetWindowRefPtr())->focus, *second.GetControlHandle());
    // The window saw the raw key too.
    EXPECT_EQ(w.log.back(), "key 9");
}

TEST_F(EditPopupTest, ACommitThatTakesTheFocusBackKeepsTheTabFromMovingOn)
{
    EditText second;
    ASSERT_TRUE(second.Create(&w, 6002, Rect{20, 0, 36, 50}, L"7"));
    // The handler runs while the Tab is still being processed, so taking the focus here has to
    // cancel the move that would follow. A field can use this to hold the user on a text it
    // refuses.
    field.SetCommitHandler([&](EditText* f, void*) { f->TakeFocus(); }, nullptr);
    field.SetText(L"123", false);
    SetFocus(*w.GetWindowRefPtr(), c);
    PressKey(c, U'\t');
    EXPECT_EQ((*w.GetWindowRefPtr())->focus, c);
    // Starting at -1 makes the checks fail if the selection is never written.
    int16_t start = -1, end = -1;
    GetEditSelection(c, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3); // the whole text, to be typed over
    // Taken outside a Tab's commit it leaves the next Tab alone.
    field.SetCommitHandler([](EditText*, void*) {}, nullptr);
    field.TakeFocus();
    PressKey(c, U'\t');
    EXPECT_EQ((*w.GetWindowRefPtr())->focus, *second.GetControlHandle());
}

TEST_F(EditPopupTest, AFieldOfSeveralLinesBreaksItsLineAtReturnAndEnter)
{
    WindowRef loaded = nullptr;
    // Both widgets load as the same control kind, and only the multiline flag tells them apart.
    // Neither has a number property, so they are attached with number 0.
    ASSERT_EQ(CreateWindowFromLayout(R"(<ui version="4.0"><widget class="QDialog" name="D">
      <widget class="QPlainTextEdit" name="text">
        <property name="signature" stdset="0"><string>eTxt</string></property>
      </widget>
      <widget class="QLineEdit" name="line">
        <property name="signature" stdset="0"><string>eOne</string></property>
      </widget></widget></ui>)",
                  &loaded),
        noErr);
    EditText lines, line;
    ASSERT_TRUE(lines.Attach(Code("eTxt"), &loaded, 0));
    ASSERT_TRUE(line.Attach(Code("eOne"), &loaded, 0));
    ControlRef text = *lines.GetControlHandle();
    EXPECT_EQ(text->kind, ControlKind::EditText);
    EXPECT_TRUE(text->multiline);
    EXPECT_FALSE((*line.GetControlHandle())->multiline);

    lines.SetAcceptReturn(true);
    TypeText(text, L"a");
    PressKey(text, U'\r');
    TypeText(text, L"b");
    PressKey(text, 3);
    // Return and Enter both store "\r", so the text grows from "a" to "a\r", "a\rb" and at last
    // "a\rb\r".
    EXPECT_EQ(lines.GetText(), L"a\rb\r");
    // Without accepting Return it stays a commit key; a single line never
    // takes it.
    lines.SetAcceptReturn(false);
    PressKey(text, U'\r');
    EXPECT_EQ(lines.GetText(), L"a\rb\r");
    line.SetAcceptReturn(true);
    TypeText(*line.GetControlHandle(), L"c\rd");
    // The "\r" between the letters is dropped even with Return accepted, because this field is not
    // multiline.
    EXPECT_EQ(line.GetText(), L"cd");
}

TEST_F(EditPopupTest, NumbersInAndOut)
{
    // Width is a minimum: 5 pads "2" on the left to five characters, -6 pads on the right, and 3
    // does not cut "12345.7". A precision of 0 together with width 0 falls back to six decimals,
    // while with width 5 it means none.
    struct Format {
        double value;
        int32_t width, precision;
        const wchar_t* text;
    } formats[] = {
        {1.5, 0, 2, L"1.50"},
        {2.0, 5, 0, L"    2"},
        {0.1, 0, 0, L"0.100000"},
        {1.255, 8, 3, L"   1.255"},
        {-0.5, 0, 1, L"-0.5"},
        {2.5, -6, 1, L"2.5   "},
        {12345.678, 3, 1, L"12345.7"},
    };
    for (const auto& f : formats) {
        field.SetDouble(f.value, f.width, f.precision, true);
        EXPECT_EQ(field.GetText(), f.text) << f.value << " " << f.width << " " << f.precision;
    }
    // The lenient readers take the longest leading number and give 0 if there is none. GetInt
    // stops at the "e" of "3e2x" and gives 3, while GetDouble reads 300. Both stop at a comma. An
    // integer too large is held at 2147483647, but the double keeps its value.
    struct Parse {
        const wchar_t* text;
        int32_t integer;
        double decimal;
    } parses[] = {
        {L"12abc", 12, 12.0},
        {L"", 0, 0.0},
        {L"abc", 0, 0.0},
        {L"-42", -42, -42.0},
        {L"1.50", 1, 1.5},
        {L" 7", 7, 7.0},
        {L".5", 0, 0.5},
        {L"3e2x", 3, 300.0},
        {L"1,5", 1, 1.0},
        {L"99999999999", 2147483647, 99999999999.0},
        {L"-", 0, 0.0},
    };
    for (const auto& p : parses) {
        field.SetText(p.text, false);
        EXPECT_EQ(field.GetInt(), p.integer) << testing::PrintToString(std::wstring(p.text));
        EXPECT_DOUBLE_EQ(field.GetDouble(), p.decimal) << testing::PrintToString(std::wstring(p.text));
    }
    // A number as a person types it: a point or a comma, each the decimal
    // point.
    const struct {
        const wchar_t* text;
        double decimal;
        int64_t ms; // as seconds, at most 2000000 ms
    } numbers[] = {
        {L"2,5", 2.5, 2500},
        {L"2.5", 2.5, 2500},
        {L"0,5", 0.5, 500},
        {L",5", 0.5, 500},
        {L"5,", 5.0, 5000},
        {L"12,5", 12.5, 12500},
        {L"1,13", 1.13, 1130},
        // a time before 0 stays one, for the field's range to refuse
        {L"-0,25", -0.25, -250},
        {L"-5", -5.0, -5000},
        {L"-3000", -3000.0, -2000000},
        {L"+3", 3.0, 3000},
        {L" 7,5 ", 7.5, 7500},
        {L"", 0.0, 0},
        {L"0,0005", 0.0005, 0},
        {L"99999999999999999999999,5", 99999999999999999999999.5, 2000000},
    };
    for (const auto& n : numbers) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(n.text)));
        EXPECT_EQ(EditText::ParseDecimal(n.text), n.decimal);
        EXPECT_EQ(EditText::SecondsTextToMilliseconds(n.text, 2000000), n.ms);
        field.SetText(n.text, false);
        EXPECT_EQ(field.ReadDecimal(), n.decimal);
    }
    // What is still no number reads as none, never as a part of it.
    for (const wchar_t* text : {L"1.234,5", L"2,5,1", L"1,2.3", L"-", L",", L"-,", L"abc", L"12abc", L"3e2", L"1 000",
             L"--1", L"1-", L"\u0662"}) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        // Here "12abc" and "3e2" are refused, where GetInt and GetDouble would take their first
        // part. The last text is a digit two from another script, so only ASCII digits count.
        EXPECT_EQ(EditText::ParseDecimal(text), std::nullopt);
        EXPECT_EQ(EditText::SecondsTextToMilliseconds(text, 2000000), std::nullopt);
        field.SetText(text, false);
        EXPECT_EQ(field.ReadDecimal(), std::nullopt);
    }

    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    // The text is 11 characters long, a sign and ten digits.
    field.SetInt(-2147483647 - 1, true);
    EXPECT_EQ(field.GetText(), L"-2147483648");
    EXPECT_EQ(field.GetTextLength(), 11);
    // A time of 1500 ms shows as seconds and reads back unchanged.
    field.SetDouble(1500 / 1000.0, 0, 2, true);
    EXPECT_EQ(int32_t(field.GetDouble() * 1000), 1500);

    // The first byte is the length, 3, and the text follows without a terminator. The byte 0xE9
    // must come out as U+00E9.
    const uint8_t pascal[] = {3, 'a', 0xE9, '1'};
    field.SetPascalText(pascal, false);
    EXPECT_EQ(field.GetText(), L"a\u00e91");
    field.Clear(false);
    EXPECT_EQ(field.GetText(), L"");
}

TEST_F(EditPopupTest, FieldOfALayoutGetsTheFilterAndGivesItBack)
{
    WindowRef ref = *w.GetWindowRefPtr();
    ControlRef nib_field = nullptr;
    // Made directly with the toolbox, so the control belongs to the window and the wrapper below
    // only borrows it.
    CreateControl(ref, ControlKind::EditText, Rect{0, 0, 16, 40}, L"", &nib_field);
    SetControlID(nib_field, ControlID{Code("spd "), 0});
    int old_filter_calls = 0;
    // Stands for a filter that the control had before it was bound. It passes everything and
    // counts its calls, which shows when it is in use.
    SetKeyFilter(nib_field, [&](ControlRef, char16_t) {
        ++old_filter_calls;
        return true;
    });
    {
        EditText bound;
        ASSERT_TRUE(w.BindControl(Code("spd "), &bound));
        bound.SetFilterMode(kFilterDigits);
        TypeText(nib_field, L"a1");
        EXPECT_EQ(nib_field->text, L"1");
        // While bound, the wrapper's filter replaces the old one completely and does not call it.
        EXPECT_EQ(old_filter_calls, 0);
    }
    // The wrapper is gone, so the old filter must be back: "b" passes, although the digits mode
    // would have refused it.
    TypeText(nib_field, L"b");
    EXPECT_EQ(old_filter_calls, 1);
    EXPECT_EQ(nib_field->text, L"1b");
}

TEST_F(EditPopupTest, PopupItemsAndSelection)
{
    PopupMenu popup;
    ASSERT_TRUE(popup.Create(&w, 5905, Rect{0, 0, 20, 100}, L"Apply To:"));
    // With no items there is no selection, which reads as -1.
    EXPECT_EQ(popup.GetSelected(), -1);
    // AppendItem returns a position counted from 1, while SetSelected, GetSelected and FindItem
    // count from 0. The control's own value counts from 1, hence the + 1 in the loop below.
    EXPECT_EQ(popup.AppendItem(L"letter"), 1);
    EXPECT_EQ(popup.AppendSeparator(), 2);
    EXPECT_EQ(popup.AppendItem(L"word"), 3);
    EXPECT_EQ(popup.GetItemCount(), 3);

    struct Case {
        // An index out of range is moved to the nearest item: -3 gives 0, and 5 gives 2, the last
        // of three. Index 1 is the separator, which code may select although a user may not.
        int32_t index, selected;
    } cases[] = {{-3, 0}, {5, 2}, {1, 1}, {0, 0}, {2, 2}};
    for (const auto& t : cases) {
        EXPECT_TRUE(popup.SetSelected(t.index));
        EXPECT_EQ(popup.GetSelected(), t.selected) << t.index;
        EXPECT_EQ(GetControlValue(*popup.GetControlHandle()), t.selected + 1);
    }
    std::wstring text;
    EXPECT_EQ(popup.GetSelected(&text), 2);
    EXPECT_EQ(text, L"word");
    EXPECT_EQ(popup.FindItem(L"word"), 2);
    // The search respects case, so "Letter" is not found while "letter" is.
    EXPECT_EQ(popup.FindItem(L"Letter"), -1);
    EXPECT_EQ(popup.FindItem(L"letter"), 0);

    // The user's choice reaches the window through the hit handler.
    ChoosePopupItem(*popup.GetControlHandle(), 1);
    EXPECT_EQ(popup.GetSelected(), 0);
    EXPECT_EQ(w.commands, (std::vector<uint32_t>{5905}));
    EXPECT_EQ(ChoosePopupItem(*popup.GetControlHandle(), 2), eventNotHandledErr); // separator

    EXPECT_TRUE(popup.RemoveAll());
    EXPECT_EQ(popup.GetItemCount(), 0);
    EXPECT_EQ(popup.GetSelected(), -1);
    ui::SetLocalizedSource([](int32_t n, std::wstring* out) {
        *out = L"Fade";
        // Only key 5 has a text. For key 6 the source returns false, and the item shows the key
        // itself, whatever was written to the output.
        return n == 5;
    });
    EXPECT_EQ(popup.AppendLocalizedItem(5), 1);
    EXPECT_EQ(popup.AppendLocalizedItem(6), 2);
    EXPECT_EQ(popup.FindItem(L"6"), 1);

    EXPECT_TRUE(popup.Destroy());
    // Without a control the calls fail through their return values: -1 for a position, 0 for a
    // count, false for RemoveAll. The failed append also leaves a nonzero status behind.
    EXPECT_EQ(popup.AppendItem(L"x"), -1);
    EXPECT_NE(popup.GetLastStatus(), 0);
    EXPECT_EQ(popup.GetItemCount(), 0);
    EXPECT_FALSE(popup.RemoveAll());
    EXPECT_EQ(popup.FindItem(L"x"), -1);
}

TEST_F(EditPopupTest, PopupOfALayoutKeepsItsMenu)
{
    WindowRef loaded = nullptr;
    ASSERT_EQ(CreateWindowFromLayout(R"(<ui version="4.0"><widget class="QDialog" name="D">
      <widget class="QComboBox" name="kind">
        <property name="signature" stdset="0"><string>kind</string></property>
        <item><property name="text"><string>Linear</string></property></item>
        <item><property name="text"><string>Radial</string></property></item>
      </widget></widget></ui>)",
                  &loaded),
        noErr);
    {
        PopupMenu popup;
        ASSERT_TRUE(popup.Attach(Code("kind"), &loaded, 0));
        EXPECT_EQ(popup.GetItemCount(), 2);
        // The first item of the layout is already selected after loading, unlike in an empty popup
        // made by Create.
        EXPECT_EQ(popup.GetSelected(), 0);
        // The explicit Destroy and the destructor at the end of this scope both have to leave the
        // borrowed menu alone, so the two items are counted again through the control afterwards.
        EXPECT_TRUE(popup.Destroy());
    }
    ControlRef c2 = nullptr;
    GetControlByID(loaded, ControlID{Code("kind"), 0}, &c2);
    EXPECT_EQ(CountMenuItems(c2->menu), 2);
}

TEST_F(EditPopupTest, FieldFont)
{
    Font font;
    font.SetFamilyByName(L"Liberation Serif");
    font.SetStyle(0x1 | 0x2);
    int draws = c->draw_count;
    EXPECT_TRUE(field.SetFont(font));
    // Compared with the name the font object reports and not with the literal above, so the check
    // follows whatever family the font settled on.
    EXPECT_EQ(c->font_family, font.GetName());
    EXPECT_EQ(c->font_style, 0x3);
    EXPECT_FALSE(c->small_system_font);
    // Family and style are applied together with a single redraw.
    EXPECT_EQ(c->draw_count, draws + 1);
    // A field that was never created has no control to carry the font, so the call is refused.
    EditText empty;
    EXPECT_FALSE(empty.SetFont(font));
}

} // namespace
