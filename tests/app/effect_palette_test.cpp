// The effect palette on the headless toolbox, through the main window that
// owns it: the preset trees as numbered rows (fixture trees, then the
// installed one the build generates), choosing rows with the automatic
// preview, showing an item's effect, the browser tree's look-ups, docking
// the properties palette, and saving and resetting presets.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/docking_palette.h"
#include "app/main_window.h"
#include "app/save_new_effect_dialog.h"
#include "app_fixture.h"
#include "core/xml_document.h"
#include "effects/catalogue/effect_families.h"
#include "platform/player/recording_player_host.h"
#include "platform/toolbox/alerts.h"
#include "platform/toolbox/input.h"
#include "ui/menu.h"

using namespace toolbox;
using apptest::AppTest;
using apptest::FrontButton;

namespace {

namespace fs = std::filesystem;

void WriteText(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A preset file as the application writes them: a named clone of a
// built-in with its own delay.
void WritePreset(const fs::path& file, const std::string& name, const std::string& alias, int delay = 500)
{
    WriteText(file,
        "<xml version=\"1.0\" encoding=\"UTF-8\">\n<text_fx name=\"" + name + "\" alias=\"" + alias
            + "\" version_major=\"1\" version_minor=\"0\" apply=\"letter\" apply_delay=\"" + std::to_string(delay)
            + "\" display=\"left_to_right\" >\n</text_fx>\n</xml>\n");
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class EffectPaletteTest : public AppTest {
protected:
    EffectPaletteTest()
        : resources(scratch / "res")
        , resource_env("QUILLET_RESOURCE_DIR", resources.string())
    {
        // The program's own data, with a preset tree of the test's making.
        const fs::path real = fs::path(QUILLET_BINARY_DIR) / "share" / "quillet";
        fs::create_directories(resources);
        for (const char* part : {"layouts", "strings", "icons", "rsrc", "help", "player"})
            if (fs::exists(real / part))
                fs::create_directory_symlink(real / part, resources / part);
    }
    void SetUp() override
    {
        AppTest::SetUp();
        fs::remove_all(Installed());
        ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
        SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
    }
    void TearDown() override
    {
        SetPlayerHostFactory(nullptr);
        Path::RemoveAppTempFolder();
        AppTest::TearDown();
    }

    fs::path Installed() const { return resources / "FX"; }
    fs::path User() const { return scratch / "data" / "quillet" / "FX"; }

    // The two top presets and the folder with the third, in the order given.
    void MakeFixtureTree(bool reverse)
    {
        std::vector<std::function<void()>> steps = {
            [&] { WritePreset(Installed() / "a.fx", "Alpha", "Bounce", 300); },
            [&] { WritePreset(Installed() / "b.fx", "Beta", "Drop"); },
            [&] { WritePreset(Installed() / "z" / "c.fx", "Gamma", "Bounce"); },
            // Not presets: no rows, no numbers.
            [&] { WriteText(Installed() / "notes.txt", "not xml at all"); },
            [&] { WriteText(Installed() / "other.fx", "<xml><project/></xml>"); },
            [&] { WritePreset(Installed() / ".hidden.fx", "Hidden", "Bounce"); },
        };
        if (reverse)
            std::reverse(steps.begin(), steps.end());
        for (auto& step : steps)
            step();
    }

    std::unique_ptr<MainWindow> Open()
    {
        // The menus whose items the window enables, as the start-up loads them.
        LoadMenuBar();
        auto main = std::make_unique<MainWindow>();
        main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0);
        return main;
    }

    // Every row with every folder open, indented by depth.
    static std::vector<std::wstring> Rows(EffectsList& tree)
    {
        for (bool opened = true; opened;) {
            opened = false;
            for (const TreeList::Row& row : tree.ShownRows())
                if (!row.item->children.empty() && !tree.IsOpen(row.item->id))
                    opened = tree.Expand(row.item, kTreeOpen);
        }
        std::vector<std::wstring> rows;
        for (const TreeList::Row& row : tree.ShownRows())
            rows.push_back(std::wstring(size_t(row.depth) * 2, L' ') + row.item->text.value_or(L""));
        return rows;
    }
    // The row shown as the text, indented as Rows shows it.
    static TreeItemHandle RowNamed(EffectsList& tree, const std::wstring& text)
    {
        Rows(tree);
        for (const TreeList::Row& row : tree.ShownRows())
            if (std::wstring(size_t(row.depth) * 2, L' ') + row.item->text.value_or(L"") == text)
                return row.item;
        return nullptr;
    }
    // The user clicks the row.
    static void Click(EffectsList& tree, TreeItemHandle row)
    {
        ASSERT_NE(row, nullptr);
        ClickBrowserItem(*tree.GetControlHandle(), row->id);
    }
    static bool MenuEnabled(const char (&code)[5])
    {
        for (MenuRef menu : MenuBarMenus())
            if (FindMenuItemWithCommand(menu, Code(code)))
                return IsMenuCommandEnabled(menu, Code(code));
        return false;
    }
    // Answers the next alert with OK and keeps its message.
    void AnswerAlert(std::wstring* message)
    {
        Headless().Script([message] {
            AlertInfo info;
            if (GetAlertInfo(FrontWindow(), &info))
                *message = info.message;
            ClickControl(FrontButton(L"OK"));
        });
    }
    // Answers the save-new-effect dialog with the name (OK) or cancels it.
    void AnswerSaveDialog(const std::wstring& name, bool ok = true)
    {
        Headless().Script([name, ok] {
            WindowRef dialog = FrontWindow();
            ControlRef field = nullptr;
            GetControlByID(dialog, ControlID{Code("eNam"), 2004}, &field);
            SetControlText(field, name);
            ClickControl(FrontButton(ok ? L"OK" : L"Cancel"));
        });
    }

    fs::path resources;
    apptest::ScopedEnv resource_env;
};

TEST_F(EffectPaletteTest, TreesGiveNumberedRowsInNameOrderWhateverTheCreationOrder)
{
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse ? "made in reverse" : "made in order");
        Fresh();
        fs::remove_all(Installed());
        MakeFixtureTree(reverse);
        auto main = Open();
        EffectPalette& palette = main->GetEffectPalette();
        ASSERT_EQ(EffectRegistry::Get().Exits().size(), 23u);
        // Folders first, names without case; the folder keeps no number.
        EXPECT_EQ(
            Rows(palette.GetTree()), (std::vector<std::wstring>{L"z", L"  3 - Gamma", L"1 - Alpha", L"2 - Beta"}));
        WindowRef w = *palette.GetWindowRefPtr();
        EXPECT_EQ(w->title, L"Effects: 26");
        EXPECT_EQ(palette.GetEffectCount(), 26);

        // The preset is a clone of its built-in carrying the file's values;
        // its row shows the preset icon, a folder the folder icon.
        TreeItemHandle alpha = RowNamed(palette.GetTree(), L"1 - Alpha");
        ASSERT_NE(alpha, nullptr);
        text_fx* effect = palette.GetTree().GetEffect(alpha);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->alias, L"Bounce");
        EXPECT_EQ(effect->apply_delay, 300u);
        EXPECT_EQ(alpha->icon, EffectsList::kPresetIcon);
        EXPECT_EQ(RowNamed(palette.GetTree(), L"z")->icon, EffectsList::kFolderIcon);
    }
}

TEST_F(EffectPaletteTest, TheUsersTreeJoinsTheInstalledOneFolderByFolder)
{
    MakeFixtureTree(false);
    WritePreset(User() / "z" / "d.fx", "Delta", "Drop");
    WritePreset(User() / "y" / "e.fx", "Epsilon", "Drop");
    // A linked folder is not entered: a loop would never end.
    fs::create_directory_symlink(User(), User() / "z" / "loop");
    auto main = Open();
    EXPECT_EQ(Rows(main->GetEffectPalette().GetTree()),
        (std::vector<std::wstring>{
            L"y", L"  3 - Epsilon", L"z", L"  5 - Delta", L"  4 - Gamma", L"1 - Alpha", L"2 - Beta"}));
}

TEST_F(EffectPaletteTest, BadTreesLoadWhatIsValidWithoutHangingOrCrashing)
{
    // Deep folders, many files that are no presets, unknown aliases, huge
    // values and a file that is a preset.
    fs::path deep = Installed();
    for (int i = 0; i < 100; ++i)
        deep /= "d";
    fs::create_directories(deep);
    WritePreset(deep / "deep.fx", "Too Deep", "Bounce");
    for (int i = 0; i < 10000; ++i)
        WriteText(Installed() / "junk" / (std::to_string(i) + ".fx"), "x");
    WritePreset(Installed() / "unknown.fx", "Unknown", "No Such Effect");
    WritePreset(Installed() / "huge.fx", "Huge", "Bounce", 2147483647);
    WriteText(Installed() / "broken.fx", "<xml><text_fx name=\"Broken\" alias=\"Bounce\"");
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    std::vector<std::wstring> effects;
    int depth = 0;
    Rows(palette.GetTree());
    for (const TreeList::Row& row : palette.GetTree().ShownRows()) {
        depth = std::max(depth, row.depth);
        if (palette.GetTree().GetEffect(row.item))
            effects.push_back(*row.item->text);
    }
    EXPECT_EQ(effects, std::vector<std::wstring>{L"1 - Huge"});
    // Folders are listed down to the depth limit and no further.
    EXPECT_EQ(depth, EffectPalette::kMaxFolderDepth);
}

TEST_F(EffectPaletteTest, TheInstalledTreeHoldsEveryEntryEffectOnce)
{
    // The tree the build generates, read as the application reads it.
    const fs::path staged = fs::path(QUILLET_BINARY_DIR) / "share" / "quillet";
    apptest::ScopedEnv real("QUILLET_RESOURCE_DIR", staged.string());
    Fresh();
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    std::map<const text_fx*, int> rows;
    EffectsList& tree = palette.GetTree();
    Rows(tree);
    for (const TreeList::Row& row : tree.ShownRows())
        if (text_fx* effect = tree.GetEffect(row.item)) {
            ++rows[effect];
            EXPECT_EQ(row.item->icon, EffectsList::kBuiltInIcon) << effect->name;
        }
    const auto& entries = EffectRegistry::Get().Entries();
    EXPECT_EQ(rows.size(), entries.size());
    for (const text_fx* effect : entries)
        EXPECT_EQ(rows[effect], 1) << effect->name;
    EXPECT_EQ(palette.GetEffectCount(), int(entries.size() + EffectRegistry::Get().Exits().size()));
    // The families' folders, and the effects of no family at the top.
    EXPECT_NE(RowNamed(tree, L"Bounce"), nullptr);
    EXPECT_TRUE(fs::exists(staged / "FX" / "Bounce" / "Bounce.fx"));
    EXPECT_TRUE(fs::exists(staged / "FX" / "[None].fx"));
}

// Presets are one more row each whatever their names: before or after their
// own effect's name, equal to it or to another effect's name in another
// case (an exact name is taken and refused), beyond ASCII. After a restart
// every built-in keeps its row and its values, every preset has its own,
// and a text using any of them shows that row.
TEST_F(EffectPaletteTest, PresetsOfAnyNameAddRowsAndHideNoBuiltInAcrossARestart)
{
    const fs::path staged = fs::path(QUILLET_BINARY_DIR) / "share" / "quillet";
    apptest::ScopedEnv real("QUILLET_RESOURCE_DIR", staged.string());
    const fs::path data = scratch / "Grüße Daten";
    apptest::ScopedEnv data_home("XDG_DATA_HOME", data.string());
    const fs::path user = data / "quillet" / "FX";
    Fresh();

    struct Saved {
        const wchar_t* effect; // the built-in the preset is made from
        const wchar_t* name;
        const wchar_t* delay; // typed before saving
        uint32_t ms;
    };
    const Saved saved[] = {
        {L"Zoom In", L"Leer", L"1.1", 1100}, // before its effect's name
        {L"Zoom In", L"Zoomig", L"1.2", 1200}, // after it
        {L"Zoom In", L"zoom in", L"1.3", 1300}, // its own name in small letters
        {L"Bounce", L"Abend", L"1.4", 1400}, // before it, its file read after the effect's
        {L"Bounce", L"drop", L"1.5", 1500}, // another effect's name, small
        {L"Wave", L"Äbend", L"1.6", 1600}, // after every built-in
    };
    // Rows found by their effect's exact name.
    auto row_of = [](EffectsList& tree, const std::wstring& name) -> TreeItemHandle {
        Rows(tree);
        for (const TreeList::Row& row : tree.ShownRows())
            if (const text_fx* effect = tree.GetEffect(row.item); effect && effect->name == name)
                return row.item;
        return nullptr;
    };
    {
        auto main = Open();
        EffectPalette& palette = main->GetEffectPalette();
        AppSettings::Get().auto_preview = kAutoPreviewNone;
        for (const Saved& s : saved) {
            SCOPED_TRACE(WideToUtf8Lossy(s.name));
            Click(palette.GetTree(), row_of(palette.GetTree(), s.effect));
            ASSERT_NE(palette.GetCurrentEffect(), nullptr);
            palette.GetCurrentEffect()->panel->delay_field.SetText(s.delay, false);
            AnswerSaveDialog(s.name);
            EXPECT_TRUE(main->SaveEffectAsPreset());
        }
    }
    // Files written by hand under names the catalogue holds: refused, and
    // the built-ins keep their own values.
    WritePreset(user / "Bounce" / "my_Zoom In.fx", "Zoom In", "Zoom In", 2000);
    WritePreset(user / "Cyber" / "my_Bounce.fx", "Bounce", "Wave", 2100);

    toolbox::Reset();
    ResetNibRef();
    EffectRegistry::Get().Reset();
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    EffectsList& tree = palette.GetTree();
    AppSettings::Get().auto_preview = kAutoPreviewNone;

    // The built-ins as the program makes them.
    EffectRegistry defaults;
    UseEffectFamilies(defaults);
    defaults.RegisterAll();
    std::map<std::wstring, const text_fx*> built_in;
    for (const text_fx* effect : defaults.Entries())
        built_in[effect->name] = effect;

    const auto& entries = EffectRegistry::Get().Entries();
    ASSERT_EQ(entries.size(), built_in.size() + std::size(saved));
    std::map<const text_fx*, int> rows;
    Rows(tree);
    for (const TreeList::Row& row : tree.ShownRows())
        if (const text_fx* effect = tree.GetEffect(row.item))
            ++rows[effect];
    EXPECT_EQ(rows.size(), entries.size());
    const size_t count = entries.size() + EffectRegistry::Get().Exits().size();
    EXPECT_EQ(palette.GetEffectCount(), int(count));
    EXPECT_EQ((*palette.GetWindowRefPtr())->title, L"Effects: " + std::to_wstring(count));
    for (const text_fx* effect : entries) {
        SCOPED_TRACE(WideToUtf8Lossy(effect->name));
        EXPECT_EQ(rows[effect], 1);
        if (!effect->is_preset) {
            ASSERT_EQ(built_in.count(effect->name), 1u);
            EXPECT_EQ(effect->apply_delay, built_in[effect->name]->apply_delay);
        }
        // A text using the effect opens its row with its values.
        std::unique_ptr<text_fx> text_effect(effect->Clone());
        EXPECT_TRUE(main->ShowEffectInPalette(text_effect.get()));
        EXPECT_EQ(palette.GetCurrentEffect(), effect);
        EXPECT_EQ(palette.GetPropertiesPalette().GetShownEffect(), effect);
    }

    for (const Saved& s : saved) {
        SCOPED_TRACE(WideToUtf8Lossy(s.name));
        TreeItemHandle row = row_of(tree, s.name);
        ASSERT_NE(row, nullptr);
        text_fx* preset = tree.GetEffect(row);
        EXPECT_EQ(typeid(*preset), typeid(*built_in.at(s.effect)));
        EXPECT_EQ(preset->alias, s.effect);
        EXPECT_EQ(preset->apply_delay, s.ms);
        Click(tree, row);
        EXPECT_EQ(palette.GetPropertiesPalette().GetShownEffect(), preset);
        EXPECT_EQ(preset->panel->delay_field.GetText(), std::wstring(s.delay) + L"0");

        // A project's text names the preset as its file does, and reads back
        // as that preset.
        XmlDocument document;
        XmlElement root, element;
        XmlChildren children;
        ASSERT_TRUE(document.Open(preset->preset_path));
        ASSERT_TRUE(document.GetRoot(root) && root.GetChildren(children) && children.At(0, element));
        std::unique_ptr<text_fx> read(EffectRegistry::Get().ReadEffect(element, false));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->name, s.name);
        EXPECT_EQ(typeid(*read), typeid(*preset));
        EXPECT_EQ(read->apply_delay, s.ms);
    }
}

TEST_F(EffectPaletteTest, ChoosingRowsAppliesAndPreviewsAsTheSettingSays)
{
    MakeFixtureTree(false);
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    EffectsList& tree = palette.GetTree();
    RecordingPlayerHost& player = *static_cast<RecordingPlayerHost*>(main->GetPreviewWindow().GetHost());
    // At start no effect is chosen.
    EXPECT_FALSE(MenuEnabled("mFxd"));
    EXPECT_FALSE(MenuEnabled("mFxs"));
    // The popup shows the setting (text by default).
    EXPECT_EQ(palette.GetAutoPreviewPopup().GetSelected(), 1);

    // No text selected with "Current Text": alert 105, no movie.
    std::wstring message;
    AnswerAlert(&message);
    Click(tree, RowNamed(tree, L"1 - Alpha"));
    EXPECT_EQ(message, L"Select a text in the list to preview it.");
    EXPECT_TRUE(player.last_movie.empty());
    EXPECT_TRUE(MenuEnabled("mFxd"));
    EXPECT_TRUE(MenuEnabled("mFxs"));
    EXPECT_EQ(palette.GetPropertiesPalette().GetShownEffect(), tree.GetEffect(RowNamed(tree, L"1 - Alpha")));
    EXPECT_EQ((*palette.GetPropertiesPalette().GetWindowRefPtr())->title, L"Alpha");

    // A folder row: the commands go off, the properties palette empties
    // and keeps its title.
    Click(tree, RowNamed(tree, L"z"));
    EXPECT_FALSE(MenuEnabled("mFxd"));
    EXPECT_FALSE(MenuEnabled("mFxs"));
    EXPECT_EQ(palette.GetPropertiesPalette().GetShownEffect(), nullptr);
    EXPECT_EQ(palette.GetSelectedEffect(), nullptr);
    EXPECT_EQ((*palette.GetPropertiesPalette().GetWindowRefPtr())->title, L"Alpha");
    // 'mFxd' on a folder row does nothing.
    EXPECT_EQ(SendCommand(*main->GetWindowRefPtr(), Code("mFxd")), noErr);

    // With texts: the selected text takes a clone, and the preview runs by
    // the popup's choice, which is stored at once.
    text_data& document = main->GetDocument();
    for (const wchar_t* text : {L"Kj", L"Mq"}) {
        auto* item = new text_item();
        item->SetText(text);
        document.InsertItem(item, document.ItemCount());
    }
    main->RefreshPanes();
    ControlRef list = nullptr;
    GetControlByID(*main->GetWindowRefPtr(), ControlID{Code("lTxt"), MainWindow::kTextPane}, &list);
    ClickBrowserItem(list, 2);
    struct Case {
        int popup_item; // from 1
        int32_t setting;
        const wchar_t* row;
        bool previews;
        bool both_texts;
    };
    const Case cases[] = {
        {1, kAutoPreviewNone, L"2 - Beta", false, false},
        {2, kAutoPreviewText, L"1 - Alpha", true, false},
        {3, kAutoPreviewAllText, L"2 - Beta", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.popup_item);
        ChoosePopupItem(*palette.GetAutoPreviewPopup().GetControlHandle(), c.popup_item);
        EXPECT_EQ(AppSettings::Get().auto_preview, c.setting);
        player.last_movie.clear();
        Click(tree, RowNamed(tree, c.row));
        const text_item* item = document.ItemAt(1);
        ASSERT_NE(item->Fx(), nullptr);
        EXPECT_EQ(item->Fx()->name, std::wstring(c.row).substr(4));
        // A clone, not the preset itself.
        EXPECT_NE(item->Fx(), palette.GetCurrentEffect());
        EXPECT_EQ(!player.last_movie.empty(), c.previews);
        const std::string movie(player.last_movie.begin(), player.last_movie.end());
        if (c.previews) {
            EXPECT_NE(movie.find("FX_1"), std::string::npos);
            EXPECT_EQ(movie.find("FX_0") != std::string::npos, c.both_texts);
        }
    }
}

// Selecting a text offers Reset Effect Defaults and Save Effect as Preset
// at once when the palette shows the text's effect, with no row clicked;
// a text whose effect has no row in the palette does not offer them.
TEST_F(EffectPaletteTest, SelectingATextOffersTheEffectCommandsForItsEffect)
{
    MakeFixtureTree(false);
    auto main = Open();
    EffectsList& tree = main->GetEffectPalette().GetTree();
    AppSettings::Get().auto_preview = kAutoPreviewNone;
    text_data& document = main->GetDocument();
    struct Case {
        const wchar_t* effect; // the row whose effect the text has
        const wchar_t* name; // the name the text's effect goes by
        bool offered;
    };
    const Case cases[] = {
        {L"2 - Beta", L"Beta", true},
        {L"2 - Beta", L"Not Listed", false},
        {L"  3 - Gamma", L"Gamma", true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<text_fx> effect(tree.GetEffect(RowNamed(tree, c.effect))->Clone());
        effect->name = c.name;
        auto* item = new text_item();
        item->SetText(L"Grüße");
        item->SetFx(effect.release());
        document.InsertItem(item, document.ItemCount());
    }
    main->RefreshPanes();
    ControlRef list = nullptr;
    GetControlByID(*main->GetWindowRefPtr(), ControlID{Code("lTxt"), MainWindow::kTextPane}, &list);
    ASSERT_FALSE(MenuEnabled("mFxd"));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ClickBrowserItem(list, uint32_t(i + 1));
        EXPECT_EQ(MenuEnabled("mFxd"), cases[i].offered);
        EXPECT_EQ(MenuEnabled("mFxs"), cases[i].offered);
    }
}

TEST_F(EffectPaletteTest, ShowingAnItemsEffectSelectsItsPresetWithoutPreviewing)
{
    MakeFixtureTree(false);
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    EffectsList& tree = palette.GetTree();
    RecordingPlayerHost& player = *static_cast<RecordingPlayerHost*>(main->GetPreviewWindow().GetHost());
    AppSettings::Get().auto_preview = kAutoPreviewAllText;
    Click(tree, RowNamed(tree, L"2 - Beta"));
    player.last_movie.clear();

    // The item's effect (named in another case) has its own delay: the
    // preset row in the closed folder is selected and shows that value.
    text_fx* gamma = tree.GetEffect(RowNamed(tree, L"  3 - Gamma"));
    tree.Expand(RowNamed(tree, L"z"), kTreeClose);
    std::unique_ptr<text_fx> item_effect(gamma->Clone());
    item_effect->name = L"GAMMA";
    item_effect->apply_delay = 1234;
    EXPECT_TRUE(main->ShowEffectInPalette(item_effect.get()));
    EXPECT_EQ(tree.GetSelectedItem(), RowNamed(tree, L"  3 - Gamma"));
    EXPECT_EQ(palette.GetCurrentEffect(), gamma);
    EXPECT_EQ(gamma->apply_delay, 1234u);
    EXPECT_EQ(gamma->name, L"Gamma");
    EXPECT_EQ(palette.GetPropertiesPalette().GetShownEffect(), gamma);
    EXPECT_EQ(gamma->panel->delay_field.GetText(), L"1.23");
    EXPECT_TRUE(player.last_movie.empty());
    EXPECT_EQ(AppSettings::Get().auto_preview, kAutoPreviewAllText);

    // No preset of that name: the palette empties, the tree keeps its row.
    std::unique_ptr<text_fx> other(gamma->Clone());
    other->name = L"Not Listed";
    EXPECT_FALSE(main->ShowEffectInPalette(other.get()));
    EXPECT_EQ(palette.GetPropertiesPalette().GetShownEffect(), nullptr);
    EXPECT_EQ(tree.GetSelectedItem(), RowNamed(tree, L"  3 - Gamma"));
    // That row is not the text's effect: nothing is handed out to replace
    // it, and the row keeps its values.
    EXPECT_EQ(main->GetSelectedEffect(), nullptr);
    EXPECT_EQ(gamma->apply_delay, 1234u);
    EXPECT_TRUE(player.last_movie.empty());
}

TEST_F(EffectPaletteTest, TheTreeFindsByNameDepthFirstAndSelectsSilently)
{
    WritePreset(Installed() / "f" / "x.fx", "twin", "Bounce");
    WritePreset(Installed() / "g.fx", "Twin", "Drop");
    WritePreset(Installed() / "f" / "sub" / "deep.fx", "Deep One", "Drop");
    auto main = Open();
    EffectsList& tree = main->GetEffectPalette().GetTree();
    int fired = 0;
    tree.Listeners().Add([](std::uint32_t) {});
    struct Counter {
        int* count;
        void Hit(std::uint32_t) { ++*count; }
    } counter{&fired};
    tree.Listeners().Add(&counter, &Counter::Hit);

    // Numbered in name order: f/sub/deep.fx, f/x.fx, g.fx. Of "twin" and
    // "Twin", the one met first depth-first wins, wherever the sorted view
    // shows them.
    text_fx probe;
    probe.name = L"TWIN";
    TreeItemHandle twin = tree.FindEffect(&probe, nullptr);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(*twin->text, L"2 - twin");
    probe.name = L"deep one";
    TreeItemHandle deep = tree.FindEffect(&probe, nullptr);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(*deep->text, L"1 - Deep One");

    std::unique_ptr<text_fx> values(tree.GetEffect(deep)->Clone());
    values->apply_delay = 42;
    EXPECT_EQ(tree.SelectEffect(values.get()), tree.GetEffect(deep));
    EXPECT_EQ(tree.GetSelectedItem(), deep);
    EXPECT_EQ(tree.GetEffect(deep)->apply_delay, 42u);
    EXPECT_EQ(fired, 0);
    // An effect of another kind under that name is not the preset.
    std::unique_ptr<text_fx> stranger(EffectRegistry::Get().Exits().front()->Clone());
    stranger->name = L"Deep One";
    EXPECT_EQ(tree.SelectEffect(stranger.get()), nullptr);
    Click(tree, twin);
    EXPECT_EQ(fired, 1);
}

TEST_F(EffectPaletteTest, DockingSnapsNearAnEdgeAndFollowsTheTarget)
{
    // The effect palette's content at (100, 100), 200 x 300, framed with a
    // title bar; the properties palette 150 wide, its frame 122 high.
    DockFrames f;
    f.target = Rect{100, 100, 400, 300};
    f.target_outer_width = 200;
    f.target_outer_height = 322;
    f.palette_outer_height = 122;
    auto at = [&](int left, int top) {
        f.palette = Rect{int16_t(top), int16_t(left), int16_t(top + 100), int16_t(left + 150)};
        return SnapToTarget(f, DockingPalette::kSnapDistance);
    };
    struct Case {
        int left, top;
        int side, new_left, new_top, offset;
    };
    const Case cases[] = {
        {309, 150, kDockRight, 300, 150, 50}, // 9 right of the right edge
        {310, 150, kDockNone, 310, 150, 0}, // 10: too far
        {291, 150, kDockRight, 300, 150, 50},
        {-41, 120, kDockLeft, -50, 120, 20}, // its right edge 9 from the left edge
        {130, -30, kDockAbove, 130, -22, 30}, // its frame's bottom 8 above the top
        {125, 430, kDockBelow, 125, 422, 25},
        {305, 428, kDockRight, 300, 428, 328}, // near right and bottom: right wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + "," + std::to_string(c.top));
        const DockPlacement p = at(c.left, c.top);
        EXPECT_EQ(p.side, c.side);
        EXPECT_EQ(p.left, c.new_left);
        EXPECT_EQ(p.top, c.new_top);
        EXPECT_EQ(p.side == kDockLeft || p.side == kDockRight ? p.top_offset : p.left_offset, c.offset);
    }

    // Docked below with a left offset of 25: the target moves by (100, 50),
    // and so does the palette; a taller target keeps it under the new edge.
    f.palette = Rect{422, 125, 522, 275};
    f.target = Rect{150, 200, 450, 400};
    EXPECT_EQ(FollowTargetPosition(f, kDockBelow, 25, 0), (Point{225, 472}));
    f.target_outer_height = 422;
    EXPECT_EQ(FollowTargetPosition(f, kDockBelow, 25, 0), (Point{225, 572}));
    EXPECT_EQ(FollowTargetPosition(f, kDockNone, 25, 0), (Point{125, 422}));
}

TEST_F(EffectPaletteTest, ThePropertiesPaletteDocksAndFollowsTheWindows)
{
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    DockingPalette& properties = palette.GetPropertiesPalette();
    Rect target;
    palette.GetBounds(target);
    // Dropped just under the palette's frame, 25 to the right of its left.
    DragWindowTo(
        *properties.GetWindowRefPtr(), int16_t(target.left + 25), int16_t(target.top + palette.GetOuterHeight() + 5));
    ASSERT_TRUE(properties.IsDocked());
    EXPECT_EQ(properties.GetSide(), kDockBelow);
    Rect before;
    properties.GetBounds(before);
    EXPECT_EQ(before.top, target.top + palette.GetOuterHeight());
    DragWindowTo(*palette.GetWindowRefPtr(), int16_t(target.left + 100), int16_t(target.top + 50));
    Rect after;
    properties.GetBounds(after);
    EXPECT_EQ(after.left - before.left, 100);
    EXPECT_EQ(after.top - before.top, 50);
    ResizeWindowTo(*palette.GetWindowRefPtr(), 320, 400);
    properties.GetBounds(after);
    EXPECT_EQ(after.top, target.top + 50 + palette.GetOuterHeight());
    // Far away: undocked, and it stays where it was dropped.
    DragWindowTo(*properties.GetWindowRefPtr(), 10, 10);
    EXPECT_FALSE(properties.IsDocked());
    DragWindowTo(*palette.GetWindowRefPtr(), 300, 300);
    properties.GetBounds(after);
    EXPECT_EQ(after.left, 10);
}

TEST_F(EffectPaletteTest, SavedPresetsGoNumberedIntoTheMirroredFolderOfTheUsersTree)
{
    struct Case {
        std::vector<std::string> taken; // files already there
        std::string written;
    };
    const Case cases[] = {
        {{}, "my_Glow.fx"},
        {{"my_Glow.fx"}, "my_Glow0.fx"},
        {{"my_Glow.fx", "my_Glow0.fx"}, "my_Glow1.fx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Fresh();
        fs::remove_all(Installed());
        WritePreset(Installed() / "Glows" / "shine.fx", "Shine", "Bounce", 700);
        WritePreset(Installed() / "other.fx", "Other", "Drop");
        for (const std::string& name : c.taken)
            WriteText(User() / "Glows" / name, "taken");
        auto main = Open();
        EffectPalette& palette = main->GetEffectPalette();
        EffectsList& tree = palette.GetTree();
        AppSettings::Get().auto_preview = kAutoPreviewNone;
        Click(tree, RowNamed(tree, L"  1 - Shine"));
        ASSERT_NE(palette.GetCurrentEffect(), nullptr);
        // A value typed into the properties palette goes with the preset.
        palette.GetCurrentEffect()->panel->delay_field.SetText(L"0.8", false);
        AnswerSaveDialog(L"Glow");
        EXPECT_TRUE(main->SaveEffectAsPreset());
        const fs::path file = User() / "Glows" / c.written;
        ASSERT_TRUE(fs::exists(file));
        const std::string text = ReadText(file);
        EXPECT_NE(text.find("name=\"Glow\" alias=\"Bounce\""), std::string::npos) << text;
        EXPECT_NE(text.find("apply_delay=\"800\""), std::string::npos) << text;
        EXPECT_EQ(std::system(("xmllint --noout '" + file.string() + "' 2>/dev/null").c_str()), 0);
        for (const std::string& name : c.taken)
            EXPECT_EQ(ReadText(User() / "Glows" / name), "taken");
        // The next number after the two presets and the 23 exit effects,
        // counted in the title, in the folder its file lies in, with the
        // preset icon.
        EXPECT_EQ((*palette.GetWindowRefPtr())->title, L"Effects: 26");
        TreeItemHandle row = RowNamed(tree, L"  26 - Glow");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->parent, RowNamed(tree, L"Glows"));
        EXPECT_EQ(Rows(tree), (std::vector<std::wstring>{L"Glows", L"  26 - Glow", L"  1 - Shine", L"2 - Other"}));
        EXPECT_EQ(row->icon, EffectsList::kPresetIcon);
        // In the catalogue as a preset of the same built-in.
        text_fx* saved = tree.GetEffect(row);
        EXPECT_NE(std::find(EffectRegistry::Get().Entries().begin(), EffectRegistry::Get().Entries().end(), saved),
            EffectRegistry::Get().Entries().end());
        EXPECT_EQ(saved->apply_delay, 800u);
    }

    // After a restart the preset is read back from the user's tree, at the
    // same place in the same folder and in the same count, numbered as the
    // scan meets it.
    toolbox::Reset();
    ResetNibRef();
    EffectRegistry::Get().Reset();
    auto main = Open();
    EffectsList& tree = main->GetEffectPalette().GetTree();
    EXPECT_EQ(Rows(tree), (std::vector<std::wstring>{L"Glows", L"  1 - Glow", L"  2 - Shine", L"3 - Other"}));
    EXPECT_EQ((*main->GetEffectPalette().GetWindowRefPtr())->title, L"Effects: 26");
    TreeItemHandle again = RowNamed(tree, L"  1 - Glow");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(tree.GetEffect(again)->apply_delay, 800u);
}

TEST_F(EffectPaletteTest, SavingRefusesTakenNamesAndKeepsFilesInsideTheUsersTree)
{
    WritePreset(Installed() / "shine.fx", "Shine", "Bounce");
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    EffectsList& tree = palette.GetTree();
    AppSettings::Get().auto_preview = kAutoPreviewNone;
    size_t entries = EffectRegistry::Get().Entries().size();

    // Nothing chosen: alert 114.
    std::wstring message;
    AnswerAlert(&message);
    EXPECT_FALSE(main->SaveEffectAsPreset());
    EXPECT_EQ(message, L"Choose an effect in the effect palette before saving it as a preset.");

    Click(tree, RowNamed(tree, L"1 - Shine"));
    // A name the catalogue holds: alert 115, no file, no entry.
    AnswerSaveDialog(L"Bounce");
    AnswerAlert(&message);
    EXPECT_FALSE(main->SaveEffectAsPreset());
    EXPECT_EQ(message, L"An effect of that name already exists. Choose another name.");
    EXPECT_FALSE(fs::exists(User() / "my_Bounce.fx"));
    EXPECT_EQ(EffectRegistry::Get().Entries().size(), entries);
    // Cancel saves nothing and is no failure.
    AnswerSaveDialog(L"Never", false);
    EXPECT_TRUE(main->SaveEffectAsPreset());
    EXPECT_FALSE(fs::exists(User()));

    // Names that are no file names keep their display name; the file is one
    // bounded component inside the user's tree.
    const std::wstring long_name(10000, L'w');
    struct Case {
        std::wstring name;
        std::string file;
    };
    const Case cases[] = {
        {L"../x/evil", "my__._x_evil.fx"},
        {L"tab\there\x01", "my_tab_here_.fx"},
        {L".hidden", "my__hidden.fx"},
        {long_name, "my_" + std::string(200, 'w') + ".fx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 20));
        AnswerSaveDialog(c.name);
        EXPECT_TRUE(main->SaveEffectAsPreset());
        EXPECT_TRUE(fs::is_regular_file(User() / c.file));
        const std::wstring shown = c.name.substr(0, SaveNewEffectDialog::kNameBuffer - 1);
        EXPECT_EQ(EffectRegistry::Get().Entries().size(), entries + 1);
        EXPECT_NE(std::find_if(EffectRegistry::Get().Entries().begin(), EffectRegistry::Get().Entries().end(),
                      [&](const text_fx* e) { return e->name == shown; }),
            EffectRegistry::Get().Entries().end());
        ++entries;
    }
    EXPECT_FALSE(fs::exists(scratch / "data" / "quillet" / "x"));

    // Every numbered name taken: an alert, nothing overwritten or added.
    WriteText(User() / "my_Full.fx", "taken");
    for (int n = 0; n <= 999; ++n)
        WriteText(User() / ("my_Full" + std::to_string(n) + ".fx"), "taken");
    AnswerSaveDialog(L"Full");
    AnswerAlert(&message);
    EXPECT_FALSE(main->SaveEffectAsPreset());
    EXPECT_EQ(message, L"Every file name for this preset is taken. Choose another name.");
    EXPECT_EQ(ReadText(User() / "my_Full999.fx"), "taken");
    EXPECT_EQ(EffectRegistry::Get().Entries().size(), entries);

    // A user tree that cannot be written (a file stands in its place): an
    // alert, and no entry is left in the catalogue.
    fs::remove_all(User());
    WriteText(User(), "in the way");
    AnswerSaveDialog(L"Locked");
    AnswerAlert(&message);
    EXPECT_FALSE(main->SaveEffectAsPreset());
    EXPECT_EQ(message, L"The preset could not be saved. Check that your effects folder can be written.");
    EXPECT_EQ(EffectRegistry::Get().Entries().size(), entries);
    EXPECT_EQ(ReadText(User()), "in the way");
}

TEST_F(EffectPaletteTest, ResetShowsTheDefaultsAndTheDialogChecksItsName)
{
    WritePreset(Installed() / "shine.fx", "Shine", "Bounce", 2500);
    auto main = Open();
    EffectPalette& palette = main->GetEffectPalette();
    AppSettings::Get().auto_preview = kAutoPreviewNone;
    Click(palette.GetTree(), RowNamed(palette.GetTree(), L"1 - Shine"));
    text_fx* shine = palette.GetCurrentEffect();
    ASSERT_NE(shine, nullptr);
    EXPECT_EQ(shine->panel->delay_field.GetText(), L"2.50");
    // The defaults are the effect's own (a bounce waits 0.2 s per letter).
    EXPECT_EQ(SendCommand(*main->GetWindowRefPtr(), Code("mFxd")), noErr);
    EXPECT_EQ(shine->apply_delay, 200u);
    EXPECT_EQ(shine->panel->delay_field.GetText(), L"0.20");

    // The dialog on its own: OK on an empty name says so and stays open;
    // Cancel closes it whatever the field holds.
    std::wstring message;
    bool open_after_ok = false;
    Headless().Script([&] { ClickControl(FrontButton(L"OK")); });
    AnswerAlert(&message);
    Headless().Script([&] {
        open_after_ok = FrontWindow() && FrontWindow()->name == "IDD_SAVE_NEW_EFFECT";
        ClickControl(FrontButton(L"Cancel"));
    });
    SaveNewEffectDialog dialog(shine);
    EXPECT_EQ(
        dialog.DoModal(GetNibRef(), "IDD_SAVE_NEW_EFFECT", *main->GetWindowRefPtr(), 2004), int32_t(Code("not!")));
    EXPECT_EQ(message, L"Type a name for the new effect.");
    EXPECT_TRUE(open_after_ok);
    EXPECT_TRUE(dialog.GetName().empty());
}

} // namespace
