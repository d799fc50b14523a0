// The keyboard on the Qt peers, through the real start-up on the offscreen
// platform: the menu bar's keys work from every window of the program and
// not while a modal window holds it; the focused button of an alert and of
// the Replace question is marked, so that the button Space presses can be
// seen; a dialog that runs modally is modal from its first show and shown
// once; a preview asked for while the player waits for another one's
// movie waits its turn; keys typed after a tab is clicked go to the page
// shown; and a window a command shows, or the new text's box after Add,
// takes the keyboard.
#include "test_paths.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QEventLoop>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "animation/text_fx.h"
#include "animation/text_item.h"
#include "app/main_window.h"
#include "platform/player/recording_player_host.h"
#include "qt_app_fixture.h"
#include "ui/alert_box.h"
#include "ui/replace_dialog.h"

using namespace toolbox;
using apptest::MainWindowRef;
namespace fs = std::filesystem;

namespace {

class QtKeyboardTest : public apptest::RecordingPlayerAppTest {
protected:
    QWidget* Peer(const char (&code)[5], int32_t pane)
    {
        ControlRef c = nullptr;
        GetControlByID(MainWindowRef(), ControlID{Code(code), pane}, &c);
        return c ? session->ControlPeer(c) : nullptr;
    }
    // The welcome example under a name beyond ASCII.
    fs::path Project()
    {
        const fs::path project = scratch / "Grüße.qlt";
        fs::copy_file(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", project);
        return project;
    }
    static Path PathOf(const fs::path& file) { return Path(Utf8ToWide(file.string())); }
};

struct Key {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    FourCharCode command;
};
const Key kKeys[] = {
    {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, Code("save")},
    {"Ctrl+P", Qt::Key_P, Qt::ControlModifier, Code("mPub")},
    {"Ctrl+Shift+P", Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier, Code("mPbs")},
    {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, Code("mPva")},
};

// Ctrl+S, Ctrl+P, Ctrl+Shift+P and Ctrl+Return (Preview) typed while a palette or the preview is
// the active window send the main window's commands; while an alert or a
// dialog holds the application they send nothing. Ctrl+S from the Effects
// palette then saves the project.
TEST_F(QtKeyboardTest, TheMenuKeysWorkFromEveryWindowButNotPastAModalOne)
{
    const fs::path project = Project();
    std::ifstream before_in(project, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(before_in)), std::istreambuf_iterator<char>());
    std::vector<std::string> problems;
    bool swallow = true;
    std::vector<FourCharCode> sent;
    EventHandlerRef recorder;
    Later([&] {
        // A change to save, and the preview shown.
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        QWidget* field = Peer("eTxt", MainWindow::kTextPane);
        ASSERT_NE(field, nullptr);
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClicks(field, "Zq7");
        ASSERT_EQ(ChooseMenuCommand(Code("mPva")), noErr);
        QApplication::processEvents();
        // Records the commands the keys send; the table's commands are
        // swallowed so that no publish runs, no dialog opens and the preview
        // shown stays.
        InstallEventHandler(
            GetApplicationEventTarget(), {{Code("cmds"), 1}},
            [&](Event& e) {
                for (const Key& k : kKeys)
                    if (e.command == k.command) {
                        sent.push_back(e.command);
                        return swallow ? noErr : eventNotHandledErr;
                    }
                return eventNotHandledErr;
            },
            &recorder);

        struct Target {
            const char* what;
            Window* window;
        } targets[] = {
            {"the Effects palette", &Main()->GetEffectPalette()},
            {"the Effect Properties palette", &Main()->GetEffectPalette().GetPropertiesPalette()},
            {"the preview", &Main()->GetPreviewWindow()},
            {"the main window", Main()},
        };
        for (const Target& t : targets) {
            QWidget* peer = session->WindowPeer(*t.window->GetWindowRefPtr());
            if (!peer || !peer->isVisible() || !Activate(peer)) {
                problems.push_back(std::string(t.what) + " is not shown and active");
                continue;
            }
            for (const Key& k : kKeys) {
                sent.clear();
                Type(peer, k.key, k.modifiers);
                if (sent != std::vector<FourCharCode>{k.command})
                    problems.push_back(
                        std::string(k.what) + " in " + t.what + " sent " + std::to_string(sent.size()) + " commands");
            }
        }

        // An alert and a dialog keep their own keys.
        sent.clear();
        When([](WindowRef w) { return GetAlertInfo(w, nullptr); },
            [&](WindowRef alert) {
                QWidget* peer = session->WindowPeer(alert);
                for (const Key& k : kKeys)
                    Type(peer, k.key, k.modifiers);
                ClickControl(FindControlByText(alert, ControlKind::PushButton, L"OK"));
            });
        AlertBox::Show(nullptr, kAlertButtonsOk | kAlertIconNote, L"Held", L"The application waits.");
        When([](WindowRef w) { return w->title == L"Font"; },
            [&](WindowRef dialog) {
                QWidget* peer = session->WindowPeer(dialog);
                for (const Key& k : kKeys)
                    Type(peer, k.key, k.modifiers);
                Type(peer, Qt::Key_Escape, Qt::NoModifier);
            });
        auto* font = qobject_cast<QAbstractButton*>(Peer("bFnt", MainWindow::kTextPane));
        ASSERT_NE(font, nullptr);
        font->click();
        if (!sent.empty())
            problems.push_back("a modal window let " + std::to_string(sent.size()) + " menu keys through");

        // Ctrl+S from the palette saves the project.
        swallow = false;
        QWidget* palette = session->WindowPeer(*Main()->GetEffectPalette().GetWindowRefPtr());
        ASSERT_TRUE(Activate(palette));
        Type(palette, Qt::Key_S, Qt::ControlModifier);
        RemoveEventHandler(recorder);
        QuitApplicationEventLoop();
    });
    RunApplication({PathOf(project)});
    EXPECT_EQ(problems, std::vector<std::string>{});
    std::ifstream after_in(project, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(after_in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(before.find("Zq7"), std::string::npos);
    EXPECT_NE(after.find("Zq7"), std::string::npos);
}

// The pixels of the ring a focused button carries: the selection colour in
// a band just inside the button's edge, where Fusion draws nothing of it
// (its outline of a default or focused button lies on the edge itself).
int RingPixels(const QImage& image, const QRect& button, const QColor& highlight)
{
    const QRect outer = button.adjusted(2, 2, -2, -2);
    const QRect inner = button.adjusted(5, 5, -5, -5);
    int n = 0;
    for (int y = outer.top(); y <= outer.bottom(); ++y)
        for (int x = outer.left(); x <= outer.right(); ++x) {
            if (inner.contains(x, y))
                continue;
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - highlight.red()) < 40 && std::abs(c.green() - highlight.green()) < 40
                && std::abs(c.blue() - highlight.blue()) < 40)
                ++n;
        }
    return n;
}

// The push button that has the keyboard focus and those that carry the
// ring, in the window as it is drawn now.
struct Seen {
    std::string focused;
    std::vector<std::string> ringed;
};
Seen Look(qtpeer::Session& session, WindowRef w)
{
    QApplication::processEvents();
    QWidget* window = session.WindowPeer(w);
    Seen now;
    auto* focus = qobject_cast<QPushButton*>(QApplication::focusWidget());
    now.focused = focus ? focus->text().toStdString() : "no button";
    const QImage image = window->grab().toImage();
    const QColor highlight = window->palette().color(QPalette::Active, QPalette::Highlight);
    for (auto& c : w->controls) {
        auto* button = qobject_cast<QPushButton*>(session.ControlPeer(c.get()));
        if (!button)
            continue;
        const QRect shown(button->mapTo(window, QPoint(0, 0)), button->size());
        if (RingPixels(image, shown, highlight) > shown.width())
            now.ringed.push_back(button->text().toStdString());
    }
    return now;
}

// The Save, Cancel and Don't Save alert: the default button has the focus
// as it shows, Tab walks the buttons from left to right (never the texts),
// the focused button alone carries the ring, and Space answers with the
// button marked.
TEST_F(QtKeyboardTest, AnAlertsFocusedButtonIsMarkedAndSpacePressesIt)
{
    std::vector<Seen> seen;
    uint32_t answer = 0;
    Later([&] {
        When([](WindowRef w) { return GetAlertInfo(w, nullptr); },
            [&](WindowRef alert) {
                QWidget* window = session->WindowPeer(alert);
                ASSERT_TRUE(Activate(window));
                for (int step = 0; step < 4; ++step) {
                    seen.push_back(Look(*session, alert));
                    if (step < 2)
                        Type(window, Qt::Key_Tab, Qt::NoModifier);
                }
                Type(window, Qt::Key_Space, Qt::NoModifier);
            });
        answer = AlertBox::Show(nullptr, kAlertButtonsSaveCancelDontSave | kAlertIconCaution, L"Save changes?",
            L"The project has changes that are not saved.");
        QuitApplicationEventLoop();
    });
    RunApplication({});
    ASSERT_EQ(seen.size(), 4u);
    const char* expected[] = {"Save", "Don't Save", "Cancel", "Cancel"};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "after " << i << " Tab");
        EXPECT_EQ(seen[i].focused, expected[i]);
        EXPECT_EQ(seen[i].ringed, std::vector<std::string>{expected[i]});
    }
    EXPECT_EQ(answer, kAlertCancel);
}

// The Replace question in both its forms: Replace has the focus and the
// ring as it shows, so Space answers as Return does; Tab moves the focus
// and the ring to the next button, which Space then presses.
TEST_F(QtKeyboardTest, TheReplaceQuestionStartsOnReplaceMarkedAndSpacePressesTheMarkedButton)
{
    const fs::path file = scratch / "Grüße.swf";
    std::ofstream(file, std::ios::binary) << "movie";
    struct Case {
        const char* keys;
        uint32_t mode;
        int tabs;
        Qt::Key answer_key;
        const char* marked; // focused and ringed when the answer is typed
        int32_t answer;
    };
    const Case cases[] = {
        {"Space", 0, 0, Qt::Key_Space, "Replace", kReplace},
        {"Return", 0, 0, Qt::Key_Return, "Replace", kReplace},
        {"Tab, Space", 0, 1, Qt::Key_Space, "Don't Replace", kDontReplace},
        {"Tab, Tab, Space", 0, 2, Qt::Key_Space, "Replace", kReplace},
        {"Space, four controls", kReplaceFourControls, 0, Qt::Key_Space, "Replace", kReplace},
    };
    struct Outcome {
        Seen shown, answered;
        int32_t answer = 0;
    };
    std::vector<Outcome> outcomes;
    Later([&] {
        for (const Case& c : cases) {
            Outcome outcome;
            When(
                [](WindowRef w) {
                    return !GetAlertInfo(w, nullptr) && FindControlByText(w, ControlKind::PushButton, L"Replace");
                },
                [&](WindowRef question) {
                    QWidget* window = session->WindowPeer(question);
                    ASSERT_TRUE(Activate(window));
                    outcome.shown = Look(*session, question);
                    for (int i = 0; i < c.tabs; ++i)
                        Type(window, Qt::Key_Tab, Qt::NoModifier);
                    outcome.answered = Look(*session, question);
                    Type(window, c.answer_key, Qt::NoModifier);
                });
            outcome.answer = ConfirmReplace(file, MainWindowRef(), c.mode);
            outcomes.push_back(outcome);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({});
    ASSERT_EQ(outcomes.size(), std::size(cases));
    for (size_t i = 0; i < outcomes.size(); ++i) {
        SCOPED_TRACE(cases[i].keys);
        EXPECT_EQ(outcomes[i].shown.focused, "Replace");
        EXPECT_EQ(outcomes[i].shown.ringed, std::vector<std::string>{"Replace"});
        EXPECT_EQ(outcomes[i].answered.focused, cases[i].marked);
        EXPECT_EQ(outcomes[i].answered.ringed, std::vector<std::string>{cases[i].marked});
        EXPECT_EQ(outcomes[i].answer, cases[i].answer);
    }
}

// Every dialog the program runs modally (the font dialog, right after the
// colour picker closed with Return, and the layouts' dialogs) is modal when
// it first shows and stays shown until answered: a window made modal after
// it shows has to leave the screen and come back, which a busy window
// manager may never finish, leaving the application held by a window that
// cannot be seen.
TEST_F(QtKeyboardTest, AModalDialogIsModalFromItsFirstShowAndShownOnce)
{
    // The shows and hides of the dialogs' windows.
    struct Watch : QObject {
        std::function<bool(QWidget*)> dialog;
        std::vector<std::string> events;
        std::set<QObject*> shown; // a disposed window's peer hides unnamed
        bool eventFilter(QObject* object, QEvent* e) override
        {
            auto* widget = qobject_cast<QWidget*>(object);
            if (!widget || !widget->isWindow())
                return false;
            if (e->type() == QEvent::Show && dialog(widget)) {
                shown.insert(object);
                events.push_back(widget->windowModality() == Qt::ApplicationModal ? "shown modal" : "shown modeless");
            } else if (e->type() == QEvent::Hide && shown.count(object)) {
                events.push_back("hidden");
            }
            return false;
        }
    };
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    std::vector<std::pair<std::string, std::vector<std::string>>> seen;
    bool colour_closed = false;
    Later([&] {
        const std::vector<WindowRef> program_windows = Windows();
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        // The colour picker, closed with Return.
        QTimer::singleShot(0, qApp, [&] {
            std::function<void()> find = [&] {
                auto* picker = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
                if (!picker) {
                    QTimer::singleShot(10, qApp, find);
                    return;
                }
                QTest::keyClick(picker, Qt::Key_Return);
                colour_closed = true;
            };
            find();
        });
        auto* colour = qobject_cast<QAbstractButton*>(Peer("bCol", MainWindow::kTextPane));
        ASSERT_NE(colour, nullptr);
        colour->click();

        ASSERT_TRUE(colour_closed);
        const Case cases[] = {
            {"the font dialog",
                [&] {
                    auto* font = qobject_cast<QAbstractButton*>(Peer("bFnt", MainWindow::kTextPane));
                    ASSERT_NE(font, nullptr);
                    font->click();
                }},
            {"Preferences", [] { ChooseMenuCommand(Code("pref")); }},
            {"Publish Settings", [] { ChooseMenuCommand(Code("mPbs")); }},
        };
        for (const Case& c : cases) {
            Watch watch;
            watch.dialog = [&](QWidget* widget) {
                for (WindowRef w : Windows())
                    if (session->WindowPeer(w) == widget)
                        return std::find(program_windows.begin(), program_windows.end(), w) == program_windows.end();
                return false;
            };
            WindowRef shown = nullptr;
            When([&](WindowRef w) { return w->modal_loop && !GetAlertInfo(w, nullptr); },
                [&](WindowRef dialog) {
                    shown = dialog;
                    QWidget* peer = session->WindowPeer(dialog);
                    EXPECT_EQ(QApplication::activeModalWidget(), peer) << c.what;
                    QTest::keyClick(peer, Qt::Key_Escape);
                });
            qApp->installEventFilter(&watch);
            c.open();
            qApp->removeEventFilter(&watch);
            seen.emplace_back(c.what, watch.events);
            EXPECT_NE(shown, nullptr) << c.what;
        }
        QuitApplicationEventLoop();
    });
    RunApplication({PathOf(Project())});
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [what, events] : seen) {
        SCOPED_TRACE(what);
        EXPECT_EQ(events, (std::vector<std::string>{"shown modal", "hidden"}));
    }
}

// A player that waits for its movie as the real one does, in an event loop
// of its own in which the user's input goes on: here the loop runs what is
// queued and ends. It notes how deep loads lie in one another.
class WaitingPlayerHost : public RecordingPlayerHost {
public:
    bool Load(std::span<const std::uint8_t> movie, const std::string& fileName, int width, int height,
        std::string& reason) override
    {
        ++depth;
        deepest = std::max(deepest, depth);
        ++loads;
        if (while_loading)
            QTimer::singleShot(0, qApp, std::exchange(while_loading, nullptr));
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
        const bool loaded = RecordingPlayerHost::Load(movie, fileName, width, height, reason);
        --depth;
        return loaded;
    }
    static inline int depth = 0, deepest = 0, loads = 0;
    static inline std::function<void()> while_loading;
};

// Preview chosen (from the menu, or its button in the Text pane) while the
// automatic preview's player still loads the effect chosen before (the web
// engine's first start takes a while): the second preview is made once that
// load is done, never inside it. A load begun inside another's wait ends the
// movie that wait is for, and the first would wait for good.
TEST_F(QtKeyboardTest, APreviewAskedForWhileThePlayerLoadsIsMadeAfterTheLoad)
{
    SetPlayerHostFactory([] { return std::make_unique<WaitingPlayerHost>(); });
    WaitingPlayerHost::depth = WaitingPlayerHost::deepest = WaitingPlayerHost::loads = 0;
    AppSettings::Get().auto_preview = kAutoPreviewText;
    bool asked = false;
    Later([&] {
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        ControlRef tree_control = nullptr;
        EffectsList& tree = Main()->GetEffectPalette().GetTree();
        TreeItemHandle bounce = apptest::OpenEffectFolder(Main()->GetEffectPalette(), L"Bounce", &tree_control);
        ASSERT_NE(tree_control, nullptr);
        ASSERT_NE(bounce, nullptr);
        const std::vector<TreeItemHandle> effects = apptest::EffectRows(tree, bounce, 1);
        ASSERT_EQ(effects.size(), 1u);
        WaitingPlayerHost::while_loading = [&] { asked = ChooseMenuCommand(Code("mPva")) == noErr; };
        ClickBrowserItem(tree_control, effects[0]->id);
        QApplication::processEvents();
        QuitApplicationEventLoop();
    });
    RunApplication({PathOf(Project())});
    EXPECT_TRUE(asked);
    EXPECT_EQ(WaitingPlayerHost::loads, 2);
    EXPECT_EQ(WaitingPlayerHost::deepest, 1);
    EXPECT_EQ(WaitingPlayerHost::depth, 0);
}

// Another effect chosen in the palette (a click or an arrow key) while the
// automatic preview's player still loads the one before: the text takes the
// effect the list shows, and its preview follows the first one's load.
TEST_F(QtKeyboardTest, AnEffectChosenWhileThePlayerLoadsIsAppliedAfterTheLoad)
{
    SetPlayerHostFactory([] { return std::make_unique<WaitingPlayerHost>(); });
    WaitingPlayerHost::depth = WaitingPlayerHost::deepest = WaitingPlayerHost::loads = 0;
    AppSettings::Get().auto_preview = kAutoPreviewText;
    std::wstring shown, applied;
    Later([&] {
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        ControlRef tree_control = nullptr;
        EffectsList& tree = Main()->GetEffectPalette().GetTree();
        TreeItemHandle bounce = apptest::OpenEffectFolder(Main()->GetEffectPalette(), L"Bounce", &tree_control);
        ASSERT_NE(tree_control, nullptr);
        ASSERT_NE(bounce, nullptr);
        const std::vector<TreeItemHandle> effects = apptest::EffectRows(tree, bounce, 2);
        ASSERT_EQ(effects.size(), 2u);
        WaitingPlayerHost::while_loading = [&, second = effects[1]] { ClickBrowserItem(tree_control, second->id); };
        ClickBrowserItem(tree_control, effects[0]->id);
        QApplication::processEvents();
        shown = tree.GetEffect(tree.GetSelectedItem())->name;
        const text_item* item = Main()->GetDocument().ItemAt(0);
        applied = item && item->Fx() ? item->Fx()->name : L"";
        QuitApplicationEventLoop();
    });
    RunApplication({PathOf(Project())});
    EXPECT_FALSE(shown.empty());
    EXPECT_EQ(applied, shown);
    EXPECT_EQ(WaitingPlayerHost::loads, 2);
    EXPECT_EQ(WaitingPlayerHost::deepest, 1);
}

} // namespace

namespace {

// Whether the control lies on the pane (its embedders reach it).
bool OnPane(ControlRef c, int32_t pane)
{
    for (; c; c = c->embedder)
        if (c->kind == ControlKind::UserPane && c->id.id == pane)
            return true;
    return false;
}

// The control of the window whose peer is the widget or holds it.
ControlRef ControlAt(qtpeer::Session& session, WindowRef w, QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        for (auto& c : w->controls)
            if (session.ControlPeer(c.get()) == widget)
                return c.get();
    return nullptr;
}

} // namespace

// "Hello" typed into the text's box, then another tab clicked with the
// mouse, Tab pressed and a few keys typed: the keys go to the page shown,
// never into the text's box, hidden with its page (whose own handling
// would take Tab as a character of the text).
TEST_F(QtKeyboardTest, KeysAfterATabClickedWithTheMouseGoToThePageShown)
{
    struct Case {
        const char* what;
        int tab; // from 0
        int tabs; // Tab pressed so often
        const char* typed;
        int32_t pane;
        const char* focused; // the control then focused; null: any on the page
        const wchar_t* shows; // what it then shows; null: not looked at
    };
    const Case cases[] = {
        {"Actions, three Tabs, xyz", 2, 3, "xyz", MainWindow::kActionsPane, nullptr, nullptr},
        {"Document, one Tab, 640", 1, 1, "640", MainWindow::kDocumentPane, "eWid", L"640"},
    };
    // Looked at while the window lives.
    struct Seen {
        std::wstring text;
        std::string focus = "(none)"; // the focused control's code
        bool on_page = false, takes_keys = false;
        std::wstring shows;
    };
    std::vector<Seen> seen;
    Later([&] {
        WindowRef main = MainWindowRef();
        QWidget* window = session->WindowPeer(main);
        ASSERT_TRUE(Activate(window));
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        ControlRef tabs = apptest::MainControl(*Main(), "tbTx", 0);
        auto* bar = session->ControlPeer(tabs)->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        const auto click_tab = [&](int tab) {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(tab).center());
            QApplication::processEvents();
        };
        for (const Case& c : cases) {
            click_tab(0);
            auto* box = qobject_cast<QPlainTextEdit*>(Peer("eTxt", MainWindow::kTextPane));
            ASSERT_NE(box, nullptr);
            // Where the user's click lands.
            QTest::mouseClick(box->viewport(), Qt::LeftButton);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(box, "Hello");
            click_tab(c.tab);
            for (int i = 0; i < c.tabs; ++i)
                Type(window, Qt::Key_Tab);
            if (QWidget* focus = QApplication::focusWidget())
                QTest::keyClicks(focus, c.typed);
            QApplication::processEvents();
            Seen s;
            s.text = apptest::MainControl(*Main(), "eTxt", MainWindow::kTextPane)->text;
            if (ControlRef focus = ControlAt(*session, main, QApplication::focusWidget())) {
                s.focus = CodeToText(focus->id.signature);
                s.on_page = OnPane(focus, c.pane);
                s.takes_keys = TakesKeyboardFocus(focus);
                s.shows = focus->text;
            }
            seen.push_back(s);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({PathOf(Project())});
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(seen[i].text, L"Hello");
        EXPECT_TRUE(seen[i].on_page && seen[i].takes_keys) << seen[i].focus << " has the keyboard";
        if (c.focused)
            EXPECT_EQ(seen[i].focus, c.focused);
        if (c.shows)
            EXPECT_EQ(seen[i].shows, c.shows);
    }
}

// The commands that show a window give it the keyboard, whether it shows
// already or not: the Effects and Effect Properties palettes and the
// preview, each asked for twice from the main window.
TEST_F(QtKeyboardTest, AWindowShownByACommandTakesTheKeyboard)
{
    struct Case {
        const char* what;
        FourCharCode command;
        std::function<Window&()> window;
    };
    const Case cases[] = {
        {"the Effects palette", Code("mFxl"), []() -> Window& { return Main()->GetEffectPalette(); }},
        {"the Effect Properties palette", Code("mFxp"),
            []() -> Window& { return Main()->GetEffectPalette().GetPropertiesPalette(); }},
        {"the preview", Code("mPva"), []() -> Window& { return Main()->GetPreviewWindow(); }},
    };
    std::vector<std::string> problems;
    Later([&] {
        QWidget* main = session->WindowPeer(MainWindowRef());
        for (const Case& c : cases)
            for (int round = 1; round <= 2; ++round) {
                if (!Activate(main)) {
                    problems.push_back("the main window is not active");
                    continue;
                }
                ChooseMenuCommand(c.command);
                QWidget* peer = session->WindowPeer(*c.window().GetWindowRefPtr());
                if (!peer || !peer->isVisible() || !Until([&] { return QApplication::activeWindow() == peer; }))
                    problems.push_back(std::string(c.what) + ", asked for " + std::to_string(round) + " times");
            }
        QuitApplicationEventLoop();
    });
    RunApplication({PathOf(Project())});
    EXPECT_EQ(problems, std::vector<std::string>{});
}

// Add clicked, then a space and "Hi" typed at once: they go into the new
// text's box, over the word it starts with; the space adds no second text.
TEST_F(QtKeyboardTest, AfterAddTheKeysGoIntoTheNewTextsBox)
{
    int32_t before = 0, after = 0;
    std::wstring typed;
    Later([&] {
        ASSERT_TRUE(Activate(session->WindowPeer(MainWindowRef())));
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        before = Main()->GetDocument().ItemCount();
        QWidget* add = Peer("bAdd", MainWindow::kTextPane);
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, " Hi");
        QApplication::processEvents();
        after = Main()->GetDocument().ItemCount();
        typed = apptest::MainControl(*Main(), "eTxt", MainWindow::kTextPane)->text;
        QuitApplicationEventLoop();
    });
    RunApplication({PathOf(Project())});
    EXPECT_EQ(after, before + 1);
    EXPECT_EQ(typed, L" Hi");
}
