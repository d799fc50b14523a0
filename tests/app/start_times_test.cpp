// The start times of chained texts as the Text tab shows them: the Start
// Time column, the Start field and the saved and reopened file give one
// time, worked out again whenever something that times the texts changes.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "../animation/project_test_support.h"
#include "animation/effect_registry.h"
#include "animation/fx_panel.h"
#include "animation/fx_params.h"
#include "animation/movie_builder.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/docking_palette.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "core/text_encoding.h"
#include "core/xml_writer.h"

using namespace toolbox;
using apptest::AppTest;

namespace {

class StartTimesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        main = Window();
    }
    void TearDown() override
    {
        Headless().Clear();
        main.reset();
        AppTest::TearDown();
    }
    static std::unique_ptr<MainWindow> Window()
    {
        auto w = std::make_unique<MainWindow>();
        EXPECT_TRUE(w->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        ShowWindow(*w->GetWindowRefPtr());
        return w;
    }

    text_data& Doc() { return main->GetDocument(); }
    ControlRef Get(MainWindow& w, const char (&code)[5], int32_t pane = MainWindow::kTextPane)
    {
        ControlRef c = nullptr;
        GetControlByID(*w.GetWindowRefPtr(), ControlID{Code(code), pane}, &c);
        EXPECT_NE(c, nullptr) << code;
        return c;
    }
    static text_fx* Effect(const wchar_t* name)
    {
        for (text_fx* effect : EffectRegistry::Get().Entries())
            if (effect->name == name)
                return effect->Clone();
        ADD_FAILURE() << "no effect " << WideToUtf8Lossy(name);
        return nullptr;
    }
    // A text with the effect, chained or not.
    text_item* Add(const std::wstring& text, const wchar_t* effect, bool chained, uint32_t start = 0)
    {
        auto* item = new text_item();
        item->SetText(text);
        item->SetFx(Effect(effect));
        item->start_after_previous = chained;
        item->start_time = start;
        Doc().InsertItem(item, Doc().ItemCount());
        return item;
    }
    void ClickRow(MainWindow& w, int row) { ClickBrowserItem(Get(w, "lTxt"), uint32_t(row + 1)); }
    static std::vector<std::wstring> Column(MainWindow& w)
    {
        std::vector<std::wstring> cells;
        for (const ListView::Row& row : w.GetTextPane().GetList().Rows())
            cells.push_back(row.cells[2].text.value_or(L"(none)"));
        return cells;
    }
    // What the chain gives the document as it stands, as the column shows
    // it; the document is left as it was.
    std::vector<std::wstring> Chained(text_data& doc)
    {
        std::vector<uint32_t> kept;
        for (int32_t i = 0; i < doc.ItemCount(); ++i)
            kept.push_back(doc.ItemAt(i)->start_time);
        doc.ChainStartTimes();
        std::vector<std::wstring> times;
        for (int32_t i = 0; i < doc.ItemCount(); ++i) {
            times.push_back(FormatTime(doc.ItemAt(i)->start_time));
            doc.ItemAt(i)->start_time = kept[size_t(i)];
        }
        return times;
    }
    // The Start field as the column writes a time: "21.46" as "00:21.46".
    std::wstring FieldAsColumn(MainWindow& w)
    {
        const std::wstring field = Get(w, "eSta")->text;
        const size_t point = field.find(L'.');
        EXPECT_NE(point, std::wstring::npos) << WideToUtf8Lossy(field);
        const uint32_t seconds = uint32_t(std::stoul(field.substr(0, point)));
        const uint32_t hundredths = uint32_t(std::stoul(field.substr(point + 1)));
        EXPECT_EQ(field.size(), point + 3) << WideToUtf8Lossy(field);
        return FormatTime(seconds * 1000 + hundredths * 10);
    }
    // Every start_time the file holds, in the column's form.
    static std::vector<std::wstring> Saved(const std::filesystem::path& file)
    {
        const std::string text = qltest::ReadText(file);
        std::vector<std::wstring> times;
        static const std::regex kStart("<text_item [^>]* start_time=\"([0-9]+)\"");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), kStart); it != std::sregex_iterator(); ++it)
            times.push_back(FormatTime(uint32_t(std::stoul((*it)[1].str()))));
        return times;
    }

    std::unique_ptr<MainWindow> main;
};

} // namespace

TEST_F(StartTimesTest, TheColumnAndTheFieldCutATimeToHundredthsAlike)
{
    // 21466 ms: 21.46 in both, never 21.47 in one of them.
    for (const uint32_t ms : {21466u, 21469u, 999u, 61230u, 0u, 1000u}) {
        SCOPED_TRACE(ms);
        Doc().Reset();
        Add(L"one", L"Fade In", false, ms);
        main->RefreshPanes();
        ClickRow(*main, 0);
        EXPECT_EQ(Column(*main)[0], FormatTime(ms));
        EXPECT_EQ(FieldAsColumn(*main), FormatTime(ms));
    }
    EXPECT_EQ(Column(*main)[0], L"00:01.00");
    EXPECT_EQ(Get(*main, "eSta")->text, L"1.00");
}

TEST_F(StartTimesTest, ChainedStartsFollowEverythingThatTimesTheTexts)
{
    // Matrix counts its time in frames, so its length in seconds follows
    // the frame rate.
    Add(L"Rain", L"Matrix", false, 1234);
    Add(L"Next", L"Fade In", true);
    Add(L"Last", L"Fade In", true);
    main->RefreshPanes();
    ClickRow(*main, 2);
    const auto agree = [&](const char* after) {
        SCOPED_TRACE(after);
        const std::vector<std::wstring> column = Column(*main);
        EXPECT_EQ(column, Chained(Doc()));
        const int32_t row = main->GetTextPane().GetSelectedIndex();
        if (row >= 0 && size_t(row) < column.size())
            EXPECT_EQ(FieldAsColumn(*main), column[size_t(row)]);
        else
            ADD_FAILURE() << "no row selected";
        return column;
    };
    const std::vector<std::wstring> at12 = agree("shown");

    // The frame rate, typed and left with Tab in the Document tab.
    main->GetTabControl().SelectTab(1, true);
    ControlRef fps = Get(*main, "eFps", MainWindow::kDocumentPane);
    SetFocus(*main->GetWindowRefPtr(), fps);
    SetControlText(fps, L"24");
    PressKey(fps, U'\t');
    main->GetTabControl().SelectTab(0, true);
    const std::vector<std::wstring> at24 = agree("a new frame rate");
    EXPECT_EQ(at24[0], at12[0]);
    EXPECT_NE(at24[1], at12[1]);
    EXPECT_NE(at24[2], at12[2]);

    // A frame rate typed and saved without leaving the field.
    const std::filesystem::path file = scratch / "Grüße.qlt";
    main->GetTabControl().SelectTab(1, true);
    SetControlText(fps, L"12");
    ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
    main->GetTabControl().SelectTab(0, true);
    EXPECT_EQ(agree("a frame rate saved"), at12);
    EXPECT_EQ(Saved(file), at12);

    // Another effect for the first text, chosen in the palette.
    ClickRow(*main, 0);
    AppSettings::Get().auto_preview = kAutoPreviewNone;
    std::unique_ptr<text_fx> fade(Effect(L"Fade In"));
    text_fx* row = main->GetEffectPalette().ShowItemEffect(fade.get());
    ASSERT_NE(row, nullptr);
    main->OnEffectChosen(row);
    ClickRow(*main, 1);
    const std::vector<std::wstring> before_speed = agree("another effect");
    EXPECT_NE(before_speed[1], at12[1]);

    // A new speed for the first text's effect, typed in its properties and
    // left with Tab: the texts after it start later at once.
    ClickRow(*main, 0);
    text_fx* shown = main->GetEffectPalette().GetPropertiesPalette().GetShownEffect();
    ASSERT_NE(shown, nullptr);
    ControlRef speed = nullptr;
    for (const auto& [row, control] : FxValueControls(*shown, *shown->Params()))
        if (row->label && std::wstring(row->label) == L"Speed:")
            speed = *control->GetControlHandle();
    ASSERT_NE(speed, nullptr);
    ClickControl(speed);
    SetEditSelection(speed, 0, 32767);
    TypeText(speed, L"7.5");
    PressKey(speed, U'\t');
    const std::vector<std::wstring> faded = agree("a new speed");
    EXPECT_NE(faded[1], before_speed[1]);
    EXPECT_EQ(Doc().ItemAt(0)->Fx()->name, L"Fade In");

    // A text added after the first one: the next one is chained to it now.
    ClickRow(*main, 0);
    ClickControl(Get(*main, "bAdd"));
    ASSERT_EQ(Doc().ItemCount(), 4);
    ClickRow(*main, 3);
    const std::vector<std::wstring> added = agree("a text added");
    EXPECT_NE(added[2], faded[1]);
    EXPECT_NE(added[3], faded[2]);

    // Saved and opened again with no edit: the same times everywhere.
    ASSERT_TRUE(main->OnCommand(Code("save"), nullptr));
    EXPECT_EQ(Saved(file), added);
    auto reopened = Window();
    ASSERT_TRUE(reopened->OpenProject(Path(Utf8ToWide(file.string()))));
    EXPECT_EQ(Column(*reopened), added);
    ClickRow(*reopened, 3);
    EXPECT_EQ(FieldAsColumn(*reopened), added[3]);
}

TEST_F(StartTimesTest, AFileWithAStaleChainedStartOpensWithTheChainedOne)
{
    Add(L"First", L"Fade In", false, 500);
    text_item* second = Add(L"Second", L"Fade In", true);
    Doc().ChainStartTimes();
    const uint32_t chained = second->start_time;
    // A time the chain never gives, as an older save could have left it.
    second->start_time = chained + 3333;
    const std::filesystem::path file = scratch / "Grüße.qlt";
    {
        XmlWriter writer;
        ASSERT_TRUE(writer.Open(Path(Utf8ToWide(file.string())), XmlWriterOptions(), true));
        ASSERT_TRUE(main->WriteProjectXml(writer));
        ASSERT_TRUE(writer.Close());
    }
    auto opened = Window();
    ASSERT_TRUE(opened->OpenProject(Path(Utf8ToWide(file.string()))));
    EXPECT_EQ(Column(*opened), (std::vector<std::wstring>{L"00:00.50", FormatTime(chained)}));
    ClickRow(*opened, 1);
    EXPECT_EQ(FieldAsColumn(*opened), FormatTime(chained));
    // Opening it counts as no change.
    EXPECT_FALSE(opened->IsModified());
}

// A text left for another row takes what its fields hold, and the texts
// chained after it start anew at once, whether or not the row clicked is a
// chained one: the column never shows a start the chain no longer gives.
TEST_F(StartTimesTest, ATextLeftForAnotherRowMovesTheTextsChainedAfterItAtOnce)
{
    Add(L"First", L"Fade In", false, 0);
    Add(L"Second", L"Fade In", true);
    Add(L"Free", L"Fade In", false, 9000);
    main->RefreshPanes();
    ClickRow(*main, 0);
    const std::vector<std::wstring> before = Column(*main);
    ControlRef duration = Get(*main, "eDur");
    ClickControl(duration);
    SetEditSelection(duration, 0, 32767);
    TypeText(duration, L"4");
    ClickRow(*main, 2);
    ASSERT_EQ(Doc().ItemAt(0)->duration, 4000u);
    const std::vector<std::wstring> after = Column(*main);
    EXPECT_EQ(after, Chained(Doc()));
    EXPECT_NE(after[1], before[1]);
}

TEST_F(StartTimesTest, ATextAfterARepeatedOneStartsAfterItsFirstPlay)
{
    text_item* first = Add(L"Loop", L"Fade In", false, 0);
    Add(L"After", L"Fade In", true);
    main->RefreshPanes();
    ClickRow(*main, 1);
    const std::wstring once = Column(*main)[1];
    ClickRow(*main, 0);
    ClickControl(Get(*main, "rLop"));
    ControlRef count = Get(*main, "eLop");
    ClickControl(count);
    SetEditSelection(count, 0, 32767);
    TypeText(count, L"3");
    ClickRow(*main, 1);
    ASSERT_EQ(first->loop, uint32_t(kItemLoopTimes));
    ASSERT_EQ(first->loop_count, 3u);
    // One play of the entry, the exit and the duration; the repeats run on
    // while the next text starts, as the help says.
    EXPECT_EQ(Column(*main)[1], once);
    EXPECT_EQ(FormatTime(uint32_t(StartTimeOfFrame(Doc().fps, first->Frames(true)))), once);
    const std::string help
        = qltest::ReadText(std::filesystem::path(QUILLET_SOURCE_DIR) / "resources" / "help" / "index.html");
    EXPECT_NE(help.find("Repeats do not count"), std::string::npos);
}

TEST_F(StartTimesTest, EveryAcceptedEffectValueRenewsTheChainedStarts)
{
    // A Matrix whose letters wait 2000 s each: the next text can start no
    // earlier than the latest start there is, and shows that at once
    // instead of where the Matrix's old delay put it.
    Add(L"Rain", L"Matrix", false, 0);
    Add(L"Next", L"Fade In", true);
    Doc().ChainStartTimes();
    main->RefreshPanes();
    AppSettings::Get().auto_preview = kAutoPreviewNone;
    ClickRow(*main, 0);
    // The row chosen as a click on it chooses it: the text takes its effect.
    std::unique_ptr<text_fx> matrix(Effect(L"Matrix"));
    text_fx* row = main->GetEffectPalette().ShowItemEffect(matrix.get());
    ASSERT_NE(row, nullptr);
    main->OnEffectChosen(row);
    const std::vector<std::wstring> chained = Column(*main);
    ASSERT_EQ(chained, Chained(Doc()));
    ASSERT_NE(chained[1], L"33:20.00");

    text_fx* shown = main->GetEffectPalette().GetPropertiesPalette().GetShownEffect();
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->name, L"Matrix");
    ControlRef delay = *shown->panel->delay_field.GetControlHandle();
    ASSERT_NE(delay, nullptr);
    ClickControl(delay);
    SetEditSelection(delay, 0, 32767);
    TypeText(delay, L"2000");
    PressKey(delay, U'\t');
    ASSERT_EQ(Doc().ItemAt(0)->Fx()->apply_delay, 2000000u);
    EXPECT_EQ(Column(*main), (std::vector<std::wstring>{L"00:00.00", L"33:20.00"}));
    ClickRow(*main, 1);
    EXPECT_EQ(FieldAsColumn(*main), L"33:20.00");
    const std::filesystem::path file = scratch / "Grüße.qlt";
    ASSERT_TRUE(main->SaveProject(Path(Utf8ToWide(file.string()))));
    EXPECT_EQ(Saved(file), (std::vector<std::wstring>{L"00:00.00", L"33:20.00"}));

    // Reset Effect Defaults: the text takes the defaults, and the next one
    // starts where it did before.
    ClickRow(*main, 0);
    ASSERT_TRUE(main->OnCommand(Code("mFxd"), nullptr));
    EXPECT_EQ(Doc().ItemAt(0)->Fx()->apply_delay, 100u);
    EXPECT_EQ(Column(*main), chained);
    ClickRow(*main, 1);
    EXPECT_EQ(FieldAsColumn(*main), chained[1]);
    ASSERT_TRUE(main->OnCommand(Code("save"), nullptr));
    EXPECT_EQ(Saved(file), chained);
}
