// The Document tab on the headless toolbox: checked fields refused with
// their alerts when left or committed, the image controls' rules, the image
// file as it is at commit, and the stage size applied with Return.
#include <filesystem>
#include <fstream>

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

TEST_F(DocumentPaneTest, TheImageFileCountsAsItIsAtCommit)
{
    const std::filesystem::path image = scratch / "back.png", folder = scratch / "images";
    std::ofstream(image) << "png";
    std::filesystem::create_directories(folder);
    auto choose = [&](const std::filesystem::path& item) {
        ScriptedChooser().Script([item](const FileChooserRequest& request, FileChooserReply* reply) {
            EXPECT_EQ(request.title, L"Choose a background image");
            EXPECT_FALSE(request.formats.empty());
            reply->items = {item};
            return OSStatus(noErr);
        });
        ClickControl(D("bBrw"));
    };
    ClickControl(D("cBgi"));
    choose(image);
    EXPECT_EQ(Text(D("sBgp")), image.wstring());
    EXPECT_TRUE(Doc().bgimage_src.IsEmpty()); // not before the commit
    ASSERT_TRUE(Commit());
    EXPECT_TRUE(Doc().bgimage_use);
    EXPECT_EQ(Doc().bgimage_src.GetFullPath(), image.wstring());

    // Deleted before the commit: the image is turned off, the path kept.
    std::filesystem::remove(image);
    ASSERT_TRUE(Commit());
    EXPECT_FALSE(Doc().bgimage_use);
    EXPECT_EQ(Doc().bgimage_src.GetFullPath(), image.wstring());

    // A project naming a folder or a device names no image either.
    for (const std::filesystem::path& item : {folder, std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(item.string());
        Doc().bgimage_use = true;
        Doc().bgimage_src = Path(item.wstring());
        Pane().Load(&Doc());
        EXPECT_EQ(Text(D("sBgp")), item.wstring());
        ASSERT_TRUE(Commit());
        EXPECT_FALSE(Doc().bgimage_use);
        EXPECT_EQ(Doc().bgimage_src.GetFullPath(), item.wstring());
    }
    ClickControl(D("cBgi"));
    ClickControl(D("bBrw")); // nothing scripted: cancelled
    EXPECT_EQ(Text(D("sBgp")), L"/dev/null");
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
    EXPECT_FALSE(Doc().bgimage_use);
}

TEST_F(DocumentPaneTest, NothingHappensBeforeTheFirstLoad)
{
    DocumentPane pane;
    EXPECT_FALSE(pane.Commit(&Doc(), true));
    EXPECT_FALSE(pane.Load(nullptr));
}
