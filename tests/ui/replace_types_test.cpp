/*
 * Checks the question asked before a file is overwritten, and the table that turns four-character
 * type codes into extensions, filters and names. The dialog tests queue a closure with
 * Headless().Script and then call ConfirmReplace, which blocks; the closure runs while the sheet
 * is up, inspects it and clicks a button, and the call returns that button's answer. So the script
 * has to be queued before the call, and it may capture locals by reference. The table test needs
 * neither a window nor a folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "platform/toolbox/input.h"
#include "ui/file_types.h"
#include "ui/replace_dialog.h"
#include "ui_fixture.h"

namespace {

using namespace toolbox;

// Gives a test one existing file, movie.swf, in a private folder, and a visible parent window for
// the sheet to hang from.
class ReplaceTest : public UiTest {
protected:
    void SetUp() override
    {
        // The base set-up resets the toolbox, so it has to come before OpenPlain; run later, it
        // would wipe out the parent window.
        UiTest::SetUp();
        // A folder of this test's own: the tests run side by side, and a
        // name shared with another would be removed under its feet.
        std::string name = (std::filesystem::temp_directory_path() / "ui-replace-XXXXXX").string();
        // mkdtemp writes the generated name over the X characters in place, which is why it gets
        // the string's own buffer and why folder is set only afterwards.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
        file = folder / "movie.swf";
        // The temporary stream is closed at the end of this statement, so the file is on disk
        // before a test looks for it.
        std::ofstream(file) << "x";
        OpenPlain(parent, kWindowFlagShow);
    }
    void TearDown() override
    {
        // remove_all deletes symbolic links themselves and does not follow them, so the link back
        // to this folder made by one of the tests does no harm here.
        std::filesystem::remove_all(folder);
        UiTest::TearDown();
    }
    // Looks through all open windows, because a script has no reference to the sheet that
    // ConfirmReplace opened. The first match wins; null means that no window has such a button.
    ControlRef Button(const std::wstring& title)
    {
        for (WindowRef w : Windows())
            if (ControlRef c = FindControlByText(w, ControlKind::PushButton, title))
                return c;
        return nullptr;
    }
    std::filesystem::path folder, file;
    RecordingWindow parent;
};

TEST_F(ReplaceTest, MissingFileAnswersWithoutAsking)
{
    Headless().Script([] { ADD_FAILURE() << "nothing should be shown"; });
    EXPECT_EQ(ConfirmReplace(folder / "absent.swf", *parent.GetWindowRefPtr(), 0), -1);
    // The step is still waiting, which proves that no dialog ran and used it up. It is then
    // cleared by hand, as nothing else will consume it.
    EXPECT_EQ(Headless().Pending(), 1u);
    Headless().Clear();
}

TEST_F(ReplaceTest, ALinkIsAskedAboutWhereverItLeads)
{
    // A link whose target is gone, and one to a folder: both are there.
    std::filesystem::create_symlink(folder / "gone.swf", folder / "dangling.swf");
    // This link points at the folder that holds it, so its target exists but is no regular file.
    // The dangling one would be reported as absent by a check that follows links.
    std::filesystem::create_symlink(folder, folder / "folder.swf");
    for (const char* name : {"dangling.swf", "folder.swf"}) {
        // Counted afresh for each name, so that one link asked about twice cannot make up for
        // another that was not asked about.
        int shown = 0;
        Headless().Script([&] {
            ++shown;
            ClickControl(Button(L"Don't Replace"));
        });
        EXPECT_EQ(ConfirmReplace(folder / name, *parent.GetWindowRefPtr(), 0), kDontReplace) << name;
        EXPECT_EQ(shown, 1) << name;
    }
}

TEST_F(ReplaceTest, AnswersOfBothForms)
{
    // Mode 0 offers two buttons; mode 1 adds the check box and Stop. Ticking the box raises the
    // answer by one, 1000 to 1001 and 1002 to 1003, while Stop gives 1004 here.
    struct Case {
        uint32_t mode;
        bool tick_all;
        const wchar_t* button;
        int32_t answer;
    };
    const Case cases[] = {
        {0, false, L"Replace", 1000},
        {0, false, L"Don't Replace", 1002},
        {1, false, L"Replace", 1000},
        {1, false, L"Don't Replace", 1002},
        {1, true, L"Replace", 1001},
        {1, true, L"Don't Replace", 1003},
        {1, true, L"Stop", 1004},
        {1, false, L"Stop", 1004},
    };
    for (const Case& c : cases) {
        Headless().Script([&] {
            WindowRef sheet = FrontWindow();
            // A fatal assertion leaves just this closure, not the test; the ConfirmReplace call
            // around it goes on.
            ASSERT_NE(sheet, nullptr);
            EXPECT_EQ(sheet->window_class, WindowClass::Sheet);
            EXPECT_EQ(sheet->parent, *parent.GetWindowRefPtr());
            ControlRef box = FindControlByText(sheet, ControlKind::CheckBox, L"Apply To All");
            EXPECT_EQ(box != nullptr, c.mode == 1);
            EXPECT_EQ(FindControlByText(sheet, ControlKind::PushButton, L"Stop") != nullptr, c.mode == 1);
            ASSERT_NE(FindControlByText(sheet, ControlKind::StaticText,
                          L"The item \"movie.swf\" in " + folder.wstring() + L" already exists. Replace it?"),
                nullptr);
            // Rows with tick_all set all use mode 1, so box is not null here.
            if (c.tick_all)
                ClickControl(box);
            ControlRef b = FindControlByText(sheet, ControlKind::PushButton, c.button);
            ASSERT_NE(b, nullptr);
            ClickControl(b);
        });
        EXPECT_EQ(ConfirmReplace(file, *parent.GetWindowRefPtr(), c.mode), c.answer) << c.mode << " " << c.tick_all;
        // Just the parent is left: the sheet is gone by the time the answer is returned.
        EXPECT_EQ(Windows().size(), 1u);
    }
}

TEST_F(ReplaceTest, AFolderTooLongForTheMessageLosesItsMiddle)
{
    // The name and the end of the folder stay; the message keeps its limit.
    std::filesystem::path deep = folder;
    // Ten names of 24 characters and two of 25, with their separators, make 302 characters, and
    // "/last" brings it to 307. The folder alone is thus beyond the 256 allowed for the whole
    // message.
    for (int i = 0; i < 12; ++i)
        deep /= "level-" + std::to_string(i) + "-of-a-deep-folder";
    deep /= "last";
    std::filesystem::create_directories(deep);
    std::ofstream(deep / "movie.swf") << "x";
    std::wstring shown;
    Headless().Script([&] {
        WindowRef sheet = FrontWindow();
        ASSERT_NE(sheet, nullptr);
        for (auto& c : sheet->controls)
            if (c->kind == ControlKind::StaticText)
                shown = c->text;
        ClickControl(FindControlByText(sheet, ControlKind::PushButton, L"Don't Replace"));
    });
    EXPECT_EQ(ConfirmReplace(deep / "movie.swf", *parent.GetWindowRefPtr(), 0), kDontReplace);
    EXPECT_LE(shown.size(), 256u);
    // rfind with position 0 is a test for a prefix: the quoted name and the first slash of the
    // folder must survive the shortening.
    EXPECT_EQ(shown.rfind(L"The item \"movie.swf\" in /", 0), 0u);
    EXPECT_NE(shown.find(L"\u2026"), std::wstring::npos);
    // The expected tail starts inside the last long folder name, after its number, so the test
    // does not fix exactly where the cut falls.
    const std::wstring end = L"-of-a-deep-folder/last already exists. Replace it?";
    EXPECT_EQ(shown.substr(shown.size() - end.size()), end);
}

TEST_F(ReplaceTest, LayoutOfTheFourControlForm)
{
    // Mode 1 is needed for this form. The bounds are compared as plain numbers, so moving a
    // control by one unit fails the test.
    Headless().Script([&] {
        WindowRef sheet = FrontWindow();
        Rect r;
        GetWindowBounds(sheet, false, &r);
        EXPECT_EQ(r.right - r.left, 390);
        EXPECT_EQ(r.bottom - r.top, 131);
        // top, left, bottom, right
        EXPECT_EQ(FindControlByText(sheet, ControlKind::CheckBox, L"Apply To All")->bounds, (Rect{95, 20, 109, 104}));
        EXPECT_EQ(
            FindControlByText(sheet, ControlKind::PushButton, L"Don't Replace")->bounds, (Rect{94, 123, 111, 222}));
        ControlRef stop = FindControlByText(sheet, ControlKind::PushButton, L"Stop");
        // 17 high and 48 wide, starting 23 to the right of the Don't Replace button, which ends at
        // 222.
        EXPECT_EQ(stop->bounds, (Rect{94, 245, 111, 293}));
        EXPECT_TRUE(stop->small_system_font);
        ClickControl(stop);
    });
    EXPECT_EQ(ConfirmReplace(file, *parent.GetWindowRefPtr(), 1), 1004);
}

TEST(FileTypes, Table)
{
    // The three lookups are independent: a type such as "Midi" has a name but neither extension
    // nor filter. Where there is a filter, its first entry is the extension.
    struct Case {
        const char* type;
        const wchar_t* extension; // null: false
        const wchar_t* filter;
        const wchar_t* name;
    };
    // The space in "MPG " belongs to the code, which is four characters long.
    const Case cases[] = {
        {"JPEG", L"jpg", L"jpg;jpeg", L"JPEG"}, {"PNGf", L"png", L"png", L"PNG"},
        {"MPG ", L"mpg", L"mpg;mpeg;mpe", L"MPEG"}, {"pQlt", L"qlt", L"qlt", L"Quillet Project"},
        {"Midi", nullptr, nullptr, L"Midi"}, {"dvc!", nullptr, nullptr, L"DVC"}, {"XXXX", nullptr, nullptr, nullptr},
        {"jpeg", nullptr, nullptr, nullptr}, // codes are case-sensitive
    };
    for (const Case& c : cases) {
        FourCharCode type = 0;
        ASSERT_TRUE(CodeFromText(c.type, type));
        // A marker value, set again before each lookup so that a result left by the previous one
        // cannot pass for a new one.
        std::wstring out = L"untouched";
        EXPECT_EQ(FileTypeExtension(type, out), c.extension != nullptr) << c.type;
        if (c.extension) {
            EXPECT_EQ(out, c.extension);
        }
        out = L"untouched";
        EXPECT_EQ(FileTypeFilter(type, out), c.filter != nullptr) << c.type;
        if (c.filter) {
            EXPECT_EQ(out, c.filter);
        }
        out = L"untouched";
        EXPECT_EQ(FileTypeName(type, out), c.name != nullptr) << c.type;
        // For names a failed lookup must also leave the output as it was.
        EXPECT_EQ(out, c.name ? c.name : L"untouched");
    }
}

} // namespace
