/*
 * Tests the font dialog and the button that opens it, using a fixed list of two families so that
 * the rows are known in advance. A script queued in Headless() plays the user: it runs while the
 * dialog is open, finds controls in the front window by their four-character codes, and ends by
 * clicking OK or Cancel. The test then checks the returned code and the Font that the dialog
 * changed in place. Scripts must be queued before the dialog opens.
 */
#include <gtest/gtest.h>

#include "platform/toolbox/input.h"
#include "ui/font_button.h"
#include "ui/font_dialog.h"
#include "ui_fixture.h"

namespace {

using namespace toolbox;

// A missing family is reported with EXPECT_TRUE, as ASSERT_TRUE cannot be used in a function that
// returns a value; the test then goes on with whatever family the Font holds.
int16_t Family(const wchar_t* name)
{
    Font f;
    EXPECT_TRUE(f.SetFamilyByName(name)) << "missing font family";
    return f.GetFamily();
}

// Tests start from DejaVu Sans, style 1 (Bold), 12 points, with a parent window already open.
class FontDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        sans = Family(L"DejaVu Sans");
        mono = Family(L"Liberation Mono");
        SetFontFamilySource([this] {
            // The typefaces carry style numbers 0, 1 and 3, so a style is not the same as its row.
            // Liberation Mono has no typefaces on purpose, to exercise the "Regular" row that
            // stands in for them.
            return std::vector<FontFamilyEntry>{
                {1, sans, L"DejaVu Sans", {{1, 0, L"Book"}, {2, 1, L"Bold"}, {3, 3, L"Bold Oblique"}}},
                {2, mono, L"Liberation Mono", {}},
            };
        });
        OpenPlain(parent, kWindowFlagShow);
        font.SetFamily(sans);
        font.SetStyle(1);
        font.SetSize(12);
    }
    void TearDown() override
    {
        // The source lambda captures this fixture, so it must be removed before the fixture is
        // destroyed.
        SetFontFamilySource(nullptr);
        Headless().Clear();
        UiTest::TearDown();
    }
    // Taking an array of five characters makes the compiler insist on four-character codes plus
    // the terminating null. The search is in the front window, so this works from a script while
    // the dialog is open.
    static ControlRef Find(const char (&code)[5])
    {
        ControlRef c = nullptr;
        GetControlByID(FrontWindow(), ControlID{Code(code), 0}, &c);
        return c;
    }
    // The cast relies on the control's reference being its ListView, so pass the code of a list
    // and not of a field or button.
    static ListView* List(const char (&code)[5]) { return static_cast<ListView*>(GetControlReference(Find(code))); }
    static std::wstring Text(const char (&code)[5])
    {
        std::wstring text;
        GetControlText(Find(code), &text);
        return text;
    }
    static std::vector<std::wstring> Rows(ListView* list)
    {
        std::vector<std::wstring> rows;
        for (const auto& row : list->Rows())
            rows.push_back(row.cells[0].text.value_or(L""));
        return rows;
    }
    // Returns the code of the button that closed the dialog, "ok  " or "not!".
    int32_t Run()
    {
        FontDialog dialog;
        return dialog.Run(&font, *parent.GetWindowRefPtr(), nullptr);
    }
    int16_t sans = 0, mono = 0;
    RecordingWindow parent;
    Font font;
};

TEST_F(FontDialogTest, OpensOnTheFontAndOkApplies)
{
    Headless().Script([&] {
        EXPECT_EQ(FrontWindow()->title, L"Font");
        EXPECT_EQ(List("lFnt")->GetSelected(), 0);
        EXPECT_EQ(Rows(List("lStl")), (std::vector<std::wstring>{L"Book", L"Bold", L"Bold Oblique"}));
        EXPECT_EQ(List("lStl")->GetSelected(), 1);
        EXPECT_EQ(Text("eStl"), L"Bold");
        EXPECT_EQ(Text("eFnt"), L"DejaVu Sans");
        EXPECT_EQ(List("lSiz")->GetSelected(), 3);
        EXPECT_EQ(Text("eSiz"), L"12");
        // BrowserSelected counts items from 1 while GetSelected counts rows from 0: Bold is row 1,
        // and Bold Oblique, in row 2, is item 3.
        List("lStl")->BrowserSelected(3); // Bold Oblique
        List("lSiz")->BrowserSelected(8); // 24
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
    });
    EXPECT_EQ(Run(), int32_t(Code("ok  ")));
    EXPECT_EQ(font.GetStyle(), 3);
    EXPECT_EQ(font.GetSize(), 24u);
    EXPECT_EQ(font.GetFamily(), sans);
}

TEST_F(FontDialogTest, SizeOutsideTheListGoesToTheField)
{
    font.SetSize(17);
    Headless().Script([&] {
        // 17 is not in the size list, so no row is selected and the field alone holds the size. OK
        // must take it from there for 17 to survive.
        EXPECT_EQ(List("lSiz")->GetSelected(), -1);
        EXPECT_EQ(Text("eSiz"), L"17");
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
    });
    EXPECT_EQ(Run(), int32_t(Code("ok  ")));
    EXPECT_EQ(font.GetSize(), 17u);
    EXPECT_EQ(font.GetStyle(), 1);
}

TEST_F(FontDialogTest, PlainFamilyShowsRegularAndApplyThenCancelKeepsIt)
{
    Headless().Script([&] {
        List("lFnt")->BrowserSelected(2);
        EXPECT_EQ(Rows(List("lStl")), (std::vector<std::wstring>{L"Regular"}));
        EXPECT_EQ(Text("eStl"), L"Regular");
        EXPECT_EQ(Text("eFnt"), L"Liberation Mono");
        // Apply writes to the font and leaves the dialog open, so the script can go on in the same
        // window.
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"Apply"));
        List("lSiz")->BrowserSelected(1); // 9, never applied
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"Cancel"));
    });
    // The code says cancelled although the font has changed: Cancel drops the later 9 but does not
    // undo what Apply wrote.
    EXPECT_EQ(Run(), int32_t(Code("not!")));
    EXPECT_EQ(font.GetFamily(), mono);
    EXPECT_EQ(font.GetStyle(), 0);
    EXPECT_EQ(font.GetSize(), 12u);
}

TEST_F(FontDialogTest, ShrinkingMovesTheRightColumnsAtMostAHundred)
{
    Headless().Script([&] {
        // The dialog opens 500 wide, with OK at 400. A width of 200 is 300 less, but OK moves only
        // 100, to 300.
        ResizeWindowTo(FrontWindow(), 200, 320);
        EXPECT_EQ(Find("ok  ")->bounds.left, 300);
        EXPECT_EQ(Find("lSiz")->bounds.left, 221);
        EXPECT_EQ(Find("lFnt")->bounds.right - Find("lFnt")->bounds.left, 50);
        // Positions follow from the opening width, not from the last one: 560 is 60 more than 500,
        // so OK stands at 400 + 60 = 460. Adding the 360 gained since the shrink to 300 would give
        // 660.
        ResizeWindowTo(FrontWindow(), 560, 340);
        EXPECT_EQ(Find("ok  ")->bounds.left, 460);
        EXPECT_EQ(Find("eStl")->bounds.left, 235);
        EXPECT_EQ(Find("lStl")->bounds.bottom - Find("lStl")->bounds.top, 249);
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"Cancel"));
    });
    EXPECT_EQ(Run(), int32_t(Code("not!")));
}

TEST_F(FontDialogTest, InstalledFamiliesComeFromFontconfig)
{
    auto installed = InstalledFontFamilies();
    const FontFamilyEntry* sans_entry = nullptr;
    // The pointer refers into installed, which therefore has to stay alive and unchanged while it
    // is used.
    for (const auto& e : installed)
        if (e.name == L"DejaVu Sans")
            sans_entry = &e;
    ASSERT_NE(sans_entry, nullptr);
    EXPECT_EQ(sans_entry->family, sans);
    // An ASSERT, because the lines below index the first two typefaces.
    ASSERT_GE(sans_entry->typefaces.size(), 2u);
    EXPECT_EQ(sans_entry->typefaces[0].style, 0);
    EXPECT_EQ(sans_entry->typefaces[1].style, 1);
}

TEST_F(FontDialogTest, FontButtonTitleAndDialogPlace)
{
    std::vector<std::wstring> told;
    // The handler captures nothing and reaches the log through the pointer given as the second
    // argument.
    FontButton button(
        [](Font* f, void* log) { static_cast<std::vector<std::wstring>*>(log)->push_back(f->GetStyleText()); }, &told);
    ASSERT_TRUE(button.Create(&parent, Code("font"), Rect{10, 10, 27, 200}, L""));
    Font plain;
    plain.SetFamily(mono);
    plain.SetSize(10);
    button.SetFont(plain, true);
    EXPECT_EQ((*button.GetControlHandle())->text, L"Liberation Mono Regular 10 pt");
    button.SetFont(font, false);
    EXPECT_EQ((*button.GetControlHandle())->text, L"DejaVu Sans Bold 12 pt");

    Headless().Script([&] {
        Rect r;
        GetWindowBounds(FrontWindow(), false, &r);
        // Rect runs top, left, bottom, right, so the dialog opens 500 wide and 320 high.
        EXPECT_EQ(r, (Rect{400, 400, 720, 900}));
        // The second opening below expects this place, left 50 and top 60, so it must be kept
        // after the first dialog is gone.
        DragWindowTo(FrontWindow(), 50, 60);
        List("lStl")->BrowserSelected(3);
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
    });
    // The click opens the dialog and returns once the script has closed it, so the new title can
    // be read straight away.
    ClickControl(*button.GetControlHandle());
    // The face by the name the dialog lists (fontconfig's), not a name of
    // our own.
    EXPECT_EQ((*button.GetControlHandle())->text, L"DejaVu Sans Bold Oblique 12 pt");
    // With no style set, the title takes the family's own name for style 0, "Book"; Liberation
    // Mono, which lists no typefaces, showed "Regular" above.
    Font book;
    book.SetFamily(font.GetFamily());
    book.SetSize(12);
    button.SetFont(book, false);
    EXPECT_EQ((*button.GetControlHandle())->text, L"DejaVu Sans Book 12 pt");
    Headless().Script([&] {
        Rect r;
        GetWindowBounds(FrontWindow(), false, &r);
        EXPECT_EQ(r.left, 50);
        EXPECT_EQ(r.top, 60);
        ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"Cancel"));
    });
    ClickControl(*button.GetControlHandle());
    EXPECT_EQ(Headless().Pending(), 0u);
    EXPECT_EQ(parent.commands.size(), 2u); // the window heard both clicks
    // The change handler hears of the font chosen with OK, not of Cancel.
    EXPECT_EQ(told, (std::vector<std::wstring>{L"Bold Italic"}));
}

} // namespace
