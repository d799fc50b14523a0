/*
 * Builds windows and the menu bar from layouts in the .ui XML form of Qt Designer, parsed with
 * pugixml. The nib calls check the name, read the file within a size bound and pass its text to
 * the layout calls, which can also be given XML directly. For a window, the top widget gives the
 * frame, Loader turns the nested widgets into controls, and ApplyTabStops then numbers the
 * finished controls for the keyboard. For a menu bar, BuildMenuBar joins the menus' entries to the
 * actions they name and swaps the new menus for the old. Missing properties fall back to defaults,
 * but a layout that cannot be parsed, or whose controls pass the bounds, gives errNibMissing.
 */
#include "platform/toolbox/nib.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/toolbox/state.h"

namespace toolbox {

namespace {

// Layouts are our own files, but a damaged or hostile one must not exhaust
// the process: nesting, control count and file size are bounded.
constexpr int kMaxDepth = 24;
// Also bounds the tab stops of a layout and the entries of a whole menu bar.
constexpr size_t kMaxControls = 4000;
// 4 << 20 is 4,194,304 bytes, or 4 MiB; a file of exactly that size still passes.
constexpr std::uintmax_t kMaxLayoutBytes = 4u << 20;
// The row of tabs above the panes of a tab control.
constexpr long kTabRowHeight = 24;

// The name becomes part of a path, so dots and slashes are refused: "../main" fails and cannot
// lead out of the nib's folder. The ranges are spelled out to keep the test independent of the
// locale.
bool SafeName(const std::string& name)
{
    if (name.empty() || name.size() > 64)
        return false;
    return std::all_of(name.begin(), name.end(),
        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Window coordinates have 16 bits. Clamping turns 40000 into 32767, where a plain cast would wrap
// it to -25536.
int16_t Clamp16(long v) { return int16_t(std::clamp<long>(v, -32768, 32767)); }

// Text after the number is ignored, so "12px" gives 12. Empty text, text with no leading number
// and values too large for a long give the fallback.
long ParseLong(const char* s, long fallback)
{
    std::string text(s);
    long v = 0;
    const char* b = text.data();
    const char* e = b + text.size();
    // from_chars does not skip white space itself, and indented XML may put some before the
    // number.
    while (b < e && (*b == ' ' || *b == '\t' || *b == '\n'))
        ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    return (ec == std::errc() && p != b) ? v : fallback;
}

// Looks at the widget's direct children only, so a nested widget's property is never taken for its
// own. When there is none the node is null; pugixml answers calls on a null node with empty
// results, so lookups can be chained.
pugi::xml_node Property(pugi::xml_node widget, const char* name)
{
    for (pugi::xml_node p : widget.children("property")) {
        if (std::string(p.attribute("name").value()) == name)
            return p;
    }
    return {};
}

// A tab page's title and a radio button's group are attributes of the
// widget, not properties.
std::string StringAttribute(pugi::xml_node widget, const char* name)
{
    for (pugi::xml_node a : widget.children("attribute")) {
        if (std::string(a.attribute("name").value()) == name)
            return a.child("string").text().get();
    }
    return {};
}

// The text may sit in a string, cstring or enum element, tried in that order. `found` tells a
// property that is present but empty from one that is missing.
std::string StringProperty(pugi::xml_node widget, const char* name, bool* found = nullptr)
{
    pugi::xml_node p = Property(widget, name);
    if (found)
        *found = bool(p);
    if (!p)
        return {};
    if (auto s = p.child("string"))
        return s.text().get();
    if (auto c = p.child("cstring"))
        return c.text().get();
    if (auto e = p.child("enum"))
        return e.text().get();
    return {};
}

long NumberProperty(pugi::xml_node widget, const char* name, long fallback)
{
    pugi::xml_node p = Property(widget, name);
    if (!p)
        return fallback;
    if (auto n = p.child("number"))
        return ParseLong(n.text().get(), fallback);
    return fallback;
}

bool BoolProperty(pugi::xml_node widget, const char* name, bool fallback)
{
    pugi::xml_node p = Property(widget, name);
    if (!p || !p.child("bool"))
        return fallback;
    // Only the exact text "true" counts; "True" or "1" reads as false, not as the fallback.
    return std::string(p.child("bool").text().get()) == "true";
}

// The geometry rectangle, relative to the parent widget.
bool Geometry(pugi::xml_node widget, long* x, long* y, long* w, long* h)
{
    // Without a rectangle the outputs are left as they were, so callers set them to zero
    // beforehand.
    pugi::xml_node rect = Property(widget, "geometry").child("rect");
    if (!rect)
        return false;
    *x = ParseLong(rect.child("x").text().get(), 0);
    *y = ParseLong(rect.child("y").text().get(), 0);
    *w = std::max(0L, ParseLong(rect.child("width").text().get(), 0));
    *h = std::max(0L, ParseLong(rect.child("height").text().get(), 0));
    return true;
}

struct KindOfClass {
    const char* qt_class;
    ControlKind kind;
};
// Two classes may share a kind: QLineEdit and QPlainTextEdit are both edit fields, told apart
// later by the multiline flag.
constexpr KindOfClass kKinds[] = {
    {"QPushButton", ControlKind::PushButton},
    {"QCheckBox", ControlKind::CheckBox},
    {"QRadioButton", ControlKind::RadioButton},
    {"QLabel", ControlKind::StaticText},
    {"QGroupBox", ControlKind::GroupBox},
    {"QToolButton", ControlKind::BevelButton},
    {"QComboBox", ControlKind::PopupButton},
    {"QLineEdit", ControlKind::EditText},
    {"QPlainTextEdit", ControlKind::EditText},
    {"QTabWidget", ControlKind::TabControl},
    {"QListWidget", ControlKind::ListView},
    {"QTreeWidget", ControlKind::TreeList},
    {"QWidget", ControlKind::UserPane},
    {"QFrame", ControlKind::UserPane},
};

// Leaves *kind unset when the class is not in the table; the caller then makes a user pane, so the
// children of an unknown widget are still built.
bool KindOf(const std::string& qt_class, ControlKind* kind)
{
    for (const auto& k : kKinds) {
        if (qt_class == k.qt_class) {
            *kind = k.kind;
            return true;
        }
    }
    return false;
}

// Use one Loader per window: the count runs on through the whole recursion, so the bound holds for
// the layout and not for each level. On false the window is left half built, and the caller has to
// dispose of it.
struct Loader {
    WindowRef window = nullptr;
    size_t count = 0;

    // Builds the children of `parent_widget` at (ox, oy) in window coordinates,
    // embedded in `embedder` (null: the window itself).
    bool Children(pugi::xml_node parent_widget, long ox, long oy, ControlRef embedder, int depth)
    {
        // The call is made for childless controls too. The window's direct children are built at
        // depth 0, so a control at depth 24 already fails the load: 24 levels can nest.
        if (depth > kMaxDepth)
            return false;
        for (pugi::xml_node child : parent_widget.children("widget")) {
            if (++count > kMaxControls)
                return false;
            ControlKind kind;
            if (!KindOf(child.attribute("class").value(), &kind))
                kind = ControlKind::UserPane;
            long x = 0, y = 0, w = 0, h = 0;
            const bool tab_page = embedder && embedder->kind == ControlKind::TabControl;
            // Geometry runs first for its outputs, and the fallback is for tab pages alone. In a
            // tab control of 300 by 200 such a page starts at y 24 and is 300 wide and 176 high.
            // Other widgets without a rectangle get an empty one at their parent's origin.
            if (!Geometry(child, &x, &y, &w, &h) && tab_page) {
                // Pages laid out by the tab widget fill it below its row of tabs.
                y = kTabRowHeight;
                w = embedder->bounds.right - embedder->bounds.left;
                h = std::max(0L, embedder->bounds.bottom - embedder->bounds.top - kTabRowHeight);
            }
            // The order is top, left, bottom, right. With the parent at (20, 50), a child at (5,
            // 10) of 80 by 20 gets left 25, top 60, right 105 and bottom 80.
            Rect bounds{Clamp16(oy + y), Clamp16(ox + x), Clamp16(oy + y + h), Clamp16(ox + x + w)};
            std::string text = tab_page ? StringAttribute(child, "title")
                                        : StringProperty(child, kind == ControlKind::GroupBox ? "title" : "text");
            ControlRef c = nullptr;
            if (CreateControl(window, kind, bounds, WideFromUtf8(text), &c) != noErr)
                return false;
            c->name = child.attribute("name").value();
            c->help_tag = WideFromUtf8(StringProperty(child, "toolTip"));
            FourCharCode signature = 0, command = 0;
            CodeFromText(StringProperty(child, "signature"), signature);
            // A control with no usable command of its own takes its signature as the command.
            if (!CodeFromText(StringProperty(child, "command"), command))
                command = signature;
            c->id = ControlID{signature, int32_t(NumberProperty(child, "number", 0))};
            c->command = command;
            c->active = BoolProperty(child, "enabled", true);
            c->visible = !BoolProperty(child, "hidden", false);
            c->password = StringProperty(child, "echoMode") == "QLineEdit::Password";
            c->multiline = std::string(child.attribute("class").value()) == "QPlainTextEdit";
            c->elides_middle = kind == ControlKind::StaticText && BoolProperty(child, "elidesMiddle", false);
            if (kind == ControlKind::CheckBox)
                c->auto_toggle = true;
            if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton)
                c->value = BoolProperty(child, "checked", false) ? 1 : 0;
            if (kind == ControlKind::RadioButton)
                c->radio_group = StringAttribute(child, "buttonGroup");
            // A check box that its window inverts itself opts out.
            if (kind == ControlKind::CheckBox && !BoolProperty(child, "autoToggle", true))
                c->auto_toggle = false;
            if (kind == ControlKind::EditText) {
                // The insertion point starts after the last character, held to what a 16-bit
                // selection can express.
                int16_t end = int16_t(std::min<size_t>(c->text.size(), 32767));
                c->selection_start = c->selection_end = end;
            }
            if (kind == ControlKind::PopupButton) {
                MenuRef menu = nullptr;
                // Each pop-up gets a menu of its own, which the control is marked as owning below.
                NewMenu(-12345, L"", &menu);
                for (pugi::xml_node item : child.children("item")) {
                    AppendMenuItem(menu, WideFromUtf8(StringProperty(item, "text")), 0, 0);
                }
                c->menu = menu;
                c->owns_menu = true;
                // An empty menu gives the range 0 to 0, which keeps the lower limit of the clamp
                // from passing the upper.
                c->minimum = CountMenuItems(menu) ? 1 : 0;
                c->maximum = CountMenuItems(menu);
                // currentIndex counts from 0 and the value from 1: index 2 of five items gives 3.
                // An index of -1 is raised to the first item, and with no items the value is 0.
                c->value = std::clamp<int32_t>(
                    int32_t(NumberProperty(child, "currentIndex", 0)) + 1, c->minimum, c->maximum);
            }
            if (embedder)
                EmbedControl(c, embedder);
            // The children get this widget's position before clamping as their origin, so sums
            // further down are not built on a cut-off value.
            if (!Children(child, ox + x, oy + y, c, depth + 1))
                return false;
            // Must follow the call above: the pages are counted from the controls embedded by
            // then.
            if (kind == ControlKind::TabControl) {
                // One tab per page; the value is the one-based number of the tab shown.
                int32_t pages = int32_t(c->embedded.size());
                c->minimum = pages ? 1 : 0;
                c->maximum = pages;
                c->value = std::clamp<int32_t>(
                    int32_t(NumberProperty(child, "currentIndex", 0)) + 1, c->minimum, c->maximum);
            }
        }
        return true;
    }
};

// The layout's own keyboard order: the controls it names, by their object
// names, in its order. A name that is not the name of exactly one control
// places nothing.
void ApplyTabStops(pugi::xml_node tabstops, WindowRef window)
{
    // Places count from 1, because KeyboardOrder takes a tab_order of 0 as no place.
    int32_t place = 0;
    size_t count = 0;
    for (pugi::xml_node stop : tabstops.children("tabstop")) {
        if (++count > kMaxControls)
            break;
        const std::string name = stop.text().get();
        ControlRef named = nullptr;
        int matches = 0;
        for (auto& c : window->controls) {
            if (c->name == name) {
                named = c.get();
                ++matches;
            }
        }
        // A number is used up only when a control is placed: the stops A, an unknown name, B give
        // A 1 and B 2. A control named twice keeps its first place.
        if (matches == 1 && named->tab_order == 0)
            named->tab_order = ++place;
    }
}

// The windowClass property decides. If it is missing or not one of these names, a QDialog becomes
// a movable modal window and any other widget a document window.
WindowClass ClassOf(pugi::xml_node top)
{
    std::string name = StringProperty(top, "windowClass");
    if (name == "sheet")
        return WindowClass::Sheet;
    if (name == "floating")
        return WindowClass::Floating;
    if (name == "utility")
        return WindowClass::Utility;
    if (name == "movableModal")
        return WindowClass::MovableModal;
    if (name == "document")
        return WindowClass::Document;
    if (name == "plain")
        return WindowClass::Plain;
    return std::string(top.attribute("class").value()) == "QDialog" ? WindowClass::MovableModal : WindowClass::Document;
}

// The error_code overloads turn a missing or unreadable path into false instead of an exception.
bool ReadFile(const std::filesystem::path& file, std::string* out)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return false;
    auto size = std::filesystem::file_size(file, ec);
    // The size is checked before anything is read, so an oversized file never gets into memory.
    if (ec || size > kMaxLayoutBytes)
        return false;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream buffer;
    // An empty file gives an empty string and still counts as read; Parse is what turns it down.
    buffer << in.rdbuf();
    *out = buffer.str();
    return bool(in) || in.eof();
}

// Passes only well-formed XML that has a "ui" root element.
bool Parse(const std::string& xml, pugi::xml_document* doc)
{
    // No DTDs are expanded; entities are the five of XML.
    pugi::xml_parse_result result = doc->load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    return bool(result) && doc->child("ui");
}

// Shortcut text such as "Ctrl+Shift+N": Ctrl is the command key, always
// implied; the others become modifier bits (shift 1, option 2, control 4).
void ApplyShortcut(MenuRef menu, int32_t item, const std::string& shortcut)
{
    if (shortcut.empty())
        return;
    uint8_t modifiers = 0;
    std::string key;
    size_t pos = 0;
    // Takes one part per turn. In "Ctrl+Shift+N", "Ctrl" sets no bit, "Shift" sets 1, and "N",
    // with no plus after it, is the key.
    while (true) {
        size_t plus = shortcut.find('+', pos);
        std::string part = shortcut.substr(pos, plus == std::string::npos ? std::string::npos : plus - pos);
        if (plus != std::string::npos && part.empty())
            part = "+"; // "Ctrl++"
        // A plus at the very end also stops the loop. In "Ctrl++" the second turn finds an empty
        // part, which becomes the key "+"; in "Ctrl+" the key would be "Ctrl", which the length
        // test below drops.
        if (plus == std::string::npos || plus + 1 >= shortcut.size()) {
            key = part.empty() ? shortcut.substr(pos) : part;
            break;
        }
        if (part == "Shift")
            modifiers |= 1;
        else if (part == "Alt")
            modifiers |= 2;
        else if (part == "Meta")
            modifiers |= 4;
        pos = plus + 1;
    }
    std::wstring wide = WideFromUtf8(key);
    // Keys that have a name rather than a letter, as their character codes.
    static const struct {
        const char* name;
        wchar_t code;
    } kNamedKeys[] = {{"Return", L'\r'}};
    for (const auto& named : kNamedKeys)
        if (key == named.name)
            wide.assign(1, named.code);
    // Any other key that is not a single character, such as "F5", leaves the item with neither key
    // nor modifiers, so the test comes before both setters.
    if (wide.size() != 1)
        return;
    if (modifiers)
        SetMenuItemModifiers(menu, item, modifiers);
    SetMenuItemCommandKey(menu, item, false, uint16_t(wide[0]));
}

// A menu title as the layout writes it: "&" before the letter that opens
// the menu with Alt, "&&" for an "&" of the title itself.
std::wstring UnmarkedTitle(const std::wstring& marked, int32_t* mnemonic)
{
    // The mnemonic is an index into the title without its marks, or -1 for none. "&File" gives
    // "File" and 0; "Save && &Quit" gives "Save & Quit" and 7.
    std::wstring title;
    *mnemonic = -1;
    for (size_t i = 0; i < marked.size(); ++i) {
        // A lone "&" at the end marks nothing and stays in the title.
        if (marked[i] == L'&' && i + 1 < marked.size()) {
            ++i;
            // Only the first marked letter counts; later marks are just removed.
            if (marked[i] != L'&' && *mnemonic < 0)
                *mnemonic = int32_t(title.size());
        }
        title.push_back(marked[i]);
    }
    return title;
}

// Builds all new menus before it touches the old ones. The one failure, a layout without a
// QMenuBar, comes earlier still and leaves the present bar as it was.
OSStatus BuildMenuBar(const pugi::xml_node top)
{
    pugi::xml_node bar;
    for (pugi::xml_node w : top.children("widget")) {
        if (std::string(w.attribute("class").value()) == "QMenuBar")
            bar = w;
    }
    if (!bar)
        return errNibMissing;
    std::vector<MenuRef> menus;
    size_t count = 0;
    for (pugi::xml_node m : bar.children("widget")) {
        if (std::string(m.attribute("class").value()) != "QMenu")
            continue;
        MenuRef menu = nullptr;
        int32_t mnemonic = -1;
        const std::wstring title = UnmarkedTitle(WideFromUtf8(StringProperty(m, "title")), &mnemonic);
        NewMenu(Clamp16(NumberProperty(m, "menuId", 0)), title, &menu);
        menu->mnemonic = mnemonic;
        for (pugi::xml_node add : m.children("addaction")) {
            // The count runs over all menus of the bar. Entries past the bound are left out
            // without an error, unlike controls, which fail the whole load.
            if (++count > kMaxControls)
                break;
            std::string name = add.attribute("name").value();
            if (name == "separator") {
                AppendMenuItem(menu, L"", kMenuItemAttrSeparator, 0);
                continue;
            }
            // Entries name their action, which must be a direct child of the top widget; an entry
            // whose action is not found there is skipped.
            pugi::xml_node action = top.find_child_by_attribute("action", "name", name.c_str());
            if (!action)
                continue;
            FourCharCode command = 0;
            CodeFromText(StringProperty(action, "command"), command);
            AppendMenuItem(menu, WideFromUtf8(StringProperty(action, "text")), 0, command);
            // Taken right after the append, so it is the number of the new item, the same one that
            // back() reaches.
            int32_t item = CountMenuItems(menu);
            menu->items.back().enabled = BoolProperty(action, "enabled", true);
            ApplyShortcut(menu, item, StringProperty(action, "shortcut"));
        }
        menus.push_back(menu);
    }
    // The old menus of the bar go; the new ones take their place.
    for (MenuRef old : MenuBarMenus()) {
        // The list walked is a copy, so DisposeMenu can take menus out of the bar meanwhile. The
        // copy includes the application menu, which has to outlive the change.
        if (old != GetApplicationMenu())
            DisposeMenu(old);
    }
    SetMenuBar(menus);
    return noErr;
}

} // namespace

// A byte that starts no valid sequence becomes U+FFFD and reading goes on at the next byte, so
// damaged text never fails the load.
std::wstring WideFromUtf8(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = text[i];
        // These defaults stand for a stray continuation byte or any other byte that cannot lead a
        // sequence.
        char32_t cp = 0xFFFD;
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 6 || (c >> 4) == 14 || (c >> 3) == 30) {
            // The lead byte gives the length and the top bits. For C3 A9 the length is 2, C3
            // leaves 3, and 3 << 6 with 29 from A9 makes E9.
            len = (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
            cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            // Checked before the loop, so a sequence cut off by the end of the text is not read
            // past it.
            bool ok = i + len <= text.size();
            for (size_t k = 1; ok && k < len; ++k) {
                unsigned char cc = text[i + k];
                if ((cc >> 6) != 2)
                    ok = false;
                cp = (cp << 6) | (cc & 0x3F);
            }
            // The smallest code point for each length, indexed by the length. It refuses overlong
            // forms: C0 80 decodes to 0, below the 0x80 that two bytes need.
            static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
            if (!ok || cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
                cp = 0xFFFD;
                // Only the lead byte is used up, so C3 41 gives U+FFFD and then "A" instead of
                // losing the letter.
                len = 1;
            }
        }
        out.push_back(wchar_t(cp));
        i += len;
    }
    return out;
}

OSStatus CreateNibReference(const std::string& folder, NibRef* out)
{
    std::error_code ec;
    // Only the folder is checked here; a missing layout shows up when a window or menu bar is made
    // from it.
    if (!std::filesystem::is_directory(folder, ec))
        return fnfErr;
    auto nib = std::make_shared<NibData>();
    nib->folder = folder;
    if (out)
        *out = nib;
    return noErr;
}

OSStatus CreateWindowFromLayout(const std::string& xml, WindowRef* out)
{
    // Cleared first, so the caller holds null after any failure below.
    if (out)
        *out = nullptr;
    pugi::xml_document doc;
    if (!Parse(xml, &doc))
        return errNibMissing;
    pugi::xml_node top = doc.child("ui").child("widget");
    if (!top)
        return errNibMissing;
    long x = 0, y = 0, w = 0, h = 0;
    Geometry(top, &x, &y, &w, &h);
    // A window has a close box unless the layout turns it off, and can be resized only when the
    // layout asks for it.
    uint32_t attributes = kWindowStandardHandlerAttribute;
    if (BoolProperty(top, "closeBox", true))
        attributes |= kWindowCloseBoxAttribute;
    if (BoolProperty(top, "resizable", false))
        attributes |= kWindowResizableAttribute;
    WindowRef window = nullptr;
    OSStatus status = CreateNewWindow(
        ClassOf(top), attributes, Rect{Clamp16(y), Clamp16(x), Clamp16(y + h), Clamp16(x + w)}, &window);
    if (status != noErr)
        return status;
    window->name = top.attribute("name").value();
    window->title = WideFromUtf8(StringProperty(top, "windowTitle"));
    Loader loader;
    loader.window = window;
    // Controls are placed in content coordinates: the top widget's own
    // position is the window's, not an offset of its children.
    if (!loader.Children(top, 0, 0, nullptr, 0)) {
        // The controls built so far go with the window, so a caller never gets part of a layout.
        DisposeWindow(window);
        return errNibMissing;
    }
    // Runs after the whole tree is built, since a tab stop may name a control at any depth.
    ApplyTabStops(doc.child("ui").child("tabstops"), window);
    if (out)
        *out = window;
    return noErr;
}

OSStatus CreateWindowFromNib(const NibRef& nib, const std::string& name, WindowRef* out)
{
    if (out)
        *out = nullptr;
    // The name has to be checked before it is joined to the folder below.
    if (!nib || !SafeName(name))
        return paramErr;
    std::string xml;
    if (!ReadFile(std::filesystem::path(nib->folder) / (name + ".ui"), &xml))
        return errNibMissing;
    return CreateWindowFromLayout(xml, out);
}

OSStatus SetMenuBarFromLayout(const std::string& xml)
{
    pugi::xml_document doc;
    // A layout that does not parse returns here, before any menu of the present bar is disposed.
    if (!Parse(xml, &doc))
        return errNibMissing;
    pugi::xml_node top = doc.child("ui").child("widget");
    if (!top)
        return errNibMissing;
    return BuildMenuBar(top);
}

OSStatus SetMenuBarFromNib(const NibRef& nib, const std::string& name)
{
    if (!nib || !SafeName(name))
        return paramErr;
    std::string xml;
    if (!ReadFile(std::filesystem::path(nib->folder) / (name + ".ui"), &xml))
        return errNibMissing;
    return SetMenuBarFromLayout(xml);
}

} // namespace toolbox
