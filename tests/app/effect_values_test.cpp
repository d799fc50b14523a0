// The values typed into an effect's properties and the builds that use
// them, on the headless toolbox: a value a field does not take is refused
// where it is typed, with the range in the field's unit, and never reaches
// a text, a preview or the next project; a preview, an export or a publish
// whose movie cannot be made says why.
#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animation/effect_registry.h"
#include "animation/fx_panel.h"
#include "animation/fx_params.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/docking_palette.h"
#include "app/main_window.h"
#include "app_fixture.h"
#include "core/text_encoding.h"
#include "platform/player/recording_player_host.h"
#include "platform/toolbox/file_chooser.h"

using namespace toolbox;
using apptest::AlertsAnsweredOK;
using apptest::AppTest;
using apptest::CatalogueEntry;
using apptest::ChooseEffect;
using apptest::FrontButton;
namespace fs = std::filesystem;

namespace {

class EffectValuesTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(Path::CreateAppTempFolder(L"_quillet"));
        SetPlayerHostFactory([] { return std::make_unique<RecordingPlayerHost>(); });
        ScriptedChooser().Clear();
        AppSettings::Get().auto_preview = kAutoPreviewNone;
        main = std::make_unique<MainWindow>();
        ASSERT_TRUE(main->CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        ShowWindow(*main->GetWindowRefPtr());
    }
    void TearDown() override
    {
        Headless().Clear();
        ScriptedChooser().Clear();
        main.reset();
        SetPlayerHostFactory(nullptr);
        Path::RemoveAppTempFolder();
        AppTest::TearDown();
    }

    text_data& Doc() { return main->GetDocument(); }
    DockingPalette& Properties() { return main->GetEffectPalette().GetPropertiesPalette(); }
    ControlRef Get(const char (&code)[5])
    {
        ControlRef c = nullptr;
        GetControlByID(*main->GetWindowRefPtr(), ControlID{Code(code), MainWindow::kTextPane}, &c);
        return c;
    }
    static void TypeInto(ControlRef field, const std::wstring& text)
    {
        ClickControl(field);
        SetEditSelection(field, 0, 32767);
        TypeText(field, text);
    }

    std::unique_ptr<MainWindow> main;
};

const wchar_t* const kDelayRange
    = L"Value Out of Range: The value of \u201CDelay\u201D must lie between 0 and 2000 seconds.";

} // namespace

TEST_F(EffectValuesTest, AnEffectValueOutsideItsRangeIsRefusedWhereItIsTyped)
{
    ClickControl(Get("bAdd"));
    text_fx* matrix = ChooseEffect(*main, L"Matrix");
    ASSERT_NE(matrix, nullptr);
    ASSERT_EQ(Properties().GetShownEffect(), matrix);
    text_item* item = Doc().ItemAt(0);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->Fx()->name, L"Matrix");
    ASSERT_EQ(item->Fx()->apply_delay, 100u);
    ControlRef delay = *matrix->panel->delay_field.GetControlHandle();
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(delay->text, L"0.10");

    // Left with Tab: the alert in seconds, the stored value back, the
    // focus kept.
    TypeInto(delay, L"9999");
    EXPECT_EQ(AlertsAnsweredOK([&] { PressKey(delay, U'\t'); }), std::vector<std::wstring>{kDelayRange});
    EXPECT_EQ(delay->text, L"0.10");
    EXPECT_EQ(delay->owner->focus, delay);

    // Left for another field of the palette: the same.
    TypeInto(delay, L"2000.5");
    ControlRef passes = nullptr;
    for (const auto& control : matrix->panel->param_controls)
        if (control->GetCommandID() == 6005)
            passes = *control->GetControlHandle();
    ASSERT_NE(passes, nullptr);
    EXPECT_EQ(AlertsAnsweredOK([&] { ClickControl(passes); }), std::vector<std::wstring>{kDelayRange});
    EXPECT_EQ(delay->text, L"0.10");

    // Typed and never left: the preview is not made, and says why.
    TypeInto(delay, L"9999");
    bool previewed = true;
    EXPECT_EQ(AlertsAnsweredOK([&] { previewed = main->PreviewAll(); }), std::vector<std::wstring>{kDelayRange});
    EXPECT_FALSE(previewed);
    EXPECT_FALSE(main->GetPreviewWindow().IsVisible());
    EXPECT_EQ(item->Fx()->apply_delay, 100u);

    // A number field says its range without a unit; one it takes reaches
    // the text when it is left, and times the texts at once.
    TypeInto(passes, L"0");
    EXPECT_EQ(AlertsAnsweredOK([&] { PressKey(passes, U'\t'); }),
        std::vector<std::wstring>{
            L"Value Out of Range: The value of \u201CMax Passes\u201D must lie between 1 and 1000."});
    TypeInto(delay, L"2000");
    EXPECT_EQ(AlertsAnsweredOK([&] { PressKey(delay, U'\t'); }), std::vector<std::wstring>{});
    EXPECT_EQ(item->Fx()->apply_delay, 2000000u);
    TypeInto(delay, L"0.25");
    EXPECT_EQ(AlertsAnsweredOK([&] { PressKey(delay, U'\t'); }), std::vector<std::wstring>{});
    EXPECT_EQ(item->Fx()->apply_delay, 250u);

    // Nor is it saved as a preset.
    TypeInto(delay, L"9999");
    bool saved = true;
    EXPECT_EQ(AlertsAnsweredOK([&] { saved = main->SaveEffectAsPreset(); }), std::vector<std::wstring>{kDelayRange});
    EXPECT_FALSE(saved);
    EXPECT_EQ(delay->text, L"0.25");

    // The refused values never reached the palette's own Matrix: the next
    // project's text starts from what was taken, nothing refused.
    TypeInto(delay, L"9999");
    EXPECT_EQ(AlertsAnsweredOK([&] { PressKey(delay, U'\t'); }), std::vector<std::wstring>{kDelayRange});
    Headless().Script([] { ClickControl(FrontButton(L"Don't Save")); });
    main->OnCommand(Code("new "), nullptr);
    Headless().Clear();
    ASSERT_EQ(Doc().ItemCount(), 0);
    ClickControl(Get("bAdd"));
    ChooseEffect(*main, L"Matrix");
    ASSERT_NE(Doc().ItemAt(0), nullptr);
    EXPECT_EQ(Doc().ItemAt(0)->Fx()->apply_delay, 250u);
}

// A project whose movie cannot be made, as a file from elsewhere or a long
// duration at a fast frame rate brings it: every way of making the movie
// says why, naming the text and the value that makes it too long.
TEST_F(EffectValuesTest, APreviewExportOrPublishThatFailsSaysWhy)
{
    const struct {
        const char* what;
        std::function<void(text_data&)> make;
        const wchar_t* why;
        bool fla_fails; // an FLA document holds places of 32 bits
        // How the reason begins: the text it names.
        const wchar_t* text = nullptr;
        bool alone_fails = true; // the first text, previewed alone
    } cases[] = {
        {"a place too far for a movie",
            [](text_data& doc) {
                auto* item = new text_item();
                item->SetText(L"Grüße");
                text_fx* flow = CatalogueEntry(L"Flow In")->Clone();
                for (const FxParamRow& row : *flow->Params())
                    if (row.attribute && std::string(row.attribute) == "flow_x")
                        FxSetParam(*flow, row, 200000000);
                item->SetFx(flow);
                doc.InsertItem(item, 0);
            },
            L"larger than a movie can hold", false},
        {"more frames than a movie holds",
            [](text_data& doc) {
                doc.SetFps(120);
                auto* item = new text_item();
                item->SetText(L"Grüße");
                item->SetDuration(2000000);
                doc.InsertItem(item, 0);
            },
            L"65535 frames", true},
        {"a Matrix whose letters wait 2000 s each",
            [](text_data& doc) {
                auto* item = new text_item();
                item->SetText(L"Grüße");
                item->SetFx(CatalogueEntry(L"Matrix")->Clone());
                item->Fx()->apply_delay = 2000000;
                doc.InsertItem(item, 0);
            },
            L" Its effect \u201CMatrix\u201D has a \u201CDelay\u201D of 2000.00 seconds.", true,
            L"Text 1 (\u201CGrüße\u201D) would end on frame "},
        {"a text a project sets to repeat 4294967295 times",
            [](text_data& doc) {
                auto* item = new text_item();
                item->SetText(L"Grüße");
                item->SetLoop(kItemLoopTimes);
                item->SetLoopCount(4294967295u);
                doc.InsertItem(item, 0);
            },
            L" It repeats 4294967295 times.", true, L"Text 1 (\u201CGrüße\u201D) would end on frame "},
        {"a text chained past the latest start",
            [](text_data& doc) {
                auto* first = new text_item();
                first->SetText(L"Grüße");
                first->SetStartTime(1990000);
                first->SetDuration(29800);
                doc.InsertItem(first, 0);
                auto* next = new text_item();
                next->SetText(L"Zweite");
                next->SetStartAfterPrevious(true);
                doc.InsertItem(next, 1);
                doc.ChainStartTimes();
            },
            L"that text ends at 2020.50 seconds, and no text can start later than 2000.00 seconds.", true,
            L"Text 2 (\u201CZweite\u201D) cannot start after text 1 (\u201CGrüße\u201D): ", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        main->ResetDocument();
        c.make(Doc());
        main->RefreshPanes();
        const fs::path folder = scratch / "Ausgabe ü";
        fs::remove_all(folder);
        fs::create_directories(folder);
        auto choose = [&](const fs::path& file) {
            ScriptedChooser().Script([file](const FileChooserRequest&, FileChooserReply* reply) {
                reply->items = {file.parent_path()};
                reply->save_name = Utf8ToWide(file.filename().string());
                return OSStatus(noErr);
            });
        };
        const struct {
            const char* how;
            std::function<void()> act;
            const wchar_t* alert; // how the alert begins
        } ways[] = {
            {"preview", [&] { main->PreviewAll(); }, L"Error: The movie for the preview could not be made.\n"},
            {"preview of the text", [&] { main->PreviewText(0); },
                L"Error: The movie for the preview could not be made.\n"},
            {"export a movie",
                [&] {
                    choose(scratch / "film.swf");
                    main->ExportSwf();
                },
                L"Export Failed: The movie could not be exported. "},
            {"export an FLA document",
                [&] {
                    choose(scratch / "film.fla");
                    main->ExportFla();
                },
                L"Export Failed: The FLA document could not be exported. "},
            {"publish",
                [&] {
                    publish_data& settings = main->GetPublishSettings();
                    settings.SetOutputFolder(Path(Utf8ToWide(folder.string())));
                    settings.SetUseDefaultNames(false);
                    for (PublishOutput o : {kPublishSwf, kPublishHtml})
                        settings.SetPublish(o, o == kPublishSwf);
                    settings.SetFileName(kPublishSwf, L"film.swf");
                    main->Publish();
                },
                L"Publishing Failed: The SWF movie could not be published.\n"},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            if (std::string(way.how) == "export an FLA document" && !c.fla_fails)
                continue;
            if (std::string(way.how) == "preview of the text" && !c.alone_fails)
                continue;
            const std::vector<std::wstring> alerts = AlertsAnsweredOK(way.act);
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_TRUE(alerts[0].starts_with(way.alert)) << WideToUtf8Lossy(alerts[0]);
            EXPECT_NE(alerts[0].find(c.why), std::wstring::npos) << WideToUtf8Lossy(alerts[0]);
            if (c.text)
                EXPECT_TRUE(alerts[0].substr(std::wcslen(way.alert)).starts_with(c.text)) << WideToUtf8Lossy(alerts[0]);
            EXPECT_FALSE(main->GetPreviewWindow().IsVisible());
            EXPECT_TRUE(fs::is_empty(folder));
            EXPECT_FALSE(fs::exists(scratch / "film.swf"));
            EXPECT_FALSE(fs::exists(scratch / "film.fla"));
        }
    }
}
