// The export commands of the main window, read back by independent readers,
// and the windows that show the application's picture: the about box and the
// splash window.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../animation/project_test_support.h"
#include "../platform/media/picture_files.h"
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/about_box.h"
#include "app/main_window.h"
#include "app/splash_screen.h"
#include "app_fixture.h"
#include "core/jpeg_bitmap.h"
#include "core/offscreen.h"
#include "core/png_image.h"
#include "core/text_encoding.h"
#include "platform/toolbox/file_chooser.h"
#include "ui/alert_box.h"
#include "ui/localized.h"
#include "ui/menu.h"

using namespace toolbox;
using apptest::AppTest;
namespace fs = std::filesystem;

namespace {

// A window whose panes refuse their values, as a pane does after its alert.
class RefusingMainWindow : public MainWindow {
public:
    bool CommitPanes() override { return false; }
};

class ExportTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(LoadMenuBar());
        ScriptedChooser().Clear();
    }
    void TearDown() override
    {
        ScriptedChooser().Clear();
        AppTest::TearDown();
    }
    void SaveAnswer(const fs::path& file)
    {
        ScriptedChooser().Script([this, file](const FileChooserRequest& request, FileChooserReply* reply) {
            requests.push_back(request);
            reply->items = {file.parent_path()};
            reply->save_name = file.filename().wstring();
            return OSStatus(noErr);
        });
    }
    static void Fill(MainWindow& w)
    {
        for (const wchar_t* text : {L"One", L"Two"}) {
            auto* item = new text_item();
            item->SetText(text);
            w.GetDocument().InsertItem(item, w.GetDocument().ItemCount());
        }
    }
    std::vector<FileChooserRequest> requests;
    qltest::Scratch dir;
};

TEST_F(ExportTest, ExportSwfWritesAMovieThatSwfParserReads)
{
    MainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    Fill(w);
    SaveAnswer(dir / "movie.swf");
    EXPECT_EQ(SendCommand(*w.GetWindowRefPtr(), Code("mExs")), noErr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].save_name, L"Untitled.swf");
    EXPECT_EQ(requests[0].formats, (std::vector<std::wstring>{L"Flash Animation", L"All Files"}));
    const qltest::Bytes movie = qltest::ReadAll(dir / "movie.swf");
    ASSERT_GE(movie.size(), 8u);
    EXPECT_TRUE(movie[0] == 'F' || movie[0] == 'C');
    EXPECT_EQ(movie[1], 'W');
    EXPECT_EQ(movie[2], 'S');
    if (!qltest::HaveSwfParser())
        GTEST_SKIP() << "swf-parser is not installed";
    const std::vector<std::string> tags = qltest::ParserTagNames(dir, dir / "movie.swf");
    EXPECT_NE(std::find(tags.begin(), tags.end(), "ShowFrame"), tags.end());
}

TEST_F(ExportTest, ExportFlaWritesTheGenerationTheSettingAsksFor)
{
    MainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    Fill(w);
    std::vector<std::string> listings;
    for (int version : {5, 7}) {
        AppSettings::Get().min_fla_version = version;
        const fs::path file = dir / ("v" + std::to_string(version) + ".fla");
        SaveAnswer(file);
        AlertInfo told;
        Headless().Script([&] {
            GetAlertInfo(FrontWindow(), &told);
            ClickControl(apptest::FrontButton(L"OK"));
        });
        ASSERT_TRUE(w.ExportFla());
        // The export says where the file went, and leaves nothing beside it.
        EXPECT_EQ(told.title, L"Export Complete");
        EXPECT_EQ(told.message, L"The file was exported to " + Path(file.wstring()).GetFullPath());
        EXPECT_FALSE(fs::exists(dir / ("._v" + std::to_string(version) + ".fla")));
        const auto run = qltest::Run(
            dir, {"/usr/bin/python3", std::string(QUILLET_SOURCE_DIR) + "/tests/fla/data/ole_dump.py", file.string()});
        ASSERT_EQ(run.status, 0) << run.out;
        EXPECT_NE(run.out.find(" stream Contents "), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(" stream Page 1 "), std::string::npos) << run.out;
        listings.push_back(run.out);
    }
    // The two generations write different Contents streams.
    EXPECT_NE(listings[0], listings[1]);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].save_name, L"Untitled.fla");
    EXPECT_EQ(requests[0].formats, (std::vector<std::wstring>{L"Flash Movie", L"All Files"}));
}

// A project whose background picture is gone (deleted, or on a disk not
// mounted now), cut short or of a shape or kind that cannot be drawn is
// built without it, and the closing message of the export or publish names
// the picture and the real reason. The project still names and uses the
// picture: the Document tab shows it ticked, nothing marks the project
// changed, and a save keeps it. Saved again as an animated PNG or a
// JPEG-LS, the picture is used, and the message names nothing left out.
TEST_F(ExportTest, APictureLeftOutIsNamedAndTheProjectKeepsIt)
{
    MainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    Fill(w);
    const fs::path picture = dir / "Hintergrund.jpg", project = dir / "Projekt.qlt";
    std::vector<uint8_t> rgb(64 * 36 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = uint8_t(i * 7);
    JpegBitmap jpeg;
    ASSERT_TRUE(jpeg.Encode(64, 36, 24, rgb.data()));
    const std::string whole(reinterpret_cast<const char*>(jpeg.GetPixels()), jpeg.GetEncodedLength());
    qltest::WriteAll(picture, whole);
    const std::wstring named = Path(Utf8ToWide(picture.string())).GetFullPath();
    w.GetDocument().SetImageUse(true);
    w.GetDocument().SetImageSource(Path(named));
    w.GetDocumentPane().Load(&w.GetDocument());
    publish_data& settings = w.GetPublishSettings();
    settings.SetPublishSwf(true);

    // Cut in half, then deleted; each published into a folder of its own.
    const struct {
        const char* what;
        std::function<void()> spoil;
        std::wstring why;
    } spoilt[] = {
        {"cut short", [&] { qltest::WriteAll(picture, whole.substr(0, whole.size() / 2)); },
            L". It is not a picture that can be read: it may be damaged or cut short."},
        {"deleted", [&] { fs::remove(picture); }, L". The file or folder does not exist."},
        // Saved again, whole, in a shape or a kind that cannot be drawn.
        {"too wide",
            [&] {
                qltest::WriteAll(dir / "breit.pgm", "P5\n20000 8\n255\n" + std::string(20000 * 8, '\x80'));
                EXPECT_EQ(
                    qltest::Run(dir, {"cjpeg", "-outfile", picture.string(), (dir / "breit.pgm").string()}).status, 0);
            },
            L". It is 20000 \u00D7 8 pixels, more than can be drawn: a picture may be at most 16384 pixels wide and "
            L"16384 pixels high."},
        {"arithmetic-coded",
            [&] {
                qltest::WriteAll(dir / "Bild.ppm", "P6\n64 36\n255\n" + std::string(rgb.begin(), rgb.end()));
                EXPECT_EQ(qltest::Run(
                              dir, {"cjpeg", "-arithmetic", "-outfile", picture.string(), (dir / "Bild.ppm").string()})
                              .status,
                    0);
            },
            L". It is an arithmetic-coded JPEG, a kind of JPEG that cannot be read: saved as a JPEG without "
            L"arithmetic coding, or as a PNG, it can be used."},
        {"a QOI picture", [&] { EXPECT_TRUE(pictures::WriteWithFfmpeg(picture, pictures::Gradient(64, 36), "qoi")); },
            L". It is a QOI picture, a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be "
            L"used."},
        {"an animated PNG",
            [&] {
                EXPECT_TRUE(pictures::WriteAnimatedPng(
                    picture, pictures::Gradient(64, 36), pictures::Flat(64, 36, {0, 0, 0}), false));
            },
            L""},
        {"a JPEG-LS", [&] { EXPECT_TRUE(pictures::WriteWithFfmpeg(picture, pictures::Gradient(64, 36), "jpegls")); },
            L""},
    };
    for (const auto& spoil : spoilt) {
        SCOPED_TRACE(spoil.what);
        const fs::path output = dir / spoil.what;
        fs::create_directory(output);
        settings.SetOutputFolder(Path(Utf8ToWide(output.string())));
        ASSERT_TRUE(w.SaveProject(Path(Utf8ToWide(project.string()))));
        ASSERT_TRUE(w.OpenProject(Path(Utf8ToWide(project.string()))));
        spoil.spoil();
        // What the message says of the picture left out of that output;
        // nothing when it was used.
        const auto gone = [&](const wchar_t* output) {
            return spoil.why.empty()
                ? std::wstring()
                : L"\n\nThe background picture \u201C" + named + L"\u201D was left out of " + output + spoil.why;
        };
        const std::wstring published
            = AlertBox::Format(ui::LocalizedOrKey(8018), {Path(Utf8ToWide(output.string())).GetFullPath()});
        struct Case {
            const char* what;
            std::function<void()> act;
            std::wstring title, message;
        } cases[] = {
            {"Export SWF",
                [&] {
                    SaveAnswer(dir / "Film.swf");
                    SendCommand(*w.GetWindowRefPtr(), Code("mExs"));
                },
                L"Export Complete",
                L"The file was exported to " + Utf8ToWide((dir / "Film.swf").string()) + gone(L"the movie")},
            {"Export FLA",
                [&] {
                    SaveAnswer(dir / "Film.fla");
                    w.ExportFla();
                },
                L"Export Complete",
                L"The file was exported to " + Utf8ToWide((dir / "Film.fla").string()) + gone(L"the FLA document")},
            {"Publish", [&] { w.Publish(); }, ui::LocalizedOrKey(8017), published + gone(L"the movie")},
        };
        ControlRef use = nullptr;
        GetControlByID(*w.GetWindowRefPtr(), ControlID{Code("cBgi"), MainWindow::kDocumentPane}, &use);
        ASSERT_NE(use, nullptr);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            std::vector<AlertInfo> told;
            for (int i = 0; i < 3; ++i)
                Headless().Script([&] {
                    AlertInfo info;
                    if (GetAlertInfo(FrontWindow(), &info)) {
                        told.push_back(info);
                        ClickControl(apptest::FrontButton(L"OK"));
                    }
                });
            c.act();
            Headless().Clear();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].title, c.title);
            EXPECT_EQ(told[0].message, c.message);
            EXPECT_EQ(GetControlValue(use), 1);
            EXPECT_TRUE(w.GetDocument().bgimage_use);
            EXPECT_FALSE(w.IsModified());
            EXPECT_FALSE(IsWindowModified(*w.GetWindowRefPtr()));
        }
    }
    ASSERT_TRUE(w.SaveProject(Path(Utf8ToWide(project.string()))));
    const std::string saved = qltest::ReadText(project);
    EXPECT_NE(saved.find("bgimage_use=\"true\""), std::string::npos);
    EXPECT_NE(saved.find("Hintergrund.jpg"), std::string::npos);
}

// A project of more than a movie holds is refused on every road that
// builds its movie (Export SWF, Publish, the preview) before a text is
// built or a file made, with what it needs and how many of its texts fit;
// Export FLA alike, for what a document holds.
TEST_F(ExportTest, AProjectLargerThanAMovieIsRefusedBeforeAnythingIsBuiltOrWritten)
{
    MainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    // Three texts of 25,000 lines, each line a sprite (a symbol) of its own
    // in "Silent": some 75,000 characters and symbols.
    const text_fx* silent = nullptr;
    for (const text_fx* fx : EffectRegistry::Get().Entries())
        if (fx->name == L"Silent")
            silent = fx;
    ASSERT_NE(silent, nullptr);
    std::wstring lines = L"Grüße";
    for (int i = 1; i < 25000; ++i)
        lines += L"\nGrüße";
    for (int i = 0; i < 3; ++i) {
        auto* item = new text_item();
        item->SetText(lines);
        item->SetFx(silent->Clone());
        w.GetDocument().InsertItem(item, w.GetDocument().ItemCount());
    }
    const fs::path output = dir / "Ausgabe";
    fs::create_directory(output);
    publish_data& settings = w.GetPublishSettings();
    settings.SetOutputFolder(Path(Utf8ToWide(output.string())));
    settings.SetPublishSwf(true);
    settings.SetPublish(kPublishMacProjector, true);

    const std::wstring movie = L"The movie needs more than the 65535 characters a movie can hold: with its 3 texts it "
                               L"would need ";
    const std::wstring movieFit = L", and only its first 2 texts fit in one movie.";
    const std::wstring document
        = L"The document cannot be written: too many classes and objects in one stream for a "
          L"class reference, which names at most 32766. With its 3 texts it would need to name ";
    const std::wstring documentFit = L", and only its first text fits in one document.";
    const struct {
        const char* what;
        std::function<void()> act;
        std::wstring title, says, fit;
    } cases[] = {
        {"Export SWF",
            [&] {
                SaveAnswer(dir / "Film.swf");
                SendCommand(*w.GetWindowRefPtr(), Code("mExs"));
            },
            L"Export Failed", movie, movieFit},
        {"Publish", [&] { w.Publish(); }, ui::LocalizedOrKey(8010), movie, movieFit},
        {"Preview", [&] { w.PreviewAll(); }, L"", movie, movieFit},
        {"Export FLA",
            [&] {
                SaveAnswer(dir / "Film.fla");
                w.ExportFla();
            },
            L"Export Failed", document, documentFit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::wstring> told = apptest::AlertsAnsweredOK(c.act);
        ASSERT_EQ(told.size(), 1u);
        // Title and message.
        const std::wstring& said = told[0];
        if (!c.title.empty())
            EXPECT_EQ(said.rfind(c.title + L": ", 0), 0u) << WideToUtf8Lossy(said);
        EXPECT_NE(said.find(c.says), std::wstring::npos) << WideToUtf8Lossy(said);
        EXPECT_NE(said.find(c.fit), std::wstring::npos) << WideToUtf8Lossy(said);
    }
    // No text was built, and nothing was written: no movie, no document,
    // no run's own movie, no preview.
    for (std::int32_t i = 0; i < w.GetDocument().ItemCount(); ++i)
        EXPECT_EQ(w.GetDocument().ItemAt(i)->effect->build_item.text, L"") << i;
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path()))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"Ausgabe"});
    std::string preview;
    ASSERT_TRUE(w.GetPreviewPath().GetNativePath(preview));
    EXPECT_FALSE(fs::exists(fs::path(preview)));
}

TEST_F(ExportTest, HelpThatNoBrowserShowsNamesItsPage)
{
    // The desktop's opener is a stand-in of the test's own, alone on the path.
    const std::wstring kOpenThis = L"\nOpen this page in a web browser: ";
    const std::wstring kNoBrowser = L"The help could not be opened: no web browser could be started." + kOpenThis;
    const std::wstring kFailed
        = L"The help could not be opened: the web browser ended at once with a failure." + kOpenThis;
    const std::wstring kNoAnswer
        = L"The web browser has not shown the help yet.\nIf it does not, open this page in a web browser: ";
    // The stand-in that never answers waits on this pipe until the test lets
    // it go; it is watched for no time at all, so nothing waits on a clock.
    const fs::path hold = dir / "hold";
    ASSERT_EQ(mkfifo(hold.c_str(), 0600), 0);
    const std::string kHeld = "read line < '" + hold.string() + "'";
    struct Case {
        const char* what;
        const char* opener; // the stand-in's commands; null: none on the path
        const std::wstring* alert; // its text up to the page; null: no alert
        bool watched = true; // false: watched for no time
    } cases[] = {
        {"no opener", nullptr, &kNoBrowser},
        {"a browser that fails at once", "exit 3", &kFailed},
        // What xdg-open says when it finds no browser, after its time-outs.
        {"no browser found", "exit 4", &kFailed},
        {"a browser killed at once", "kill -9 $$", &kFailed},
        {"a browser that takes the page", "exit 0", nullptr},
        {"an opener that does not answer", kHeld.c_str(), &kNoAnswer, false},
    };
    Path book, page;
    ASSERT_TRUE(book.Combine(L"help", GetResourceRoot()));
    ASSERT_TRUE(page.Combine(L"index.html", book));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path bin = dir / ("bin" + std::to_string(n++));
        fs::create_directories(bin);
        if (c.opener) {
            qltest::WriteAll(bin / "xdg-open", std::string("#!/bin/sh\n") + c.opener + "\n");
            fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        }
        apptest::ScopedEnv path("PATH", bin.string());
        MainWindow w;
        ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
        // Long enough for any opener that ends to be seen ending: the watch
        // ends with the opener, never with the clock.
        w.SetOpenerWatch(c.watched ? std::chrono::minutes(5) : std::chrono::milliseconds(0));
        // The answer waits for its alert: the events run while the opener
        // is watched.
        std::vector<AlertInfo> told;
        std::function<void()> answer = [&] {
            AlertInfo info;
            if (!GetAlertInfo(FrontWindow(), &info)) {
                Headless().Script(answer);
                return;
            }
            told.push_back(info);
            ClickControl(apptest::FrontButton(L"OK"));
        };
        if (c.alert)
            Headless().Script(answer);
        EXPECT_EQ(w.ShowHelpBook(), c.alert == nullptr);
        EXPECT_EQ(Headless().Pending(), 0u);
        Headless().Clear();
        if (!c.watched) {
            // Let the stand-in go.
            const int fd = open(hold.c_str(), O_WRONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(write(fd, "\n", 1), 1);
            close(fd);
        }
        if (!c.alert) {
            EXPECT_TRUE(told.empty());
            continue;
        }
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].title, L"Help");
        EXPECT_EQ(told[0].message, *c.alert + page.GetText());
    }
}

// The help speaks of the controls in the words the windows show: one
// spelling of "color" everywhere the user reads.
TEST(HelpWordsTest, TheHelpSpellsColorAsTheWindowsDo)
{
    const fs::path resources = fs::path(QUILLET_SOURCE_DIR) / "resources";
    std::vector<fs::path> files;
    for (const char* folder : {"help", "strings", "layouts/main"})
        for (const auto& entry : fs::directory_iterator(resources / folder))
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GE(files.size(), 3u);
    for (const fs::path& file : files) {
        std::string text = qltest::ReadText(file);
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        EXPECT_EQ(text.find("colour"), std::string::npos) << file.filename();
    }
    EXPECT_NE(qltest::ReadText(resources / "help" / "index.html").find("color and place"), std::string::npos);
}

TEST_F(ExportTest, ARefusedPaneValueExportsNothing)
{
    RefusingMainWindow w;
    ASSERT_TRUE(w.CreateFromNib(GetNibRef(), "IDD_MAIN_DIALOG", nullptr, 0));
    Fill(w);
    SaveAnswer(dir / "movie.swf");
    EXPECT_FALSE(w.ExportSwf());
    SaveAnswer(dir / "doc.fla");
    EXPECT_FALSE(w.ExportFla());
    EXPECT_FALSE(fs::exists(dir / "movie.swf"));
    EXPECT_FALSE(fs::exists(dir / "doc.fla"));
    // The FLA export asks for no file once the panes refused.
    EXPECT_EQ(requests.size(), 1u);
}

// The picture windows read their art from a data tree of the test's own:
// the real layouts, and pictures of one colour each.
class PictureTest : public AppTest {
protected:
    PictureTest()
        : root(scratch / "share")
        , resources("QUILLET_RESOURCE_DIR", root.string())
    {
    }
    void SetUp() override
    {
        AppTest::SetUp();
        fs::create_directories(root / "rsrc" / "GfXX");
        fs::create_directory_symlink(fs::path(QUILLET_SOURCE_DIR) / "resources" / "layouts", root / "layouts");
        ResetNibRef();
    }
    void Picture(const fs::path& file, uint8_t r, uint8_t g, uint8_t b)
    {
        std::vector<uint8_t> rgb;
        for (int i = 0; i < 40 * 30; ++i)
            rgb.insert(rgb.end(), {r, g, b});
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodeRgbPng(rgb.data(), 40, 30, 40 * 3, &png));
        qltest::WriteAll(file, std::string(png.begin(), png.end()));
    }
    // The world's pixel as R, G, B.
    static std::vector<int> Pixel(const GWorld* world, int x, int y)
    {
        const uint8_t* p = world->pixels.data() + size_t(y) * world->rowBytes + size_t(x) * 4;
        return {p[1], p[2], p[3]};
    }
    fs::path root;
    apptest::ScopedEnv resources;
};

TEST_F(PictureTest, TheVersionLineHasThreeDigitsAfterThePoint)
{
    EXPECT_EQ(VersionText(1, 121), L"Version 1.121");
    EXPECT_EQ(VersionText(1, 5), L"Version 1.005");
    EXPECT_EQ(VersionText(2, 0), L"Version 2.000");
}

TEST_F(PictureTest, AGivenPictureFileComesBeforeTheResource)
{
    Picture(root / "rsrc" / "GfXX" / "128.png", 255, 0, 0);
    Picture(root / "own.png", 0, 0, 255);
    struct Case {
        const wchar_t* file;
        std::vector<int> colour;
    } cases[] = {
        {L"own.png", {0, 0, 255}},
        {L"", {255, 0, 0}},
        {L"missing.png", {255, 0, 0}},
    };
    for (const Case& c : cases) {
        SplashInfo info;
        info.version_major = 1;
        info.version_minor = 121;
        info.picture_file = c.file;
        SplashScreen splash(info);
        EXPECT_TRUE(splash.CreateFromNib(GetNibRef(), "IDD_SPLASH", nullptr, 0));
        ASSERT_NE(splash.GetWorld(), nullptr);
        EXPECT_EQ(splash.GetWorld()->Width(), 40);
        EXPECT_EQ(Pixel(splash.GetWorld(), 39, 29), c.colour);
        // The version line darkens some pixels where it is drawn.
        bool drawn = false;
        for (int y = 10; y < 22 && !drawn; ++y)
            for (int x = 10; x < 40 && !drawn; ++x)
                drawn = Pixel(splash.GetWorld(), x, y) != c.colour;
        EXPECT_TRUE(drawn);
        // The pane shows the world; a close request leaves the window.
        ControlRef pane = nullptr;
        ASSERT_EQ(GetControlByID(*splash.GetWindowRefPtr(), kPicturePaneID, &pane), noErr);
        ASSERT_EQ(pane->content.kind, ContentKind::Picture);
        EXPECT_EQ(pane->content.picture->width, 40);
        ClickCloseBox(*splash.GetWindowRefPtr());
        EXPECT_TRUE(IsValidWindow(*splash.GetWindowRefPtr()));
    }
}

TEST_F(PictureTest, WithoutAPictureTheSplashStaysEmptyAndStartUpGoesOn)
{
    SplashScreen splash(SplashInfo{});
    EXPECT_FALSE(splash.CreateFromNib(GetNibRef(), "IDD_SPLASH", nullptr, 0));
    EXPECT_TRUE(IsValidWindow(*splash.GetWindowRefPtr()));
    EXPECT_EQ(splash.GetWorld(), nullptr);
    splash.Destroy();

    bool up = false;
    Headless().Script([&] { up = Application::Get()->GetMainWindow() != nullptr; });
    RunApplication({});
    EXPECT_TRUE(up);
}

TEST_F(PictureTest, AClickClosesTheAboutBoxKeysDoNot)
{
    Picture(root / "rsrc" / "GfXX" / "128.png", 0, 128, 0);
    bool open_after_key = false;
    std::wstring title;
    Headless().Script([&] {
        WindowRef about = FrontWindow();
        title = about->title;
        PressKey(nullptr, U'x');
        PressKey(nullptr, U'\r');
        open_after_key = IsValidWindow(about) && IsWindowVisible(about);
    });
    Headless().Script([&] { MouseInWindow(FrontWindow(), 1, Point{5, 5}, 0, 1); });
    AboutInfo info;
    info.picture_id = 128;
    info.version_major = 1;
    info.version_minor = 121;
    AboutBox about(info);
    EXPECT_EQ(about.DoModal(GetNibRef(), "IDD_ABOUT", nullptr, 0), int32_t(Code("ok  ")));
    EXPECT_TRUE(open_after_key);
    EXPECT_EQ(title, L"About Quillet");
    EXPECT_EQ(Headless().Pending(), 0u);
}

} // namespace
