// The program by the keyboard alone, on the Qt peers through the real
// start-up on the offscreen platform: Tab and Shift+Tab walk every control
// of every window, pane and page once, in reading order; Space toggles a
// check box and the arrows walk a group of radio buttons; F10 and Alt with a
// menu's letter open the menu bar, whose texts show as they are.
#include "test_paths.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "animation/text_item.h"
#include "app/main_window.h"
#include "app/popup_dialog.h"
#include "app/save_new_effect_dialog.h"
#include "qt_app_fixture.h"
#include "ui/menu.h"

using namespace toolbox;
using apptest::MainWindowRef;
namespace fs = std::filesystem;

namespace {

class QtKeyboardOrderTest : public apptest::RecordingPlayerAppTest {
protected:
    // The welcome example under a name beyond ASCII.
    Path Project()
    {
        const fs::path project = scratch / "Grüße.qlt";
        fs::copy_file(fs::path(QUILLET_SOURCE_DIR) / "resources" / "examples" / "welcome.qlt", project);
        return Path(Utf8ToWide(project.string()));
    }
    static ControlRef Pane(const char* code, int32_t pane = MainWindow::kTextPane)
    {
        return apptest::MainControl(*Main(), code, pane);
    }
    // The control of the window whose peer is the widget or holds it.
    ControlRef ControlAt(WindowRef w, QWidget* widget)
    {
        for (; widget; widget = widget->parentWidget())
            for (auto& c : w->controls)
                if (session->ControlPeer(c.get()) == widget)
                    return c.get();
        return nullptr;
    }
    // A control by its code, or by its number for a control made in code.
    static std::string Name(ControlRef c)
    {
        if (!c)
            return "(none)";
        std::string code = CodeToText(c->id.signature);
        const bool printable = std::all_of(code.begin(), code.end(), [](char ch) { return ch >= ' ' && ch <= '~'; });
        if (!printable || code.empty())
            return std::to_string(c->id.signature);
        code.erase(code.find_last_not_of(' ') + 1);
        return code;
    }
    // The controls the focus visits from nothing focused, pressing Tab (or
    // Shift+Tab) until it comes back to the first.
    std::vector<std::string> Walk(WindowRef w, bool forward, std::vector<QRect>* places = nullptr)
    {
        QWidget* window = session->WindowPeer(w);
        std::vector<std::string> seen;
        if (!window || !Activate(window))
            return {"(window not active)"};
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        ControlRef first = nullptr;
        for (int i = 0; i < 120; ++i) {
            Type(window, Qt::Key_Tab, forward ? Qt::NoModifier : Qt::ShiftModifier);
            ControlRef at = ControlAt(w, QApplication::focusWidget());
            if (at && at == first)
                break;
            if (!first)
                first = at;
            seen.push_back(Name(at));
            if (places && at)
                places->push_back(
                    QRect(session->ControlPeer(at)->mapTo(window, QPoint(0, 0)), session->ControlPeer(at)->size()));
        }
        return seen;
    }
    // The controls whose widgets Qt would give the keyboard to: shown,
    // enabled and taking the focus by Tab.
    std::vector<std::string> Focusable(WindowRef w)
    {
        QWidget* window = session->WindowPeer(w);
        std::vector<std::string> names;
        for (auto& c : w->controls) {
            QWidget* peer = session->ControlPeer(c.get());
            if (!peer)
                continue;
            QWidget* target = peer->focusProxy() ? peer->focusProxy() : peer;
            if ((target->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && target->isVisibleTo(window)
                && target->isEnabled())
                names.push_back(Name(c.get()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::vector<std::string> Words(const char* text)
    {
        std::istringstream in(text);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        return words;
    }
    static void ShowTab(WindowRef w, int32_t tab)
    {
        for (auto& c : w->controls)
            if (c->kind == ControlKind::TabControl) {
                SetControlValue(c.get(), tab);
                ClickControl(c.get());
            }
        QApplication::processEvents();
    }
};

// Every window of the program, each pane and each page of its tabs: Tab
// visits each control the keyboard can reach once, in reading order (the
// layout's own where it reads columns one after the other), and Shift+Tab
// the same backwards.
TEST_F(QtKeyboardOrderTest, TabWalksEveryControlOfEveryWindowOnceInReadingOrder)
{
    struct Case {
        const char* what;
        std::function<bool(WindowRef)> is; // the window
        int32_t tab; // its page, 0 for a window without tabs
        std::function<void()> open; // a modal dialog: runs it; null for a window that shows
        std::function<void(WindowRef)> prepare; // what to switch on so that more controls take the keyboard
        const char* order; // null: only that the walk never turns back up or left
    };
    auto main_window = [](WindowRef w) { return w == MainWindowRef(); };
    auto named = [](const char* name) { return [name](WindowRef w) { return w->name == name; }; };
    // Clicks the boxes of the window that are not checked (or are).
    auto set = [](std::vector<const char*> codes, bool on) {
        return [codes, on](WindowRef w) {
            for (const char* code : codes)
                for (auto& c : w->controls)
                    if (CodeToText(c->id.signature) == code && IsControlVisible(c.get())
                        && (GetControlValue(c.get()) != 0) != on)
                        ClickControl(c.get());
        };
    };
    auto run_publish = [] { ChooseMenuCommand(Code("mPbs")); };
    auto run_prefs = [] { ChooseMenuCommand(Code("pref")); };
    const std::vector<Case> cases = {
        // The first text is shown with every field it has the keyboard can
        // reach: placed by hand, rotated, looped, started by its time.
        {"the Text pane", main_window, 1, nullptr,
            [&](WindowRef w) {
                set({"cAld", "cChn"}, false)(w);
                set({"rRot", "rLop"}, true)(w);
            },
            "new open save mFxl mFxp mPva mPvt mExs mExf help tbTx "
            "lTxt bAdd bRmv bTup bTdw bPvt bPva eTxt bFnt bCol eAlp eTxx eTxy cAld bLft bCnh bRit bTop bCnv bBot "
            "eLed eTrk eScx eScy rRot eRot rSkw eSta cChn eDur rPly rLop eLop rFvr"},
        {"the Document pane", main_window, 2, nullptr, set({"cBgi"}, true),
            "new open save mFxl mFxp mPva mPvt mExs mExf help tbTx "
            "eWid eHei eFps bCol cCmp cLok cPad cBgi bBrw cTil cFit cBsh eBgx eBgy mFmt eBgq"},
        // The start choices, then the loop choices: the layout reads its
        // two columns one after the other.
        {"the Actions pane", main_window, 3, nullptr,
            [&](WindowRef w) {
                set({"rPau", "rLoo"}, true)(w);
                for (const char* code : {"mAc1", "mAc2"})
                    ChoosePopupItem(apptest::MainControl(*Main(), code, MainWindow::kActionsPane), 2);
            },
            "new open save mFxl mFxp mPva mPvt mExs mExf help tbTx "
            "rAut rPau ePau rStp rOnc rLoo eLoo rFvr mClk mAc1 mTg1 eUr1 cUr1 mAc2 mTg2 eUr2 cUr2"},
        {"the Effects palette", named("IDD_EFFECTS"), 0, nullptr, nullptr, "tFxl dAut"},
        {"the Effect Properties palette", named("IDD_FX_PROPERTIES"), 0, nullptr, nullptr, nullptr},
        {"Preferences, General", named("IDD_PREFS"), 1, run_prefs, nullptr, "tbPf mRcp bDff cExp mFla not! ok"},
        {"Preferences, Updates", named("IDD_PREFS"), 2, run_prefs, nullptr, "tbPf cUpd bUpd not! ok"},
        {"Preferences, Components", named("IDD_PREFS"), 3, run_prefs, nullptr, "tbPf bCpf bCpd not! ok"},
        {"Publish Settings, Formats", named("IDD_SWF_PUBLISH"), 1, run_publish,
            [&](WindowRef w) {
                set({"cDfn"}, false)(w);
                set({"cSwf", "cHtm"}, true)(w);
            },
            "tbPb bBrw cSwf eSwf cHtm eHtm cMpj cWpj cMov cSsv cSvi cDfn bPbl not! ok"},
        {"Publish Settings, HTML", named("IDD_SWF_PUBLISH"), 2, run_publish, nullptr,
            "tbPb mHdm bBgc cPau cLoo cMen cFnt mHql mWmd mHal mScl mFal bPbl not! ok"},
        {"Publish Settings, QuickTime", named("IDD_SWF_PUBLISH"), 3, run_publish, set({"cMam"}, false),
            "tbPb eWid eHei cMam mAlp mCon cLoo cPau cFlt cRaw bPbl not! ok"},
        // The Mac projector's column, then the Windows projector's.
        {"Publish Settings, Projectors", named("IDD_SWF_PUBLISH"), 4, run_publish, set({"cExm", "cExw"}, true),
            "tbPb cFlm cAsm cSmm cExm mXmm mXdm mXym eXmm cFlw cAsw cSmw cExw mXmw mXdw mXyw eXmw bPbl not! ok"},
        {"Publish Settings, Screen Saver", named("IDD_SWF_PUBLISH"), 5, run_publish, nullptr,
            "tbPb cPic cRed cLic bPbl not! ok"},
        {"Popup Window Settings", named("IDD_POPUP_SETTINGS"), 0,
            [] {
                popup_data record;
                PopupDialog(&record).Run(MainWindowRef());
            },
            nullptr, "ePow ePoh ePox ePoy cRes cToo cScr cDir cSta cLoc cMen not! ok"},
        {"Save New Effect", named("IDD_SAVE_NEW_EFFECT"), 0,
            [] {
                SaveNewEffectDialog(Main()->GetDocument().ItemAt(0)->Fx())
                    .DoModal(GetNibRef(), "IDD_SAVE_NEW_EFFECT", MainWindowRef(), 2004);
            },
            nullptr, "eNam not! ok"},
        // The three columns, then the buttons beside them.
        {"the font dialog", [](WindowRef w) { return w->title == L"Font"; }, 0,
            [] {
                ShowTab(MainWindowRef(), 1);
                ClickControl(Pane("bFnt"));
            },
            nullptr, "lFnt lStl eSiz lSiz ok aply not!"},
    };
    struct Seen {
        std::vector<std::string> forward, backward, focusable;
        std::vector<QRect> places; // of the controls walked forward
    };
    std::vector<Seen> seen;
    Later([&] {
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        QApplication::processEvents();
        for (const Case& c : cases) {
            Seen s;
            auto walk = [&](WindowRef w) {
                if (c.tab)
                    ShowTab(w, c.tab);
                if (c.prepare)
                    c.prepare(w);
                QApplication::processEvents();
                s.forward = Walk(w, true, &s.places);
                s.backward = Walk(w, false);
                s.focusable = Focusable(w);
            };
            if (!c.open) {
                for (WindowRef w : Windows())
                    if (IsWindowVisible(w) && c.is(w))
                        walk(w);
            } else {
                When(c.is, [&](WindowRef w) {
                    walk(w);
                    Type(session->WindowPeer(w), Qt::Key_Escape);
                });
                c.open();
            }
            seen.push_back(s);
        }
        ShowTab(MainWindowRef(), 1);
        QuitApplicationEventLoop();
    });
    RunApplication({Project()});
    ASSERT_EQ(seen.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const Seen& s = seen[i];
        ASSERT_FALSE(s.forward.empty());
        std::vector<std::string> visited = s.forward;
        std::sort(visited.begin(), visited.end());
        EXPECT_EQ(visited, s.focusable) << "each control the keyboard can reach, once";
        // Shift+Tab starts from the last and walks the same round backwards.
        EXPECT_EQ(std::vector<std::string>(s.backward.rbegin(), s.backward.rend()), s.forward);
        if (cases[i].order) {
            std::string order;
            for (const std::string& name : s.forward)
                order += (order.empty() ? "" : " ") + name;
            EXPECT_EQ(order, cases[i].order);
            continue;
        }
        // Never back up a line, nor back left on one.
        for (size_t k = 1; k < s.places.size(); ++k) {
            const QRect& a = s.places[k - 1];
            const QRect& b = s.places[k];
            EXPECT_TRUE(b.top() > a.top() + 4 || (std::abs(b.top() - a.top()) <= 4 && b.left() > a.left()))
                << s.forward[k - 1] << " then " << s.forward[k];
        }
    }
}

// In the Text pane: Space toggles the focused check box, and the arrows
// walk the focused radio button's group (round its end, never into the
// next group), choosing as they go when they leave the chosen button; what
// depends on the choice follows.
TEST_F(QtKeyboardOrderTest, SpaceTogglesACheckBoxAndTheArrowsWalkARadioGroup)
{
    struct Step {
        const char* from; // the control focused before the key; "" to go on
        Qt::Key key;
        const char* focused; // afterwards
        const char* checked; // the control then checked ("": the box is not)
        const char* field; // a field then enabled ("": none looked at)
    };
    const Step steps[] = {
        {"cChn", Qt::Key_Space, "cChn", "cChn", ""},
        {"", Qt::Key_Space, "cChn", "", "eSta"},
        {"rPly", Qt::Key_Right, "rLop", "rLop", "eLop"},
        {"", Qt::Key_Down, "rFvr", "rFvr", ""},
        {"", Qt::Key_Right, "rPly", "rPly", ""},
        {"", Qt::Key_Left, "rFvr", "rFvr", ""},
        {"", Qt::Key_Up, "rLop", "rLop", "eLop"},
        {"bLft", Qt::Key_Right, "bCnh", "bCnh", ""},
        {"", Qt::Key_Right, "bRit", "bRit", ""},
        {"", Qt::Key_Right, "bLft", "bLft", ""}, // not on into top, middle, bottom
        {"rRot", Qt::Key_Right, "rSkw", "rSkw", "eSk0"},
        {"", Qt::Key_Left, "rRot", "rRot", "eRot"},
    };
    struct Outcome {
        std::string focused;
        bool checked = false, field_enabled = false;
    };
    std::vector<Outcome> outcomes;
    Later([&] {
        ClickBrowserItem(*Main()->GetTextPane().GetList().GetControlHandle(), 1);
        for (const char* code : {"cChn"})
            if (GetControlValue(Pane(code)) != 0)
                ClickControl(Pane(code));
        for (const char* code : {"rPly", "bLft", "rRot"})
            ClickControl(Pane(code));
        QWidget* window = session->WindowPeer(MainWindowRef());
        ASSERT_TRUE(Activate(window));
        for (const Step& s : steps) {
            if (*s.from)
                session->ControlPeer(Pane(s.from))->setFocus(Qt::TabFocusReason);
            Type(window, s.key);
            Outcome o;
            o.focused = Name(ControlAt(MainWindowRef(), QApplication::focusWidget()));
            ControlRef checked = *s.checked ? Pane(s.checked) : Pane(s.from[0] ? s.from : "cChn");
            o.checked = GetControlValue(checked) != 0;
            ControlRef field = *s.field ? Pane(s.field) : nullptr;
            o.field_enabled = field && field->active;
            outcomes.push_back(o);
        }
        QuitApplicationEventLoop();
    });
    RunApplication({Project()});
    ASSERT_EQ(outcomes.size(), std::size(steps));
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const Step& s = steps[i];
        SCOPED_TRACE(testing::Message() << "step " << i << " to " << s.focused);
        EXPECT_EQ(outcomes[i].focused, s.focused);
        EXPECT_EQ(outcomes[i].checked, *s.checked != 0);
        EXPECT_EQ(outcomes[i].field_enabled, *s.field != 0);
    }
}

// F10 opens the first menu of the bar, from the main window and from a
// palette but not past a modal dialog; Alt with the marked letter of a
// title opens that menu. The titles and items show their texts as they are,
// an "&" of their own included.
TEST_F(QtKeyboardOrderTest, F10AndAltWithTheMarkedLetterOpenTheMenuBar)
{
    struct Key {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* opened; // the title of the menu that opens
    };
    const Key keys[] = {
        {"F10", Qt::Key_F10, Qt::NoModifier, "Quillet"},
        {"Alt+Q", Qt::Key_Q, Qt::AltModifier, "Quillet"},
        {"Alt+F", Qt::Key_F, Qt::AltModifier, "File"},
        {"Alt+E", Qt::Key_E, Qt::AltModifier, "Edit"},
        {"Alt+C", Qt::Key_C, Qt::AltModifier, "Effect"},
        {"Alt+H", Qt::Key_H, Qt::AltModifier, "Help"},
    };
    std::vector<std::string> opened, shown_titles, marked_titles;
    std::string from_palette = "nothing", past_dialog = "nothing", item_shown;
    // The title of the menu open now, as shown.
    auto open_menu = [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu ? menu->menuAction()->iconText().toStdString() : std::string("nothing");
    };
    auto close_menus = [] {
        for (int i = 0; i < 5 && QApplication::activePopupWidget(); ++i) {
            QApplication::activePopupWidget()->close();
            QApplication::processEvents();
        }
    };
    Later([&] {
        QWidget* window = session->WindowPeer(MainWindowRef());
        auto* bar = window->findChild<QMenuBar*>();
        ASSERT_NE(bar, nullptr);
        for (QAction* menu : bar->actions()) {
            shown_titles.push_back(menu->iconText().toStdString());
            marked_titles.push_back(menu->text().toStdString());
        }
        // An item of the program's own with an "&" in its text.
        Menu(GetMenuHandle(1002)).AppendItem(Code("tst "), L"Tom & Jerry", 0, 0, false);
        QApplication::processEvents();
        item_shown = bar->actions()[3]->menu()->actions().back()->iconText().toStdString();

        ASSERT_TRUE(Activate(window));
        for (const Key& k : keys) {
            Type(window, k.key, k.modifiers);
            opened.push_back(open_menu());
            close_menus();
        }
        QWidget* palette = session->WindowPeer(*Main()->GetEffectPalette().GetWindowRefPtr());
        ASSERT_TRUE(Activate(palette));
        Type(palette, Qt::Key_F10);
        from_palette = open_menu();
        close_menus();
        When([](WindowRef w) { return w->name == "IDD_PREFS"; },
            [&](WindowRef prefs) {
                QWidget* dialog = session->WindowPeer(prefs);
                Type(dialog, Qt::Key_F10);
                past_dialog = open_menu();
                close_menus();
                Type(dialog, Qt::Key_Escape);
            });
        ChooseMenuCommand(Code("pref"));
        QuitApplicationEventLoop();
    });
    RunApplication({Project()});
    EXPECT_EQ(shown_titles, (std::vector<std::string>{"Quillet", "File", "Edit", "Effect", "Help"}));
    EXPECT_EQ(marked_titles, (std::vector<std::string>{"&Quillet", "&File", "&Edit", "Effe&ct", "&Help"}));
    EXPECT_EQ(item_shown, "Tom & Jerry");
    std::vector<std::string> expected;
    for (const Key& k : keys)
        expected.push_back(k.opened);
    EXPECT_EQ(opened, expected);
    EXPECT_EQ(from_palette, "Quillet");
    EXPECT_EQ(past_dialog, "nothing");
}

} // namespace
