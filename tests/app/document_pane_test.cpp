// The Document tab on the headless toolbox: checked fields refused with
// their alerts when left or committed, the image controls' rules, the
// picture the project names kept while its file is gone, a picture that
// cannot be read (or not quickly) refused where it is chosen, and the stage
// size applied with Return.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>

#include "../core/tool_runner.h"
#include "../platform/media/picture_files.h"
#include "core/png_image.h"
#include "core/text_encoding.h"
#include "pane_fixture.h"
#include "platform/toolbox/file_chooser.h"

using namespace toolbox;
using apptest::PaneTest;

namespace {

constexpr int32_t kPane = 1001;

class DocumentPaneTest : public PaneTest {
protected:
    void SetUp() override
    {
        PaneTest::SetUp();
        main.GetTabControl().SelectTab(1, true);
    }
    ControlRef D(const char (&code)[5]) const { return C(code, kPane); }
    static std::wstring Wide(const std::filesystem::path& p) { return Utf8ToWide(p.string()); }
    // A 40 × 30 picture the media libraries read.
    static void WritePicture(const std::filesystem::path& file)
    {
        const std::vector<uint8_t> rgb(40 * 30 * 3, 90);
        std::vector<uint8_t> png;
        ASSERT_TRUE(EncodeRgbPng(rgb.data(), 40, 30, 40 * 3, &png));
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    // The user chooses the file with Browse.
    void Choose(const std::filesystem::path& item)
    {
        ScriptedChooser().Script([item](const FileChooserRequest& request, FileChooserReply* reply) {
            EXPECT_EQ(request.title, L"Choose a background image");
            EXPECT_FALSE(request.formats.empty());
            reply->items = {item};
            return OSStatus(noErr);
        });
        ClickControl(D("bBrw"));
    }
    DocumentPane& Pane() { return main.GetDocumentPane(); }
    bool Commit() { return Pane().Commit(&Doc(), true); }
    // The message of the one alert the action raises; empty when none.
    // Every range alert carries the shared title of the range alerts.
    std::wstring AlertOf(const std::function<void()>& action)
    {
        auto seen = Alerts(action);
        EXPECT_LE(seen.size(), 1u);
        if (seen.empty())
            return {};
        EXPECT_EQ(seen[0].title, ui::LocalizedOrKey(10001));
        EXPECT_NE(seen[0].title, L"10001"); // the table has the title
        return seen[0].message;
    }
};

} // namespace

TEST_F(DocumentPaneTest, ALeftFieldOutOfRangeIsRefusedPutBackAndKeepsTheFocus)
{
    WindowRef w = *main.GetWindowRefPtr();
    ControlRef width = D("eWid");
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(Text(width), L"320");
    SetFocus(w, width);
    Put(width, L"5");
    EXPECT_EQ(AlertOf([&] { PressKey(width, U'\t'); }), L"The stage width must be between 10 and 2000 pixels.");
    EXPECT_EQ(Text(width), L"320");
    EXPECT_EQ(w->focus, width);
    EXPECT_EQ(Doc().width, 320);

    // An accepted value moves on with the Tab, and the stage follows.
    Put(width, L"400");
    EXPECT_EQ(AlertOf([&] { PressKey(width, U'\t'); }), L"");
    EXPECT_EQ(Doc().width, 400);
    EXPECT_EQ(w->focus, D("eHei"));

    // Leaving a checked field by clicking elsewhere checks it too.
    ControlRef quality = D("eBgq");
    ClickControl(D("cBgi"));
    ClickControl(quality);
    Put(quality, L"101");
    EXPECT_EQ(AlertOf([&] { ClickControl(D("eBgx")); }), L"The image quality must be between 1 and 100.");
    EXPECT_EQ(Text(quality), L"80");
    EXPECT_EQ(w->focus, quality);
}

TEST_F(DocumentPaneTest, CommitTakesTheRangesOfTheDocument)
{
    struct Case {
        const char* what;
        const wchar_t *width, *height, *fps;
        const wchar_t* alert; // empty: accepted
        int32_t stored_width, stored_height;
        float stored_fps;
    } cases[] = {
        {"largest stage", L"2000", L"2000", L"12", L"", 2000, 2000, 12.0f},
        {"smallest stage", L"10", L"10", L"1", L"", 10, 10, 1.0f},
        {"too wide", L"2001", L"240", L"12", L"The stage width must be between 10 and 2000 pixels.", 320, 240, 12.0f},
        {"too narrow", L"9", L"240", L"12", L"The stage width must be between 10 and 2000 pixels.", 320, 240, 12.0f},
        {"no width", L"0", L"240", L"12", L"The stage width must be between 10 and 2000 pixels.", 320, 240, 12.0f},
        {"too low", L"320", L"9", L"12", L"The stage height must be between 10 and 2000 pixels.", 320, 240, 12.0f},
        {"no frame rate", L"320", L"240", L"0", L"The frame rate must be between 1 and 120 frames per second.", 320,
            240, 12.0f},
        {"fastest", L"320", L"240", L"120", L"", 320, 240, 120.0f},
        {"a decimal rate", L"320", L"240", L"29.97", L"", 320, 240, 29.97f},
        {"beyond 32 bits", L"99999999999", L"240", L"12", L"The stage width must be between 10 and 2000 pixels.", 320,
            240, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc().Reset();
        Pane().Load(&Doc());
        Put(D("eWid"), c.width);
        Put(D("eHei"), c.height);
        Put(D("eFps"), c.fps);
        bool committed = false;
        const std::wstring alert = AlertOf([&] { committed = Commit(); });
        EXPECT_EQ(committed, *c.alert == 0);
        EXPECT_EQ(alert, *c.alert ? std::wstring(c.alert) : L"");
        EXPECT_EQ(Doc().width, c.stored_width);
        EXPECT_EQ(Doc().height, c.stored_height);
        EXPECT_FLOAT_EQ(Doc().fps, c.stored_fps);
    }
}

TEST_F(DocumentPaneTest, AFrameRateWithDecimalsShowsThemAndSurvivesACommit)
{
    Doc().fps = 12.5f;
    Pane().Load(&Doc());
    EXPECT_EQ(Text(D("eFps")), L"12.5");
    ASSERT_TRUE(Commit());
    EXPECT_FLOAT_EQ(Doc().fps, 12.5f);
    Doc().fps = 24.0f;
    Pane().Load(&Doc());
    EXPECT_EQ(Text(D("eFps")), L"24");
    // The field takes digits, decimal points (a point or a comma), signs and
    // exponents and nothing else; a second point or a sign goes in, to be
    // refused with the text.
    Put(D("eFps"), L"");
    TypeText(D("eFps"), L"2.5.x-1");
    EXPECT_EQ(Text(D("eFps")), L"2.5.-1");
}

TEST_F(DocumentPaneTest, TheImageControlsFollowTheirBoxes)
{
    ControlRef use = D("cBgi"), fit = D("cFit");
    const char* image_controls[] = {"bBrw", "mFmt", "sBgp", "cTil", "cFit", "eBgx", "eBgy", "eBgq", "cBsh"};
    auto check_image_controls = [&](bool on) {
        for (const char* code : image_controls) {
            FourCharCode signature = 0;
            CodeFromText(code, signature);
            ControlRef c = nullptr;
            GetControlByID(*main.GetWindowRefPtr(), ControlID{signature, kPane}, &c);
            EXPECT_EQ(Enabled(c), on) << code;
        }
        EXPECT_TRUE(Enabled(D("bCol")));
        EXPECT_TRUE(Enabled(D("eWid")));
    };
    // A new document: no image, scale to fit on.
    EXPECT_FALSE(Checked(use));
    EXPECT_TRUE(Checked(fit));
    check_image_controls(false);
    EXPECT_FALSE(Enabled(D("eBgw")));
    EXPECT_EQ(Text(D("sBgp")), L"Click the browse button to choose a background image");

    // The box is turned by the pane alone: one click, one change.
    Put(D("eWid"), L"640");
    Put(D("eHei"), L"480");
    ClickControl(use);
    EXPECT_TRUE(Checked(use));
    check_image_controls(true);
    EXPECT_FALSE(Enabled(D("eBgw")));
    EXPECT_FALSE(Enabled(D("eBgh")));
    EXPECT_EQ(Text(D("eBgw")), L"640");
    EXPECT_EQ(Text(D("eBgh")), L"480");

    ClickControl(fit);
    EXPECT_FALSE(Checked(fit));
    EXPECT_TRUE(Enabled(D("eBgw")));
    EXPECT_TRUE(Enabled(D("eBgh")));
    EXPECT_EQ(Text(D("eBgw")), L"640");

    // Off again: everything disabled, and still committed.
    ClickControl(use);
    EXPECT_FALSE(Checked(use));
    check_image_controls(false);
    EXPECT_FALSE(Enabled(D("eBgw")));
    Put(D("eBgx"), L"-15");
    Put(D("eBgy"), L"7");
    Put(D("eBgw"), L"100");
    Put(D("eBgq"), L"55");
    SetControlValue(D("cTil"), 1);
    SetControlValue(D("mFmt"), 3);
    ASSERT_TRUE(Commit());
    EXPECT_FALSE(Doc().bgimage_use);
    EXPECT_EQ(Doc().bgimage_x, -15);
    EXPECT_EQ(Doc().bgimage_y, 7);
    EXPECT_EQ(Doc().bgimage_width, 100);
    EXPECT_EQ(Doc().bgimage_quality, 55);
    EXPECT_TRUE(Doc().bgimage_tile);
    EXPECT_FALSE(Doc().bgimage_scaletofit);
    EXPECT_EQ(Doc().bgimage_format, 2u);
    EXPECT_EQ(Doc().width, 640);

    // Disabled fields refuse out-of-range values all the same.
    Put(D("eBgh"), L"5");
    EXPECT_EQ(AlertOf([&] { EXPECT_FALSE(Commit()); }), L"The image height must be between 10 and 2000 pixels.");
}

TEST_F(DocumentPaneTest, ReturnInAStageFieldResizesAndReloadsBothPanes)
{
    ControlRef width = D("eWid");
    Put(D("eBgx"), L"77"); // not yet committed: the reload shows the document's
    Put(width, L"500");
    PressKey(width, U'\r');
    EXPECT_EQ(Doc().width, 500);
    EXPECT_EQ(main.resizes, 1);
    EXPECT_EQ(Text(D("eBgx")), L"0");
    EXPECT_EQ(Doc().bgimage_width, 500); // scale to fit follows the stage

    // The same size again, or a refused one, reloads nothing.
    PressKey(width, U'\r');
    Put(width, L"3");
    Alerts([&] { PressKey(width, U'\r'); });
    EXPECT_EQ(main.resizes, 1);
    EXPECT_EQ(Text(width), L"500");

    // A commit that changes the stage keeps every other edit it reads.
    Put(width, L"400");
    Put(D("eHei"), L"300");
    Put(D("eFps"), L"25");
    Put(D("eBgq"), L"60");
    ASSERT_TRUE(Commit());
    EXPECT_EQ(Doc().width, 400);
    EXPECT_EQ(Doc().height, 300);
    EXPECT_FLOAT_EQ(Doc().fps, 25.0f);
    EXPECT_EQ(Doc().bgimage_quality, 60);
    EXPECT_EQ(Text(width), L"400");
}

// The project keeps the picture it names, and the box as the user set it,
// while the file is gone: a build leaves the picture out and says so, but
// the tab shows what the project holds and a commit changes nothing.
TEST_F(DocumentPaneTest, TheProjectKeepsItsPictureWhileTheFileIsGone)
{
    const std::filesystem::path image = scratch / "Hintergrund.png";
    WritePicture(image);
    ClickControl(D("cBgi"));
    Choose(image);
    EXPECT_EQ(Text(D("sBgp")), Wide(image));
    EXPECT_TRUE(Doc().bgimage_src.IsEmpty()); // not before the commit
    ASSERT_TRUE(Commit());
    EXPECT_TRUE(Doc().bgimage_use);
    EXPECT_EQ(Doc().bgimage_src.GetFullPath(), Wide(image));

    // Deleted, or a folder or a device in its place: the box stays ticked,
    // in the tab and in the project, and a commit is no change.
    std::filesystem::remove(image);
    for (const std::filesystem::path& item :
        {image, std::filesystem::path(scratch), std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(item.string());
        Doc().bgimage_use = true;
        Doc().bgimage_src = Path(Wide(item));
        Pane().Load(&Doc());
        EXPECT_TRUE(Checked(D("cBgi")));
        EXPECT_EQ(Text(D("sBgp")), Wide(item));
        text_data settings;
        settings.CopySettingsFrom(Doc());
        ASSERT_TRUE(Pane().StoreInto(settings));
        EXPECT_TRUE(settings.bgimage_use);
        EXPECT_EQ(settings.bgimage_src.GetFullPath(), Wide(item));
        ASSERT_TRUE(Commit());
        EXPECT_TRUE(Doc().bgimage_use);
        EXPECT_EQ(Doc().bgimage_src.GetFullPath(), Wide(item));
    }
    ClickControl(D("bBrw")); // nothing scripted: cancelled
    EXPECT_EQ(Text(D("sBgp")), L"/dev/null");
}

// A picture the build could not draw is refused where it is chosen, with
// the file and the reason; the choice before it stays, shown and kept. An
// animated PNG and a JPEG-LS are taken like any picture the build draws.
TEST_F(DocumentPaneTest, APictureThatCannotBeReadIsRefusedWhereItIsChosen)
{
    const std::filesystem::path good = scratch / "gut.png";
    WritePicture(good);
    std::ifstream in(good, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::filesystem::path cut = scratch / "gekürzt.png", garbage = scratch / "Müll.png",
                                empty = scratch / "leer.png", pipe = scratch / "Röhre.png";
    std::ofstream(cut, std::ios::binary) << png.substr(0, png.size() / 2);
    std::ofstream(garbage, std::ios::binary) << "\x89PNG\r\n\x1a\n not a picture at all";
    std::ofstream(empty, std::ios::binary);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // JPEGs cut in half, baseline and progressive, and a PNG of more pixels
    // than a build can draw quickly.
    ASSERT_TRUE(pictures::WritePnm(scratch / "Bild.ppm", pictures::Gradient(160, 120)));
    for (const char* kind : {"-baseline", "-progressive"}) {
        const std::filesystem::path whole = scratch / (std::string("ganz") + kind + ".jpg");
        ASSERT_EQ(RunTool({"cjpeg", kind, "-outfile", whole.string(), (scratch / "Bild.ppm").string()}).status, 0);
        const pictures::Bytes bytes = pictures::ReadFile(whole);
        ASSERT_TRUE(pictures::WriteFile(scratch / (std::string("halb") + kind + ".jpg"),
            pictures::Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2))));
    }
    const std::filesystem::path huge = scratch / "riesig.png";
    const pictures::Bytes grey(20000, 128);
    ASSERT_TRUE(pictures::WritePng(huge, 4097, 4096, 1, [&](int) { return grey.data(); }));
    // Within those pixels, but wider than any picture is drawn; and a whole
    // JPEG of a kind that cannot be read.
    const std::filesystem::path wide = scratch / "zu breit.png", arithmetic = scratch / "arithmetisch.jpg";
    ASSERT_TRUE(pictures::WritePng(wide, 20000, 800, 1, [&](int) { return grey.data(); }));
    ASSERT_EQ(
        RunTool({"cjpeg", "-arithmetic", "-outfile", arithmetic.string(), (scratch / "Bild.ppm").string()}).status, 0);
    // Whole pictures of kinds ffmpeg writes: two that are drawn, one that
    // is not read.
    const pictures::Raster gradient = pictures::Gradient(160, 120);
    const std::filesystem::path animated = scratch / "bewegt.png", lossless = scratch / "verlustfrei.jls",
                                qoi = scratch / "Grüße.qoi";
    ASSERT_TRUE(pictures::WriteAnimatedPng(animated, gradient, pictures::Flat(160, 120, {0, 0, 0}), false));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(lossless, gradient, "jpegls"));
    ASSERT_TRUE(pictures::WriteWithFfmpeg(qoi, gradient, "qoi"));
    ClickControl(D("cBgi"));
    for (const std::filesystem::path& usable : {animated, lossless, good}) {
        SCOPED_TRACE(usable.string());
        EXPECT_TRUE(Alerts([&] { Choose(usable); }).empty());
        ASSERT_EQ(Text(D("sBgp")), Wide(usable));
    }
    const struct {
        std::filesystem::path file;
        const wchar_t* reason;
    } cases[] = {
        {cut, L"It is not a picture that can be read: it may be damaged or cut short."},
        {garbage, L"It is not a picture that can be read: it may be damaged or cut short."},
        {scratch / "halb-baseline.jpg", L"It is not a picture that can be read: it may be damaged or cut short."},
        {scratch / "halb-progressive.jpg", L"It is not a picture that can be read: it may be damaged or cut short."},
        {huge,
            L"It is 4097 \u00D7 4096 pixels, more than can be drawn quickly: a picture other than a JPEG may have "
            L"at most 4096 \u00D7 4096 pixels, or as many in another shape."},
        {wide,
            L"It is 20000 \u00D7 800 pixels, more than can be drawn: a picture may be at most 16384 pixels wide and "
            L"16384 pixels high."},
        {arithmetic,
            L"It is an arithmetic-coded JPEG, a kind of JPEG that cannot be read: saved as a JPEG without arithmetic "
            L"coding, or as a PNG, it can be used."},
        {qoi, L"It is a QOI picture, a kind of picture that cannot be read: saved as a PNG or a JPEG, it can be used."},
        {empty, L"The file is empty."},
        {pipe, L"It is not an ordinary file."},
        {scratch / "fehlt.png", L"The file or folder does not exist."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        const auto seen = Alerts([&] { Choose(c.file); });
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].message,
            L"This picture cannot be used as the background image.\n" + Wide(c.file) + L"\n" + c.reason);
        EXPECT_EQ(Text(D("sBgp")), Wide(good));
        ASSERT_TRUE(Commit());
        EXPECT_EQ(Doc().bgimage_src.GetFullPath(), Wide(good));
    }
}

TEST_F(DocumentPaneTest, ProjectsOutsideTheRangesShowAndAreRefusedAtCommit)
{
    struct Case {
        const char* what;
        void (*spoil)(text_data&);
        const wchar_t* alert;
    } cases[] = {
        {"fps 1000", [](text_data& d) { d.fps = 1000.0f; },
            L"The frame rate must be between 1 and 120 frames per second."},
        {"stage 0 x 0",
            [](text_data& d) {
                d.width = 0;
                d.height = 0;
            },
            L"The stage width must be between 10 and 2000 pixels."},
        {"stage 10^6", [](text_data& d) { d.height = 1000000; },
            L"The stage height must be between 10 and 2000 pixels."},
        {"a long image name",
            [](text_data& d) {
                d.bgimage_use = true;
                d.bgimage_src = Path(L"/tmp/" + std::wstring(4000, L'x') + L".png");
                d.bgimage_format = 0xFFFFFFFF;
            },
            L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Doc().Reset();
        c.spoil(Doc());
        ASSERT_TRUE(Pane().Load(&Doc()));
        bool committed = false;
        const std::wstring alert = AlertOf([&] { committed = Commit(); });
        EXPECT_EQ(committed, *c.alert == 0);
        EXPECT_EQ(alert, *c.alert ? std::wstring(c.alert) : L"");
    }
    // The format beyond the list shows its last item.
    EXPECT_EQ(GetControlValue(D("mFmt")), 5);
    EXPECT_TRUE(Doc().bgimage_use);
}

TEST_F(DocumentPaneTest, NothingHappensBeforeTheFirstLoad)
{
    DocumentPane pane;
    EXPECT_FALSE(pane.Commit(&Doc(), true));
    EXPECT_FALSE(pane.Load(nullptr));
}

// The picture's place takes what a project keeps, 100000 pixels either way
// from the stage's corner. A number beyond it is refused where it is typed
// and by the commit, naming the field and the range in pixels; the field
// shows again what it held and the document keeps its place.
TEST_F(DocumentPaneTest, ThePicturesPlaceIsRefusedBeyondWhatAProjectKeeps)
{
    WindowRef w = *main.GetWindowRefPtr();
    ClickControl(D("cBgi"));
    const struct {
        const char code[5];
        const wchar_t* name;
        int32_t text_data::*place;
    } fields[] = {{"eBgx", L"Image X", &text_data::bgimage_x}, {"eBgy", L"Image Y", &text_data::bgimage_y}};
    const struct {
        const wchar_t* typed;
        bool taken;
    } cases[] = {
        {L"100000", true},
        {L"100001", false},
        {L"-100000", true},
        {L"-100001", false},
        {L"99999999999", false},
        {L"-2147483648", false},
        {L"-5", true},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.code);
        const std::wstring refused
            = std::wstring(L"The value of \u201C") + f.name + L"\u201D must lie between -100000 and 100000 pixels.";
        ControlRef field = D(f.code);
        for (const auto& c : cases) {
            SCOPED_TRACE(WideToUtf8Lossy(c.typed));
            const std::wstring shown = Text(field);
            const int32_t kept = Doc().*f.place;
            SetFocus(w, field);
            Put(field, c.typed);
            const std::wstring told = AlertOf([&] { PressKey(field, U'\t'); });
            if (c.taken) {
                EXPECT_EQ(told, L"");
                EXPECT_EQ(std::to_wstring(Doc().*f.place), c.typed);
                continue;
            }
            EXPECT_EQ(told, refused);
            EXPECT_EQ(Text(field), shown);
            EXPECT_EQ(w->focus, field);
            EXPECT_EQ(Doc().*f.place, kept);
            // Typed and committed at once.
            Put(field, c.typed);
            EXPECT_EQ(AlertOf([&] { EXPECT_FALSE(Commit()); }), refused);
            EXPECT_EQ(Text(field), shown);
            EXPECT_EQ(Doc().*f.place, kept);
        }
    }
}
