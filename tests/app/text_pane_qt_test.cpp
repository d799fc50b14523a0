// The Text tab's Qt peers, through the real start-up on the offscreen
// platform: every control of the pane with its kind, typing through the
// peers' key filters, Return in the text, the layout following a resize, and
// an opened project edited in the pane and exported.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "../animation/project_test_support.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "platform/toolbox/file_chooser.h"
#include "qt_app_fixture.h"
#include "swf/define_sprite_tag.h"
#include "swf/display_list_tags.h"
#include "swf/swf_reader.h"

using namespace toolbox;
using apptest::CountNear;
using apptest::MainWindowRef;
using apptest::QRectOf;
namespace fs = std::filesystem;

namespace {

class TextPaneQtTest : public apptest::QtAppTest {
protected:
    // Runs `step` inside the application's event loop once the main window
    // is up, with the documents opened at start, then ends the run.
    void Run(std::function<void()> step, const std::vector<Path>& documents = {})
    {
        Later([step] {
            step();
            QuitApplicationEventLoop();
        });
        RunApplication(documents);
    }
    static ControlRef Get(const std::string& code)
    {
        FourCharCode signature = 0;
        CodeFromText(code, signature);
        ControlRef c = nullptr;
        GetControlByID(MainWindowRef(), ControlID{signature, 1000}, &c);
        return c;
    }
    template <typename T> T* Peer(const std::string& code) { return qobject_cast<T*>(session->ControlPeer(Get(code))); }
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(TextPaneQtTest, EveryControlOfThePaneBindsWithItsKind)
{
    struct Expected {
        const char* codes;
        ControlKind kind;
        const char* peer_class;
    } expected[] = {
        {"lTxt", ControlKind::ListView, "QTreeView"},
        {"bAdd bRmv bTup bTdw bPvt bPva bFnt", ControlKind::PushButton, "QPushButton"},
        {"bCol", ControlKind::BevelButton, "QToolButton"},
        {"eTxt", ControlKind::EditText, "QPlainTextEdit"},
        {"eAlp eTxx eTxy eLed eTrk eRot eSk0 eSk1 eScx eScy eSta eDur eLop", ControlKind::EditText, "QLineEdit"},
        {"bLft bCnh bRit bTop bCnv bBot rRot rSkw rPly rLop rFvr", ControlKind::RadioButton, "QRadioButton"},
        {"cAld cChn", ControlKind::CheckBox, "QCheckBox"},
        {"sSta sDur sCol sAlp sTrk sLed sAld sTxx sTxy sScx sScy sSpx sSpy sLoo sRot sSk0 sSk1",
            ControlKind::StaticText, "QLabel"},
    };
    Run([&] {
        for (const Expected& e : expected) {
            std::istringstream codes(e.codes);
            for (std::string code; codes >> code;) {
                SCOPED_TRACE(code);
                ControlRef c = Get(code);
                ASSERT_NE(c, nullptr);
                EXPECT_EQ(c->kind, e.kind);
                EXPECT_TRUE(IsControlVisible(c));
                QWidget* peer = session->ControlPeer(c);
                ASSERT_NE(peer, nullptr);
                EXPECT_TRUE(peer->inherits(e.peer_class)) << peer->metaObject()->className();
                EXPECT_EQ(peer->geometry(), QRectOf(c->bounds));
                // Bound edit fields filter their keys; the pane's other
                // controls start disabled with no text shown, but for adding
                // a text and previewing them all.
                if (c->kind == ControlKind::EditText) {
                    EXPECT_TRUE(bool(c->key_filter));
                }
                if (code != "bAdd" && code != "bPva" && code != "lTxt" && c->kind != ControlKind::StaticText) {
                    EXPECT_FALSE(peer->isEnabled());
                }
            }
        }
        // The move and alignment buttons show their pictures.
        for (const char* code : {"bTup", "bTdw", "bLft", "bCnh", "bRit", "bTop", "bCnv", "bBot"}) {
            auto* button = Peer<QAbstractButton>(code);
            ASSERT_NE(button, nullptr) << code;
            EXPECT_FALSE(button->icon().isNull()) << code;
        }
        auto* list = Peer<QTreeView>("lTxt");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->model()->headerData(2, Qt::Horizontal).toString(), QString("Start Time"));
    });
}

TEST_F(TextPaneQtTest, EveryColumnOfTheListShowsAtTheWindowsDefaultSize)
{
    Run([&] {
        // The window as a first start opens it, with texts in the list so
        // that the rows may bring a scroll bar.
        for (int i = 0; i < 12; ++i)
            ClickControl(Get("bAdd"));
        Settle();
        const Rect window = MainWindowRef()->bounds;
        EXPECT_EQ(window.right - window.left, 515);
        EXPECT_EQ(window.bottom - window.top, 480);
        auto* list = Peer<QTreeView>("lTxt");
        ASSERT_NE(list, nullptr);
        QHeaderView* header = list->header();
        const int shown = list->viewport()->width();
        for (int column = 0; column < 3; ++column) {
            const QString title = list->model()->headerData(column, Qt::Horizontal).toString();
            SCOPED_TRACE(title.toStdString());
            const int left = header->sectionViewportPosition(column);
            const int width = header->sectionSize(column);
            // The whole section within the view, no wider than it can be
            // shown, and wide enough for its title in the header's font.
            EXPECT_GE(left, 0);
            EXPECT_LE(left + width, shown);
            EXPECT_GE(width, header->fontMetrics().horizontalAdvance(title) + 8);
        }
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
    });
}

TEST_F(TextPaneQtTest, KeysPassTheFieldsFiltersAndReturnBreaksTheText)
{
    Run([&] {
        // A new text, freed from the stage's alignment so X takes keys.
        ClickControl(Get("bAdd"));
        ClickControl(Get("cAld"));
        Settle();
        ASSERT_TRUE(Peer<QLineEdit>("eTxx")->isEnabled());

        struct Case {
            const char* code;
            const char* typed;
            const wchar_t* kept;
        } cases[] = {
            // Letters stay out; a sign, a second point and an exponent go in,
            // for the field to refuse with the rest.
            {"eTxx", "1a-2", L"1-2"},
            {"eAlp", "1a-2", L"1-2"},
            {"eSta", "1.2.5-e", L"1.2.5-e"},
            {"eDur", "2,5x", L"2,5"},
            {"eRot", "-1,5x", L"-1,5"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.code);
            auto* field = Peer<QLineEdit>(c.code);
            ASSERT_NE(field, nullptr);
            field->setFocus();
            field->selectAll();
            QTest::keyClicks(field, c.typed);
            Settle();
            EXPECT_EQ(Get(c.code)->text, c.kept);
            EXPECT_EQ(field->text().toStdWString(), c.kept);
        }

        auto* text = Peer<QPlainTextEdit>("eTxt");
        ASSERT_NE(text, nullptr);
        QTest::mouseClick(text->viewport(), Qt::LeftButton);
        text->selectAll();
        QTest::keyClicks(text, "ab");
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, "cd");
        Settle();
        EXPECT_EQ(Get("eTxt")->text, L"ab\rcd");
        EXPECT_EQ(text->document()->blockCount(), 2);
        // Leaving the text for X stores it; the list shows its first line.
        QTest::mouseClick(Peer<QLineEdit>("eTxx"), Qt::LeftButton);
        Settle();
        const text_item* item = Application::Get()->GetMainWindow()->GetDocument().ItemAt(0);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text, L"ab\rcd");
        EXPECT_EQ(Peer<QTreeView>("lTxt")->model()->index(0, 0).data().toString(), QString("ab"));
    });
}

TEST_F(TextPaneQtTest, GrowingTheWindowGrowsTheListAndMovesTheFieldsDown)
{
    Run([&] {
        WindowRef w = MainWindowRef();
        const Rect list = Get("lTxt")->bounds, add = Get("bAdd")->bounds, x = Get("eTxx")->bounds,
                   text = Get("eTxt")->bounds, loop = Get("rLop")->bounds;
        ResizeWindowTo(w, int16_t(515 + 100), int16_t(480 + 50));
        Settle();
        const Rect grown = Get("lTxt")->bounds;
        EXPECT_EQ(grown.right - grown.left, list.right - list.left + 100);
        EXPECT_EQ(grown.bottom - grown.top, list.bottom - list.top + 50);
        EXPECT_EQ(grown.left, list.left);
        EXPECT_EQ(Get("bAdd")->bounds.left, add.left + 100);
        EXPECT_EQ(Get("bAdd")->bounds.top, add.top);
        for (const auto& [code, before] : {std::pair{"eTxx", x}, {"eTxt", text}, {"rLop", loop}}) {
            SCOPED_TRACE(code);
            const Rect now = Get(code)->bounds;
            EXPECT_EQ(now.top, before.top + 50);
            EXPECT_EQ(now.left, before.left);
            EXPECT_EQ(now.right - now.left, before.right - before.left);
            EXPECT_EQ(session->ControlPeer(Get(code))->geometry(), QRectOf(now));
        }
        EXPECT_EQ(session->ControlPeer(Get("lTxt"))->geometry(), QRectOf(grown));
    });
}

namespace {

// Two texts of their own colours, freed from the stage's alignment.
const char kTwoTexts[] = R"(<xml version="1.0" encoding="UTF-8">
<quillet version_major="1" version_minor="121" platform="mac">
<text_data width="320" height="240" fps="12" bgcolor="0" >
<text_items>
<text_item txt="RRR" fnt_name="Liberation Sans" font_size="40" font_bold="true" color="255" x="10" y="10" align_to_doc="false" start_time="0" >
<text_fx name="[None]" />
</text_item>
<text_item txt="GGG" fnt_name="Liberation Sans" font_size="40" font_bold="true" color="65280" x="10" y="150" align_to_doc="false" start_time="0" >
<text_fx name="[None]" />
</text_item>
</text_items>
</text_data>
</quillet>
</xml>
)";

} // namespace

TEST_F(TextPaneQtTest, AnEditedTextIsExportedWithItsNewTextWhereItsNewXPutsIt)
{
    const fs::path project = scratch / "two texts.qlt";
    const fs::path movie = scratch / "edited.swf";
    qltest::WriteAll(project, kTwoTexts);
    SetFileChooser(&ScriptedChooser());
    ScriptedChooser().Clear();
    ScriptedChooser().Script([&](const FileChooserRequest&, FileChooserReply* reply) {
        reply->items = {scratch};
        reply->save_name = movie.filename().wstring();
        return OSStatus(noErr);
    });
    Run(
        [&] {
            auto* list = Peer<QTreeView>("lTxt");
            ASSERT_NE(list, nullptr);
            ASSERT_EQ(list->model()->rowCount(), 2);
            list->setCurrentIndex(list->model()->index(1, 0));
            Settle();
            ASSERT_EQ(Get("eTxt")->text, L"GGG");
            auto* text = Peer<QPlainTextEdit>("eTxt");
            QTest::mouseClick(text->viewport(), Qt::LeftButton);
            text->selectAll();
            QTest::keyClicks(text, "GGGGG");
            auto* x = Peer<QLineEdit>("eTxx");
            QTest::mouseClick(x, Qt::LeftButton);
            x->selectAll();
            QTest::keyClicks(x, "150");
            QTest::keyClick(x, Qt::Key_Tab);
            Settle();
            // The note that says where the movie went.
            Later([] {
                if (ControlRef ok = apptest::FrontButton(L"OK"))
                    ClickControl(ok);
            });
            EXPECT_EQ(ChooseMenuCommand(Code("mExs")), noErr);
        },
        {Path(project.wstring())});
    ASSERT_TRUE(fs::exists(movie));

    // Our reader: the second text's placement in the movie's sprite.
    const qltest::Bytes bytes = qltest::ReadAll(movie);
    SwfReader reader;
    ASSERT_TRUE(reader.OpenMemory(bytes.data(), bytes.size(), true, uint32_t(bytes.size()), true));
    const DefineSpriteTag* sprite = nullptr;
    for (const auto& t : reader.Tags())
        if (t->TagCode() == 39)
            sprite = dynamic_cast<const DefineSpriteTag*>(t.get());
    ASSERT_NE(sprite, nullptr);
    std::vector<const PlaceObject2Tag*> places;
    for (const SwfTag* t : sprite->Tags())
        if (t->TagCode() == 26)
            places.push_back(dynamic_cast<const PlaceObject2Tag*>(t));
    ASSERT_EQ(places.size(), 2u);
    ASSERT_NE(places[1]->matrix, nullptr);
    EXPECT_EQ(places[1]->matrix->translateX, 150 * 20);
    EXPECT_EQ(places[1]->matrix->translateY, 150 * 20);
    EXPECT_EQ(places[0]->matrix->translateX, 10 * 20);

    // In Ruffle, by the movie's own clock: five letters from the new x on,
    // nothing green where the text stood before.
    if (!qltest::HaveSwfParser())
        GTEST_SKIP() << "the player modules are not installed";
    qltest::Scratch dir;
    const fs::path shot = dir / "shot.png";
    const auto played = qltest::Run(dir,
        {"node", (qltest::PlayerHarness() / "play.mjs").string(), movie.string(), shot.string(), "--ms", "1500",
            "--size", "320x240", "--movie-time"});
    ASSERT_EQ(played.status, 0) << played.out;
    QImage image(QString::fromStdString(shot.string()));
    ASSERT_FALSE(image.isNull());
    const QColor red(255, 0, 0), green(0, 255, 0);
    EXPECT_GT(CountNear(image, QRect(150, 150, 170, 60), green), 300);
    EXPECT_GT(CountNear(image, QRect(250, 150, 70, 60), green), 50); // past the third letter
    EXPECT_EQ(CountNear(image, QRect(0, 140, 140, 100), green), 0);
    EXPECT_GT(CountNear(image, QRect(10, 10, 150, 60), red), 300);
}
