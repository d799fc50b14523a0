// The recent projects list: most recent first, one entry a file, hidden
// entries beyond the capacity, and what survives a save and a load.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/recent_path_list.h"
#include "app_fixture.h"

using apptest::AppTest;

namespace {

class RecentPathListTest : public AppTest {
protected:
    // A project file that exists, by its short name.
    std::wstring File(const std::string& name)
    {
        std::filesystem::create_directories(scratch / "projects");
        std::ofstream(scratch / "projects" / name) << "x";
        return Utf8ToWide((scratch / "projects" / name).string());
    }
    static std::vector<std::wstring> Entries(const RecentPathList& list)
    {
        std::vector<std::wstring> out;
        for (int32_t i = 0; list.At(i); ++i)
            out.push_back(list.At(i)->GetFullPath());
        return out;
    }
};

} // namespace

TEST_F(RecentPathListTest, AddingPutsTheFileFirstOnce)
{
    const std::wstring a = File("a.qlt"), b = File("b.qlt"), upper = File("A.qlt");
    RecentPathList list;
    for (const std::wstring& p : {a, b, a, upper})
        list.Add(Path(p));
    // Names that differ in case are two files here.
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{upper, a, b}));
    EXPECT_EQ(list.At(-1), nullptr);

    // Only the shown entries are compared: beyond the capacity a file may
    // stand again.
    list.capacity = 1;
    list.Add(Path(b));
    EXPECT_EQ(Entries(list), (std::vector<std::wstring>{b, upper, a, b}));
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.capacity, 5);
}

TEST_F(RecentPathListTest, SavingAndLoadingKeepTheOrderAndDropWhatIsGone)
{
    std::vector<std::wstring> files;
    for (const char* name : {"1.qlt", "2.qlt", "3.qlt", "4.qlt", "5.qlt", "6.qlt", "7.qlt"})
        files.push_back(File(name));
    // The main window's list, newest first, goes to the settings' list at
    // quit (turned round) and is saved from its back.
    RecentPathList window;
    for (const std::wstring& f : files)
        window.Add(Path(f));
    RecentPathList settings;
    settings.Assign(window);
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(kApplicationPrefsDomain, 1));
        settings.Save(prefs, L"recent_projects");
        std::wstring newest;
        ASSERT_TRUE(prefs.GetString(L"recent_projects_1", &newest));
        EXPECT_EQ(newest, files[6]);
        EXPECT_FALSE(prefs.GetString(L"recent_projects_6", &newest)); // five stored
        prefs.Close();
    }
    std::filesystem::remove(scratch / "projects" / "5.qlt");
    ResetPrefsForTests();
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(kApplicationPrefsDomain, 1));
    RecentPathList loaded;
    loaded.Load(prefs, L"recent_projects");
    // Loaded entries go to the front one by one, so the newest is at the back;
    // the main window's list, assigned from it, shows the newest first.
    EXPECT_EQ(Entries(loaded), (std::vector<std::wstring>{files[2], files[3], files[5], files[6]}));
    RecentPathList shown;
    shown.Assign(loaded);
    EXPECT_EQ(Entries(shown), (std::vector<std::wstring>{files[6], files[5], files[3], files[2]}));
}
