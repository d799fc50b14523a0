// The keyboard alone walks every control of a window: Tab and Shift+Tab in
// reading order (a window's own order where its layout gives one), the
// arrows through a group of radio buttons, and a menu's title names the
// letter that opens it with Alt.
#include <string>
#include <vector>

#include "platform/toolbox/nib.h"
#include "ui_fixture.h"

using namespace toolbox;

namespace {

std::string Geometry(int x, int y, int w, int h)
{
    return "<property name=\"geometry\"><rect><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y><width>"
        + std::to_string(w) + "</width><height>" + std::to_string(h) + "</height></rect></property>";
}

std::string Widget(const char* kind, const char* name, int x, int y, int w, int h, const std::string& more = "")
{
    return std::string("<widget class=\"") + kind + "\" name=\"" + name + "\">" + Geometry(x, y, w, h) + more
        + "</widget>";
}

std::string Grouped(const char* group)
{
    return std::string("<attribute name=\"buttonGroup\"><string notr=\"true\">") + group + "</string></attribute>";
}

class KeyboardOrderTest : public UiTest {
protected:
    void Load(const std::string& body, const std::string& after = "")
    {
        const std::string xml = "<ui version=\"4.0\"><widget class=\"QDialog\" name=\"KEYS\">"
            + Geometry(0, 0, 400, 320) + body + "</widget>" + after + "</ui>";
        ASSERT_EQ(CreateWindowFromLayout(xml, &w), noErr);
    }
    ControlRef Named(const std::string& name)
    {
        for (auto& c : w->controls)
            if (c->name == name)
                return c.get();
        ADD_FAILURE() << name;
        return nullptr;
    }
    // The names the focus visits from the first control, pressing Tab (or
    // Shift+Tab) until it is back.
    std::vector<std::string> Walk(bool forward)
    {
        std::vector<std::string> seen;
        ControlRef start = NextKeyboardFocus(w, nullptr, forward);
        if (!start)
            return seen;
        SetFocus(w, start);
        for (int i = 0; i < 50; ++i) {
            seen.push_back(w->focus ? w->focus->name : "none");
            PressKey(w->focus, U'\t', 0, forward ? 0 : kShiftKeyModifier);
            if (w->focus == start)
                break;
        }
        return seen;
    }

    WindowRef w = nullptr;
};

TEST_F(KeyboardOrderTest, TabWalksEveryControlTheKeyboardReachesInReadingOrder)
{
    // Made out of reading order; labels, a disabled and a hidden button and
    // the page that does not show are passed by.
    Load(Widget("QToolButton", "second", 40, 4, 30, 30) + Widget("QToolButton", "first", 4, 4, 30, 30)
        + Widget("QPushButton", "remove", 200, 66, 80, 22) + Widget("QListWidget", "list", 4, 40, 180, 100)
        + Widget("QPushButton", "add", 200, 40, 80, 22)
        + Widget("QPushButton", "off", 290, 40, 80, 22, "<property name=\"enabled\"><bool>false</bool></property>")
        + Widget("QPushButton", "unshown", 290, 66, 80, 22, "<property name=\"hidden\"><bool>true</bool></property>")
        + Widget("QComboBox", "menu", 150, 151, 100, 20) + Widget("QLabel", "label", 4, 152, 70, 18)
        + Widget("QLineEdit", "field", 80, 150, 60, 22, "<property name=\"text\"><string>12</string></property>")
        + Widget("QTabWidget", "tabs", 4, 180, 390, 130,
            "<widget class=\"QWidget\" name=\"one\">" + Widget("QCheckBox", "box", 10, 40, 80, 20)
                + Widget("QRadioButton", "left", 10, 10, 40, 20, Grouped("h"))
                + Widget("QRadioButton", "right", 110, 10, 40, 20, Grouped("h"))
                + Widget("QRadioButton", "center", 60, 10, 40, 20, Grouped("h"))
                + Widget("QRadioButton", "top", 170, 10, 40, 20, Grouped("v"))
                + Widget("QRadioButton", "bottom", 220, 10, 40, 20, Grouped("v")) + "</widget>"
                + "<widget class=\"QWidget\" name=\"two\">" + Widget("QLineEdit", "unseen", 10, 10, 60, 20)
                + "</widget>"));
    HideControl(Named("two"));
    const std::vector<std::string> expected{"first", "second", "list", "add", "remove", "field", "menu", "tabs", "left",
        "center", "right", "top", "bottom", "box"};
    EXPECT_EQ(Walk(true), expected);
    EXPECT_EQ(Walk(false), (std::vector<std::string>{expected.rbegin(), expected.rend()}));
    // A field reached by Tab is typed over.
    SetFocus(w, Named("remove"));
    PressKey(Named("remove"), U'\t');
    int16_t start = -1, end = -1;
    GetEditSelection(Named("field"), &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);

    // The page that shows takes its controls along.
    ShowControl(Named("two"));
    HideControl(Named("one"));
    EXPECT_EQ(NextKeyboardFocus(w, Named("tabs"), true), Named("unseen"));
    EXPECT_EQ(NextKeyboardFocus(w, Named("unseen"), true), Named("first"));
}

TEST_F(KeyboardOrderTest, TheLayoutsOwnOrderTakesThePlacesOfTheControlsItNames)
{
    // Two columns read one after the other; a name that two controls share,
    // and one that no control has, place nothing.
    Load(Widget("QCheckBox", "a1", 10, 10, 80, 20) + Widget("QCheckBox", "b1", 200, 10, 80, 20)
            + Widget("QCheckBox", "a2", 10, 40, 80, 20) + Widget("QCheckBox", "b2", 200, 40, 80, 20)
            + Widget("QCheckBox", "twin", 10, 70, 80, 20) + Widget("QCheckBox", "twin", 200, 70, 80, 20)
            + Widget("QPushButton", "end", 10, 100, 80, 20),
        "<tabstops><tabstop>twin</tabstop><tabstop>a1</tabstop><tabstop>a2</tabstop><tabstop>nobody</tabstop>"
        "<tabstop>b1</tabstop><tabstop>b2</tabstop></tabstops>");
    EXPECT_EQ(Walk(true), (std::vector<std::string>{"a1", "a2", "b1", "b2", "twin", "twin", "end"}));

    // Code gives its own order in the same way.
    ASSERT_EQ(SetKeyboardOrder(w, {Named("end"), Named("b2")}), noErr);
    EXPECT_EQ(Walk(true), (std::vector<std::string>{"a1", "b1", "a2", "end", "twin", "twin", "b2"}));
}

TEST_F(KeyboardOrderTest, TheArrowsWalkARadioGroupAndChooseWhenTheButtonLeftWasChosen)
{
    Load(Widget("QRadioButton", "left", 10, 10, 40, 20, Grouped("h"))
        + Widget("QRadioButton", "center", 60, 10, 40, 20, Grouped("h"))
        + Widget("QRadioButton", "right", 110, 10, 40, 20, Grouped("h"))
        + Widget("QRadioButton", "top", 170, 10, 40, 20, Grouped("v"))
        + Widget("QRadioButton", "bottom", 220, 10, 40, 20, Grouped("v"))
        + Widget("QRadioButton", "alone", 10, 40, 40, 20));
    // The window's code chooses the button hit and clears the others of
    // its group, as the panes do.
    std::vector<std::string> hits;
    InstallEventHandler(GetWindowEventTarget(w), {{Code("cntl"), 1}}, [&](Event& e) {
        hits.push_back(e.control->name);
        for (auto& c : w->controls)
            if (c->radio_group == e.control->radio_group)
                SetControlValue(c.get(), c.get() == e.control ? 1 : 0);
        return noErr;
    });
    SetControlValue(Named("center"), 1);
    constexpr char32_t kLeft = 28, kRight = 29, kUp = 30, kDown = 31;
    struct Step {
        const char* from;
        char32_t arrow;
        const char* to; // focused afterwards
        const char* hit; // the button chosen, "" for none
    };
    const Step steps[] = {
        {"center", kRight, "right", "right"},
        {"right", kDown, "left", "left"}, // round the end
        {"left", kUp, "right", "right"},
        {"center", kLeft, "left", ""}, // the button left was not chosen
        {"top", kRight, "bottom", ""}, // the other group
        {"bottom", kRight, "top", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.from) + " " + std::to_string(uint32_t(s.arrow)));
        hits.clear();
        SetFocus(w, Named(s.from));
        EXPECT_EQ(PressKey(Named(s.from), s.arrow), noErr);
        EXPECT_EQ(w->focus, Named(s.to));
        EXPECT_EQ(hits, *s.hit ? std::vector<std::string>{s.hit} : std::vector<std::string>{});
    }
    // A disabled button is passed by; a button of no group has nowhere to go.
    DeactivateControl(Named("center"));
    SetFocus(w, Named("left"));
    PressKey(Named("left"), kRight);
    EXPECT_EQ(w->focus, Named("right"));
    SetFocus(w, Named("alone"));
    EXPECT_EQ(PressKey(Named("alone"), kRight), eventNotHandledErr);
    EXPECT_EQ(w->focus, Named("alone"));
}

TEST_F(KeyboardOrderTest, AMenuTitleMarksTheLetterThatOpensItWithAlt)
{
    std::string bar
        = "<ui version=\"4.0\"><widget class=\"QMainWindow\" name=\"M\"><widget class=\"QMenuBar\" name=\"b\">";
    const char* titles[] = {"&amp;File", "Effe&amp;ct", "Save &amp;&amp; &amp;Go", "Plain", "Tail&amp;"};
    for (int i = 0; i < 5; ++i)
        bar += "<widget class=\"QMenu\" name=\"m" + std::to_string(i) + "\"><property name=\"title\"><string>"
            + titles[i] + "</string></property><property name=\"menuId\" stdset=\"0\"><number>"
            + std::to_string(1000 + i) + "</number></property></widget>";
    bar += "</widget></widget></ui>";
    ASSERT_EQ(SetMenuBarFromLayout(bar), noErr);
    struct Expected {
        const wchar_t* title;
        int32_t mnemonic;
    };
    const Expected expected[] = {{L"File", 0}, {L"Effect", 4}, {L"Save & Go", 7}, {L"Plain", -1}, {L"Tail&", -1}};
    for (int i = 0; i < 5; ++i) {
        MenuRef menu = GetMenuHandle(int16_t(1000 + i));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->title, expected[i].title);
        EXPECT_EQ(menu->mnemonic, expected[i].mnemonic) << i;
    }
    EXPECT_EQ(GetApplicationMenu()->mnemonic, 0);
}

} // namespace
