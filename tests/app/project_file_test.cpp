// The project file of the main window on the headless toolbox: the bytes
// written, open and save with the user's answers scripted, the questions and
// alerts they raise, and the title and file they leave behind.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../animation/project_test_support.h"
#include "../publish/qt_test_support.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "core/file_ops.h"
#include "core/font.h"
#include "platform/toolbox/file_chooser.h"
#include "ui/menu.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;
namespace fs = std::filesystem;

namespace {

// What the user saw during one action: alert titles and texts in order, and
// the dialogs that were asked for.
struct Seen {
    std::vector<std::wstring> alerts;
    std::vector<FileChooserRequest> dialogs;
};

class ProjectFileTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(LoadMenuBar());
        ScriptedChooser().Clear();
        NewWindow();
    }
    void TearDown() override
    {
        main.reset();
        ScriptedChooser().Clear();
        AppTest::TearDown();
    }
    void NewWindow()
    {
        main.reset();
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    }

    // The next alert is answered with the button; its text is recorded.
    void Answer(const std::wstring& button)
    {
        Headless().Script([this, button] {
            AlertInfo info;
            GetAlertInfo(FrontWindow(), &info);
            seen.alerts.push_back(info.message);
            ClickControl(FrontButton(button));
        });
    }
    // The next file dialog chooses the file (open) or the name in the folder
    // (save); a null path cancels it.
    void Choose(const fs::path& file)
    {
        ScriptedChooser().Script([this, file](const FileChooserRequest& request, FileChooserReply* reply) {
            seen.dialogs.push_back(request);
            return apptest::AnswerWithFile(file, request, reply);
        });
    }

    // Something in the document, so that discarding it asks first.
    void AddText(const std::wstring& text)
    {
        auto* item = new text_item();
        item->SetText(text);
        main->GetDocument().InsertItem(item, main->GetDocument().ItemCount());
    }
    std::wstring Title() const { return (*main->GetWindowRefPtr())->title; }
    std::wstring ProjectPath() const { return main->GetProjectPath().GetText(); }
    static std::wstring Text(int32_t number) { return ui::LocalizedOrKey(number); }
    static std::string Read(const fs::path& file) { return qltest::ReadText(file); }
    fs::path At(const std::string& name) const { return scratch / name; }

    std::unique_ptr<MainWindow> main;
    Seen seen;
};

// The writer's head, the project element and the document's and settings'
// elements in that order, then both tails.
TEST_F(ProjectFileTest, SavingANewProjectWritesTheProjectElementAroundDocumentAndSettings)
{
    Choose(At("new.qlt"));
    ASSERT_TRUE(main->Save());
    const std::string text = Read(At("new.qlt"));
    const std::string head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                             "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                             "<text_data ";
    EXPECT_EQ(text.substr(0, head.size()), head);
    const std::string tail = "</publish_data>\n</quillet>\n\n</xml>\n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    const size_t document_end = text.find("</text_data>\n<publish_data ");
    EXPECT_NE(document_end, std::string::npos);
    // One of each, and nothing but those inside the project element.
    EXPECT_EQ(text.find("<text_data ", document_end), std::string::npos);
    EXPECT_EQ(text.rfind("<publish_data "), text.find("<publish_data "));
    EXPECT_FALSE(fs::exists(At("._new.qlt"))); // no sidecar beside it

    const auto lint = qltest::Run(qltest::Scratch(), {"xmllint", "--noout", At("new.qlt").string()});
    EXPECT_EQ(lint.status, 0) << lint.out;
}

TEST_F(ProjectFileTest, ANewProjectWithFixedSettingsIsWrittenExactly)
{
    publish_data& settings = main->GetPublishSettings();
    // Choosing the folder also gives the page the movie's name.
    settings.SetOutputFolder(Path(L"/tmp/"));
    settings.saver.expire_month = 1;
    settings.saver.expire_date = 2;
    settings.saver.expire_year = 2030;
    Choose(At("empty.qlt"));
    ASSERT_TRUE(main->Save());
    const std::string action_tail
        = " target_type=\"blank\" url=\"http://\" target=\"_blank\" target_expression=\"false\" "
          "url_expression=\"false\" >\n<popup_data width=\"100\" height=\"100\" x=\"0\" "
          "y=\"0\" resizable=\"false\" toolbar=\"false\" scrollbar=\"false\" "
          "directory=\"false\" status=\"false\" location=\"false\" menubar=\"false\" />\n";
    std::string actions;
    for (const char* name :
        {"mouse_click_action", "movie_end_action", "mouse_over_action", "mouse_out_action", "mouse_release_action"})
        actions += std::string("<") + name + " action=\"none\"" + action_tail + "</" + name + ">\n";
    const std::string projector = "<swf_projector fullscreen=\"false\" allowscale=\"true\" showmenu=\"true\" "
                                  "expire=\"false\" expire_month=\"1\" expire_date=\"1\" expire_year=\"2000\" "
                                  "expire_message=\"\" />\n";
    const std::string expected = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                                 "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                                 "<text_data width=\"320\" height=\"240\" fps=\"12\" compress=\"false\" "
                                 "protect=\"false\" pad_main_timeline=\"false\" bgcolor=\"0\" bgtype=\"none\" "
                                 "bgimage_use=\"false\" bgimage_src=\"\" bgimage_x=\"0\" bgimage_y=\"0\" "
                                 "bgimage_width=\"320\" bgimage_height=\"240\" bgimage_quality=\"80\" "
                                 "bgimage_tile=\"false\" bgimage_scaletofit=\"true\" "
                                 "bgimage_adjust_bitmap_shift=\"false\" bgimage_format=\"jpeg\" >\n"
                                 "<text_items>\n</text_items>\n"
                                 "<swf_data movie_start_action=\"play_automatically\" pause_time=\"0\" "
                                 "preload=\"false\" preload_amount=\"100\" preload_type=\"simple\" loop=\"none\" "
                                 "loop_count=\"1\">\n"
        + actions
        + "</swf_data>\n</text_data>\n"
          // The file's own name is the base of its outputs' names.
          "<publish_data output=\"/tmp/\" use_default_base_filename=\"false\" default_base_filename=\"empty\" >\n"
          "<swf publish=\"false\" filename=\"Untitled.swf\" />\n"
          "<flv publish=\"false\" filename=\"Untitled.flv\" />\n"
          "<f4v publish=\"false\" filename=\"Untitled.f4v\" />\n"
          "<html publish=\"false\" filename=\"Untitled.html\" >\n"
          "<html_swf swf=\"Untitled.swf\" orig_width=\"320\" orig_height=\"240\" width=\"320\" height=\"240\" "
          "bgcolor=\"16777215\" auto_play=\"true\" loop=\"true\" display_menu=\"true\" device_font=\"false\" "
          "popup_function=\"false\" dimension_type=\"matchmovie\" quality=\"high\" window_mode=\"window\" "
          "html_align=\"default\" scale=\"showall\" flash_align=\"default\" />\n"
          "</html>\n"
          "<mac_projector publish=\"false\" filename=\"Untitled\" >\n"
        + projector
        + "</mac_projector>\n"
          "<win_projector publish=\"false\" filename=\"Untitled.exe\" >\n"
        + projector
        + "</win_projector>\n"
          "<quicktime_mov publish=\"false\" filename=\"Untitled.mov\" >\n"
          "<quicktime_swf swf_width=\"320\" swf_height=\"240\" width=\"320\" height=\"240\" alpha=\"none\" "
          "controller=\"standard\" match_movie_dimensions=\"true\" paused_at_start=\"false\" loop=\"false\" "
          "flatten_movie=\"true\" export_uncompressed_video=\"false\" />\n"
          "</quicktime_mov>\n"
          "<screensaver publish=\"false\" filename=\"Untitled.saver\" publish_installer=\"false\" "
          "installer_filename=\"Untitled_Installer\" >\n"
          "<screen_saver swf=\"\" name=\"Untitled\" installer_prefix=\"Install\" installer_suffix=\"\" "
          "installer_custom_pic=\"false\" installer_custom_pic_src=\"\" installer_intro=\"false\" "
          "installer_intro_src=\"\" installer_readme=\"false\" installer_readme_src=\"\" installer_license=\"false\" "
          "installer_license_src=\"\" flash_quality=\"high\" has_bgcolor=\"false\" bgcolor=\"0\" "
          "exit_on_mouse_move=\"true\" exit_on_mouse_click=\"true\" exit_on_key_press=\"true\" "
          "hide_mouse_cursor=\"true\" expire=\"false\" expire_type=\"after_days\" expire_days=\"15\" "
          "expire_month=\"1\" expire_date=\"2\" expire_year=\"2030\" expire_message=\"\" universal_binary=\"true\">\n"
          "<more_files>\n</more_files>\n"
          "</screen_saver>\n"
          "</screensaver>\n"
          "</publish_data>\n"
          "</quillet>\n"
          "\n</xml>\n";
    EXPECT_EQ(Read(At("empty.qlt")), expected);
}

TEST_F(ProjectFileTest, OpenThenSaveWritesTheSameBytesAgain)
{
    // Every record of the publish settings away from its default, and texts.
    publish_data& settings = main->GetPublishSettings();
    settings.SetPublishHtml(true);
    settings.SetPublishScreenSaver(true);
    settings.SetHtmlFileName(L"page & more.html");
    settings.html.quality = 2;
    settings.mac_projector.expire_message = L"Expired <soon>";
    settings.win_projector.expire_message = L"\u00c9t\u00e9 fini";
    settings.quicktime.width = 333;
    settings.saver.name = L"Saver \"one\"";
    AddText(L"First");
    AddText(L"Zweite \u00fc");
    main->GetDocument().SetSize(550, 400);
    Choose(At("first.qlt"));
    ASSERT_TRUE(main->Save());
    // The base name follows the file's name once it is saved.
    ASSERT_TRUE(main->Save());

    // The copy keeps the file's name: the publish base name follows it.
    const fs::path examples = fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples";
    fs::create_directories(At("again"));
    for (const fs::path& source : {At("first.qlt"), examples / "welcome.qlt"}) {
        SCOPED_TRACE(source.string());
        const fs::path copy = At("again") / source.filename();
        fs::copy_file(source, copy, fs::copy_options::overwrite_existing);
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(copy.wstring())));
        ASSERT_TRUE(main->Save()); // to the opened file, without a dialog
        std::string expected = Read(source);
        // The example names no output folder; saved, it names the window's.
        if (source.filename() == "welcome.qlt") {
            const size_t at = expected.find("<publish_data ");
            ASSERT_NE(at, std::string::npos);
            expected.insert(at + 14,
                "output=\"" + WideToUtf8Lossy(main->GetPublishSettings().OutputFolder().GetFullPath()) + "\" ");
        }
        EXPECT_EQ(Read(copy), expected);
    }
    EXPECT_TRUE(seen.alerts.empty());
    EXPECT_EQ(seen.dialogs.size(), 1u);
}

// A project saved under a name holds that name as the base of its outputs'
// names, the one an open of the file gives them: saved once more, or opened
// and saved, the file is written as it is. A save that fails keeps the
// names the project had.
TEST_F(ProjectFileTest, AProjectSavedUnderANameHoldsItAsTheBaseOfItsOutputsNames)
{
    main->GetPublishSettings().SetUseDefaultNames(true);
    AddText(L"a");
    struct Step {
        const char* what;
        fs::path file;
        std::function<bool()> save;
    };
    const Step steps[] = {
        {"a new project saved", At("Gr\u00fc\u00dfe.qlt"), [&] { return main->Save(); }},
        {"saved under another name", At("Zweite \u00fc.qlt"), [&] { return main->SaveAs(); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        Choose(step.file);
        ASSERT_TRUE(step.save());
        const std::string saved = Read(step.file);
        // As another reader of XML reads them.
        const auto read = [&](const char* path) {
            return qltest::Run(qltest::Scratch(), {"xmllint", "--xpath", path, step.file.string()}).out;
        };
        const std::string base = step.file.stem().string();
        EXPECT_EQ(read("string(//publish_data/@default_base_filename)"), base + "\n");
        EXPECT_EQ(read("string(//publish_data/swf/@filename)"), base + ".swf\n");
        ASSERT_TRUE(main->Save());
        EXPECT_EQ(Read(step.file), saved);
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(step.file.string()))));
        ASSERT_TRUE(main->Save());
        EXPECT_EQ(Read(step.file), saved);
    }
    // Save As onto a name a folder holds.
    fs::create_directories(At("taken.qlt"));
    Choose(At("taken.qlt"));
    Answer(L"OK");
    EXPECT_FALSE(main->SaveAs());
    EXPECT_EQ(main->GetPublishSettings().BaseName(), L"Zweite \u00fc");
    EXPECT_EQ(main->GetPublishSettings().FileName(kPublishSwf), L"Zweite \u00fc.swf");
}

// A shipped example is opened by new users and its publish settings stay
// with every project made after it: it must not carry a folder of the
// machine it was written on (a folder the system empties, say).
TEST_F(ProjectFileTest, TheShippedExamplesNameNoFolderOfThisMachine)
{
    const fs::path examples = fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples";
    const fs::path mine = At("my movies");
    fs::create_directories(mine);
    const std::regex attribute("\\s([a-z_]+)=\"([^\"]*)\"");
    size_t seen_examples = 0;
    for (const auto& entry : fs::directory_iterator(examples)) {
        if (entry.path().extension() != ".qlt")
            continue;
        ++seen_examples;
        SCOPED_TRACE(entry.path().filename().string());
        const std::string text = Read(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), attribute), end; it != end; ++it) {
            const std::string value = (*it)[2];
            const bool names_a_place = value.starts_with("/") || value.starts_with("~") || value.starts_with("$")
                || value.find("file:") != std::string::npos;
            EXPECT_FALSE(names_a_place) << (*it)[1] << "=\"" << value << "\"";
        }
        // Opening it leaves the output folder the user had.
        NewWindow();
        main->GetPublishSettings().SetOutputFolder(Path(mine.wstring()));
        const std::wstring before = main->GetPublishSettings().OutputFolder().GetFullPath();
        ASSERT_TRUE(main->OpenProject(Path(entry.path().wstring())));
        EXPECT_EQ(main->GetPublishSettings().OutputFolder().GetFullPath(), before);
    }
    EXPECT_GE(seen_examples, 1u);
}

// An example that comes with the program opens as an untitled copy: Save
// (Ctrl+S) asks for a name of the user's own, and no save ever writes into
// the program's data, not even one aimed there on purpose.
TEST_F(ProjectFileTest, AnExampleOpensAsAnUntitledCopyAndIsNeverWritten)
{
    // The program's data as installed, in a copy of this test's own.
    std::string data;
    ASSERT_TRUE(GetResourceRoot().GetNativePath(data));
    const fs::path installed = At("installiert \u00fc") / "quillet";
    fs::create_directories(installed.parent_path());
    fs::copy(data, installed, fs::copy_options::recursive);
    apptest::ScopedEnv root("QUILLET_RESOURCE_DIR", installed.string());
    const fs::path example = installed / "examples" / "welcome.qlt";
    const std::string shipped = Read(example);
    const auto open_example = [&] {
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(example.string()))));
        EXPECT_GT(main->GetDocument().ItemCount(), 0);
        EXPECT_TRUE(ProjectPath().empty());
        EXPECT_EQ(Title(), L"Quillet: Untitled");
    };

    open_example();
    const int32_t items = main->GetDocument().ItemCount();
    AddText(L"Mine");
    Choose(At("mine.qlt"));
    EXPECT_TRUE(main->OnCommand(Code("save"), nullptr));
    ASSERT_EQ(seen.dialogs.size(), 1u);
    EXPECT_EQ(seen.dialogs[0].kind, FileChooserKind::Save);
    EXPECT_EQ(seen.dialogs[0].save_name, L"welcome.qlt");
    EXPECT_NE(Read(At("mine.qlt")).find("txt=\"Mine\""), std::string::npos);
    EXPECT_EQ(ProjectPath(), Utf8ToWide(At("mine.qlt").string()));
    // Saved again, the copy goes to its own file without a dialog.
    EXPECT_TRUE(main->OnCommand(Code("save"), nullptr));
    EXPECT_EQ(seen.dialogs.size(), 1u);
    EXPECT_TRUE(seen.alerts.empty());

    // Aimed at the example itself, or at a new name beside it: refused with
    // the reason, and nothing there changes.
    for (const char* name : {"welcome.qlt", "another.qlt"}) {
        SCOPED_TRACE(name);
        open_example();
        AddText(L"Mine");
        seen = Seen();
        Choose(example.parent_path() / name);
        Answer(L"OK");
        EXPECT_FALSE(main->SaveAs());
        ASSERT_EQ(seen.alerts.size(), 1u);
        EXPECT_EQ(seen.alerts[0],
            L"The files that come with Quillet, its examples among them, are kept as they were shipped. Save the "
            L"project in a folder of your own.\n"
                + Utf8ToWide((example.parent_path() / name).string()));
        EXPECT_TRUE(ProjectPath().empty());
    }
    EXPECT_FALSE(fs::exists(example.parent_path() / "another.qlt"));
    EXPECT_EQ(Read(example), shipped);

    // The next start shows the example as it was shipped.
    open_example();
    EXPECT_EQ(main->GetDocument().ItemCount(), items);
    EXPECT_FALSE(main->IsModified());
}

// The example reached through a link, to a folder of the data or to the
// data itself, is the example all the same: it opens as an untitled copy,
// Ctrl+S asks for a name, and a save aimed at it through the link is
// refused. Nothing is ever written there.
TEST_F(ProjectFileTest, AnExampleOpenedThroughALinkIsAnUntitledCopyAndIsNeverWritten)
{
    std::string data;
    ASSERT_TRUE(GetResourceRoot().GetNativePath(data));
    const fs::path installed = At("installiert \u00fc") / "quillet";
    fs::create_directories(installed.parent_path());
    fs::copy(data, installed, fs::copy_options::recursive);
    const fs::path example = installed / "examples" / "welcome.qlt";
    const std::string shipped = Read(example);
    // A link to the examples' folder, and one to the data folder itself.
    const fs::path examples_link = At("Beispiele \u00fc");
    fs::create_directory_symlink(installed / "examples", examples_link);
    const fs::path data_link = At("Daten \u00fc");
    fs::create_directory_symlink(installed, data_link);
    struct Case {
        const char* what;
        fs::path data; // the program's data as it is told
        fs::path opened;
    } cases[] = {
        {"through a link to the examples' folder", installed, examples_link / "welcome.qlt"},
        {"through a link to the data folder", installed, data_link / "examples" / "welcome.qlt"},
        {"from the data that is itself told through a link", data_link, example},
        {"through a link, from the data told through another", data_link, examples_link / "welcome.qlt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case meets the example as shipped, whatever the one before did.
        qltest::WriteAll(example, shipped);
        apptest::ScopedEnv root("QUILLET_RESOURCE_DIR", c.data.string());
        NewWindow();
        seen = Seen();
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(c.opened.string()))));
        EXPECT_TRUE(ProjectPath().empty());
        EXPECT_EQ(Title(), L"Quillet: Untitled");
        AddText(L"Mine");
        // Ctrl+S asks for a name; cancelled, nothing is written.
        Choose({});
        EXPECT_TRUE(main->OnCommand(Code("save"), nullptr));
        EXPECT_EQ(seen.dialogs.size(), 1u);
        if (!seen.dialogs.empty())
            EXPECT_EQ(seen.dialogs[0].save_name, L"welcome.qlt");
        EXPECT_EQ(Read(example), shipped);
        // Aimed at the example through the link: refused.
        Answer(L"OK");
        EXPECT_FALSE(main->SaveProject(Path(Utf8ToWide(c.opened.string()))));
        EXPECT_EQ(seen.alerts.size(), 1u);
        EXPECT_EQ(Read(example), shipped);
        EXPECT_TRUE(fs::is_symlink(examples_link));
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
    }
}

TEST_F(ProjectFileTest, OpenAndSaveCases)
{
    const fs::path folder = At("p");
    fs::create_directories(folder);
    const fs::path a = folder / "a.qlt";
    auto write = [&](const fs::path& file, const std::string& text) { qltest::WriteAll(file, text); };
    const std::string project_head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n";
    const std::string a_project = project_head
        + "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
          "<text_data width=\"400\" height=\"300\"></text_data>\n"
          "</quillet>\n</xml>\n";

    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<std::wstring> alerts; // texts, in order
        size_t dialogs;
        std::wstring title; // after "Quillet: "
        std::wstring project_path;
    };
    const std::wstring full_a = Path(a.wstring()).GetFullPath();
    Case cases[] = {
        {"a file whose first element is the project element itself",
            [&] {
                write(a, "<quillet version_major=\"1\"><text_data width=\"400\"/></quillet>");
                AddText(L"kept?");
                Answer(L"Don't Save");
                Answer(L"OK");
                Choose(a);
                EXPECT_FALSE(main->Open());
                EXPECT_EQ(main->GetDocument().ItemCount(), 0);
                EXPECT_EQ(main->GetDocument().width, 320);
                // Untitled again: Save asks for a name.
                Choose({});
                EXPECT_FALSE(main->Save());
            },
            {L"Save changes before closing?", Text(102)}, 2, L"Untitled", L""},
        {"an unknown element beside the document, a higher version",
            [&] {
                write(a,
                    project_head
                        + "<quillet version_major=\"2\" version_minor=\"0\" platform=\"linux\">\n"
                          "<future_data x=\"1\"/><text_data width=\"400\" height=\"300\"></text_data>\n"
                          "</quillet>\n</xml>\n");
                Choose(a);
                EXPECT_TRUE(main->Open());
                EXPECT_EQ(main->GetDocument().width, 400);
                EXPECT_EQ(main->GetPublishSettings().BaseName(), L"a");
            },
            {}, 1, full_a, full_a},
        {"a missing file changes nothing",
            [&] {
                AddText(L"stays");
                Answer(L"OK");
                EXPECT_FALSE(main->OpenProject(Path((folder / "gone.qlt").wstring())));
                EXPECT_EQ(main->GetDocument().ItemCount(), 1);
            },
            {Text(121)}, 0, L"Untitled", L""},
        {"a file that is no XML changes nothing",
            [&] {
                write(a, "<quillet");
                AddText(L"stays");
                Answer(L"OK");
                EXPECT_FALSE(main->OpenProject(Path(a.wstring())));
                EXPECT_EQ(main->GetDocument().ItemCount(), 1);
            },
            {Text(101)}, 0, L"Untitled", L""},
        {"a folder, a device, a pipe and a \"._\" file are not read",
            [&] {
                const fs::path pipe = folder / "pipe.qlt";
                ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                write(folder / "._a.qlt", a_project);
                for (const fs::path& p : {folder, fs::path("/dev/zero"), pipe, folder / "._a.qlt"}) {
                    Answer(L"OK");
                    EXPECT_FALSE(main->OpenProject(Path(p.wstring())));
                }
            },
            // The folder's alert says why in the system's words.
            {Text(101) + L"\nA folder has that name.", Text(101), Text(101), Text(101)}, 0, L"Untitled", L""},
        {"save of a new project asks for a name, save after open does not",
            [&] {
                Choose(folder / "new.qlt");
                EXPECT_TRUE(main->Save());
                EXPECT_TRUE(fs::exists(folder / "new.qlt"));
                write(a, a_project);
                EXPECT_TRUE(main->OpenProject(Path(a.wstring())));
                AddText(L"more");
                EXPECT_TRUE(main->Save());
                EXPECT_NE(Read(a).find("<text_item "), std::string::npos);
            },
            {}, 1, full_a, full_a},
        {"save as proposes the opened file's name",
            [&] {
                write(a, a_project);
                EXPECT_TRUE(main->OpenProject(Path(a.wstring())));
                Choose({});
                EXPECT_FALSE(main->SaveAs());
                EXPECT_EQ(seen.dialogs.back().save_name, L"a.qlt");
            },
            {}, 1, full_a, full_a},
        {"open, then Cancel in the question, changes nothing and shows no dialog",
            [&] {
                write(a, a_project);
                AddText(L"stays");
                Answer(L"Cancel");
                EXPECT_TRUE(main->Open());
                EXPECT_EQ(main->GetDocument().ItemCount(), 1);
            },
            {L"Save changes before closing?"}, 0, L"Untitled", L""},
        {"Save in the question saves first, then opens",
            [&] {
                write(a, a_project);
                AddText(L"saved first");
                Answer(L"Save");
                Choose(folder / "first.qlt");
                Choose(a);
                EXPECT_TRUE(main->Open());
                EXPECT_NE(Read(folder / "first.qlt").find("saved first"), std::string::npos);
                EXPECT_EQ(main->GetDocument().ItemCount(), 0);
            },
            {L"Save changes before closing?"}, 2, full_a, full_a},
        {"new after open: untitled, the settings' base name Untitled, nothing asked of an unchanged project",
            [&] {
                write(a, a_project);
                EXPECT_TRUE(main->OpenProject(Path(a.wstring())));
                EXPECT_TRUE(main->New());
                EXPECT_EQ(main->GetPublishSettings().BaseName(), L"Untitled");
                EXPECT_EQ(main->GetDocument().width, 320);
            },
            {}, 0, L"Untitled", L""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        fs::remove_all(folder, ec);
        fs::create_directories(folder);
        NewWindow();
        seen = Seen();
        c.act();
        EXPECT_EQ(seen.alerts, c.alerts);
        EXPECT_EQ(seen.dialogs.size(), c.dialogs);
        EXPECT_EQ(Title(), L"Quillet: " + c.title);
        EXPECT_EQ(ProjectPath(), c.project_path);
        EXPECT_EQ(Headless().Pending(), 0u);
    }
}

TEST_F(ProjectFileTest, TheDialogsOfferProjectFilesThenAllFiles)
{
    Choose({});
    main->Open();
    Choose({});
    main->Save();
    ASSERT_EQ(seen.dialogs.size(), 2u);
    EXPECT_EQ(seen.dialogs[0].kind, FileChooserKind::Open);
    EXPECT_EQ(seen.dialogs[1].kind, FileChooserKind::Save);
    EXPECT_EQ(seen.dialogs[1].save_name, L"Untitled.qlt");
    // A name typed without ".qlt" is saved with it, so that Open lists it.
    EXPECT_EQ(seen.dialogs[1].default_suffix, L"qlt");
    EXPECT_EQ(seen.dialogs[0].default_suffix, L"");
    for (const FileChooserRequest& r : seen.dialogs)
        EXPECT_EQ(r.formats, (std::vector<std::wstring>{L"Quillet Project", L"All Files"}));
}

TEST_F(ProjectFileTest, ASaveThatCannotBeMadeKeepsTheOldFileAndTheProjectPath)
{
    const fs::path folder = At("ro");
    fs::create_directories(folder / "taken.qlt");
    Choose(folder / "a.qlt");
    ASSERT_TRUE(main->Save());
    const std::string old = Read(folder / "a.qlt");
    const std::wstring path = ProjectPath();
    AddText(L"not saved");

    // Save As onto a name a folder holds.
    Choose(folder / "taken.qlt");
    Answer(L"OK");
    EXPECT_FALSE(main->SaveAs());
    // Save into a folder that may not be written (the superuser may).
    const bool bound = geteuid() != 0;
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    if (bound) {
        Answer(L"OK");
        EXPECT_FALSE(main->Save());
    }
    fs::permissions(folder, fs::perms::owner_all);
    // A name longer than a file system takes.
    Choose(folder / (std::string(300, 'n') + ".qlt"));
    Answer(L"OK");
    EXPECT_FALSE(main->SaveAs());
    // Each alert names the file and ends with the system's reason in plain
    // words.
    auto full = [](const fs::path& file) { return Path(file.wstring()).GetFullPath(); };
    std::vector<std::wstring> expected{Text(103) + L"\n" + full(folder / "taken.qlt") + L"\nA folder has that name."};
    if (bound)
        expected.push_back(
            Text(103) + L"\n" + full(folder / "a.qlt") + L"\nYou do not have permission to use this file or folder.");
    expected.push_back(
        Text(103) + L"\n" + full(folder / (std::string(300, 'n') + ".qlt")) + L"\nThe name is too long.");
    EXPECT_EQ(seen.alerts, expected);
    EXPECT_EQ(Read(folder / "a.qlt"), old);
    EXPECT_TRUE(fs::is_directory(folder / "taken.qlt"));
    EXPECT_EQ(ProjectPath(), path);
    EXPECT_EQ(Title(), L"Quillet: " + path);
}

TEST_F(ProjectFileTest, AFailedSaveKeepsTheOldFileWhenTheWriteFails)
{
    // Text the file's encoding cannot carry fails the write itself, after the
    // file was opened: the old file and the project path stay.
    Choose(At("a.qlt"));
    ASSERT_TRUE(main->Save());
    const std::string old = Read(At("a.qlt"));
    AddText(std::wstring(1, wchar_t(0xD800)));
    Answer(L"OK");
    EXPECT_FALSE(main->Save());
    EXPECT_EQ(seen.alerts, (std::vector<std::wstring>{Text(103) + L"\n" + ProjectPath()}));
    EXPECT_EQ(Read(At("a.qlt")), old);
    EXPECT_EQ(ProjectPath(), Path(At("a.qlt").wstring()).GetFullPath());
}

} // namespace

namespace {

TEST_F(ProjectFileTest, HostileProjectFilesOpenWithDefaultsOrAreRefused)
{
    const std::string head = "<xml version=\"1.0\" encoding=\"UTF-8\">\n<quillet version_major=\"1\">\n";
    const std::string tail = "</quillet>\n</xml>\n";
    std::string many = "<text_data><text_items>";
    for (int i = 0; i < 10000; ++i)
        many += "<text_item txt=\"x\" font_size=\"12\"><text_fx name=\"[None]\"/></text_item>";
    many += "</text_items></text_data>\n";
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<text_data>";
    struct Case {
        const char* what;
        std::string text;
        bool opens;
    } cases[] = {
        {"huge numbers",
            head
                + "<text_data width=\"99999999999999999999\" height=\"-5\" fps=\"1e308\"><text_items>"
                  "<text_item txt=\"a\" font_size=\"4294967297\" x=\"-99999999999\" start_time=\"1e300\">"
                  "<text_fx name=\"[None]\" speed=\"-1\"/></text_item></text_items></text_data>\n"
                + tail,
            true},
        {"ten thousand items", head + many + tail, true},
        {"invalid UTF-8",
            head + "<text_data><text_items><text_item txt=\"\xff\xfe\xc0\x80\"/></text_items></text_data>\n" + tail,
            true},
        {"deep nesting", head + deep, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        seen = Seen();
        qltest::WriteAll(At("hostile.qlt"), c.text);
        if (!c.opens)
            Answer(L"OK");
        EXPECT_EQ(main->OpenProject(Path(At("hostile.qlt").wstring())), c.opens);
        const text_data& document = main->GetDocument();
        EXPECT_GE(document.width, text_data::MinWidth());
        EXPECT_LE(document.width, text_data::MaxWidth());
        EXPECT_EQ(Headless().Pending(), 0u);
    }
}

} // namespace

namespace {

// Whether New, Quit or opening a recent project asks to save: only after an
// edit that changes what the project file keeps.
TEST_F(ProjectFileTest, OnlyAChangedProjectAsksToBeSaved)
{
    const fs::path welcome = At("welcome.qlt");
    fs::copy_file(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", welcome);
    const fs::path other = At("other.qlt");
    const std::wstring kSaveChanges = L"Save changes before closing?";
    const std::wstring kQuitQuestion = L"Do you want to save the project before quitting?";
    enum class Then { kNew, kQuit, kOpenRecent };
    struct Case {
        const char* what;
        std::function<void()> before;
        Then then;
        bool asks;
    };
    auto open = [&](const fs::path& file) { ASSERT_TRUE(main->OpenProject(Path(file.wstring()))); };
    Case cases[] = {
        {"a new window", [] {}, Then::kNew, false},
        {"the untouched welcome example, then New", [&] { open(welcome); }, Then::kNew, false},
        {"the welcome example, then Quit", [&] { open(welcome); }, Then::kQuit, false},
        {"the welcome example, then a recent project", [&] { open(welcome); }, Then::kOpenRecent, false},
        {"a text selected and shown",
            [&] {
                open(welcome);
                ASSERT_TRUE(main->GetTextPane().GetList().SelectItem(1, true));
                main->GetTextPane().ShowSelected();
            },
            Then::kNew, false},
        {"both palettes shown",
            [&] {
                open(welcome);
                main->ShowEffectPalette();
                main->ShowPropertiesPalette();
            },
            Then::kQuit, false},
        {"a preview built",
            [&] {
                open(welcome);
                ASSERT_TRUE(main->BuildPreview(main->GetPreviewPath(), -1, false));
            },
            Then::kNew, false},
        {"a text added", [&] { AddText(L"new"); }, Then::kNew, true},
        {"the welcome example resized",
            [&] {
                open(welcome);
                main->GetDocument().SetSize(400, 300);
            },
            Then::kQuit, true},
        {"a publish setting changed",
            [&] {
                open(welcome);
                main->GetPublishSettings().SetPublishHtml(true);
            },
            Then::kOpenRecent, true},
        {"a change, then saved",
            [&] {
                open(welcome);
                AddText(L"saved");
                ASSERT_TRUE(main->Save());
            },
            Then::kQuit, false},
        {"a change saved under a new name",
            [&] {
                AddText(L"saved");
                Choose(At("named.qlt"));
                ASSERT_TRUE(main->SaveAs());
            },
            Then::kNew, false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::copy_file(welcome, other, fs::copy_options::overwrite_existing);
        NewWindow();
        c.before();
        seen = Seen();
        // A question, when one comes, is answered with Cancel.
        Answer(L"Cancel");
        switch (c.then) {
        case Then::kNew: main->New(); break;
        case Then::kQuit: main->Quit(); break;
        case Then::kOpenRecent: {
            const Path recent(other.wstring());
            main->OnOpenFile(&recent);
            break;
        }
        }
        const std::wstring question = c.then == Then::kQuit ? kQuitQuestion : kSaveChanges;
        EXPECT_EQ(seen.alerts, c.asks ? std::vector<std::wstring>{question} : std::vector<std::wstring>{});
        Headless().Clear();
    }
}

} // namespace

TEST_F(ProjectFileTest, OpeningShowsTheTextListOnceHoweverManyTextsItHolds)
{
    // Opening a project costs one showing of the text list (and of each pane)
    // whether it holds ten texts or a thousand: the list is filled whole and
    // shown once, never again for every row it already holds.
    const auto project = [](int texts) {
        std::string xml = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                          "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                          "<text_data width=\"550\" height=\"400\" fps=\"12\"><text_items>\n";
        for (int i = 0; i < texts; ++i)
            xml += "<text_item txt=\"Text " + std::to_string(i) + "\" start_time=\"0\" duration=\"1000\" />\n";
        return xml + "</text_items></text_data>\n</quillet>\n</xml>\n";
    };
    std::vector<int> shown;
    for (const int texts : {10, 1000}) {
        SCOPED_TRACE(texts);
        const fs::path file = At("texts-" + std::to_string(texts) + ".qlt");
        qltest::WriteAll(file, project(texts));
        NewWindow();
        const int before = main->GetTextPane().GetList().RefreshCount();
        ASSERT_TRUE(main->OpenProject(Path(file.wstring())));
        const ListView& opened = main->GetTextPane().GetList();
        ASSERT_EQ(opened.GetItemCount(), texts);
        EXPECT_EQ(opened.CellText(uint32_t(texts), 1), L"Text " + std::to_wstring(texts - 1));
        shown.push_back(opened.RefreshCount() - before);
    }
    EXPECT_EQ(shown[0], shown[1]);
    EXPECT_LE(shown[1], 4);
    EXPECT_TRUE(seen.alerts.empty());
}
namespace {

// Open, export and publish failures end with the system's reason, in plain
// words, when the system gave one; a failure that is no system's says no
// more than before.
TEST_F(ProjectFileTest, OpenExportAndPublishFailuresEndWithTheSystemsReason)
{
    const bool bound = geteuid() != 0; // the superuser may read and write anything
    qltest::WriteAll(At("plain.txt"), "not a project");
    fs::create_directories(At("folder.qlt"));
    fs::create_directories(At("taken.swf"));
    fs::create_directories(At("taken.fla"));
    fs::create_directories(At("out"));
    fs::create_directories(At("locked"));
    qltest::WriteAll(At("locked/secret.qlt"), "<xml/>");
    const std::string long_name(300, 'n');
    const std::wstring kFolder = L"\nA folder has that name.";
    const std::wstring kNotFolder = L"\nA part of the path is not a folder.";
    const std::wstring kTooLong = L"\nThe name is too long.";
    const std::wstring kMissing = L"\nThe file or folder does not exist.";
    const std::wstring kDenied = L"\nYou do not have permission to use this file or folder.";
    auto open = [this](const fs::path& file) { main->OpenProject(Path(file.wstring())); };
    auto export_swf = [this](const fs::path& file) {
        Choose(file);
        main->ExportSwf();
    };
    auto export_fla = [this](const fs::path& file) {
        Choose(file);
        main->ExportFla();
    };
    auto publish = [this](const fs::path& folder) {
        publish_data& settings = main->GetPublishSettings();
        settings.SetOutputFolder(Path(folder.wstring()));
        settings.SetPublishSwf(true);
        main->Publish();
    };
    const std::wstring kSwfExport = L"The movie could not be exported. ";
    const std::wstring kFlaExport = L"The FLA document could not be exported.";
    struct Case {
        const char* what;
        std::function<void()> act;
        std::wstring starts, ends; // the alert's text
        bool only_bound = false;
    } cases[] = {
        {"open a folder", [&] { open(At("folder.qlt")); }, Text(101), kFolder},
        {"open below a file", [&] { open(At("plain.txt") / "a.qlt"); }, Text(121), kNotFolder},
        {"open a name too long", [&] { open(At(long_name + ".qlt")); }, Text(121), kTooLong},
        {"open a missing file: its text says it", [&] { open(At("missing.qlt")); }, Text(121), L"moved or deleted."},
        {"open no XML: no system's reason", [&] { open(At("plain.txt")); }, Text(101), L"readable XML file."},
        {"open an unreadable file", [&] { open(At("locked/secret.qlt")); }, Text(101), kDenied, true},
        {"export a movie onto a folder", [&] { export_swf(At("taken.swf")); }, kSwfExport, kFolder},
        {"export a movie into a missing folder", [&] { export_swf(At("gone") / "a.swf"); }, kSwfExport, kMissing},
        {"export a movie under a name too long", [&] { export_swf(At(long_name + ".swf")); }, kSwfExport, kTooLong},
        {"export an FLA onto a folder", [&] { export_fla(At("taken.fla")); }, kFlaExport, kFolder},
        {"export an FLA under a name too long", [&] { export_fla(At(long_name + ".fla")); }, kFlaExport, kTooLong},
        {"export into a folder that may not be written", [&] { export_swf(At("locked") / "a.swf"); }, kSwfExport,
            kDenied, true},
        {"publish into a file", [&] { publish(At("plain.txt")); }, Text(8021), kNotFolder},
        {"publish below a file", [&] { publish(At("plain.txt") / "out"); }, Text(8021), kNotFolder},
        {"publish into a name too long", [&] { publish(At(long_name)); }, Text(8021), kTooLong},
        {"publish into a missing folder: its text says it", [&] { publish(At("gone")); }, Text(8021),
            L"publish settings."},
        {"publish into a folder that may not be written", [&] { publish(At("locked")); },
            L"The SWF movie could not be published.", kDenied, true},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.only_bound && !bound)
            continue;
        NewWindow();
        AddText(L"Hello");
        seen = Seen();
        fs::permissions(At("locked/secret.qlt"), fs::perms::none);
        fs::permissions(At("locked"), fs::perms::owner_read | fs::perms::owner_exec);
        Answer(L"OK");
        c.act();
        fs::permissions(At("locked"), fs::perms::owner_all);
        fs::permissions(At("locked/secret.qlt"), fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_EQ(seen.alerts.size(), 1u);
        const std::wstring& alert = seen.alerts.front();
        EXPECT_TRUE(alert.starts_with(c.starts)) << WideToUtf8Lossy(alert);
        EXPECT_TRUE(alert.ends_with(c.ends)) << WideToUtf8Lossy(alert);
        // The reason is the last line, and only once.
        if (c.ends.starts_with(L"\n")) {
            EXPECT_EQ(alert.find(c.ends), alert.size() - c.ends.size());
        }
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
    }
    EXPECT_FALSE(fs::exists(At("gone")));
}

// The end of a publish run tells the user where the files went, or, when a
// component is missing, where to set the folder it is looked for in.
TEST_F(ProjectFileTest, APublishRunSaysWhereTheFilesWentOrWhereToSetTheComponents)
{
    const fs::path out = At("out");
    fs::create_directories(out);
    struct Case {
        const char* what;
        PublishOutput output;
        std::wstring starts, ends; // the alert's text
    } cases[] = {
        {"a movie", kPublishSwf, L"Every selected format was published to ", Path(out.wstring()).GetFullPath()},
        {"a Windows projector without its player", kPublishWinProjector,
            L"The Windows projector could not be published.\nThe Windows player was not found",
            L"\nThe components folder is chosen in Preferences \u2192 Components."},
        {"a screen saver without its template", kPublishScreenSaver,
            L"The screen saver could not be published.\nThe screen saver template was not found",
            L"\nThe components folder is chosen in Preferences \u2192 Components."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewWindow();
        AddText(L"Hello");
        seen = Seen();
        publish_data& settings = main->GetPublishSettings();
        settings.SetOutputFolder(Path(out.wstring()));
        settings.SetPublish(c.output, true);
        Answer(L"OK");
        main->Publish();
        ASSERT_EQ(seen.alerts.size(), 1u);
        const std::wstring& alert = seen.alerts.front();
        EXPECT_TRUE(alert.starts_with(c.starts)) << WideToUtf8Lossy(alert);
        EXPECT_TRUE(alert.ends_with(c.ends)) << WideToUtf8Lossy(alert);
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
    }
    EXPECT_TRUE(fs::exists(out / "Untitled.swf"));
}

namespace {

// The sizes of the page's OBJECT and EMBED elements, as an HTML parser of
// its own reads them: "640x480 640x480".
std::string PageSizes(const fs::path& page)
{
    const qttest::RunResult r = qttest::Run({"xmllint", "--html", "--xpath",
        "concat(//object/@width,'x',//object/@height,' ',//embed/@width,'x',//embed/@height)", page.string()});
    EXPECT_EQ(r.status, 0) << "xmllint could not read " << page;
    return r.out.substr(0, r.out.find('\n'));
}

// The width and height of the QuickTime movie's track header as ExifTool
// reads them: "640x480". ExifTool does not expand the compressed header of a
// flattened movie, so the movies here are not flattened.
std::string TrackSize(const fs::path& movie)
{
    const qttest::RunResult r
        = qttest::Run({"exiftool", "-n", "-p", "${Track1:ImageWidth}x${Track1:ImageHeight}", movie.string()});
    EXPECT_EQ(r.status, 0) << "exiftool could not read " << movie;
    return r.out.substr(0, r.out.find('\n'));
}

} // namespace

// The page and the QuickTime movie match the movie by default. A stage
// changed in the Document tab is their size at the next publish, with no
// visit to the publish settings, and so it is after the project is saved
// and opened again; a project that holds the sizes of an older stage beside
// a matching page and movie publishes at its stage's size, opens without
// the mark of a change and saves that size. A size of the user's own stays.
TEST_F(ProjectFileTest, APageAndAQuickTimeMovieThatMatchTheMovieTakeTheStagesSizeAtEveryPublish)
{
    const fs::path out = At("Ausgabe \u00fc");
    fs::create_directories(out);
    // Publishes the movie, the page and the QuickTime movie; the sizes the
    // page and the QuickTime movie got.
    const auto publish = [&] {
        fs::remove_all(out);
        fs::create_directories(out);
        const std::vector<std::wstring> told
            = apptest::AlertsAnsweredOK([&] { main->OnCommand(Code("mPub"), nullptr); });
        EXPECT_EQ(told.size(), 1u);
        EXPECT_TRUE(!told.empty() && told[0].find(L"Every selected format was published") != std::wstring::npos)
            << WideToUtf8Lossy(told.empty() ? L"" : told[0]);
        return PageSizes(out / "Untitled.html") + " " + TrackSize(out / "Untitled.mov");
    };
    const auto marked = [&] { return IsWindowModified(*main->GetWindowRefPtr()); };

    {
        SCOPED_TRACE("the stage changed in the Document tab");
        AddText(L"Gr\u00fc\u00dfe");
        publish_data& settings = main->GetPublishSettings();
        settings.SetOutputFolder(Path(Utf8ToWide(out.string())));
        for (PublishOutput output : {kPublishSwf, kPublishHtml, kPublishQuickTime})
            settings.SetPublish(output, true);
        settings.quicktime.flatten_movie = false;
        main->GetTabControl().SelectTab(1, true);
        for (const auto& [code, size] : {std::pair{"eWid", L"640"}, std::pair{"eHei", L"480"}}) {
            ControlRef field = apptest::MainControl(*main, code, MainWindow::kDocumentPane);
            ClickControl(field);
            SetEditSelection(field, 0, 32767);
            TypeText(field, size);
            PressKey(field, U'\t');
        }
        EXPECT_TRUE(marked());
        EXPECT_EQ(publish(), "640x480 640x480 640x480");
        Choose(At("B\u00fchne.qlt"));
        ASSERT_TRUE(main->SaveAs());
        EXPECT_FALSE(marked());
        for (const char* element : {"html_swf", "quicktime_swf"}) {
            EXPECT_EQ(apptest::SavedAttribute(At("B\u00fchne.qlt"), element, "width"), "640") << element;
            EXPECT_EQ(apptest::SavedAttribute(At("B\u00fchne.qlt"), element, "height"), "480") << element;
        }
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(At("B\u00fchne.qlt").string()))));
        EXPECT_FALSE(marked());
        EXPECT_EQ(publish(), "640x480 640x480 640x480");
    }

    // Projects of a 640 x 480 stage whose settings hold other sizes.
    const struct {
        const char* what;
        std::string html, quicktime; // the attributes of html_swf and quicktime_swf
        std::string published; // the page's sizes, then the QuickTime movie's
        std::string saved; // the width saved in html_swf, then in quicktime_swf
    } stored[] = {
        {"the movie's size beside the size of an older stage",
            "orig_width=\"640\" orig_height=\"480\" width=\"400\" height=\"260\" dimension_type=\"matchmovie\"",
            "swf_width=\"640\" swf_height=\"480\" width=\"400\" height=\"260\" match_movie_dimensions=\"true\"",
            "640x480 640x480 640x480", "640 640"},
        {"only the sizes of an older stage",
            "orig_width=\"400\" orig_height=\"260\" width=\"400\" height=\"260\" dimension_type=\"matchmovie\"",
            "swf_width=\"400\" swf_height=\"260\" width=\"400\" height=\"260\" match_movie_dimensions=\"true\"",
            "640x480 640x480 640x480", "640 640"},
        {"sizes of the user's own",
            "orig_width=\"640\" orig_height=\"480\" width=\"400\" height=\"260\" dimension_type=\"pixels\"",
            "swf_width=\"640\" swf_height=\"480\" width=\"400\" height=\"260\" match_movie_dimensions=\"false\"",
            "400x260 400x260 400x260", "400 400"},
        {"a page in per cent",
            "orig_width=\"640\" orig_height=\"480\" width=\"100\" height=\"50\" dimension_type=\"percent\"",
            "swf_width=\"400\" swf_height=\"260\" width=\"400\" height=\"260\" match_movie_dimensions=\"true\"",
            "100%x50% 100%x50% 640x480", "100 640"},
    };
    for (const auto& c : stored) {
        SCOPED_TRACE(c.what);
        const fs::path file = At("Alt \u00fc.qlt");
        qltest::WriteAll(file,
            "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
            "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
            "<text_data width=\"640\" height=\"480\"></text_data>\n"
            "<publish_data output=\""
                + out.string()
                + "\"><swf publish=\"true\" filename=\"Untitled.swf\" />"
                  "<html publish=\"true\" filename=\"Untitled.html\"><html_swf "
                + c.html
                + " /></html>"
                  "<quicktime_mov publish=\"true\" filename=\"Untitled.mov\"><quicktime_swf "
                + c.quicktime + " flatten_movie=\"false\" /></quicktime_mov></publish_data>\n</quillet>\n</xml>\n");
        NewWindow();
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide(file.string()))));
        EXPECT_FALSE(marked());
        EXPECT_FALSE(main->IsModified());
        EXPECT_EQ(publish(), c.published);
        ASSERT_TRUE(main->Save());
        EXPECT_EQ(apptest::SavedAttribute(file, "html_swf", "width") + " "
                + apptest::SavedAttribute(file, "quicktime_swf", "width"),
            c.saved);
    }
}

// Every output is named after the project's whole name: only the project's
// own extension goes, and a file opened without it keeps every dot.
TEST_F(ProjectFileTest, OutputsAreNamedAfterTheWholeProjectName)
{
    const std::string project = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                                "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                                "<text_data width=\"400\" height=\"300\"></text_data>\n"
                                "</quillet>\n</xml>\n";
    const struct {
        const char* file;
        const char* base;
    } cases[] = {
        {"Intro v1.2.qlt", "Intro v1.2"},
        {"Intro v1.2", "Intro v1.2"},
        {"a.b.c.qlt", "a.b.c"},
        {"a.b.c", "a.b.c"},
        {"Grüße.qlt", "Grüße"},
        {"Grüße.QLT", "Grüße"},
        {"Grüße.txt", "Grüße.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        NewWindow();
        const fs::path folder = At("projects");
        const fs::path out = At("out");
        fs::remove_all(out);
        fs::create_directories(folder);
        fs::create_directories(out);
        qltest::WriteAll(folder / c.file, project);
        ASSERT_TRUE(main->OpenProject(Path(Utf8ToWide((folder / c.file).string()))));
        publish_data& settings = main->GetPublishSettings();
        const std::wstring base = Utf8ToWide(c.base);
        EXPECT_EQ(settings.BaseName(), base);
        settings.SetUseDefaultNames(true);
        const std::pair<PublishOutput, std::wstring> names[]
            = {{kPublishSwf, base + L".swf"}, {kPublishHtml, base + L".html"}, {kPublishMacProjector, base},
                {kPublishWinProjector, base + L".exe"}, {kPublishQuickTime, base + L".mov"},
                {kPublishScreenSaver, base + L".saver"}, {kPublishInstaller, base + L"_Installer"}};
        for (const auto& [output, name] : names)
            EXPECT_EQ(settings.FileName(output), name) << output;

        // What a run writes carries the same names.
        settings.SetOutputFolder(Path(Utf8ToWide(out.string())));
        settings.SetPublish(kPublishSwf, true);
        settings.SetPublish(kPublishHtml, true);
        seen = Seen();
        Answer(L"OK");
        main->Publish();
        EXPECT_EQ(seen.alerts.size(), 1u);
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(out))
            written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, (std::vector<std::string>{std::string(c.base) + ".html", std::string(c.base) + ".swf"}));
        Headless().Clear();
    }
}

// The save, export and open dialogs start in the project's folder, else the
// last folder used, else the user's Documents folder, else home; an example
// of the application's own is no folder of the user's.
TEST_F(ProjectFileTest, TheDialogsStartInTheProjectsFolderElseTheLastElseDocumentsElseHome)
{
    const fs::path home = At("home");
    fs::create_directories(home / "Dokumente");
    fs::create_directories(home / "work");
    fs::create_directories(home / "movies");
    fs::create_directories(At("config"));
    qltest::WriteAll(At("config") / "user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    apptest::ScopedEnv home_env("HOME", home.string());
    unsetenv("XDG_DOCUMENTS_DIR");
    std::string data;
    ASSERT_TRUE(GetResourceRoot().GetNativePath(data));
    const fs::path example = fs::path(data) / "examples" / "welcome.qlt";
    ASSERT_TRUE(fs::is_regular_file(example));

    struct Step {
        const char* what;
        std::function<void()> act; // runs one dialog
        fs::path started; // where that dialog started
    } steps[] = {
        {"a first save: Documents",
            [&] {
                Choose(home / "work" / "a.qlt");
                ASSERT_TRUE(main->Save());
            },
            home / "Dokumente"},
        {"save as: the project's folder",
            [&] {
                Choose({});
                main->SaveAs();
            },
            home / "work"},
        {"an export: the project's folder",
            [&] {
                Choose(home / "movies" / "a.swf");
                Answer(L"OK");
                ASSERT_TRUE(main->ExportSwf());
            },
            home / "work"},
        {"an untitled project: the last folder used",
            [&] {
                ASSERT_TRUE(main->New());
                Choose({});
                main->ExportFla();
            },
            home / "movies"},
        {"open: the last folder used",
            [&] {
                Choose({});
                main->Open();
            },
            home / "movies"},
        {"an example: the last folder used",
            [&] {
                ASSERT_TRUE(main->OpenProject(Path(example.wstring())));
                Choose({});
                main->SaveAs();
            },
            home / "movies"},
        {"the last folder gone: Documents",
            [&] {
                fs::remove_all(home / "movies");
                ASSERT_TRUE(main->New());
                Choose({});
                main->SaveAs();
            },
            home / "Dokumente"},
        {"no Documents: home",
            [&] {
                fs::remove_all(home / "Dokumente");
                Choose({});
                main->SaveAs();
            },
            home},
    };
    for (Step& s : steps) {
        SCOPED_TRACE(s.what);
        seen = Seen();
        s.act();
        ASSERT_EQ(seen.dialogs.size(), 1u);
        EXPECT_EQ(seen.dialogs.front().folder, s.started);
        Headless().Clear();
    }
    // The last folder used is kept for the next start.
    EXPECT_EQ(AppSettings::Get().last_folder, Utf8ToWide((home / "movies").string()));
}

} // namespace

namespace {

// The disk refuses a save when its data is flushed, as a full disk, a used
// up quota or a failing device do: every save, export and publish names the
// file and gives that reason, and the old file stays as it was.
TEST_F(ProjectFileTest, EverySaveExportAndPublishGivesTheReasonTheDiskGave)
{
    struct Reason {
        int error;
        const wchar_t* text;
    } const reasons[] = {
        {ENOSPC, L"There is no space left on the disk."},
        {EDQUOT, L"Your disk quota is used up."},
        {EROFS, L"The disk can only be read, not written."},
        {EACCES, L"You do not have permission to use this file or folder."},
        {ENAMETOOLONG, L"The name is too long."},
        {EIO, L"The disk could not be read or written."},
    };
    auto save = [this](const fs::path& file) {
        Choose(file);
        main->SaveAs();
    };
    auto export_swf = [this](const fs::path& file) {
        Choose(file);
        main->ExportSwf();
    };
    auto export_fla = [this](const fs::path& file) {
        Choose(file);
        main->ExportFla();
    };
    auto publish = [this](const fs::path& file, PublishOutput output) {
        publish_data& settings = main->GetPublishSettings();
        settings.SetOutputFolder(Path(file.parent_path().wstring()));
        settings.SetUseDefaultNames(false);
        for (PublishOutput o : {kPublishSwf, kPublishHtml})
            settings.SetPublish(o, o == output);
        settings.SetFileName(output, file.filename().wstring());
        main->Publish();
    };
    struct Action {
        const char* what;
        std::string name;
        std::function<void(const fs::path&)> act;
        bool asks_replace; // the old file is asked about first
    } const actions[] = {
        {"save", "a.qlt", save, false},
        {"export a movie", "a.swf", export_swf, false},
        {"export an FLA document", "a.fla", export_fla, false},
        {"publish a movie", "p.swf", [&](const fs::path& f) { publish(f, kPublishSwf); }, true},
    };
    for (const Reason& reason : reasons) {
        for (const Action& action : actions) {
            SCOPED_TRACE(std::string(action.what) + ", error " + std::to_string(reason.error));
            const fs::path folder = At("disk");
            fs::remove_all(folder);
            fs::create_directories(folder);
            const fs::path file = folder / action.name;
            qltest::WriteAll(file, "old");
            NewWindow();
            AddText(L"Hello");
            seen = Seen();
            if (action.asks_replace)
                Headless().Script([] { ClickControl(FrontButton(L"Replace")); });
            Answer(L"OK");
            SetWriteFaultForTests(reason.error);
            action.act(file);
            SetWriteFaultForTests(0);
            ASSERT_EQ(seen.alerts.size(), 1u);
            const std::wstring& alert = seen.alerts.front();
            const std::wstring ending = L"\n" + Path(file.wstring()).GetFullPath() + L"\n" + reason.text;
            EXPECT_TRUE(alert.ends_with(ending)) << WideToUtf8Lossy(alert);
            EXPECT_EQ(alert.find(reason.text), alert.size() - std::wcslen(reason.text)) << "the reason once";
            EXPECT_EQ(Read(file), "old");
            std::vector<std::string> left;
            for (const auto& entry : fs::directory_iterator(folder))
                left.push_back(entry.path().filename().string());
            EXPECT_EQ(left, std::vector<std::string>{action.name});
            EXPECT_EQ(Headless().Pending(), 0u);
            Headless().Clear();
        }
    }
}

// A project names fonts this computer lacks: opening it says once which
// family shows each of them; the items keep the names, so saving the
// project writes them back as they were.
TEST_F(ProjectFileTest, OpeningAProjectWithMissingFontsSaysOnceWhichFontsShowInstead)
{
    auto item = [](const std::string& text, const std::string& font) {
        return "<text_item txt=\"" + text + "\" fnt_name=\"" + font
            + "\" font_size=\"24\" color=\"0\" x=\"10\" y=\"10\" start_time=\"0\" >\n"
              "<text_fx name=\"[None]\" >\n<text_fx name=\"[None]\" >\n</text_fx>\n</text_fx>\n</text_item>\n";
    };
    auto project = [&](const std::string& items) {
        return qltest::XmlHead() + "<quillet version_major=\"1\">\n<text_data><text_items>\n" + items
            + "</text_items></text_data>\n</quillet>" + qltest::XmlTail();
    };
    qltest::WriteAll(At("missing.qlt"),
        project(item("one", "Quillet Missing Face") + item("two", "DejaVu Sans") + item("three", "Arial")
            + item("four", "quillet missing face")));
    qltest::WriteAll(At("installed.qlt"), project(item("one", "DejaVu Sans") + item("two", "Liberation Serif")));

    Answer(L"OK");
    ASSERT_TRUE(main->OpenProject(Path(At("missing.qlt").wstring())));
    ASSERT_EQ(seen.alerts.size(), 1u);
    const std::wstring& alert = seen.alerts.front();
    // The missing face shows in the family new texts get.
    const std::wstring fallback = text_item::DefaultFont().GetName();
    ASSERT_FALSE(fallback.empty());
    EXPECT_NE(
        alert.find(L"\u201CQuillet Missing Face\u201D is shown in \u201C" + fallback + L"\u201D."), std::wstring::npos)
        << WideToUtf8Lossy(alert);
    EXPECT_NE(alert.find(L"\u201CArial\u201D is shown in \u201CLiberation Sans\u201D."), std::wstring::npos)
        << WideToUtf8Lossy(alert);
    // Each missing name once, whatever its case; an installed one never.
    EXPECT_EQ(alert.find(L"issing"), alert.rfind(L"issing"));
    EXPECT_EQ(alert.find(L"DejaVu Sans\u201D is shown"), std::wstring::npos);
    EXPECT_EQ(Headless().Pending(), 0u);

    // Saved, the names stay the project's own.
    Choose(At("saved.qlt"));
    ASSERT_TRUE(main->SaveAs());
    const std::string saved = Read(At("saved.qlt"));
    for (const char* name :
        {"fnt_name=\"Quillet Missing Face\"", "fnt_name=\"Arial\"", "fnt_name=\"quillet missing face\""})
        EXPECT_NE(saved.find(name), std::string::npos) << name;

    // A project of installed fonts opens without a word.
    seen = Seen();
    ASSERT_TRUE(main->OpenProject(Path(At("installed.qlt").wstring())));
    EXPECT_TRUE(seen.alerts.empty());
    Headless().Clear();
}

} // namespace
