// The Qt peers of the main window, through the real start-up on the
// offscreen platform: the menu bar above the content, Ctrl+Q, the tool bar
// and the tabs where the layout puts them, the busy cursor, SIGTERM, and
// Ctrl+P publishing the project.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <set>

#include "animation/swf_tag_helpers.h"
#include "app/main_window.h"
#include "app/quit_signals.h"
#include "qt_app_fixture.h"
#include "ui/ui_utilities.h"

using namespace toolbox;
using apptest::FrontButton;
using apptest::MainWindowRef;
using apptest::QRectOf;

namespace {

class QtStartTest : public apptest::QtAppTest { };

} // namespace

TEST_F(QtStartTest, TheMainWindowCarriesTheMenuBarAndCtrlQAsksTheQuitQuestion)
{
    QStringList menus;
    QString quit_shortcut;
    AlertInfo asked;
    Later([&] {
        WindowRef w = MainWindowRef();
        QWidget* peer = session->WindowPeer(w);
        ASSERT_NE(peer, nullptr);
        auto* bar = peer->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* menu : bar->actions())
            menus << menu->iconText(); // as shown, without the mark of the letter for Alt
        if (!bar->actions().isEmpty()) {
            for (QAction* item : bar->actions().front()->menu()->actions()) {
                if (item->text() == QStringLiteral("Quit Quillet"))
                    quit_shortcut = item->shortcut().toString();
            }
        }
        // The bar sits above the content: the window keeps its content size.
        EXPECT_EQ(peer->height(), 480 + bar->height());
        EXPECT_EQ(peer->width(), 515);

        peer->activateWindow();
        QApplication::processEvents();
        // A change, so that quitting asks about it.
        Application::Get()->GetMainWindow()->GetDocument().SetSize(400, 300);
        // Answers the question that Ctrl+Q asks; without one it ends the run.
        Later([&] {
            GetAlertInfo(FrontWindow(), &asked);
            if (ControlRef dont_save = FrontButton(L"Don't Save"))
                ClickControl(dont_save);
            else
                QuitApplicationEventLoop();
        });
        QTest::keyClick(peer, Qt::Key_Q, Qt::ControlModifier);
    });
    RunApplication({});
    EXPECT_EQ(menus, (QStringList{"Quillet", "File", "Edit", "Effect", "Help"}));
    EXPECT_EQ(quit_shortcut, QStringLiteral("Ctrl+Q"));
    EXPECT_EQ(asked.title, L"Quit Quillet");
    // Don't Save ended the run with the window's place stored.
    EXPECT_EQ(AppSettings::Get().main_window_width, 515);
    EXPECT_EQ(MainWindowRef(), nullptr);
}

TEST_F(QtStartTest, CtrlPPublishesTheMovieAndItsPageFromTheDocument)
{
    const std::filesystem::path out = scratch / "out";
    std::filesystem::create_directories(out);
    AlertInfo told;
    Later([&] {
        MainWindow* main = Application::Get()->GetMainWindow();
        ASSERT_NE(main, nullptr);
        ASSERT_TRUE(main->GetDocument().SetSize(400, 300));
        publish_data& settings = main->GetPublishSettings();
        settings.SetOutputFolder(Path(out.wstring()));
        settings.SetPublishSwf(true);
        settings.SetPublishHtml(true);

        QWidget* peer = session->WindowPeer(MainWindowRef());
        ASSERT_NE(peer, nullptr);
        peer->activateWindow();
        QApplication::processEvents();
        // Answers the note that ends the run.
        Later([&] {
            GetAlertInfo(FrontWindow(), &told);
            if (ControlRef ok = FrontButton(L"OK"))
                ClickControl(ok);
        });
        QTest::keyClick(peer, Qt::Key_P, Qt::ControlModifier);
        Later([] { QuitApplicationEventLoop(); });
    });
    RunApplication({});
    EXPECT_EQ(told.title, L"Publishing Complete");
    EXPECT_EQ(told.kind, AlertKind::Note);

    // The movie has the document's stage; the page embeds it by name.
    SwfFileHeaderInfo header;
    ASSERT_TRUE(ReadSwfHeader(Path((out / "Untitled.swf").wstring()), header));
    EXPECT_EQ(header.width, 400 * 20);
    EXPECT_EQ(header.height, 300 * 20);
    std::ifstream page(out / "Untitled.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_NE(html.find("<EMBED src=\"Untitled.swf\""), std::string::npos) << html;
    std::vector<std::string> written;
    for (const auto& e : std::filesystem::directory_iterator(out))
        written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"Untitled.html", "Untitled.swf"}));
}

TEST_F(QtStartTest, AGrabShowsTheTabsAndTheToolBarIconsWhereTheLayoutPutsThem)
{
    QImage image;
    int bar_height = -1;
    std::map<std::string, QRect> buttons;
    QRect tabs, tab_row;
    Later([&] {
        WindowRef w = MainWindowRef();
        QWidget* peer = session->WindowPeer(w);
        ASSERT_NE(peer, nullptr);
        bar_height = peer->findChild<QMenuBar*>()->height();
        for (auto& c : w->controls) {
            if (c->kind == ControlKind::BevelButton && c->id.id == 0) { // the tool bar
                QWidget* shown = session->ControlPeer(c.get());
                ASSERT_NE(shown, nullptr);
                EXPECT_EQ(shown->geometry(), QRectOf(c->bounds)) << c->name;
                buttons[CodeToText(c->id.signature)] = QRectOf(c->bounds);
            }
            if (c->kind == ControlKind::TabControl) {
                QWidget* shown = session->ControlPeer(c.get());
                EXPECT_EQ(shown->geometry(), QRectOf(c->bounds));
                tabs = QRectOf(c->bounds);
                auto* row = shown->findChild<QTabBar*>();
                ASSERT_NE(row, nullptr);
                EXPECT_EQ(row->count(), 3);
                tab_row = row->geometry().translated(tabs.topLeft());
            }
        }
        image = peer->grab().toImage();
        QuitApplicationEventLoop();
    });
    RunApplication({});
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(buttons.size(), 10u);
    auto at = [&](QPoint p) { return image.pixelColor(p + QPoint(0, bar_height)); };
    // Help, the one button enabled, shows its blue disc in the middle.
    const QColor help = at(buttons["help"].center());
    EXPECT_GT(help.blue(), help.red() + 60);
    // Every button shows a picture, not a flat face.
    for (const auto& [code, rect] : buttons) {
        std::set<QRgb> colours;
        for (int y = rect.top() + 4; y < rect.bottom() - 4; ++y)
            for (int x = rect.left() + 4; x < rect.right() - 4; ++x)
                colours.insert(at(QPoint(x, y)).rgb());
        EXPECT_GT(colours.size(), 4u) << code;
    }
    // The tabs' row lies inside the tab control's rectangle, and shows text.
    EXPECT_TRUE(tabs.contains(tab_row)) << "tabs " << tabs.x() << "," << tabs.y();
    std::set<QRgb> row_colours;
    for (int y = tab_row.top(); y <= tab_row.bottom(); ++y)
        for (int x = tab_row.left(); x <= tab_row.right(); ++x)
            row_colours.insert(at(QPoint(x, y)).rgb());
    EXPECT_GT(row_colours.size(), 8u);
}

TEST_F(QtStartTest, TheWatchCursorShowsWhileBusy)
{
    {
        BusyCursor busy;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtStartTest, SigtermEndsTheRunWithoutCopyingThePlaces)
{
    QuitSignals signals_handled;
    ASSERT_TRUE(signals_handled.IsInstalled());
    Later([&] {
        DragWindowTo(MainWindowRef(), 300, 200);
        ::raise(SIGTERM);
    });
    // The loop ends without the quit question (else the watchdog ends it).
    RunApplication({});
    EXPECT_FALSE(watchdog.Tripped());
    AppSettings::ResetToDefaults();
    ResetPrefsForTests();
    ASSERT_TRUE(AppSettings::Get().Load());
    EXPECT_EQ(AppSettings::Get().main_window_x, 81);
}
