#include <gtest/gtest.h>

#include "platform/toolbox/file_chooser.h"
#include "ui/file_dialog.h"
#include "ui_fixture.h"

namespace {

using namespace toolbox;

class FileDialogTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ScriptedChooser().Clear();
    }
    void TearDown() override
    {
        EXPECT_EQ(ScriptedChooser().Run(FileChooserRequest{}, nullptr), userCanceledErr) << "an answer was left unused";
        ScriptedChooser().Clear();
        UiTest::TearDown();
    }
};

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
    ASSERT_EQ(images.Filters()[0].entries.size(), 8u);
    EXPECT_EQ(images.Filters()[3].entries[0].extensions, (std::vector<std::wstring>{L"jpg", L"jpeg"}));
    EXPECT_EQ(images.Filters()[3].entries[0].type, Code("JPEG"));

    FileFilterList list;
    list.AddType(Code("pQlt"), nullptr, kFilterAppend);
    list.AddAllFiles(-1);
    list.AddType(Code("SWFL"), L"Movie", 1);
    list.AddType(Code("zzzz"), nullptr, kFilterAppend); // unknown, no name
    EXPECT_EQ(Names(list), (std::vector<std::wstring>{L"All Files", L"Movie", L"Quillet Project", L""}));
    EXPECT_EQ(list.Filters()[0].entries[0].extensions, (std::vector<std::wstring>{L"*"}));
    EXPECT_EQ(list.Filters()[0].entries[0].type, Code("XxXx"));
    EXPECT_TRUE(list.Filters()[3].entries[0].extensions.empty());
}

TEST_F(FileDialogTest, OpenTextFilesShowsByChosenFormat)
{
    FileDialogOptions options;
    options.filters.AddTextTypes();
    options.message = L"Choose a text";
    ScriptedChooser().Script([](const FileChooserRequest& r, FileChooserReply* reply) {
        EXPECT_EQ(r.kind, FileChooserKind::Open);
        EXPECT_EQ(r.message, L"Choose a text");
        EXPECT_EQ(r.formats, (std::vector<std::wstring>{L"Text", L"All Files"}));
        EXPECT_TRUE(r.show("/d/notes.txt", false));
        EXPECT_TRUE(r.show("/d/NOTES.TXT", false));
        EXPECT_FALSE(r.show("/d/movie.swf", false));
        EXPECT_FALSE(r.show("/d/txt", false));
        EXPECT_TRUE(r.show("/d/sub", true));
        r.format_chosen(1, nullptr);
        EXPECT_TRUE(r.show("/d/movie.swf", false));
        EXPECT_TRUE(r.show("/d/plain", false));
        r.format_chosen(5, nullptr); // not one of the list's: nothing matches
        EXPECT_FALSE(r.show("/d/notes.txt", false));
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
    EXPECT_EQ(result.count, 3);
    EXPECT_EQ(result.first, "/a/1.png");
    EXPECT_EQ(result.further, (std::vector<std::filesystem::path>{"/a/2.png", "/a/3.png"}));

    // Cancelled: false, and the paths of the last answer stay.
    EXPECT_FALSE(dialog.Run(result, nullptr, nullptr));
    EXPECT_FALSE(result.chosen);
    EXPECT_EQ(result.first, "/a/1.png");
}

TEST_F(FileDialogTest, SaveJoinsFolderAndTypedName)
{
    FileDialogOptions options;
    options.filters.AddType(Code("pQlt"), nullptr, kFilterAppend);
    options.save_name = L"Untitled.qlt";
    options.default_extension = L"swf";
    ScriptedChooser().Script([](const FileChooserRequest& r, FileChooserReply* reply) {
        EXPECT_EQ(r.kind, FileChooserKind::Save);
        EXPECT_EQ(r.save_name, L"Untitled.qlt");
        EXPECT_FALSE(r.show); // only an open dialog filters its display
        std::wstring name = r.save_name;
        r.format_chosen(0, &name); // one of the list's: the name stays
        EXPECT_EQ(name, L"Untitled.qlt");
        r.format_chosen(3, &name); // outside the list: the default extension
        EXPECT_EQ(name, L"Untitled.swf");
        std::wstring bare = L"Untitled";
        r.format_chosen(3, &bare);
        EXPECT_EQ(bare, L"Untitled.swf");
        reply->items = {"/home/me/Projects"};
        reply->save_name = L"Untitled.qlt";
        return noErr;
    });
    SaveFileDialog dialog;
    FileDialogResult result;
    ASSERT_TRUE(dialog.Run(result, nullptr, &options));
    EXPECT_EQ(result.first, "/home/me/Projects/Untitled.qlt");
    EXPECT_EQ(result.filter_index, -1);

    // A typed name never leaves the chosen folder.
    for (const wchar_t* bad : {L"../escape.qlt", L"sub/x.qlt", L"", L".."}) {
        ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
            reply->items = {"/home/me/Projects"};
            reply->save_name = bad;
            return noErr;
        });
        EXPECT_FALSE(dialog.Run(result, nullptr, nullptr)) << bad;
        EXPECT_FALSE(result.chosen);
    }
}

TEST_F(FileDialogTest, ChooseFolderHasNoFormats)
{
    FileDialogOptions options;
    options.filters.AddTextTypes();
    ScriptedChooser().Script([](const FileChooserRequest& r, FileChooserReply* reply) {
        EXPECT_EQ(r.kind, FileChooserKind::ChooseFolder);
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
