/*
 * Tests the open, save and choose-folder dialogs with a scripted chooser in place of a user. A
 * test queues a lambda in ScriptedChooser() and then calls a dialog's Run. Inside Run the lambda
 * checks the request, exercises its show and format_chosen callbacks, and fills in the reply,
 * which comes back to the test as a FileDialogResult. Where the dialog puts up an alert of its
 * own, a second script queued in Headless() reads it and clicks a button. Both kinds of script
 * have to be queued before Run.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/text_encoding.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/file_chooser.h"
#include "ui/file_dialog.h"
#include "ui/replace_dialog.h"
#include "ui_fixture.h"

namespace {

using namespace toolbox;

// The queue of scripted answers outlives a single test, so it is cleared on both sides of each
// one.
class FileDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ScriptedChooser().Clear();
    }
    void TearDown() override
    {
        // With nothing queued the chooser reports a cancel, so this extra call proves that the
        // test's answers were used up. It has to come before Clear, which would hide a leftover.
        EXPECT_EQ(ScriptedChooser().Run(FileChooserRequest{}, nullptr), userCanceledErr) << "an answer was left unused";
        ScriptedChooser().Clear();
        UiTest::TearDown();
    }
};

// Keeps the order of the list, so comparing the result checks the positions of the filters as well
// as their names.
std::vector<std::wstring> Names(const FileFilterList& list)
{
    std::vector<std::wstring> names;
    for (const auto& f : list.Filters())
        names.push_back(f.name);
    return names;
}

TEST_F(FileDialogTest, FilterLists)
{
    FileFilterList images;
    images.AddImageTypes();
    EXPECT_EQ(Names(images),
        (std::vector<std::wstring>{L"All Images", L"Bitmap", L"GIF", L"JPEG", L"PICT", L"PNG", L"Photoshop", L"TIFF",
            L"Targa", L"All Files"}));
    // The eight entries match the eight single formats listed between All Images and All Files.
    ASSERT_EQ(images.Filters()[0].entries.size(), 8u);
    // Index 3 is JPEG, after All Images, Bitmap and GIF. One entry can carry several extensions
    // for a single type code.
    EXPECT_EQ(images.Filters()[3].entries[0].extensions, (std::vector<std::wstring>{L"jpg", L"jpeg"}));
    EXPECT_EQ(images.Filters()[3].entries[0].type, Code("JPEG"));

    FileFilterList list;
    list.AddType(Code("pQlt"), nullptr, kFilterAppend);
    // A position of -1 puts the filter in front, unlike kFilterAppend. The list goes from Quillet
    // Project to All Files, Quillet Project; Movie then goes in at 1, between the two, and the
    // unknown type lands at the end.
    list.AddAllFiles(-1);
    list.AddType(Code("SWFL"), L"Movie", 1);
    list.AddType(Code("zzzz"), nullptr, kFilterAppend); // unknown, no name
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"All Files", L"Movie", L"Quillet Project", L""}));
    EXPECT_EQ(list.Filters()[0].entries[0].extensions, (std::vector<std::wstring>{L"*"}));
    EXPECT_EQ(list.Filters()[0].entries[0].type, Code("XxXx"));
    // A type that is not known still gets its place in the list, with an empty name and no
    // extensions, so the indexes of the other filters do not depend on it being recognised.
    EXPECT_TRUE(list.Filters()[3].entries[0].extensions.empty());
}

TEST_F(FileDialogTest, OpenTextFilesShowsByChosenFormat)
{
    FileDialogOptions options;
    options.filters.AddTextTypes();
    options.message = L"Choose a text";
    // Nothing in this lambda runs until dialog.Run below; its expectations describe what the
    // dialog hands to the chooser.
    ScriptedChooser().Script([](const FileChooserRequest& r, FileChooserReply* reply) {
        EXPECT_EQ(r.kind, FileChooserKind::Open);
        EXPECT_EQ(r.message, L"Choose a text");
        EXPECT_EQ(r.formats, (std::vector<std::wstring>{L"Text", L"All Files"}));
        EXPECT_TRUE(r.show("/d/notes.txt", false));
        // Extensions match in either case, and the dot counts: a file named just "txt" is not
        // shown. Folders pass whatever the format, or the user could not walk into them.
        EXPECT_TRUE(r.show("/d/NOTES.TXT", false));
        EXPECT_FALSE(r.show("/d/movie.swf", false));
        EXPECT_FALSE(r.show("/d/txt", false));
        EXPECT_TRUE(r.show("/d/sub", true));
        // Switches from Text to All Files, so the same movie.swf that was refused above is now
        // shown.
        r.format_chosen(1, nullptr);
        EXPECT_TRUE(r.show("/d/movie.swf", false));
        EXPECT_TRUE(r.show("/d/plain", false));
        r.format_chosen(5, nullptr); // not one of the list's: nothing matches
        EXPECT_FALSE(r.show("/d/notes.txt", false));
        // Goes back to a valid index after the stray 5, because the last format chosen is what the
        // result reports as filter_index.
        r.format_chosen(1, nullptr);
        reply->items = {"/d/movie.swf"};
        return noErr;
    });
    OpenFileDialog dialog;
    FileDialogResult result;
    ASSERT_TRUE(dialog.Run(result, nullptr, &options));
    EXPECT_TRUE(result.chosen);
    EXPECT_EQ(result.filter_index, 1);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(result.first, "/d/movie.swf");
}

TEST_F(FileDialogTest, OpenSeveralAndCancel)
{
    FileDialogOptions options;
    options.allow_multiple = true;
    ScriptedChooser().Script([](const FileChooserRequest& r, FileChooserReply* reply) {
        EXPECT_TRUE(r.allow_multiple);
        EXPECT_TRUE(r.formats.empty());
        EXPECT_TRUE(r.show("/any/thing.xyz", false)); // no filters: everything
        reply->items = {"/a/1.png", "/a/2.png", "/a/3.png"};
        return noErr;
    });
    OpenFileDialog dialog;
    FileDialogResult result;
    ASSERT_TRUE(dialog.Run(result, nullptr, &options));
    // The count takes in the first path as well as the further ones: 1 + 2 = 3.
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.first, "/a/1.png");
    EXPECT_EQ(result.further, (std::vector<std::filesystem::path>{"/a/2.png", "/a/3.png"}));

    // Cancelled: false, and the paths of the last answer stay.
    EXPECT_FALSE(dialog.Run(result, nullptr, nullptr));
    // After a cancel, chosen is reset while first still holds the old path, so a caller must look
    // at chosen or at Run's return value before using the paths.
    EXPECT_FALSE(result.chosen);
    EXPECT_EQ(result.first, "/a/1.png");
}

TEST_F(FileDialogTest, SaveJoinsFolderAndTypedName)
{
    FileDialogOptions options;
    options.filters.AddType(Code("pQlt"), nullptr, kFilterAppend);
    options.save_name = L"Untitled.qlt";
    // Deliberately not the filter's qlt, so the names below show whether the extension came from
    // the filter or from this default.
    options.default_extension = L"swf";
    ScriptedChooser().Script([](const FileChooserRequest& r, FileChooserReply* reply) {
        EXPECT_EQ(r.kind, FileChooserKind::Save);
        EXPECT_EQ(r.save_name, L"Untitled.qlt");
        // It lists what an open dialog of the same kind lists.
        EXPECT_TRUE(r.show);
        // EXPECT_TRUE carries on after a failure, and ASSERT_TRUE cannot be used in a lambda that
        // returns a value, so this test keeps an empty callback from being called.
        if (r.show) {
            EXPECT_TRUE(r.show("/d/Grüße.qlt", false));
            EXPECT_FALSE(r.show("/d/Grüße.swf", false));
            EXPECT_TRUE(r.show("/d/Grüße.swf", true));
        }
        std::wstring name = r.save_name;
        r.format_chosen(0, &name); // one of the list's: the name stays
        EXPECT_EQ(name, L"Untitled.qlt");
        // The list has one filter, so 3 lies outside it: ".qlt" is replaced by ".swf". The bare
        // name below has no extension to replace and gets ".swf" added.
        r.format_chosen(3, &name); // outside the list: the default extension
        EXPECT_EQ(name, L"Untitled.swf");
        std::wstring bare = L"Untitled";
        r.format_chosen(3, &bare);
        EXPECT_EQ(bare, L"Untitled.swf");
        // For a save, items holds the folder and save_name the typed name; the dialog joins the
        // two into result.first.
        reply->items = {"/home/me/Projects"};
        reply->save_name = L"Untitled.swf";
        return noErr;
    });
    SaveFileDialog dialog;
    FileDialogResult result;
    ASSERT_TRUE(dialog.Run(result, nullptr, &options));
    EXPECT_EQ(result.first, "/home/me/Projects/Untitled.swf");
    // The last format chosen was 3, which is not in the list, and the result reports that as -1.
    EXPECT_EQ(result.filter_index, -1);

    // A typed name never leaves the chosen folder.
    for (const wchar_t* bad : {L"../escape.qlt", L"sub/x.qlt", L"", L".."}) {
        // Each name gets its own scripted answer, as one answer serves one Run. Capturing the loop
        // variable by reference is fine because Run uses the answer within the same pass.
        ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
            reply->items = {"/home/me/Projects"};
            reply->save_name = bad;
            return noErr;
        });
        EXPECT_FALSE(dialog.Run(result, nullptr, nullptr)) << bad;
        EXPECT_FALSE(result.chosen);
    }
}

// A typed name that does not end in the dialog's extension gets it, dots of
// its own or not, so that Open lists the file again; a name that ends in
// it, in either case, stays as typed.
TEST_F(FileDialogTest, ATypedNameGetsTheDialogsExtensionUnlessItEndsInIt)
{
    // The extension is added, never swapped: "copy.txt" becomes "copy.txt.qlt". The dot is part of
    // the match, so "demoqlt" becomes "demoqlt.qlt", while "DEMO.QLT" is left alone.
    struct Case {
        const wchar_t* extension;
        const wchar_t* typed;
        const char* saved;
    } cases[] = {
        {L"qlt", L"Intro v1.2", "Intro v1.2.qlt"},
        {L"qlt", L"copy.txt", "copy.txt.qlt"},
        {L"qlt", L"demo", "demo.qlt"},
        {L"qlt", L"demo.qlt", "demo.qlt"},
        {L"qlt", L"DEMO.QLT", "DEMO.QLT"},
        {L"qlt", L"demo.Qlt", "demo.Qlt"},
        {L"qlt", L"demoqlt", "demoqlt.qlt"},
        {L"qlt", L"Gr\u00fc\u00dfe", "Gr\u00fc\u00dfe.qlt"},
        {L"swf", L"movie v2", "movie v2.swf"},
        {L"swf", L"clip.fla", "clip.fla.swf"},
        {L"swf", L"Movie.SWF", "Movie.SWF"},
        {L"fla", L"Intro v1.2", "Intro v1.2.fla"},
        {L"fla", L"x.Fla", "x.Fla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8Lossy(c.typed));
        FileDialogOptions options;
        options.default_extension = c.extension;
        // All Files names no extension of its own, so the one added to the name can only come from
        // default_extension.
        options.filters.AddAllFiles(kFilterAppend);
        std::wstring suffix;
        ScriptedChooser().Script([&](const FileChooserRequest& r, FileChooserReply* reply) {
            // Copied out of the request so that it can be compared after Run; the chooser is given
            // the extension without a dot.
            suffix = r.default_suffix;
            reply->items = {"/home/me/Projects"};
            reply->save_name = c.typed;
            return noErr;
        });
        SaveFileDialog dialog;
        FileDialogResult result;
        ASSERT_TRUE(dialog.Run(result, nullptr, &options));
        EXPECT_EQ(suffix, c.extension);
        EXPECT_EQ(result.first, std::filesystem::path("/home/me/Projects") / c.saved);
    }
}

// When the name the chooser gave gets the extension and a file of the
// completed name exists, the question comes here, as the chooser asked
// about another name; the answer decides.
TEST_F(FileDialogTest, ACompletedNameOfAnExistingFileIsAskedAbout)
{
    // mkdtemp replaces the six X's in place, so it needs a writable string, and the folder's path
    // can be taken only after the call.
    std::string made = (std::filesystem::temp_directory_path() / "ui-save-name-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const std::filesystem::path folder = made;
    // The temporary stream is closed at the end of this statement, so the file exists before the
    // first dialog looks for it.
    std::ofstream(folder / "Intro v1.2.qlt") << "an older project";
    FileDialogOptions options;
    options.default_extension = L"qlt";
    struct Case {
        const wchar_t* typed;
        const wchar_t* button; // null: no question
        bool chosen;
    } cases[] = {
        {L"Intro v1.2", L"Don't Replace", false},
        {L"Intro v1.2", L"Replace", true},
        {L"Intro v1.2.qlt", nullptr, true}, // the chooser asked about this one
        {L"Intro v1.3", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8Lossy(c.typed) + " " + (c.button ? WideToUtf8Lossy(c.button) : ""));
        ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
            reply->items = {folder};
            reply->save_name = c.typed;
            return noErr;
        });
        std::wstring asked;
        if (c.button) {
            // Queued before Run, which does not return until the question is answered. The text is
            // read before the click, and the button is found by its title in whichever window has
            // it.
            Headless().Script([&] {
                for (WindowRef w : Windows()) {
                    for (auto& control : w->controls)
                        if (control->kind == ControlKind::StaticText)
                            asked = control->text;
                    if (ControlRef button = FindControlByText(w, ControlKind::PushButton, c.button))
                        ClickControl(button);
                }
            });
        }
        SaveFileDialog dialog;
        FileDialogResult result;
        EXPECT_EQ(dialog.Run(result, nullptr, &options), c.chosen);
        EXPECT_EQ(result.chosen, c.chosen);
        // Nothing pending means that the question really came up in the rows that expect one.
        EXPECT_EQ(Headless().Pending(), 0u);
        if (c.button)
            EXPECT_EQ(asked,
                L"The item \"Intro v1.2.qlt\" in " + Utf8ToWide(folder.string()) + L" already exists. Replace it?");
        Headless().Clear();
    }
    std::filesystem::remove_all(folder);
}

// Names of any letters come back byte for byte; a name that is not UTF-8
// text is refused with a message that names it, and so is the whole choice.
TEST_F(FileDialogTest, NamesAreTakenByTheirBytesUnlessTheyAreNoText)
{
    // The names cover UTF-8 sequences of two, three and four bytes.
    const std::string names[]
        = {"Gr\u00fc\u00dfe.txt", "\u00fcbung \u2014 \u00ff.txt", "\u65e5\u672c\u8a9e.txt", "\U0001F600.txt"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        FileDialogOptions options;
        options.filters.AddTextTypes();
        bool shown = false;
        ScriptedChooser().Script([&](const FileChooserRequest& r, FileChooserReply* reply) {
            shown = r.show("/d/" + name, false);
            reply->items = {"/d/" + name};
            return noErr;
        });
        OpenFileDialog dialog;
        FileDialogResult result;
        ASSERT_TRUE(dialog.Run(result, nullptr, &options));
        EXPECT_TRUE(shown);
        EXPECT_EQ(result.first.string(), "/d/" + name);
    }
    // A Latin-1 name, in a save dialog's folder and among an open dialog's
    // files.
    for (int kind : {FileDialog::kOpen, FileDialog::kSave, FileDialog::kChooseFolder}) {
        SCOPED_TRACE(kind);
        ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
            // The byte E9 on its own is not valid UTF-8. A good path stands before the bad one to
            // show that a single bad name refuses the whole choice. For a save the bad byte is in
            // the folder, while the typed name is fine.
            reply->items = {"/d/fine.txt", "/d/caf\xe9"};
            if (kind == FileDialog::kSave)
                reply->items = {"/d/caf\xe9"};
            reply->save_name = L"notes.txt";
            return noErr;
        });
        AlertInfo told;
        Headless().Script([&] {
            // The alert has to be read before OK is clicked, since the click closes it.
            GetAlertInfo(FrontWindow(), &told);
            ClickControl(FindControlByText(FrontWindow(), ControlKind::PushButton, L"OK"));
        });
        FileDialog dialog;
        dialog.Init(kind);
        FileDialogResult result;
        EXPECT_FALSE(dialog.Run(result, nullptr, nullptr));
        EXPECT_FALSE(result.chosen);
        EXPECT_EQ(told.title, L"Name Not Supported");
        EXPECT_EQ(told.message,
            L"Quillet can only use files and folders whose names are UTF-8 text. Rename the item in a file manager, "
            L"then choose it again:\n/d/caf\ufffd"
                + std::wstring(kind == FileDialog::kSave ? L"/notes.txt" : L""));
        EXPECT_EQ(Headless().Pending(), 0u);
    }
}

TEST_F(FileDialogTest, ChooseFolderHasNoFormats)
{
    FileDialogOptions options;
    options.filters.AddTextTypes();
    ScriptedChooser().Script([](const FileChooserRequest& r, FileChooserReply* reply) {
        EXPECT_EQ(r.kind, FileChooserKind::ChooseFolder);
        // The text filters set above are not passed on when a folder is being chosen.
        EXPECT_TRUE(r.formats.empty());
        reply->items = {"/out"};
        return noErr;
    });
    ChooseFolderDialog dialog;
    FileDialogResult result;
    ASSERT_TRUE(dialog.Run(result, nullptr, &options));
    EXPECT_EQ(result.first, "/out");
}

} // namespace
