// Projects exported as FLA documents: the layers and scripts of the main
// symbol, the writer generation, and the compound file read back by olefile.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "../platform/media/picture_files.h"
#include "animation/build_refusals.h"
#include "animation/effect_registry.h"
#include "animation/fla_export.h"
#include "animation/swf_data.h"
#include "animation/text_data.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "core/app_services.h"
#include "core/jpeg_bitmap.h"
#include "core/path.h"
#include "core/png_image.h"
#include "core/run_notes.h"
#include "core/text_encoding.h"
#include "fla/fla_document.h"
#include "fla/fla_elements.h"
#include "fla/fla_script.h"
#include "fla/fla_timeline.h"
#include "fla_writers/fla_document5.h"
#include "fla_writers/fla_document8.h"
#include "fla_writers/fla_writer_status.h"
#include "project_test_support.h"

using qltest::Scratch;

namespace {

class FlaExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        EffectRegistry::Get().Reset();
        EffectRegistry::Get().RegisterAll();
    }
    void TearDown() override { EffectRegistry::Get().Reset(); }

    text_item* AddItem(text_data& doc, const std::wstring& text, std::uint32_t startMs)
    {
        auto* item = new text_item();
        item->SetText(text);
        item->SetStartTime(startMs);
        doc.InsertItem(item, doc.ItemCount());
        return item;
    }

    static const FlaSymbol* MainSymbol(const FlaDocument& fla)
    {
        for (const auto& s : fla.symbols)
            if (s->name == L" Quillet FX")
                return s.get();
        return nullptr;
    }

    static std::vector<std::wstring> LayerNames(const FlaTimeline& timeline)
    {
        std::vector<std::wstring> names;
        for (const auto& layer : timeline.layers)
            names.push_back(layer->name);
        return names;
    }

    static const FlaLayer* Layer(const FlaTimeline& timeline, const std::wstring& name)
    {
        for (const auto& layer : timeline.layers)
            if (layer->name == name)
                return layer.get();
        return nullptr;
    }

    Scratch dir;
};

} // namespace

TEST_F(FlaExport, VersionPicksTheWriterGeneration)
{
    text_data doc;
    const std::pair<int, bool> cases[] = {{7, true}, {5, false}, {6, false}, {8, false}};
    for (const auto& [version, second] : cases) {
        auto fla = BuildFlaDocument(doc, version);
        ASSERT_NE(fla, nullptr);
        EXPECT_EQ(dynamic_cast<FlaDocument8*>(fla.get()) != nullptr, second) << version;
        EXPECT_EQ(dynamic_cast<FlaDocument5*>(fla.get()) != nullptr, !second) << version;
    }
}

TEST_F(FlaExport, FractionalRateExportsWhole)
{
    text_data doc;
    doc.SetFps(12.5);
    AddItem(doc, L"a", 1500);
    auto fla = BuildFlaDocument(doc, 7);
    EXPECT_EQ(fla->frame_rate, 12);
    const FlaSymbol* main = MainSymbol(*fla);
    ASSERT_NE(main, nullptr);
    const FlaLayer* item = Layer(*main->timeline, L"FX_0");
    ASSERT_NE(item, nullptr);
    // 1500 ms at 12 fps: a blank keyframe over frames 0 to 17.
    ASSERT_GE(item->keyframes.size(), 2u);
    EXPECT_EQ(item->keyframes[0]->duration, 17);
    ASSERT_EQ(item->keyframes[1]->instances.size(), 1u);
    EXPECT_EQ(item->keyframes[1]->instances[0]->name, L"FX_0");
    EXPECT_EQ(item->keyframes[1]->script->lines,
        (std::vector<std::wstring>{L"tellTarget( \"FX_0\") {", L"\tfxloop = 0;", L"\tgotoAndPlay(1);", L"}"}));
}

TEST_F(FlaExport, EmptyProjectLayers)
{
    text_data doc;
    auto fla = BuildFlaDocument(doc, 7);
    const FlaSymbol* main = MainSymbol(*fla);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(LayerNames(*main->timeline), (std::vector<std::wstring>{L"OnClick", L"End Actions"}));
    const FlaLayer* click = Layer(*main->timeline, L"OnClick");
    ASSERT_EQ(click->keyframes.size(), 1u);
    EXPECT_TRUE(click->keyframes[0]->button_instances.empty());
    EXPECT_EQ(click->keyframes[0]->duration, 0);
    const FlaLayer* end = Layer(*main->timeline, L"End Actions");
    ASSERT_EQ(end->keyframes.size(), 1u);
    EXPECT_EQ(end->keyframes[0]->script->lines, (std::vector<std::wstring>{L"stop();"}));
    // Page 1: one layer whose keyframe holds the main symbol and a stop.
    const FlaTimeline& page = *fla->Page(0)->timeline;
    ASSERT_EQ(page.layers.size(), 1u);
    const FlaKeyframe& k = *page.layers[0]->keyframes.at(0);
    ASSERT_EQ(k.instances.size(), 1u);
    EXPECT_EQ(k.instances[0]->symbol_id, main->Id());
    EXPECT_EQ(k.script->lines, (std::vector<std::wstring>{L"stop();"}));
}

TEST_F(FlaExport, StartEndAndMouseScripts)
{
    text_data doc;
    swf_data& d = doc.swf_data;
    d.SetMovieStartAction(kStartPlayAfterPause);
    d.SetPauseTime(3000);
    d.SetMouseClickAction(kUrlActionGetUrl);
    d.SetMouseClickUrl(L"http://a.example/\"x\"");
    d.SetMouseClickTargetType(kTargetSelf);
    d.SetMouseClickTarget(L"_self");
    d.SetMouseOverAction(kUrlActionLoadMovie);
    d.SetMouseOverUrl(L"m.swf");
    d.SetLoop(kMovieLoopTimes);
    d.SetLoopCount(2);
    d.SetMovieEndAction(kUrlActionUnloadMovie);
    auto fla = BuildFlaDocument(doc, 5);
    const FlaTimeline& page = *fla->Page(0)->timeline;
    ASSERT_EQ(page.layers.size(), 2u);
    EXPECT_EQ(page.layers[0]->name, L"Start Actions");
    ASSERT_EQ(page.layers[0]->keyframes.size(), 2u);
    EXPECT_EQ(page.layers[0]->keyframes[1]->script->lines,
        (std::vector<std::wstring>{L"if (getTimer() < 3000) {", L"prevFrame();", L"play();", L"}"}));
    // The main symbol starts at frame 2.
    ASSERT_EQ(page.layers[1]->keyframes.size(), 2u);
    EXPECT_EQ(page.layers[1]->keyframes[0]->duration, 1);
    EXPECT_EQ(page.layers[1]->keyframes[1]->instances.size(), 1u);

    const FlaSymbol* main = MainSymbol(*fla);
    const FlaLayer* click = Layer(*main->timeline, L"OnClick");
    ASSERT_EQ(click->keyframes[0]->button_instances.size(), 1u);
    EXPECT_EQ(click->keyframes[0]->button_instances[0]->script->lines,
        (std::vector<std::wstring>{L"on (press) {", L"getURL (\"http://a.example/\\\"x\\\"\", \"_self\");", L"}",
            L"on (rollOver) {", L"loadMovieNum (\"m.swf\", 0);", L"}"}));
    // The whole movie plays as many passes as the SWF movie: the first and
    // two repeats.
    const FlaLayer* end = Layer(*main->timeline, L"End Actions");
    EXPECT_EQ(end->keyframes.back()->script->lines,
        (std::vector<std::wstring>{L"unloadMovie( _level0);", L"fxloop = fxloop + 1;", L"if (fxloop <= 2) {",
            L"gotoAndPlay(1);", L"} else {", L"stop();", L"}"}));
    // The end action brings one more, unnamed layer.
    EXPECT_EQ(main->timeline->layers.size(), 3u);
}

TEST_F(FlaExport, LoopForeverAddsAKeyframe)
{
    text_data doc;
    doc.swf_data.SetLoop(kMovieLoopForever);
    doc.swf_data.SetMovieEndAction(kUrlActionGetUrl);
    doc.swf_data.SetMovieEndUrl(L"u");
    doc.swf_data.SetMovieEndTarget(L"t");
    auto fla = BuildFlaDocument(doc, 7);
    const FlaSymbol* main = MainSymbol(*fla);
    ASSERT_EQ(main->timeline->layers.size(), 3u);
    const FlaLayer* end = Layer(*main->timeline, L"End Actions");
    EXPECT_EQ(end->keyframes.back()->script->lines, (std::vector<std::wstring>{L"getURL( \"u\", \"t\");"}));
    EXPECT_EQ(main->timeline->layers[2]->keyframes.size(), 1u);
}

TEST_F(FlaExport, ScriptAddressesBeyondAsciiArePercentEncoded)
{
    // The first generation writes scripts in a one-byte encoding, where "漢"
    // would be lost; the movie the script makes carries what ours does.
    const std::wstring typed = L"http://ex.com/\u00e9\u6f22?q=\u00fc";
    const std::wstring sent = L"\"http://ex.com/%C3%A9%E6%BC%A2?q=%C3%BC\"";
    for (std::uint32_t end : {kUrlActionGetUrl, kUrlActionLoadMovie}) {
        text_data doc;
        swf_data& d = doc.swf_data;
        d.SetMouseReleaseAction(kUrlActionGetUrl);
        d.SetMouseReleaseUrl(typed);
        d.SetMouseReleaseTarget(L"_blank");
        d.SetMouseOutAction(kUrlActionLoadMovie);
        d.SetMouseOutUrl(typed);
        d.SetMovieEndAction(end);
        d.SetMovieEndUrl(typed);
        d.SetMovieEndTarget(L"t");
        auto fla = BuildFlaDocument(doc, 5);
        const FlaSymbol* main = MainSymbol(*fla);
        EXPECT_EQ(Layer(*main->timeline, L"OnClick")->keyframes[0]->button_instances[0]->script->lines,
            (std::vector<std::wstring>{L"on (release) {", L"getURL (" + sent + L", \"_blank\");", L"}",
                L"on (rollOut) {", L"loadMovieNum (" + sent + L", 0);", L"}"}));
        EXPECT_EQ(Layer(*main->timeline, L"End Actions")->keyframes.back()->script->lines.front(),
            end == kUrlActionGetUrl ? L"getURL( " + sent + L", \"t\");" : L"loadMovie( " + sent + L");");
    }
}

TEST_F(FlaExport, EveryLinkSaysWhatTheMoviesLinkDoes)
{
    // A popup of its own size, an address and a window read from
    // variables (a plain name from the movie's root, a path as typed), a
    // window name chosen over an older typed target, and a name that is no
    // plain name, read through eval() so that it cannot change the script;
    // at the four mouse events and at the movie's end.
    const std::wstring link = L"\"javascript:QL_Popup('http://ex.com/a?b=1&c=%25C3%25BC','thewin','width=320,"
                              L"height=240,left=10,top=20,toolbar=yes,scrollbars=no,resizable=yes,directory=no,"
                              L"status=no,location=no,menubar=no')\"";
    struct Case {
        const char* what;
        std::function<void(swf_data&)> set;
        std::vector<std::wstring> mouse; // the button's script
        std::wstring end; // the end's first line
    };
    auto popup = [](popup_data& p) {
        p.width = 320;
        p.height = 240;
        p.x = 10;
        p.y = 20;
        p.toolbar = true;
        p.resizable = true;
    };
    const Case cases[] = {
        {"popups",
            [&](swf_data& d) {
                d.SetMouseClickAction(kUrlActionGetUrl);
                d.SetMouseClickTargetType(kTargetPopup);
                d.SetMouseClickUrl(L"http://ex.com/a?b=1&c=\u00fc");
                popup(d.click_popup);
                d.SetMouseOverAction(kUrlActionLoadMovie);
                d.SetMouseOverTargetType(kTargetPopup);
                d.SetMouseOverUrl(L"http://ex.com/a?b=1&c=\u00fc");
                popup(d.over_popup);
                d.SetMovieEndAction(kUrlActionGetUrl);
                d.SetMovieEndTargetType(kTargetPopup);
                d.SetMovieEndUrl(L"http://ex.com/a?b=1&c=\u00fc");
                popup(d.end_popup);
            },
            {L"on (press) {", L"getURL (" + link + L", \"\");", L"}", L"on (rollOver) {",
                L"getURL (" + link + L", \"\");", L"}"},
            L"getURL( " + link + L", \"\");"},
        {"variables",
            [](swf_data& d) {
                d.SetMouseReleaseAction(kUrlActionGetUrl);
                d.SetMouseReleaseTargetType(kTargetCustom);
                d.SetMouseReleaseUrl(L"clickTAG");
                d.SetMouseReleaseUrlExpression(true);
                d.SetMouseReleaseTarget(L"_root.fenster");
                d.SetMouseReleaseTargetExpression(true);
                d.SetMouseOutAction(kUrlActionLoadMovie);
                d.SetMouseOutUrl(L"_root.movie_1");
                d.SetMouseOutUrlExpression(true);
                d.SetMovieEndAction(kUrlActionGetUrl);
                d.SetMovieEndUrl(L"clickTAG");
                d.SetMovieEndUrlExpression(true);
            },
            {L"on (release) {", L"getURL (_root.clickTAG, _root.fenster);", L"}", L"on (rollOut) {",
                L"loadMovieNum (_root.movie_1, 0);", L"}"},
            L"getURL( _root.clickTAG, \"_blank\");"},
        {"names that are no plain names, and window names",
            [](swf_data& d) {
                d.SetMouseClickAction(kUrlActionGetUrl);
                d.SetMouseClickTargetType(kTargetTop);
                d.SetMouseClickTarget(L"rahmen"); // typed before "_top" was chosen
                d.SetMouseClickTargetExpression(true);
                d.SetMouseClickUrl(L"a\"); getURL(\"evil");
                d.SetMouseClickUrlExpression(true);
                d.SetMouseOverAction(kUrlActionGetUrl);
                d.SetMouseOverTargetType(kTargetCustom);
                d.SetMouseOverTarget(L"this");
                d.SetMouseOverTargetExpression(true);
                d.SetMouseOverUrl(L"http://ex.com/");
                d.SetMovieEndAction(kUrlActionLoadMovie);
                d.SetMovieEndUrl(L"1st");
                d.SetMovieEndUrlExpression(true);
            },
            {L"on (press) {", L"getURL (eval(\"_root.a\\\"); getURL(\\\"evil\"), \"_top\");", L"}", L"on (rollOver) {",
                L"getURL (\"http://ex.com/\", eval(\"_root.this\"));", L"}"},
            L"loadMovie( eval(\"_root.1st\"));"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        text_data doc;
        c.set(doc.swf_data);
        for (int version : {5, 7}) {
            auto fla = BuildFlaDocument(doc, version);
            const FlaSymbol* main = MainSymbol(*fla);
            ASSERT_NE(main, nullptr);
            EXPECT_EQ(Layer(*main->timeline, L"OnClick")->keyframes[0]->button_instances[0]->script->lines, c.mouse);
            EXPECT_EQ(Layer(*main->timeline, L"End Actions")->keyframes.back()->script->lines,
                (std::vector<std::wstring>{c.end, L"stop();"}));
        }
    }
}

TEST_F(FlaExport, AChainedItemFollowsThePreviousOneAtTheDocumentsWholeRate)
{
    // "Quill" under "[None]": four steps of 200 ms between its letters and
    // a second's hold. At 12.5 fps that is 4 × 3 + 13 = 25 frames; the
    // document's whole rate of 12 makes it 4 × 2 + 12 = 20, and the second
    // item starts on frame 20 there, not where 25 frames at 12.5 fall.
    text_data doc;
    doc.SetFps(12.5);
    AddItem(doc, L"Quill", 0)->SetDuration(1000);
    AddItem(doc, L"Grüße", 0)->SetStartAfterPrevious(true);
    doc.ChainStartTimes();
    EXPECT_EQ(doc.ItemAt(1)->start_time, 2000u);
    auto fla = BuildFlaDocument(doc, 7);
    ASSERT_NE(fla, nullptr);
    ASSERT_EQ(fla->frame_rate, 12);
    const FlaLayer* second = Layer(*MainSymbol(*fla)->timeline, L"FX_1");
    ASSERT_NE(second, nullptr);
    ASSERT_GE(second->keyframes.size(), 2u);
    EXPECT_EQ(second->keyframes[0]->duration, 19);
    ASSERT_EQ(second->keyframes[1]->instances.size(), 1u);
}

TEST_F(FlaExport, ShorterItemsStayUntilTheLongestEnds)
{
    text_data doc;
    AddItem(doc, L"a", 0);
    auto* longer = AddItem(doc, L"b", 0);
    longer->SetDuration(5000);
    auto fla = BuildFlaDocument(doc, 7);
    const FlaSymbol* main = MainSymbol(*fla);
    const FlaLayer* first = Layer(*main->timeline, L"FX_0");
    const FlaLayer* second = Layer(*main->timeline, L"FX_1");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // 5000 ms at 12 fps: the longer item spans 60 frames, and the shorter one
    // is drawn out to the same end.
    EXPECT_EQ(second->keyframes.back()->duration, 60);
    EXPECT_EQ(first->keyframes.back()->duration, 60);
}

TEST_F(FlaExport, CompoundFileReadByOlefile)
{
    text_data doc;
    AddItem(doc, L"Hello", 0)->SetColor(0x00FF00);
    AddItem(doc, L"World", 1000)->SetAlpha(100);
    doc.swf_data.SetMouseClickAction(kUrlActionGetUrl);
    for (int version : {5, 7}) {
        const std::string name = "p" + std::to_string(version) + ".fla";
        ASSERT_TRUE(ExportFla(doc, dir.At(name), version));
        const auto run = qltest::Run(dir,
            {"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/ole_dump.py",
                (dir / name).string()});
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(" stream Contents "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(" stream Page 1 "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(" stream Symbol 1 "), std::string::npos) << run.out;
    }
    EXPECT_FALSE(ExportFla(doc, dir.At("no-such-folder/x.fla"), 7));
}

// The background picture and the hit area of the mouse actions are drawn in
// half twips, whose edge records hold 16 bits: a side past 819 pixels is
// drawn as several edges, and a picture whose corner lies past that is drawn
// from its symbol's origin and placed by its instance. Read back by olefile,
// the edges of each rectangle add up to its size, and the picture lies where
// the project puts it.
TEST_F(FlaExport, PicturesAndHitAreasOfEveryStageSize)
{
    std::vector<std::uint8_t> px(64 * 36 * 3, 90);
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Encode(64, 36, 24, px.data()));
    qltest::WriteAll(
        dir / "Grüße.jpg", std::string(reinterpret_cast<const char*>(jpeg.GetPixels()), jpeg.GetEncodedLength()));
    struct Case {
        int width, height; // the stage, and the picture scaled to fit it
        int x, y;
        int edges; // of each rectangle
        int move_x, move_y; // the picture's corner in its symbol, half twips
        int place_x, place_y; // its instance, twips
    };
    const Case cases[] = {
        // Small enough for four edges at the picture's own corner, as ever.
        {640, 480, 10, 20, 4, 400, 800, 0, 0},
        {1280, 720, 0, 0, 6, 0, 0, 0, 0},
        {1280, 720, 900, 900, 6, 0, 0, 18000, 18000},
        {2000, 2000, 0, 0, 12, 0, 0, 0, 0},
        {2000, 2000, 900, 900, 12, 0, 0, 18000, 18000},
    };
    for (const Case& c : cases) {
        text_data doc;
        ASSERT_TRUE(doc.SetSize(c.width, c.height));
        doc.SetImageUse(true);
        doc.SetImageSource(Path(Utf8ToWide((dir / "Grüße.jpg").string())));
        doc.SetImageX(c.x);
        doc.SetImageY(c.y);
        doc.swf_data.SetMouseClickAction(kUrlActionGetUrl);
        doc.swf_data.SetMouseClickUrl(L"https://example.com/");
        AddItem(doc, L"Hi", 0);
        for (int version : {5, 7}) {
            const std::string trace = std::to_string(c.width) + "x" + std::to_string(c.height) + " at "
                + std::to_string(c.x) + "," + std::to_string(c.y) + " version " + std::to_string(version);
            SCOPED_TRACE(trace);
            std::wstring why;
            ASSERT_TRUE(ExportFla(doc, dir.At("stage.fla"), version, &why)) << WideToUtf8Lossy(why);
            const auto run = qltest::Run(dir,
                {"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/fla_shapes.py",
                    (dir / "stage.fla").string()});
            ASSERT_EQ(run.status, 0) << run.out;
            // The main symbol, then the picture's symbol, then the button's.
            const int w = 40 * c.width, h = 40 * c.height;
            const std::string picture = "Symbol 2 shape " + std::to_string(c.edges) + " " + std::to_string(c.move_x)
                + " " + std::to_string(c.move_y) + " " + std::to_string(w) + " " + std::to_string(h) + " "
                + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(c.move_x / 2) + " "
                + std::to_string(c.move_y / 2) + "\n";
            EXPECT_NE(run.out.find(picture), std::string::npos) << picture << run.out;
            const std::string placed = "Symbol 1 sprite " + std::to_string(c.place_x) + " " + std::to_string(c.place_y)
                + " " + std::to_string(c.place_x) + " " + std::to_string(c.place_y) + " 2\n";
            EXPECT_NE(run.out.find(placed), std::string::npos) << placed << run.out;
            const std::string hit = "Symbol 3 shape " + std::to_string(c.edges) + " 0 0 " + std::to_string(w) + " "
                + std::to_string(h) + " " + std::to_string(w) + " " + std::to_string(h) + " 0 0\n";
            EXPECT_NE(run.out.find(hit), std::string::npos) << hit << run.out;
        }
    }
}

// A picture placed farther out than a twip count of 32 bits reaches is
// refused with its position, naming the setting, not moved or wrapped. No
// project holds such a place (the Document tab and the project reader keep
// it within 100000 pixels); a document given one all the same says so.
TEST_F(FlaExport, APictureBeyondEveryPlaceIsRefused)
{
    text_data doc;
    doc.SetImageUse(true);
    doc.bgimage_x = -200000000;
    std::wstring why;
    EXPECT_EQ(BuildFlaDocument(doc, 7, &why), nullptr);
    EXPECT_NE(why.find(L"\u201CImage X\u201D of -200000000 pixels"), std::wstring::npos) << WideToUtf8Lossy(why);
    EXPECT_NE(why.find(L"an FLA document places a picture at most 107374182 pixels"), std::wstring::npos)
        << WideToUtf8Lossy(why);
    EXPECT_FALSE(ExportFla(doc, dir.At("far.fla"), 5));
    EXPECT_FALSE(std::filesystem::exists(dir / "far.fla"));
    doc.bgimage_x = 107374182;
    EXPECT_NE(BuildFlaDocument(doc, 7), nullptr);
}

// A background picture that is left out (gone, damaged, cut short, empty,
// too large to read, not a file) leaves no trace in either generation: no
// bitmap naming the file, no picture symbol, no layer. The document is the
// one the same project builds with the picture switched off, byte for byte,
// and the export names the picture and says why.
TEST_F(FlaExport, APictureLeftOutLeavesNoTrace)
{
    // Media entries carry the time of the export.
    struct FixedClock {
        FixedClock() { SetFixedClock(1700000000); }
        ~FixedClock() { SetFixedClock(std::nullopt); }
    } clock;
    std::vector<std::uint8_t> rgb(40 * 30 * 3, 150), png;
    ASSERT_TRUE(EncodeRgbPng(rgb.data(), 40, 30, 40 * 3, &png));
    const std::string whole(png.begin(), png.end());
    qltest::WriteAll(dir / "gekürzt.png", whole.substr(0, whole.size() / 2));
    qltest::WriteAll(dir / "kaputt.png", "not a picture at all");
    qltest::WriteAll(dir / "leer.png", "");
    // A valid head and then nothing but zeros, past the size a picture may
    // have: it must never be read, so the file is sparse.
    qltest::WriteAll(dir / "riesig.png", whole.substr(0, 33));
    std::filesystem::resize_file(dir / "riesig.png", std::uintmax_t{129} << 20);
    std::filesystem::create_directory(dir / "Ordner.png");
    ASSERT_TRUE(pictures::WriteWithFfmpeg(dir / "Grüße.qoi", pictures::Gradient(40, 30), "qoi"));
    const std::wstring unreadable = L"It is not a picture that can be read: it may be damaged or cut short.";
    struct Case {
        const char* file;
        std::wstring reason;
    };
    const Case cases[] = {
        {"fehlt.png", L"The file or folder does not exist."},
        {"kaputt.png", unreadable},
        {"gekürzt.png", unreadable},
        {"leer.png", L"The file is empty."},
        {"riesig.png", L"The file is larger than the 128 MB a picture may have."},
        {"Ordner.png", L"A folder has that name."},
        {"Grüße.qoi",
            L"It is a QOI picture, a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be used."},
    };
    for (const Case& c : cases) {
        text_data doc;
        AddItem(doc, L"Hi", 0);
        doc.SetImageSource(Path(Utf8ToWide((dir / c.file).string())));
        doc.SetImageX(30);
        doc.SetImageY(-20);
        for (int version : {5, 7}) {
            SCOPED_TRACE(std::string(c.file) + " version " + std::to_string(version));
            doc.SetImageUse(false);
            ASSERT_TRUE(ExportFla(doc, dir.At("off.fla"), version));
            doc.SetImageUse(true);
            RunNotes notes;
            std::wstring why;
            ASSERT_TRUE(ExportFla(doc, dir.At("left-out.fla"), version, &why)) << WideToUtf8Lossy(why);
            EXPECT_EQ(notes.Notes(),
                std::vector<std::wstring>{L"The background picture \u201C" + doc.bgimage_src.GetFullPath()
                    + L"\u201D was left out of the FLA document. " + c.reason});
            EXPECT_TRUE(qltest::ReadText(dir / "left-out.fla") == qltest::ReadText(dir / "off.fla"));
            const auto run = qltest::Run(dir,
                {"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/ole_dump.py",
                    (dir / "left-out.fla").string()});
            ASSERT_EQ(run.status, 0) << run.out;
            EXPECT_EQ(run.out.find("Media"), std::string::npos) << run.out;
        }
    }
}

// An animated PNG or a JPEG-LS as the background picture is in the
// document of either generation, with nothing left out: its media holds a
// JPEG that djpeg decodes to the picture every PNG reader shows (the
// default image, not the animation's first frame) or that the JPEG-LS
// holds.
TEST_F(FlaExport, AnAnimatedPngAndAJpegLsAreTheDocumentsPicture)
{
    const std::uint8_t shown[3] = {200, 30, 60}, other[3] = {20, 90, 210};
    const pictures::Raster picture = pictures::Flat(40, 30, shown);
    ASSERT_TRUE(pictures::WriteAnimatedPng(dir / "bewegt.png", picture, pictures::Flat(40, 30, other), false));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(dir / "Grüße.jls", picture, "jpegls"));
    // The JPEG in the document's media stream, as olefile reads it.
    const std::string extract = "import olefile, sys\n"
                                "data = olefile.OleFileIO(sys.argv[1]).openstream('Media 1').read()\n"
                                "start, end = data.find(b'\\xff\\xd8\\xff'), data.rfind(b'\\xff\\xd9')\n"
                                "assert 0 <= start < end\n"
                                "open(sys.argv[2], 'wb').write(data[start:end + 2])\n";
    for (const char* file : {"bewegt.png", "Grüße.jls"}) {
        text_data doc;
        AddItem(doc, L"Hi", 0);
        doc.SetImageUse(true);
        doc.SetImageSource(Path(Utf8ToWide((dir / file).string())));
        for (int version : {5, 7}) {
            SCOPED_TRACE(std::string(file) + " version " + std::to_string(version));
            RunNotes notes;
            std::wstring why;
            ASSERT_TRUE(ExportFla(doc, dir.At("Bild.fla"), version, &why)) << WideToUtf8Lossy(why);
            EXPECT_EQ(notes.Notes(), std::vector<std::wstring>{});
            const auto run = qltest::Run(
                dir, {"/usr/bin/python3", "-c", extract, (dir / "Bild.fla").string(), (dir / "Medium.jpg").string()});
            ASSERT_EQ(run.status, 0) << run.out;
            const auto decoded = qltest::Run(
                dir, {"djpeg", "-pnm", "-outfile", (dir / "Medium.ppm").string(), (dir / "Medium.jpg").string()});
            ASSERT_EQ(decoded.status, 0) << decoded.out;
            const pictures::Raster media = pictures::ReadPnm(pictures::ReadFile(dir / "Medium.ppm"));
            ASSERT_EQ(media.width, 40);
            ASSERT_EQ(media.height, 30);
            for (int i = 0; i < 40 * 30 * 3; ++i)
                ASSERT_NEAR(media.pixels[std::size_t(i)], shown[i % 3], 4) << "sample " << i;
        }
    }
}

TEST_F(FlaExport, LibraryIdsPastSixteenBitsWriteNothing)
{
    // One letter symbol per size and one glyph symbol per character and size:
    // 700 sizes of 94 characters need more library ids than 16 bits can
    // number, so the glyph ids would wrap. The export fails and leaves an
    // existing file as it was.
    std::wstring text;
    for (wchar_t c = L'!'; c <= L'~'; ++c)
        text += c;
    text_data doc;
    for (int size = 8; size < 8 + 700; ++size)
        ASSERT_TRUE(AddItem(doc, text, 0)->SetFontSize(size));
    EXPECT_EQ(BuildFlaDocument(doc, 7), nullptr);
    qltest::WriteAll(dir / "old.fla", "old contents");
    for (int version : {5, 7}) {
        EXPECT_FALSE(ExportFla(doc, dir.At("old.fla"), version)) << version;
        EXPECT_FALSE(ExportFla(doc, dir.At("new.fla"), version)) << version;
    }
    EXPECT_EQ(qltest::ReadText(dir / "old.fla"), "old contents");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"old.fla"});
}

TEST_F(FlaExport, TooManyItemsForAClassReferenceAreRefusedBeforeAnyBuild)
{
    // Each item's own symbol, the main symbol, the letter and glyph symbols
    // of the font and the document's three classes: 32761 items number 32767
    // classes, more than a class reference can name, and the export refuses
    // them with the writer's reason, leaving no file. 300 items, past what
    // one byte could name, still export.
    text_data fits, over;
    for (int i = 0; i < 300; ++i)
        AddItem(fits, L"a", 0);
    for (int i = 0; i < 32761; ++i)
        AddItem(over, L"a", 0);
    for (int version : {5, 7}) {
        EXPECT_TRUE(ExportFla(fits, dir.At("fits.fla"), version)) << version;
        EXPECT_FALSE(ExportFla(over, dir.At("over.fla"), version)) << version;
        EXPECT_NE(FlaWriterError().find("for a class reference"), std::string::npos) << FlaWriterError();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "over.fla"));
    // Refused before anything was built: no item's effect ran.
    EXPECT_EQ(over.ItemAt(0)->effect->build_item.text, L"");
}

TEST_F(FlaExport, ItemsWhoseEffectsAddSeveralSymbolsAreCountedSoAndRefusedBeforeAnyIsBuilt)
{
    // Each item is counted at the symbols its effect adds, not at one: a
    // project that one symbol an item would let through is refused before
    // its first item is built, naming what it would need.
    auto symbols = [&](const text_fx& effect, int items) {
        text_data doc;
        for (int i = 0; i < items; ++i)
            AddItem(doc, L"a", 0)->SetFx(effect.Clone());
        auto fla = BuildFlaDocument(doc, 7);
        return fla ? static_cast<int>(fla->symbols.size()) : -1;
    };
    const text_fx* several = nullptr;
    int per = 0, base = 0;
    for (const text_fx* effect : EffectRegistry::Get().Entries()) {
        const int one = symbols(*effect, 1);
        const int two = symbols(*effect, 2);
        if (one > 0 && two - one >= 2) {
            several = effect;
            per = two - one;
            base = one - per;
            break;
        }
    }
    ASSERT_NE(several, nullptr) << "no effect adds more than one symbol per item";
    // The most items a count of one symbol each lets through.
    const int items = 32763 - base;
    const int needed = base + per * items + 3;
    ASSERT_GT(needed, 32766);
    text_data doc;
    for (int i = 0; i < items; ++i)
        AddItem(doc, L"a", 0)->SetFx(several->Clone());
    std::wstring why;
    EXPECT_FALSE(ExportFla(doc, dir.At("over.fla"), 7, &why));
    EXPECT_NE(FlaWriterError().find("for a class reference"), std::string::npos) << FlaWriterError();
    EXPECT_NE(why.find(L"it would need to name " + GroupedDigits(static_cast<std::uint64_t>(needed))
                  + L", and only its first " + GroupedDigits(static_cast<std::uint64_t>((32763 - base) / per))
                  + L" texts fit in one document."),
        std::wstring::npos)
        << WideToUtf8Lossy(why);
    EXPECT_FALSE(std::filesystem::exists(dir / "over.fla"));
    EXPECT_EQ(doc.ItemAt(0)->effect->build_item.text, L"");
}

TEST_F(FlaExport, AnItemThatCannotBeBuiltFailsTheExport)
{
    // 2000 s at 120 fps is far beyond 65535 frames: the item's effect refuses
    // its build, and the export must not write the document without it.
    text_data doc;
    AddItem(doc, L"ok", 0);
    auto* item = AddItem(doc, L"a", 0);
    item->SetDuration(2000000);
    doc.SetFps(120);
    EXPECT_EQ(BuildFlaDocument(doc, 7), nullptr);
    for (int version : {5, 7})
        EXPECT_FALSE(ExportFla(doc, dir.At("long.fla"), version)) << version;
    EXPECT_FALSE(std::filesystem::exists(dir / "long.fla"));
}
