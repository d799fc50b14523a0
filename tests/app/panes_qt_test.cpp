// The Document and Actions tabs and the popup settings dialog on Qt's
// offscreen platform, through the real start-up: every control is there
// with its kind and its widget where the layout puts it, the image box turns
// once per click, and a stage and a click action set in the panes reach a
// published movie that Ruffle opens the address from.
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWidget>

#include <fstream>
#include <set>
#include <span>
#include <string>

#include "../animation/project_test_support.h"
#include "animation/swf_tag_helpers.h"
#include "app/main_window.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app_fixture.h"

using namespace toolbox;
using apptest::FrontButton;
using apptest::MainWindowRef;
using apptest::QRectOf;

namespace {

// Checks the Document and Actions panes and the popup settings dialog widget by widget, then
// exports a movie from values set in the panes. Tables give each control's code, kind and widget
// class, and the first test walks them by pane number. Work on the window is queued with Later and
// happens inside RunApplication, so the outer step ends by quitting the event loop and its results
// leave through captured locals. A step that opens a dialog or raises an alert first queues
// another Later to answer it.
class PanesQtTest : public apptest::QtAppTest {
protected:
    static MainWindow* Main() { return Application::Get()->GetMainWindow(); }
};

// The code field has room for four characters and the terminator, so an entry can go straight to
// Find, whose parameter is an array of exactly that size.
struct Expected {
    const char code[5];
    ControlKind kind;
    const char* widget;
};

constexpr Expected kDocumentControls[] = {
    {"eWid", ControlKind::EditText, "QLineEdit"},
    {"eHei", ControlKind::EditText, "QLineEdit"},
    {"eFps", ControlKind::EditText, "QLineEdit"},
    {"bCol", ControlKind::BevelButton, "QToolButton"},
    {"cBgi", ControlKind::CheckBox, "QCheckBox"},
    {"bBrw", ControlKind::PushButton, "QPushButton"},
    {"sBgp", ControlKind::StaticText, "QLabel"},
    {"cTil", ControlKind::CheckBox, "QCheckBox"},
    {"cFit", ControlKind::CheckBox, "QCheckBox"},
    {"eBgw", ControlKind::EditText, "QLineEdit"},
    {"eBgh", ControlKind::EditText, "QLineEdit"},
    {"eBgx", ControlKind::EditText, "QLineEdit"},
    {"eBgy", ControlKind::EditText, "QLineEdit"},
    {"eBgq", ControlKind::EditText, "QLineEdit"},
    {"mFmt", ControlKind::PopupButton, "QComboBox"},
    {"cBsh", ControlKind::CheckBox, "QCheckBox"},
    {"cCmp", ControlKind::CheckBox, "QCheckBox"},
    {"cLok", ControlKind::CheckBox, "QCheckBox"},
    {"cPad", ControlKind::CheckBox, "QCheckBox"},
};

// Nine controls are followed by two groups of nine, each led by its popup, mAc1 or mAc2. The first
// test expects 16 of the 27 to be hidden, eight in each group, so 19 + 27 - 16 = 30 controls get
// their pixels checked. A row added here or to the Document table changes that sum.
constexpr Expected kActionsControls[] = {
    {"rAut", ControlKind::RadioButton, "QRadioButton"},
    {"rPau", ControlKind::RadioButton, "QRadioButton"},
    {"rStp", ControlKind::RadioButton, "QRadioButton"},
    {"ePau", ControlKind::EditText, "QLineEdit"},
    {"rOnc", ControlKind::RadioButton, "QRadioButton"},
    {"rLoo", ControlKind::RadioButton, "QRadioButton"},
    {"rFvr", ControlKind::RadioButton, "QRadioButton"},
    {"eLoo", ControlKind::EditText, "QLineEdit"},
    {"mClk", ControlKind::PopupButton, "QComboBox"},
    {"mAc1", ControlKind::PopupButton, "QComboBox"},
    {"sTg1", ControlKind::StaticText, "QLabel"},
    {"mTg1", ControlKind::PopupButton, "QComboBox"},
    {"eTg1", ControlKind::EditText, "QLineEdit"},
    {"cTg1", ControlKind::CheckBox, "QCheckBox"},
    {"bTg1", ControlKind::PushButton, "QPushButton"},
    {"sUr1", ControlKind::StaticText, "QLabel"},
    {"eUr1", ControlKind::EditText, "QLineEdit"},
    {"cUr1", ControlKind::CheckBox, "QCheckBox"},
    {"mAc2", ControlKind::PopupButton, "QComboBox"},
    {"sTg2", ControlKind::StaticText, "QLabel"},
    {"mTg2", ControlKind::PopupButton, "QComboBox"},
    {"eTg2", ControlKind::EditText, "QLineEdit"},
    {"cTg2", ControlKind::CheckBox, "QCheckBox"},
    {"bTg2", ControlKind::PushButton, "QPushButton"},
    {"sUr2", ControlKind::StaticText, "QLabel"},
    {"eUr2", ControlKind::EditText, "QLineEdit"},
    {"cUr2", ControlKind::CheckBox, "QCheckBox"},
};

// Codes shorter than four characters are padded with spaces, as in "ok  ", because the lookup
// compares the whole code.
constexpr Expected kDialogControls[] = {
    {"ePow", ControlKind::EditText, "QLineEdit"},
    {"ePoh", ControlKind::EditText, "QLineEdit"},
    {"ePox", ControlKind::EditText, "QLineEdit"},
    {"ePoy", ControlKind::EditText, "QLineEdit"},
    {"cRes", ControlKind::CheckBox, "QCheckBox"},
    {"cToo", ControlKind::CheckBox, "QCheckBox"},
    {"cScr", ControlKind::CheckBox, "QCheckBox"},
    {"cDir", ControlKind::CheckBox, "QCheckBox"},
    {"cSta", ControlKind::CheckBox, "QCheckBox"},
    {"cLoc", ControlKind::CheckBox, "QCheckBox"},
    {"cMen", ControlKind::CheckBox, "QCheckBox"},
    {"ok  ", ControlKind::PushButton, "QPushButton"},
    {"not!", ControlKind::PushButton, "QPushButton"},
};

ControlRef Find(WindowRef window, const char (&code)[5], int32_t number)
{
    ControlRef c = nullptr;
    GetControlByID(window, ControlID{Code(code), number}, &c);
    return c;
}

} // namespace

TEST_F(PanesQtTest, EveryControlHasItsKindAndItsWidgetWhereTheLayoutPutsIt)
{
    struct Pane {
        int32_t number;
        std::span<const Expected> controls;
    };
    const Pane panes[] = {{1001, kDocumentControls}, {1002, kActionsControls}};
    // A failed ASSERT returns only from the lambda it stands in, not from the test. These counters
    // and flags are compared after the loop has ended, so a step that stopped early or never ran
    // still fails the test.
    int checked = 0, dialog_checked = 0;
    bool toggled_once = false, toggled_back = false;
    Later([&] {
        WindowRef w = MainWindowRef();
        ASSERT_NE(w, nullptr);
        QWidget* window_peer = session->WindowPeer(w);
        ASSERT_NE(window_peer, nullptr);
        for (int tab = 1; tab <= 2; ++tab) {
            const Pane& pane = panes[tab - 1];
            SCOPED_TRACE(pane.number);
            Main()->GetTabControl().SelectTab(tab, true);
            // Lets Qt show and lay out the newly selected pane before geometry and pixels are read
            // from it.
            QApplication::processEvents();
            ControlRef pane_control = nullptr;
            GetControlByID(w, ControlID{0, pane.number}, &pane_control);
            ASSERT_NE(pane_control, nullptr);
            const QRect pane_rect = QRectOf(pane_control->bounds);
            // The pane's parent widget is grabbed once per tab. Control bounds are relative to
            // that parent, so the same rectangle serves for the geometry check and as pixel
            // coordinates in the image.
            QWidget* content = session->ControlPeer(pane_control)->parentWidget();
            const QImage image = content->grab().toImage();
            for (const Expected& e : pane.controls) {
                SCOPED_TRACE(e.code);
                ControlRef c = Find(w, e.code, pane.number);
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(c->kind, e.kind);
                QWidget* peer = session->ControlPeer(c);
                ASSERT_NE(peer, nullptr);
                EXPECT_TRUE(peer->inherits(e.widget)) << peer->metaObject()->className();
                const QRect rect = QRectOf(c->bounds);
                EXPECT_EQ(peer->geometry(), rect);
                EXPECT_TRUE(pane_rect.contains(rect));
                // Hidden controls are still checked for kind, class and place; only the drawing
                // check below is skipped for them.
                EXPECT_EQ(peer->isVisible(), IsControlVisible(c));
                if (!IsControlVisible(c))
                    continue;
                // Something is drawn inside the rectangle: not one flat colour.
                std::set<QRgb> colours;
                // QRect's right and bottom are the last pixels inside it, hence <=: a rectangle at
                // left 10 with width 5 ends at right 14.
                for (int y = rect.top(); y <= rect.bottom(); ++y)
                    for (int x = rect.left(); x <= rect.right(); ++x)
                        colours.insert(image.pixel(x, y));
                EXPECT_GT(colours.size(), 1u);
                ++checked;
            }
        }

        // The image box turns once per click on its widget.
        Main()->GetTabControl().SelectTab(1, true);
        QApplication::processEvents();
        ControlRef use = Find(w, "cBgi", 1001);
        auto* box = qobject_cast<QAbstractButton*>(session->ControlPeer(use));
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box, Qt::LeftButton);
        // The control's value and the widget's state must agree after one click. If a click were
        // handled twice, the value would be back at 0 here.
        toggled_once = GetControlValue(use) == 1 && box->isChecked();
        QTest::mouseClick(box, Qt::LeftButton);
        toggled_back = GetControlValue(use) == 0 && !box->isChecked();

        // The dialog, opened over the window and cancelled through its
        // widget.
        Later([&] {
            WindowRef dialog = FrontWindow();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->name, "IDD_POPUP_SETTINGS");
            for (const Expected& e : kDialogControls) {
                SCOPED_TRACE(e.code);
                ControlRef c = Find(dialog, e.code, 2005);
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(c->kind, e.kind);
                QWidget* peer = session->ControlPeer(c);
                ASSERT_NE(peer, nullptr);
                EXPECT_TRUE(peer->inherits(e.widget));
                EXPECT_EQ(peer->geometry(), QRectOf(c->bounds));
                ++dialog_checked;
            }
            auto* cancel = qobject_cast<QAbstractButton*>(session->ControlPeer(Find(dialog, "not!", 2005)));
            ASSERT_NE(cancel, nullptr);
            QTest::mouseClick(cancel, Qt::LeftButton);
        });
        // The step above has to be queued before this call, since it is what closes the dialog
        // opened here.
        Main()->GetActionsPane().EditEndPopup();
        QuitApplicationEventLoop();
    });
    // Returns once the outer step has quit the loop, so the checks below see the final counts.
    RunApplication({});
    // The rows of the actions, hidden in a new project, are left out.
    EXPECT_EQ(checked, int(std::size(kDocumentControls)) + int(std::size(kActionsControls)) - 16);
    EXPECT_EQ(dialog_checked, int(std::size(kDialogControls)));
    EXPECT_TRUE(toggled_once);
    EXPECT_TRUE(toggled_back);
}

TEST_F(PanesQtTest, AStageAndAClickActionSetInThePanesReachTheExportedMovie)
{
    // One text in the corner, away from where the movie is clicked.
    const std::filesystem::path project = scratch / "go.qlt", movie = scratch / "go.swf";
    // The stage starts at 320 x 240, so a header of 400 x 300 can only come from the typed values.
    // The temporary stream closes at the end of the statement, which leaves the file complete
    // before the application opens it.
    std::ofstream(project) << R"(<xml version="1.0" encoding="UTF-8">
<quillet version_major="1" version_minor="121" platform="mac">
<text_data width="320" height="240" fps="12" bgcolor="16777215" >
<text_items>
<text_item txt="Go" fnt_name="Liberation Sans" font_size="24" color="0" x="10" y="10" align_to_doc="false" start_time="0" >
<text_fx name="[None]" />
</text_item>
</text_items>
</text_data>
</quillet>
</xml>
)";
    // Answers the export's save dialog with the scratch folder and the name go.swf, which is the
    // path the test reads back afterwards.
    ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
        reply->items = {scratch};
        reply->save_name = movie.filename().wstring();
        return OSStatus(noErr);
    });
    AlertInfo refused;
    Later([&] {
        MainWindow* main = Main();
        WindowRef w = MainWindowRef();
        ASSERT_EQ(main->GetDocument().ItemCount(), 1);

        // The user types the stage size into the Document tab...
        main->GetTabControl().SelectTab(1, true);
        QApplication::processEvents();
        // Inside a pair the literals decay to plain pointers and lose the array size Find asks
        // for, so the code is converted at run time instead.
        for (auto [code, text] : {std::pair{"eWid", "400"}, std::pair{"eHei", "300"}}) {
            FourCharCode signature = 0;
            CodeFromText(code, signature);
            ControlRef field = nullptr;
            GetControlByID(w, ControlID{signature, 1001}, &field);
            ASSERT_NE(field, nullptr);
            SetFocus(w, field);
            QWidget* peer = session->ControlPeer(field);
            // Three presses are enough for the three digits of 320 or 240 that the project put in
            // the field.
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(peer, Qt::Key_Backspace);
            QTest::keyClicks(peer, text);
        }
        // ...and a get-URL click action into the Actions tab.
        main->GetTabControl().SelectTab(2, true);
        QApplication::processEvents();
        // The action is chosen before its address is filled in, because the address field belongs
        // to the rows that are hidden until then.
        ChoosePopupItem(Find(w, "mAc1", 1002), 2);
        // Names under .invalid are reserved and never resolve, so the address leads to no real
        // site.
        SetControlText(Find(w, "eUr1", 1002), L"https://a.invalid/x");
        // A refused value would stop the export with its alert; a finished
        // export ends with the note that says where the movie went.
        Later([&] {
            AlertInfo info;
            // Both outcomes raise an alert and both are answered with OK, so the command can
            // finish. Only one with another title is kept, and its message then appears in the
            // failure output.
            if (GetAlertInfo(FrontWindow(), &info)) {
                if (info.title != L"Export Complete")
                    refused = info;
                ClickControl(FrontButton(L"OK"));
            }
        });
        EXPECT_EQ(ChooseMenuCommand(Code("mExs")), noErr);
        QuitApplicationEventLoop();
    });
    RunApplication({Path(project.wstring())});
    EXPECT_EQ(refused.message, L"");

    SwfFileHeaderInfo header;
    ASSERT_TRUE(ReadSwfHeader(Path(movie.wstring()), header));
    // Movie sizes are in twips, 20 to a pixel: 400 pixels are 8000 and 300 are 6000.
    EXPECT_EQ(header.width, 400 * 20);
    EXPECT_EQ(header.height, 300 * 20);

    // Ruffle plays it by its own clock, is clicked away from the text and
    // asks to open exactly the one address.
    if (!qltest::HaveSwfParser())
        GTEST_SKIP() << "the player modules are not installed";
    qltest::Scratch dir;
    // The player's size equals the stage's, so nothing is scaled and the click at 300,250 lands on
    // that same stage point, far from the text placed at 10,10.
    const auto run = qltest::Run(dir,
        {"node", (qltest::PlayerHarness() / "play.mjs").string(), movie.string(), (dir / "play.png").string(), "--ms",
            "800", "--movie-time", "--size", "400x300", "--open-urls", "--click", "300,250"});
    const std::string& played = run.out;
    ASSERT_EQ(run.status, 0) << played;
    EXPECT_EQ(played.find("[pageerror]"), std::string::npos) << played;
    size_t opened = 0;
    // Searching on from at + 1 counts each line once. The total matters because one click must not
    // open the address twice.
    for (size_t at = played.find("[open] "); at != std::string::npos; at = played.find("[open] ", at + 1))
        ++opened;
    EXPECT_EQ(opened, 1u) << played;
    // The test sets no target, so _blank is what the action carries by default.
    EXPECT_NE(played.find("[open] https://a.invalid/x _blank"), std::string::npos) << played;
}
