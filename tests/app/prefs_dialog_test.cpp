// The preferences dialog, headless: what its tabs show of the settings, what
// OK and Cancel leave in them, what the main window applies after OK, the
// components folder and the check for a newer version.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../core/local_http_server.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "app/prefs_dialog.h"
#include "core/update_check.h"
#include "dialog_support.h"
#include "platform/toolbox/file_chooser.h"
#include "ui/menu.h"

using namespace toolbox;
namespace fs = std::filesystem;

namespace {

// Runs the preferences dialog modally and compares what it shows with what ends up in AppSettings.
// Run queues the steps on the headless toolbox before it opens the dialog, so they act while
// DoModal is waiting, and the last one has to press OK or Cancel. The settings object is shared,
// so a test sets the fields it depends on before a run and reads them afterwards. The last test
// opens the dialog through the main window's command instead, to see the settings applied there.
constexpr int32_t kGeneral = 4000, kComponents = 4002;
using Alerts = std::vector<std::pair<std::wstring, std::wstring>>;

class PrefsDialogTest : public apptest::DialogTest {
protected:
    PrefsDialogTest() { layout = "IDD_PREFS"; }
    void TearDown() override
    {
        // Drops chooser answers that a failed test left unused, so that none is handed to the next
        // test.
        ScriptedChooser().Clear();
        DialogTest::TearDown();
    }
    int32_t Run(std::vector<std::function<void()>> steps, PrefsDialog* dialog = nullptr)
    {
        for (auto& step : steps)
            Headless().Script(std::move(step));
        // The local dialog is used only when the caller passes none. A test passes its own when a
        // step must reach into the dialog's panes.
        PrefsDialog own(&AppSettings::Get());
        return (dialog ? dialog : &own)->DoModal(GetNibRef(), layout, nullptr, PrefsDialog::kDialogNumber);
    }
    std::function<void()> Press(const char* code)
    {
        // The control is looked up when the step runs, since the dialog does not exist yet when
        // Press is called. Only the pointer is captured, so the code must outlive the run, as
        // literals do.
        return [this, code] { ClickControl(Ctl(code, PrefsDialog::kDialogNumber)); };
    }
    // The five lines of the components list.
    std::vector<std::wstring> ComponentLines() const
    {
        std::vector<std::wstring> lines;
        for (const char* code : {"sCp0", "sCp1", "sCp2", "sCp3", "sCp4"})
            lines.push_back(Text(code, kComponents));
        return lines;
    }
    static std::vector<std::wstring> Lines(const std::vector<bool>& found)
    {
        // Titles go by position, in the order ComponentLines reads its labels: a list whose third
        // value alone is true expects "Windows player: found" and four missing lines. More than
        // five values would run past the array.
        const wchar_t* titles[] = {
            L"Mac player", L"Mac player resources", L"Windows player", L"screen saver template", L"installer template"};
        std::vector<std::wstring> lines;
        for (size_t i = 0; i < found.size(); ++i)
            lines.push_back(std::wstring(titles[i]) + (found[i] ? L": found" : L": missing"));
        return lines;
    }
};

} // namespace

TEST_F(PrefsDialogTest, GeneralTabShowsClampedValuesAndOnlyOkStores)
{
    // Inputs come first, then the button, then what is shown and stored. A capacity of 25 shows
    // and stores 10, and -4 becomes 0. Version 6 shows the entry for 5, but is replaced by 5 only
    // through OK; Cancel leaves the 6.
    struct Case {
        const char* what;
        int32_t capacity, fla;
        const char* answer;
        std::wstring shown_length, shown_fla;
        int32_t stored_capacity, stored_fla;
    } cases[] = {
        {"a length beyond the menu, OK", 25, 7, "ok  ", L"10", L"MX2004/8", 10, 7},
        {"a version not in the menu, Cancel", 3, 6, "not!", L"3", L"5/MX/MX2004", 3, 6},
        {"a version not in the menu, OK", 3, 6, "ok  ", L"3", L"5/MX/MX2004", 3, 5},
        {"a negative length", -4, 5, "ok  ", L"0", L"5/MX/MX2004", 0, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings& settings = AppSettings::Get();
        settings.recent_projects.capacity = c.capacity;
        settings.min_fla_version = c.fla;
        const int32_t result = Run({[&] {
                                        EXPECT_EQ(Shown("mRcp", kGeneral), c.shown_length);
                                        // The lengths 0 to 10 make eleven entries.
                                        EXPECT_EQ(Items("mRcp", kGeneral).size(), 11u);
                                        EXPECT_EQ(Shown("mFla", kGeneral), c.shown_fla);
                                        // No system font panel to choose here.
                                        EXPECT_FALSE(Enabled("cFch", kGeneral));
                                    },
            Press(c.answer)});
        // The dialog's result is the four-character code of the button that closed it.
        EXPECT_EQ(result, int32_t(CodeOf(c.answer)));
        EXPECT_EQ(settings.recent_projects.capacity, c.stored_capacity);
        EXPECT_EQ(settings.min_fla_version, c.stored_fla);
    }
}

TEST_F(PrefsDialogTest, AFontChangeReachesTheSettingsOnlyThroughOk)
{
    AppSettings& settings = AppSettings::Get();
    const uint32_t before = settings.default_font.GetSize();
    Font other(settings.default_font);
    other.SetSize(before + 25);
    // Cancel has to come first: OK changes the shared font, and a Cancel after it would no longer
    // find the old size.
    for (const char* answer : {"not!", "ok  "}) {
        SCOPED_TRACE(answer);
        PrefsDialog dialog(&settings);
        Run({[&] {
                 dialog.General().DefaultFontButton().SetFont(other, true);
                 EXPECT_EQ(Text("bDff", kGeneral), FontButton::TitleFor(other));
             },
                Press(answer)},
            &dialog);
        EXPECT_EQ(settings.default_font.GetSize(), std::string(answer) == "ok  " ? before + 25 : before);
    }
}

TEST_F(PrefsDialogTest, ComponentsFolderListsWhatThePublishingStepsFind)
{
    const fs::path fixture = scratch / "components";
    fs::create_directories(fixture / "rsrc" / "SAfp");
    std::ofstream(fixture / "rsrc" / "SAfp" / "2202.exe") << "MZ";
    const fs::path a_file = scratch / "plain.txt", loop = scratch / "loop";
    std::ofstream(a_file) << "x";
    // Following this link fails with an error instead of plainly finding nothing; the list must
    // still show every component as missing.
    fs::create_symlink(loop, loop);
    const fs::path unreadable = scratch / "locked";
    fs::create_directories(unreadable / "rsrc" / "SAfp");
    // Holds the same player file as the first folder, so only the missing permissions can make it
    // count as missing. They are taken away after the file is written.
    std::ofstream(unreadable / "rsrc" / "SAfp" / "2202.exe") << "MZ";
    fs::permissions(unreadable, fs::perms::none);
    const bool can_lock = geteuid() != 0; // root reads it anyway

    struct Case {
        const char* what;
        fs::path folder;
        std::vector<bool> found;
    };
    std::vector<Case> cases = {
        {"one player", fixture, {false, false, true, false, false}},
        {"a file", a_file, {false, false, false, false, false}},
        {"a link to itself", loop, {false, false, false, false, false}},
    };
    if (can_lock)
        cases.push_back({"unreadable", unreadable, {false, false, false, false, false}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings::Get().publish_components_folder.clear();
        ScriptedChooser().Script([&](const FileChooserRequest& r, FileChooserReply* reply) {
            EXPECT_EQ(r.kind, FileChooserKind::ChooseFolder);
            reply->items = {c.folder};
            return noErr;
        });
        Run({[&] {
                 ShowTab("tbPf", PrefsDialog::kDialogNumber, 2);
                 Click("bCpf", kComponents);
                 EXPECT_EQ(Text("sCpf", kComponents), c.folder.wstring());
                 // The list follows the chosen folder at once, before OK is pressed.
                 EXPECT_EQ(ComponentLines(), Lines(c.found));
             },
            Press("ok  ")});
        // OK stores the folder even when nothing was found in it.
        EXPECT_EQ(AppSettings::Get().publish_components_folder, c.folder.wstring());
    }
    // Gives the permissions back so that the folder can be read and deleted again.
    fs::permissions(unreadable, fs::perms::owner_all);

    // Default goes back to the folder in the user's data.
    Run({[&] {
             ShowTab("tbPf", PrefsDialog::kDialogNumber, 2);
             Click("bCpd", kComponents);
             EXPECT_EQ(Text("sCpf", kComponents), (scratch / "data" / "quillet" / "components").wstring() + L"/");
         },
        Press("ok  ")});
    EXPECT_EQ(AppSettings::Get().publish_components_folder, L"");
}

TEST_F(PrefsDialogTest, CheckNowSaysWhatTheServiceAnswered)
{
    struct Case {
        const char* what;
        bool service;
        const char* body;
        std::pair<int32_t, int32_t> alert;
    } cases[] = {
        {"no service", false, "", {10000, 10011}},
        {"newer", true, "1.122", {10014, 10013}},
        {"the same", true, "1.121", {10014, 10012}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        LocalHttpServer server;
        server.SetReply({200, c.body, 0});
        // The server runs in each case, but only its stored address makes it the update service.
        if (c.service)
            StorePrefs([&](Prefs& p) { p.SetString(kUpdateServiceUrlKey, server.WideUrl()); });
        Alerts shown;
        const bool before = AppSettings::Get().check_software_updates;
        // The order matters: the click raises the alert, AnswerAlert records and closes it, and
        // only then can Cancel be pressed.
        Run({[&] {
                 ShowTab("tbPf", PrefsDialog::kDialogNumber, 1);
                 Click("bUpd", 4001);
             },
            AnswerAlert(&shown), Press("not!")});
        // Comparing the whole list also proves that exactly one alert came up.
        EXPECT_EQ(shown, (Alerts{Alert(c.alert.first, c.alert.second)}));
        EXPECT_EQ(AppSettings::Get().check_software_updates, before);
    }
}

TEST_F(PrefsDialogTest, TheMainWindowAppliesTheSettingsAfterOk)
{
    ASSERT_TRUE(AppSettings::Get().Load());
    ASSERT_TRUE(LoadMenuBar());
    auto main = std::make_unique<MainWindow>();
    ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    for (const char* name : {"a.qlt", "b.qlt", "c.qlt"}) {
        const fs::path file = scratch / name;
        std::ofstream(file) << "<xml version=\"1.0\" encoding=\"UTF-8\">\n"
                               "<quillet version_major=\"1\" version_minor=\"121\">\n</quillet>\n</xml>\n";
        ASSERT_TRUE(main->OpenProject(Path(file.wstring())));
    }
    MenuRef submenu = main->GetRecentProjects().Submenu().GetMenuRef();
    // Three entries are the starting point; the length of 2 chosen below must cut the list.
    ASSERT_EQ(CountMenuItems(submenu), 3);

    Font large(AppSettings::Get().default_font);
    large.SetSize(61);
    // Queued directly because the command, not Run, opens this dialog.
    Headless().Script([&] {
        ControlRef length = nullptr;
        GetControlByID(Named(layout), ControlID{Code("mRcp"), kGeneral}, &length);
        // Popup items count from 1 and the lengths start at 0, so item 3 is "2".
        ChoosePopupItem(length, 3); // "2"
        auto* dialog = static_cast<PrefsDialog*>(GetWindowObject(Named(layout)));
        dialog->General().DefaultFontButton().SetFont(large, true);
        ClickControl(Ctl("ok  ", PrefsDialog::kDialogNumber));
    });
    EXPECT_EQ(SendCommand(*main->GetWindowRefPtr(), Code("pref")), noErr);
    // The menu is fetched again so the count does not depend on the earlier handle.
    EXPECT_EQ(CountMenuItems(main->GetRecentProjects().Submenu().GetMenuRef()), 2);
    EXPECT_EQ(text_item::DefaultFont().GetSize(), 61u);
    // Destroys the window before the fixture's TearDown runs.
    main.reset();
}
