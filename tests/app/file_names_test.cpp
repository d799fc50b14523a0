// Every dialog that hands the program a file or a folder, on the headless
// toolbox, with names beyond ASCII and a name that is not UTF-8 at all,
// under the C locale and UTF-8 ones: a name of any letters reaches the file
// byte for byte, and a name that is no text is refused with a message.
// Nothing ever ends the program.
#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../animation/project_test_support.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "app/prefs_dialog.h"
#include "core/png_image.h"
#include "core/text_encoding.h"
#include "dialog_support.h"
#include "platform/toolbox/file_chooser.h"
#include "ui/menu.h"

using namespace toolbox;
namespace fs = std::filesystem;

namespace {

// Crosses a table of names with a table of dialogs, under each installed locale, giving every case
// a new folder and a new main window. A case queues the file dialog's reply with Choose, then runs
// a command through Act, whose queued steps press buttons and record what alerts say in the shared
// list of messages. The case then compares that list, as a whole, with nothing, a success message
// or the text from Refusal, and checks the paths, settings and files left behind. Replies and
// steps must be queued before the command starts, since the command uses them while it runs.
constexpr int32_t kDocument = 1001, kFormats = 9000, kSaver = 9004, kComponents = 4002;

// The width of 400 shows whether this project was loaded: the open case expects 320, the new
// window's width, to remain after a refusal.
const char kProject[] = "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                        "<quillet version_major=\"1\" version_minor=\"121\" platform=\"mac\">\n"
                        "<text_data width=\"400\" height=\"300\"></text_data>\n"
                        "</quillet>\n</xml>\n";

// The text flag is set by hand, not worked out from the bytes, and picks which outcome each
// dialog's checks expect.
struct Name {
    const char* what;
    std::string bytes; // as the file system holds it
    bool text; // UTF-8 text, which the program takes
};

// The last name is no UTF-8 because byte E9 opens a three-byte sequence and nothing that can
// continue it follows. That stays true with an extension added, as the dot is no continuation byte
// either.
const Name kNames[] = {
    {"German", "Grüße", true},
    {"dash and y with diaeresis", "übung — ÿ", true},
    {"Japanese", "日本語", true},
    {"beyond the first plane", "😀", true},
    {"Latin-1 bytes", "caf\xe9", false},
};

class FileNamesTest : public apptest::DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        ASSERT_TRUE(LoadMenuBar());
        ScriptedChooser().Clear();
    }
    void TearDown() override
    {
        // The window goes before the base class tears down the toolbox, in the reverse order of
        // SetUp. Steps still queued are dropped as well, because those made by Front hold a
        // pointer to this fixture.
        main.reset();
        Headless().Clear();
        ScriptedChooser().Clear();
        DialogTest::TearDown();
    }
    void NewWindow()
    {
        // Without this reset the assignment below would build the new window while the old one
        // still existed, and two main windows would overlap for a moment.
        main.reset();
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        ShowWindow(*main->GetWindowRefPtr());
    }

    // The next file dialog answers with the item: a save dialog with its
    // folder and its name as typed.
    void Choose(const fs::path& item)
    {
        // The item is captured by value: the reply is made when a dialog opens, after Choose has
        // returned.
        ScriptedChooser().Script([item](const FileChooserRequest& request, FileChooserReply* reply) {
            if (request.kind == FileChooserKind::Save) {
                // For "Grüße/Grüße.qlt" the reply is the folder "Grüße" and the typed name
                // "Grüße.qlt". The name passes through wide text, so with the Latin-1 name it is
                // the folder that still carries the raw bytes to the program.
                reply->items = {item.parent_path()};
                reply->save_name = Utf8ToWide(item.filename().string());
            } else {
                reply->items = {item};
            }
            return OSStatus(noErr);
        });
    }
    // A step that answers whatever is in front: an alert with OK, the
    // question about replacing a file with Replace, a dialog with OK. What
    // the alerts and questions said is recorded.
    std::function<void()> Front()
    {
        // The order of the tests matters. Alerts come first because they are recorded with title
        // and message; a question is known by its Replace button; whatever is left, such as a
        // settings dialog, is closed with OK.
        return [this] {
            WindowRef front = FrontWindow();
            ASSERT_NE(front, nullptr);
            AlertInfo info;
            if (GetAlertInfo(front, &info)) {
                told.push_back(info.title + L": " + info.message);
                ClickControl(apptest::FrontButton(L"OK"));
            } else if (ControlRef replace = apptest::FrontButton(L"Replace")) {
                // Each static text of the question adds an entry of its own, so a check that
                // counts the messages also counts these.
                for (auto& c : front->controls)
                    if (c->kind == ControlKind::StaticText)
                        told.push_back(L"Replace: " + c->text);
                ClickControl(replace);
            } else {
                ClickControl(apptest::FrontButton(L"OK"));
            }
        };
    }
    // Runs the action with the steps first, then answers to whatever comes.
    void Act(const std::function<void()>& action, std::vector<std::function<void()>> steps = {})
    {
        // The caller's steps go in front, so they find the dialog still open. In the output folder
        // case the step browses, one Front answers a refusal if there is one, and another closes
        // the settings with OK.
        for (auto& step : steps)
            Headless().Script(std::move(step));
        // Four is an upper limit, not an expected number: answers that were not needed are cleared
        // after the action, so they cannot press buttons in the next one.
        for (int i = 0; i < 4; ++i)
            Headless().Script(Front());
        action();
        Headless().Clear();
    }
    // The array of five takes exactly a four-character code and its terminator; a literal of
    // another length does not compile.
    ControlRef Main(const char (&code)[5], int32_t pane) const
    {
        ControlRef c = nullptr;
        GetControlByID(*main->GetWindowRefPtr(), ControlID{Code(code), pane}, &c);
        return c;
    }
    // The path the program holds for the item, as its text.
    static std::wstring Wide(const fs::path& item) { return Utf8ToWide(item.string()); }

    std::unique_ptr<MainWindow> main;
    // Grows until a case clears it. Comparing the whole list means that an unexpected extra alert
    // fails a case too.
    std::vector<std::wstring> told;
};

// The refusal of a name that is no text names the item, its bytes shown as
// replacement characters.
std::wstring Refusal(const fs::path& item)
{
    return L"Name Not Supported: Quillet can only use files and folders whose names are UTF-8 text. Rename the item "
           L"in a file manager, then choose it again:\n"
        + Utf8ToWide(item.string());
}

TEST_F(FileNamesTest, EveryDialogTakesNamesOfAnyLettersAndRefusesNamesThatAreNoText)
{
    // Gives the document a text that the save check can find again in the written file.
    auto add_text = [this] {
        auto* item = new text_item();
        item->SetText(L"Hallo");
        main->GetDocument().InsertItem(item, 0);
    };
    // Serves Save and Save As alike: the window has no project path yet, so Save has to ask for a
    // name too.
    auto saved = [&](const fs::path& item, bool text, bool (MainWindow::*command)()) {
        add_text();
        Choose(item);
        Act([&] { (main.get()->*command)(); });
        if (!text) {
            EXPECT_EQ(told, std::vector<std::wstring>{Refusal(item)});
            EXPECT_TRUE(main->GetProjectPath().IsEmpty());
            // The folder was made for this case alone, so anything found in it would have been
            // written by the refused command.
            EXPECT_TRUE(fs::is_empty(item.parent_path()));
            return;
        }
        EXPECT_EQ(told, std::vector<std::wstring>{});
        ASSERT_TRUE(fs::is_regular_file(item));
        EXPECT_NE(qltest::ReadText(item).find("txt=\"Hallo\""), std::string::npos);
        std::string native;
        ASSERT_TRUE(main->GetProjectPath().GetNativePath(native));
        // Compares native bytes, which a lossy trip through wide text would have changed.
        EXPECT_EQ(native, item.string());
        EXPECT_EQ((*main->GetWindowRefPtr())->title, L"Quillet: " + Wide(item));
        // The folder is where the next dialog starts.
        EXPECT_EQ(AppSettings::Get().last_folder, Wide(item.parent_path()));
    };
    auto exported = [&](const fs::path& item, bool text, bool (MainWindow::*command)()) {
        add_text();
        Choose(item);
        Act([&] { (main.get()->*command)(); });
        if (!text) {
            EXPECT_EQ(told, std::vector<std::wstring>{Refusal(item)});
            EXPECT_TRUE(fs::is_empty(item.parent_path()));
            return;
        }
        EXPECT_EQ(told, std::vector<std::wstring>{L"Export Complete: The file was exported to " + Wide(item)});
        ASSERT_TRUE(fs::is_regular_file(item));
        EXPECT_GT(fs::file_size(item), 20u);
    };
    // Each dialog chooses an item in a folder of the name: a file of the name
    // with the dialog's extension, or the folder itself. `text` says whether
    // the name is UTF-8.
    struct Dialog {
        const char* what;
        std::function<void(const fs::path& folder, const std::string& name, bool text)> run;
    };
    const Dialog dialogs[] = {
        {"open",
            [&](const fs::path& folder, const std::string& name, bool text) {
                const fs::path item = folder / (name + ".qlt");
                // The file exists under the bad name as well, so a refusal is about the name and
                // not about a missing file.
                qltest::WriteAll(item, kProject);
                Choose(item);
                Act([&] { main->Open(); });
                if (!text) {
                    EXPECT_EQ(told, std::vector<std::wstring>{Refusal(item)});
                    EXPECT_TRUE(main->GetProjectPath().IsEmpty());
                    EXPECT_EQ(main->GetDocument().width, 320);
                    return;
                }
                EXPECT_EQ(told, std::vector<std::wstring>{});
                EXPECT_EQ(main->GetDocument().width, 400);
                std::string native;
                ASSERT_TRUE(main->GetProjectPath().GetNativePath(native));
                EXPECT_EQ(native, item.string());
                EXPECT_EQ((*main->GetWindowRefPtr())->title, L"Quillet: " + Wide(item));
                // The publish name follows the opened project without its extension: "Grüße.qlt"
                // gives "Grüße".
                EXPECT_EQ(main->GetPublishSettings().BaseName(), Wide(name));
            }},
        {"save",
            [&](const fs::path& folder, const std::string& name, bool text) {
                saved(folder / (name + ".qlt"), text, &MainWindow::Save);
            }},
        {"save as",
            [&](const fs::path& folder, const std::string& name, bool text) {
                saved(folder / (name + ".qlt"), text, &MainWindow::SaveAs);
            }},
        {"SWF export",
            [&](const fs::path& folder, const std::string& name, bool text) {
                exported(folder / (name + ".swf"), text, &MainWindow::ExportSwf);
            }},
        {"FLA export",
            [&](const fs::path& folder, const std::string& name, bool text) {
                exported(folder / (name + ".fla"), text, &MainWindow::ExportFla);
            }},
        {"output folder",
            [&](const fs::path& folder, const std::string&, bool text) {
                layout = "IDD_SWF_PUBLISH";
                Choose(folder);
                std::wstring shown;
                // The field is read inside the step, since OK has closed the dialog by the time
                // Act returns.
                Act([&] { main->EditPublishSettings(); }, {[&] {
                    Click("bBrw", kFormats);
                    shown = Text("sPth", kFormats);
                }});
                const std::wstring chosen = Wide(folder);
                if (!text) {
                    EXPECT_EQ(told, std::vector<std::wstring>{Refusal(folder)});
                    EXPECT_NE(shown, chosen);
                    EXPECT_NE(main->GetPublishSettings().OutputFolder().GetFullPath(), chosen);
                    return;
                }
                EXPECT_EQ(told, std::vector<std::wstring>{});
                EXPECT_EQ(shown, chosen);
                EXPECT_EQ(main->GetPublishSettings().OutputFolder().GetFullPath(), chosen);
                // Published there twice: the second run asks before it
                // replaces the movie, naming the file and the folder.
                main->GetPublishSettings().SetPublishSwf(true);
                for (int run = 0; run < 2; ++run) {
                    // Cleared in each run, so the count below covers the second run only: the
                    // question about replacing, and one message more.
                    told.clear();
                    Act([&] { main->Publish(); });
                    ASSERT_TRUE(fs::is_regular_file(folder / "Untitled.swf"));
                }
                ASSERT_EQ(told.size(), 2u);
                EXPECT_EQ(told[0],
                    L"Replace: The item \"Untitled.swf\" in " + Wide(folder) + L" already exists. Replace it?");
            }},
        {"components folder, kept in the preferences",
            [&](const fs::path& folder, const std::string&, bool text) {
                // The settings are shared by all cases, so this one plants its own starting value.
                // After a refusal "/before" must still be there, which tells a folder left alone
                // from one that was emptied.
                AppSettings::Get().publish_components_folder = L"/before";
                layout = "IDD_PREFS";
                Choose(folder);
                std::wstring shown;
                Act([&] { main->EditPreferences(); }, {[&] {
                    ShowTab("tbPf", PrefsDialog::kDialogNumber, 2);
                    Click("bCpf", kComponents);
                    shown = Text("sCpf", kComponents);
                }});
                const std::wstring kept = text ? Wide(folder) : L"/before";
                EXPECT_EQ(told, text ? std::vector<std::wstring>{} : std::vector<std::wstring>{Refusal(folder)});
                EXPECT_EQ(shown, kept);
                EXPECT_EQ(AppSettings::Get().publish_components_folder, kept);
                // The preferences file holds the name's bytes, and the next
                // start reads them back.
                ASSERT_TRUE(AppSettings::Get().Save());
                if (text)
                    EXPECT_NE(qltest::ReadText(SettingsFile()).find(folder.string()), std::string::npos);
                // Drops the values in memory first; otherwise the check after Load could pass
                // without the file having been read.
                AppSettings::ResetToDefaults();
                ASSERT_TRUE(AppSettings::Get().Load());
                EXPECT_EQ(AppSettings::Get().publish_components_folder, kept);
            }},
        {"background picture",
            [&](const fs::path& folder, const std::string& name, bool text) {
                const fs::path image = folder / (name + ".png");
                // A real picture of 8 by 6 pixels, 144 bytes at three a pixel, so that only its
                // name can be the reason for a refusal.
                const std::vector<uint8_t> rgb(8 * 6 * 3, 40);
                std::vector<uint8_t> png;
                ASSERT_TRUE(EncodeRgbPng(rgb.data(), 8, 6, 8 * 3, &png));
                qltest::WriteAll(image, std::string(png.begin(), png.end()));
                main->GetTabControl().SelectTab(1, true);
                ClickControl(Main("cBgi", kDocument));
                Choose(image);
                // The click is the action itself and not a step, because this pane belongs to the
                // main window and no settings dialog has to be opened first.
                Act([&] { ClickControl(Main("bBrw", kDocument)); });
                std::wstring shown;
                GetControlText(Main("sBgp", kDocument), &shown);
                if (!text) {
                    EXPECT_EQ(told, std::vector<std::wstring>{Refusal(image)});
                    EXPECT_NE(shown, Wide(image));
                    return;
                }
                EXPECT_EQ(told, std::vector<std::wstring>{});
                EXPECT_EQ(shown, Wide(image));
                // Until here only the pane's field was checked; the document's own path and use
                // flag are checked after the commit.
                ASSERT_TRUE(main->GetDocumentPane().Commit(&main->GetDocument(), true));
                std::string native;
                ASSERT_TRUE(main->GetDocument().bgimage_src.GetNativePath(native));
                EXPECT_EQ(native, image.string());
                EXPECT_TRUE(main->GetDocument().bgimage_use);
            }},
        {"screen saver extra files",
            [&](const fs::path& folder, const std::string& name, bool text) {
                const fs::path readme = folder / (name + ".txt");
                qltest::WriteAll(readme, "read me");
                layout = "IDD_SWF_PUBLISH";
                Choose(readme);
                std::wstring shown;
                Act([&] { main->EditPublishSettings(); }, {[&] {
                    ShowTab("tbPb", 0, 4);
                    Click("cRed", kSaver);
                    Click("bRed", kSaver);
                    shown = Text("sRed", kSaver);
                }});
                // Read from the window's settings after the dialog has closed, so it shows what
                // was kept and not just what the field displayed.
                const Path& stored = main->GetPublishSettings().saver.installer_readme_src;
                if (!text) {
                    EXPECT_EQ(told, std::vector<std::wstring>{Refusal(readme)});
                    EXPECT_NE(shown, Wide(readme));
                    EXPECT_TRUE(stored.IsEmpty());
                    return;
                }
                EXPECT_EQ(told, std::vector<std::wstring>{});
                EXPECT_EQ(shown, Wide(readme));
                std::string native;
                ASSERT_TRUE(stored.GetNativePath(native));
                EXPECT_EQ(native, readme.string());
            }},
    };

    // Copied into a string because later setlocale calls may overwrite the text that the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    int ran = 0;
    for (const char* locale : {"C", "C.UTF-8", "de_DE.UTF-8"}) {
        // As the toolkit does at start: the C library takes the user's
        // locale; the C++ one stays the classic "C".
        if (!std::setlocale(LC_ALL, locale)) {
            std::printf("the locale %s is not installed here\n", locale);
            // A locale that is not installed is skipped without counting its cases, and does not
            // fail the test.
            continue;
        }
        for (const Name& name : kNames) {
            for (const Dialog& dialog : dialogs) {
                SCOPED_TRACE(std::string(locale) + ", " + name.what + ", " + dialog.what);
                // The name is used for the folder and again for the item inside it, as in "case
                // 7/日本語/日本語.qlt". The running number keeps every folder new, which the checks for
                // an empty folder rely on.
                const fs::path folder = scratch / ("case " + std::to_string(++ran)) / name.bytes;
                fs::create_directories(folder);
                NewWindow();
                told.clear();
                dialog.run(folder, name.bytes, name.text);
                // A reply or step that a failed case left unused would otherwise answer the next
                // case's dialog.
                Headless().Clear();
                ScriptedChooser().Clear();
            }
        }
    }
    // Reached even when an ASSERT fails in a dialog's checks, since that returns from the lambda
    // only and not from the test.
    std::setlocale(LC_ALL, before.c_str());
    // Five names and nine dialogs make 45 cases for each locale. The "C" locale exists everywhere,
    // so at least one full round must have run.
    EXPECT_GE(ran, int(std::size(kNames) * std::size(dialogs)));
}

} // namespace
