// The recent projects of the main window: the submenu under Open Recent, the
// order and capacity of its entries, and what the next start shows.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../animation/project_test_support.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "ui/menu.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;
namespace fs = std::filesystem;

namespace {

class RecentProjectsTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        folder = scratch / "p";
        fs::create_directories(folder);
        Start();
    }
    void TearDown() override
    {
        main.reset();
        AppTest::TearDown();
    }
    // A start of the application as far as the recent projects go: the
    // settings loaded, the menu bar, the main window.
    void Start()
    {
        main.reset();
        toolbox::Reset();
        AppSettings::ResetToDefaults();
        ResetPrefsForTests();
        ASSERT_TRUE(AppSettings::Get().Load());
        ASSERT_TRUE(LoadMenuBar());
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        main->Show(true);
        // Without the application object a menu command reaches only the
        // front window, which must be the main window, not a palette.
        main->BringToFront();
    }
    // Quit and exit as the application does them: the list goes into the
    // settings, which are saved; then the next start.
    void Restart()
    {
        main->GetRecentProjects().CopyTo(AppSettings::Get().recent_projects);
        ASSERT_TRUE(AppSettings::Get().Save());
        AppSettings::Get().ForgetRecentProjects();
        Start();
    }
    fs::path Project(const std::string& name)
    {
        const fs::path file = folder / name;
        if (!fs::exists(file))
            qltest::WriteAll(file,
                "<xml version=\"1.0\" encoding=\"UTF-8\">\n<quillet version_major=\"1\" version_minor=\"121\">\n"
                "</quillet>\n</xml>\n");
        return file;
    }
    void Open(const std::string& name) { ASSERT_TRUE(main->OpenProject(Path(Project(name).wstring()))); }
    // The submenu's item texts, file names only.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> names;
        MenuRef file = GetMenuHandle(1000);
        MenuRef submenu = nullptr;
        GetMenuItemHierarchicalMenu(file, 13, &submenu);
        EXPECT_EQ(submenu, main->GetRecentProjects().Submenu().GetMenuRef());
        if (!submenu)
            return names;
        for (int32_t i = 1; i <= CountMenuItems(submenu); ++i) {
            std::wstring text;
            GetMenuItemText(submenu, i, &text);
            EXPECT_EQ(submenu->items[size_t(i - 1)].command, 5000u + uint32_t(i - 1));
            names.push_back(fs::path(text).filename().string());
        }
        return names;
    }
    // The stored entries, file names only, and the stored capacity.
    std::vector<std::string> Stored(int32_t* capacity) const
    {
        Prefs prefs;
        EXPECT_TRUE(prefs.Open(kApplicationPrefsDomain, 1));
        *capacity = -1;
        prefs.GetInt(L"recent_projects_max", capacity);
        std::vector<std::string> names;
        for (int n = 1; n <= 12; ++n) {
            std::wstring value;
            if (prefs.GetString(L"recent_projects_" + std::to_wstring(n), &value))
                names.push_back(fs::path(value).filename().string());
        }
        prefs.Close();
        ResetPrefsForTests();
        return names;
    }

    fs::path folder;
    std::unique_ptr<MainWindow> main;
};

using Names = std::vector<std::string>;

TEST_F(RecentProjectsTest, OrderCapacityAndRestarts)
{
    const auto title_of = [](MenuRef menu, int32_t item) {
        std::wstring text;
        GetMenuItemText(menu, item, &text);
        return text;
    };
    EXPECT_EQ(title_of(GetMenuHandle(1000), 13), L"Open Recent");
    EXPECT_TRUE(Shown().empty());

    // One entry per file, the most recent first; names differing in case are
    // two files.
    Open("a.qlt");
    Open("b.qlt");
    Open("a.qlt");
    EXPECT_EQ(Shown(), (Names{"a.qlt", "b.qlt"}));
    Open("A.qlt");
    EXPECT_EQ(Shown(), (Names{"A.qlt", "a.qlt", "b.qlt"}));

    // Seven with the capacity of 5: the five newest, kept in order over a
    // restart.
    for (const char* name : {"c.qlt", "d.qlt", "e.qlt", "f.qlt"})
        Open(name);
    const Names five = {"f.qlt", "e.qlt", "d.qlt", "c.qlt", "A.qlt"};
    EXPECT_EQ(Shown(), five);
    Restart();
    int32_t capacity = 0;
    EXPECT_EQ(Stored(&capacity), five);
    EXPECT_EQ(capacity, 5);
    EXPECT_EQ(Shown(), five);

    // A stored entry whose file is gone is dropped; the later ones load.
    fs::remove(folder / "e.qlt");
    Restart();
    EXPECT_EQ(Shown(), (Names{"f.qlt", "d.qlt", "c.qlt", "A.qlt"}));

    // A lower capacity hides entries, a higher one shows them again at once.
    main->GetRecentProjects().SetCapacity(2, true);
    EXPECT_EQ(Shown(), (Names{"f.qlt", "d.qlt"}));
    main->GetRecentProjects().SetCapacity(5, true);
    EXPECT_EQ(Shown(), (Names{"f.qlt", "d.qlt", "c.qlt", "A.qlt"}));

    // Capacity 0: nothing shown, only the capacity stored.
    main->GetRecentProjects().SetCapacity(0, true);
    Open("g.qlt");
    EXPECT_TRUE(Shown().empty());
    fs::remove(SettingsFile()); // what this save writes, alone
    Restart();
    EXPECT_TRUE(Stored(&capacity).empty());
    EXPECT_EQ(capacity, 0);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(RecentProjectsTest, StoredEntriesThatAreNoPathsAreDroppedAtLoad)
{
    Project("kept.qlt");
    StorePrefs([&](Prefs& p) {
        p.SetInt(L"recent_projects_max", 5);
        p.SetString(L"recent_projects_1", std::wstring(10000, L'x'));
        p.SetString(L"recent_projects_2", L"/" + std::wstring(300, L'y'));
        p.SetString(L"recent_projects_3", (folder / "kept.qlt").wstring());
        p.SetString(L"recent_projects_4", L"relative.qlt");
    });
    Start();
    EXPECT_EQ(Shown(), (Names{"kept.qlt"}));
}

TEST_F(RecentProjectsTest, ChoosingAnEntryOpensItAfterTheSaveQuestion)
{
    Open("a.qlt");
    Open("b.qlt");
    auto* item = new text_item();
    item->SetText(L"unsaved");
    main->GetDocument().InsertItem(item, 0);

    // Cancel keeps everything; Don't Save opens the second entry, a.qlt.
    for (const wchar_t* answer : {L"Cancel", L"Don't Save"}) {
        Headless().Script([answer] { ClickControl(FrontButton(answer)); });
        EXPECT_EQ(ChooseMenuItem(main->GetRecentProjects().Submenu().GetMenuRef(), 2), noErr);
    }
    EXPECT_EQ(Headless().Pending(), 0u);
    EXPECT_EQ(main->GetProjectPath().GetText(), Path((folder / "a.qlt").wstring()).GetFullPath());
    EXPECT_EQ(main->GetDocument().ItemCount(), 0);
    EXPECT_EQ(Shown(), (Names{"a.qlt", "b.qlt"}));

    // A command past the submenu's items is no entry.
    EXPECT_EQ(main->GetRecentProjects().FindCommand(5002), nullptr);
    EXPECT_EQ(main->GetRecentProjects().FindCommand(4999), nullptr);
}

} // namespace
