// The Qt peers: made when a window is shown, at the state's geometry, and
// user input through them reaches the same handlers as in the headless runs.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/offscreen.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/qt_file_chooser.h"
#include "platform/toolbox/input.h"
#include "qt_app.h"
#include "ui/buttons.h"
#include "ui/color_button.h"
#include "ui/edit_text.h"
#include "ui/menu.h"
#include "ui/nib_file.h"
#include "ui/popup_menu.h"
#include "ui/static_text.h"
#include "ui/ui_utilities.h"
#include "ui/window.h"

using namespace toolbox;

namespace {

using qttest::App;

// The test dialog with every control bound to its wrapper.
class TestDialog : public Window {
public:
    bool OnInit() override
    {
        bound = BindControl(Code("lSpd"), &label) && BindControl(Code("eSpd"), &speed)
            && BindControl(Code("cLoo"), &loop) && BindControl(Code("rFas"), &fast) && BindControl(Code("pKnd"), &kind)
            && BindControl(Code("bCol"), &color) && BindControl(Code("not!"), &cancel)
            && BindControl(Code("ok  "), &ok);
        speed.SetFilterMode(kFilterUnsignedDecimal);
        speed.SetCommitHandler([this](EditText* f, void*) { commits.push_back(f->GetText()); }, nullptr);
        return bound;
    }
    bool OnCommand(uint32_t command, Event*) override
    {
        commands.push_back(command < 0x20202020 ? std::to_string(command) : CodeToText(command));
        return true;
    }
    bool OnLeftMouseDown(int32_t x, int32_t y, uint32_t) override
    {
        presses.emplace_back(x, y);
        return true;
    }
    StaticText label;
    EditText speed;
    CheckBox loop;
    RadioButton fast;
    PopupMenu kind;
    ColorButton color;
    PushButton cancel, ok;
    bool bound = false;
    std::vector<std::string> commands;
    std::vector<std::wstring> commits;
    std::vector<std::pair<int32_t, int32_t>> presses;
};

class QtPeerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        App();
        Reset();
        ResetNibRef();
        NibFile::SetFolder(std::string(QUILLET_SOURCE_DIR) + "/tests/ui/data/layouts");
        session = std::make_unique<qtpeer::Session>();
        ASSERT_TRUE(dialog.CreateFromNib(GetNibRef(), "IDD_TEST", nullptr, 4));
    }
    void TearDown() override
    {
        dialog.Destroy();
        session.reset();
        Reset();
    }
    QWidget* Peer(Control& c) { return session->ControlPeer(*c.GetControlHandle()); }

    std::unique_ptr<qtpeer::Session> session;
    TestDialog dialog;
};

TEST_F(QtPeerTest, PeersAppearWhenShownWithTheRightKinds)
{
    ASSERT_TRUE(dialog.bound);
    EXPECT_EQ(session->WindowPeer(*dialog.GetWindowRefPtr()), nullptr); // not shown yet
    dialog.Show(true);
    QWidget* window = session->WindowPeer(*dialog.GetWindowRefPtr());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString("Test dialog"));
    // Fusion, with the program's own mark of the focused button over it.
    auto* proxy = qobject_cast<QProxyStyle*>(window->style());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->baseStyle()->name().toLower(), QString("fusion"));
    struct Case {
        Control* control;
        const char* qt_class;
    } cases[] = {{&dialog.label, "QLabel"}, {&dialog.speed, "QLineEdit"}, {&dialog.loop, "QCheckBox"},
        {&dialog.fast, "QRadioButton"}, {&dialog.kind, "QComboBox"}, {&dialog.color, "QToolButton"},
        {&dialog.ok, "QPushButton"}, {&dialog.cancel, "QPushButton"}};
    for (const auto& c : cases) {
        QWidget* peer = Peer(*c.control);
        ASSERT_NE(peer, nullptr) << c.qt_class;
        EXPECT_TRUE(peer->inherits(c.qt_class)) << c.qt_class << " " << peer->metaObject()->className();
        Rect r;
        c.control->GetBounds(r);
        EXPECT_EQ(peer->geometry(), QRect(r.left, r.top, r.right - r.left, r.bottom - r.top)) << c.qt_class;
    }
    // The check box inside the group box: window coordinates of the layout's
    // nested geometry.
    EXPECT_EQ(Peer(dialog.loop)->geometry(), QRect(30, 68, 100, 16));
    EXPECT_TRUE(static_cast<QCheckBox*>(Peer(dialog.loop))->isChecked());
    EXPECT_EQ(static_cast<QComboBox*>(Peer(dialog.kind))->currentText(), QString("Radial"));
    EXPECT_EQ(static_cast<QLineEdit*>(Peer(dialog.speed))->text(), QString("1.50"));
}

TEST_F(QtPeerTest, ClicksAndTypingReachTheSameHandlers)
{
    dialog.Show(true);
    static_cast<QAbstractButton*>(Peer(dialog.loop))->click();
    EXPECT_FALSE(dialog.loop.IsChecked()); // toggled by the toolbox, once
    EXPECT_FALSE(static_cast<QCheckBox*>(Peer(dialog.loop))->isChecked());
    static_cast<QAbstractButton*>(Peer(dialog.fast))->click();
    EXPECT_FALSE(dialog.fast.IsChecked()); // radio buttons wait for the window
    EXPECT_FALSE(static_cast<QRadioButton*>(Peer(dialog.fast))->isChecked());
    dialog.fast.SetChecked(true, true);
    EXPECT_TRUE(static_cast<QRadioButton*>(Peer(dialog.fast))->isChecked());
    static_cast<QComboBox*>(Peer(dialog.kind))->activated(0);
    EXPECT_EQ(dialog.kind.GetSelected(), 0);
    static_cast<QAbstractButton*>(Peer(dialog.ok))->click();
    EXPECT_EQ(dialog.commands, (std::vector<std::string>{"cLoo", "rFas", "pKnd", "ok  "}));

    // Typing through the field: the key filter sees the peer's selection.
    auto* field = static_cast<QLineEdit*>(Peer(dialog.speed));
    field->setFocus();
    auto type = [field](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(field, &press);
    };
    field->setCursorPosition(4);
    // A second point goes in, to be refused with the whole text when the
    // field is read; a letter does not.
    type(Qt::Key_Period, ".");
    type(Qt::Key_5, "5");
    type(Qt::Key_A, "a");
    EXPECT_EQ(dialog.speed.GetText(), L"1.50.5");
    field->setSelection(0, 6);
    type(Qt::Key_Period, "."); // the selected text is replaced
    type(Qt::Key_2, "2");
    EXPECT_EQ(dialog.speed.GetText(), L".2");
    EXPECT_EQ(field->text(), QString(".2"));
    type(Qt::Key_Return, "\r");
    EXPECT_EQ(dialog.commits, (std::vector<std::wstring>{L".2"}));
    EXPECT_EQ(dialog.speed.GetText(), L".2"); // Return was swallowed
}

TEST_F(QtPeerTest, GrabbedDialogShowsControlsAtTheStateGeometry)
{
    dialog.color.SetColor(0x000000FF, false); // pure red
    dialog.color.MoveTo(150, 100);
    dialog.Show(true);
    QWidget* window = session->WindowPeer(*dialog.GetWindowRefPtr());
    QImage image = window->grab().toImage();
    ASSERT_EQ(image.size(), QSize(320, 180));
    // In a folder of the test's own, which another run of the suite in the
    // same build tree never shares.
    std::string made = (std::filesystem::temp_directory_path() / "Bild-XXXXXX").string();
    ASSERT_NE(::mkdtemp(made.data()), nullptr);
    const std::filesystem::path png = std::filesystem::path(made) / "ui_qt_dialog.png";
    struct Gone {
        std::filesystem::path folder;
        ~Gone() { std::filesystem::remove_all(folder); }
    } gone{made};
    ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
    // An independent reader accepts the file.
    std::string check = "pngcheck -q '" + png.string() + "' >/dev/null";
    EXPECT_EQ(std::system(check.c_str()), 0);
    QImage read(QString::fromStdString(png.string()));
    ASSERT_FALSE(read.isNull());
    // The swatch fills the middle of the button's model rectangle {100, 150,
    // 120, 190}; outside it, no red.
    EXPECT_EQ(read.pixelColor(170, 110), QColor(255, 0, 0));
    EXPECT_NE(read.pixelColor(170, 124), QColor(255, 0, 0));
    EXPECT_NE(read.pixelColor(146, 110), QColor(255, 0, 0));
}

TEST_F(QtPeerTest, PeersFollowTheState)
{
    dialog.Show(true);
    QWidget* ok = Peer(dialog.ok);
    dialog.ok.SetSize(90, 24);
    EXPECT_EQ(ok->geometry(), QRect(230, 144, 90, 24));
    dialog.ok.Disable();
    EXPECT_FALSE(ok->isEnabled());
    dialog.ok.Hide();
    EXPECT_FALSE(ok->isVisibleTo(ok->parentWidget()));
    dialog.label.SetText(L"Time:", true);
    EXPECT_EQ(static_cast<QLabel*>(Peer(dialog.label))->text(), QString("Time:"));
    // A control made in code after the window is shown gets its peer too.
    PushButton extra;
    ASSERT_TRUE(extra.Create(&dialog, 6000, Rect{150, 20, 167, 100}, L"More"));
    ASSERT_NE(Peer(extra), nullptr);
    EXPECT_EQ(Peer(extra)->geometry(), QRect(20, 150, 80, 17));
    dialog.Hide();
    EXPECT_FALSE(session->WindowPeer(*dialog.GetWindowRefPtr())->isVisible());
}

TEST_F(QtPeerTest, TheMenuBarSitsAboveTheContentAndFollowsTheMenus)
{
    ASSERT_EQ(SetMenuBarFromNib(GetNibRef()->GetRef(), "IDR_MENU"), noErr);
    WindowRef w = *dialog.GetWindowRefPtr();
    SetMenuBarWindow(w);
    dialog.Show(true);
    QWidget* window = session->WindowPeer(w);
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QStringList titles;
    for (QAction* menu : bar->actions())
        titles << menu->iconText(); // as shown, without the mark of the letter for Alt
    EXPECT_EQ(titles, (QStringList{"Quillet", "File", "Edit", "Movie"}));
    // The content keeps its size and its controls their coordinates.
    EXPECT_EQ(window->height(), 180 + bar->height());
    EXPECT_EQ(Peer(dialog.label)->geometry(), QRect(20, 20, 80, 16));
    EXPECT_EQ(Peer(dialog.label)->mapTo(window, QPoint(0, 0)), QPoint(20, 20 + bar->height()));

    QMenu* file = bar->actions()[1]->menu();
    QList<QAction*> items = file->actions();
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items[0]->text(), QString("New"));
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[3]->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    QAction* quit = bar->actions()[0]->menu()->actions().back();
    EXPECT_EQ(quit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));

    // Changes of the model show at once; a chosen item sends its command.
    EnableMenuCommand(GetMenuHandle(1000), Code("open"), false);
    EXPECT_FALSE(items[1]->isEnabled());
    Menu movie(GetMenuHandle(1002));
    movie.AppendItem(Code("test"), L"Test", 2 | 4, 'x', false);
    file = bar->actions()[1]->menu();
    QAction* added = bar->actions()[3]->menu()->actions().back();
    EXPECT_EQ(added->text(), QString("Test"));
    EXPECT_EQ(added->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::META | Qt::Key_X));
    file->actions()[0]->trigger();
    added->trigger();
    EXPECT_EQ(dialog.commands, (std::vector<std::string>{"new ", "test"}));

    // Without a menu-bar window the bar goes and the content stays.
    SetMenuBarWindow(nullptr);
    EXPECT_EQ(window->findChild<QMenuBar*>(), nullptr);
    EXPECT_EQ(window->height(), 180);
}

TEST_F(QtPeerTest, SessionChoosesFilesWithTheQtDialog)
{
    EXPECT_NE(dynamic_cast<qtpeer::QtFileChooser*>(&GetFileChooser()), nullptr);
    session.reset();
    EXPECT_EQ(&GetFileChooser(), static_cast<FileChooser*>(&ScriptedChooser()));
}

} // namespace

TEST_F(QtPeerTest, ASubmenuShowsUnderItsItemAndFollowsItsModel)
{
    ASSERT_EQ(SetMenuBarFromNib(GetNibRef()->GetRef(), "IDR_MENU"), noErr);
    WindowRef w = *dialog.GetWindowRefPtr();
    SetMenuBarWindow(w);
    dialog.Show(true);
    Menu file(GetMenuHandle(1000));
    Menu recent;
    ASSERT_TRUE(recent.Create(3000, L"tt"));
    recent.AppendItem(5000, L"/p/a.qlt", 0, 0, false);
    ASSERT_TRUE(file.SetHierarchicalMenu(1, recent));
    QApplication::processEvents();

    auto* bar = session->WindowPeer(w)->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    QAction* open = bar->actions()[1]->menu()->actions()[1];
    QMenu* sub = open->menu();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(open->text(), QString("Open\u2026")); // the item's own text, not the submenu's
    ASSERT_EQ(sub->actions().size(), 1);
    EXPECT_EQ(sub->actions()[0]->text(), QString("/p/a.qlt"));

    // Items added later show at once, and a chosen item sends its command.
    recent.AppendItem(5001, L"/p/b.qlt", 0, 0, false);
    QApplication::processEvents();
    sub = bar->actions()[1]->menu()->actions()[1]->menu();
    ASSERT_EQ(sub->actions().size(), 2);
    sub->actions()[1]->trigger();
    EXPECT_EQ(dialog.commands, (std::vector<std::string>{"5001"}));
    recent.RemoveAll();
    QApplication::processEvents();
    EXPECT_TRUE(bar->actions()[1]->menu()->actions()[1]->menu()->actions().isEmpty());
    SetMenuBarWindow(nullptr);
}

TEST_F(QtPeerTest, AUserPaneShowsThePixelsCopiedIntoItAndClicksReachTheWindow)
{
    ControlRef pane = nullptr;
    ASSERT_EQ(
        CreateControl(*dialog.GetWindowRefPtr(), ControlKind::UserPane, Rect{100, 20, 140, 80}, L"", &pane), noErr);
    // A world of 40 x 20: its left half blue, its right half white.
    GWorldPtr world = nullptr;
    ASSERT_TRUE(CreateOffscreen(&world, 40, 20, 32));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            uint8_t* p = world->pixels.data() + y * world->rowBytes + x * 4;
            p[1] = 0;
            p[2] = 0;
            p[3] = 255;
        }
    }
    EXPECT_TRUE(CopyPortBitsToWindow(*world, Rect{0, 0, 20, 40}, pane));
    EXPECT_FALSE(CopyPortBitsToWindow(*world, Rect{30, 50, 40, 60}, pane)); // outside the world
    DisposeOffscreen(&world);
    ASSERT_EQ(pane->content.kind, ContentKind::Picture);
    EXPECT_EQ(pane->content.picture->width, 40);
    EXPECT_EQ(pane->content.picture->height, 20);

    dialog.Show(true);
    QWidget* window = session->WindowPeer(*dialog.GetWindowRefPtr());
    QImage image = window->grab().toImage();
    EXPECT_EQ(image.pixelColor(25, 105), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(55, 115), QColor(255, 255, 255));

    // A press where no control is reaches the window at its global point.
    QPoint local(60, 160);
    QPoint global = window->mapToGlobal(local);
    QMouseEvent press(
        QEvent::MouseButtonPress, QPointF(local), QPointF(global), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &press);
    ASSERT_EQ(dialog.presses.size(), 1u);
    EXPECT_EQ(dialog.presses[0], std::make_pair(int32_t(global.x()), int32_t(global.y())));
}
