// A small toolbox of our own: windows, controls, menus and events held in
// memory. The UI classes talk only to this layer; the state kept here is the
// one source of truth, and a display backend (Qt, or none at all in tests)
// mirrors it. User input enters through the functions of "toolbox/input.h",
// which run the same dispatch a real click or key press runs.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace toolbox {

using OSStatus = int32_t;
using FourCharCode = uint32_t;

// Four-character codes are written as text in the layouts and in the code:
// Code("ok  ") is 0x6F6B2020.
constexpr FourCharCode Code(const char (&s)[5])
{
    return (FourCharCode(uint8_t(s[0])) << 24) | (FourCharCode(uint8_t(s[1])) << 16)
        | (FourCharCode(uint8_t(s[2])) << 8) | FourCharCode(uint8_t(s[3]));
}
// The code as four characters; false when the text is not exactly four bytes.
bool CodeFromText(const std::string& text, FourCharCode& out);
std::string CodeToText(FourCharCode code);

constexpr OSStatus noErr = 0;
constexpr OSStatus paramErr = -50;
constexpr OSStatus fnfErr = -43;
constexpr OSStatus userCanceledErr = -128;
constexpr OSStatus eventNotHandledErr = -9874;
constexpr OSStatus errInvalidWindowRef = -5600;
constexpr OSStatus errUnknownControl = -30584;
constexpr OSStatus errDataNotSupported = -30583;
constexpr OSStatus errNoModalLoop = -5601;
constexpr OSStatus errNibMissing = -10960;

struct Rect {
    int16_t top = 0, left = 0, bottom = 0, right = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
struct Point {
    int32_t x = 0, y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
struct RGBColor {
    uint16_t red = 0, green = 0, blue = 0;
    friend bool operator==(const RGBColor&, const RGBColor&) = default;
};
struct ControlID {
    FourCharCode signature = 0;
    int32_t id = 0;
    friend bool operator==(const ControlID&, const ControlID&) = default;
};

// ---------------------------------------------------------------- menus

constexpr uint32_t kMenuItemAttrSeparator = 64;

struct MenuData;
using MenuRef = MenuData*;

struct MenuItem {
    std::wstring text;
    FourCharCode command = 0;
    uint32_t attributes = 0;
    bool enabled = true;
    uint8_t modifiers = 0; // 0: the command key alone
    uint16_t command_key = 0; // character, or virtual key code when virtual_key
    bool virtual_key = false;
    MenuRef submenu = nullptr; // shown as a submenu of this item; not owned
};

struct MenuData {
    int16_t id = 0;
    std::wstring title;
    // The position in the title of the letter that opens the menu with Alt
    // (shown underlined); -1 for none.
    int32_t mnemonic = -1;
    std::vector<MenuItem> items;
    bool enabled = true;
    void* peer = nullptr;
};

// ---------------------------------------------------------------- events

struct WindowData;
struct ControlData;
using WindowRef = WindowData*;
using ControlRef = ControlData*;

struct EventType {
    FourCharCode event_class = 0;
    uint32_t kind = 0;
    friend bool operator==(const EventType&, const EventType&) = default;
};

// One event with every parameter any of its kinds carries; a handler reads
// the ones its class and kind define.
struct Event {
    FourCharCode event_class = 0;
    uint32_t kind = 0;
    ControlRef control = nullptr; // 'cntl': the control hit
    FourCharCode command = 0; // 'cmds': the command of the item or control
    WindowRef window = nullptr; // 'wind': the window the event is about
    Point mouse; // 'mous': global position
    uint32_t modifiers = 0;
    uint16_t button = 0; // 0: the event names no button
    char32_t character = 0; // 'keyb', 'text': the typed character
    uint32_t key_code = 0; // 'keyb': the raw (virtual) key code
    Rect previous_bounds; // 'wind' 26 and 27: content bounds before
    Rect current_bounds; // and after
    uint32_t hot_key_id = 0;
};

constexpr uint32_t kShiftKeyModifier = 0x0200;
constexpr uint32_t kControlKeyModifier = 0x1000;
constexpr uint32_t kTabKeyCode = 48;

struct HandlerRecord;
using EventHandlerRef = std::shared_ptr<HandlerRecord>;
// A handler answers noErr when it handled the event and eventNotHandledErr to
// pass it on to the next handler of the chain.
using EventHandlerProc = std::function<OSStatus(Event&)>;

// The handlers installed on one window, control or the application, most
// recently installed first.
struct EventTarget {
    std::vector<EventHandlerRef> handlers;
};

EventTarget* GetApplicationEventTarget();
EventTarget* GetWindowEventTarget(WindowRef window);
EventTarget* GetControlEventTarget(ControlRef control);
OSStatus InstallEventHandler(
    EventTarget* target, std::vector<EventType> types, EventHandlerProc proc, EventHandlerRef* out = nullptr);
OSStatus RemoveEventHandler(EventHandlerRef handler);

// A control event goes to the control, the controls it is embedded in, its
// window and the application, until one handler handles it; a window event
// to the window and the application.
OSStatus SendEventToControl(ControlRef control, Event& event);
OSStatus SendEventToWindow(WindowRef window, Event& event);
OSStatus SendEventToApplication(Event& event);

// ---------------------------------------------------------------- controls

enum class ControlKind {
    UserPane,
    PushButton,
    CheckBox,
    RadioButton,
    StaticText,
    GroupBox,
    BevelButton,
    PopupButton,
    EditText,
    TabControl,
    ListView,
    TreeList,
};
const char* ControlKindName(ControlKind kind);

enum class ContentKind { TextOnly, Picture, Icon };

// A recorded picture: a rectangle filled with one colour (a colour swatch),
// or, when it carries pixels, an image of its size.
struct Picture {
    int32_t width = 0, height = 0;
    RGBColor fill;
    // width x height pixels, each R, G, B, A, rows top to bottom; empty for
    // a swatch.
    std::vector<uint8_t> rgba;
    bool HasPixels() const { return width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4; }
};
using PicHandle = std::shared_ptr<Picture>;

struct IconData {
    int32_t resource_number = 0;
    FourCharCode type = 0;
    std::string file; // the image that shows the icon
};
using IconRef = std::shared_ptr<IconData>;

struct ButtonContent {
    ContentKind kind = ContentKind::TextOnly;
    PicHandle picture;
    IconRef icon;
};

// Called for each typed character before the field sees it; true lets the
// character in.
using KeyFilterProc = std::function<bool(ControlRef control, char16_t character)>;

struct ControlData {
    WindowRef owner = nullptr;
    ControlRef embedder = nullptr;
    std::vector<ControlRef> embedded;
    ControlKind kind = ControlKind::UserPane;
    std::string name; // the layout's object name, for diagnostics
    ControlID id;
    FourCharCode command = 0;
    void* reference = nullptr;
    Rect bounds; // window content coordinates
    std::wstring text; // title of buttons and boxes, text of labels and fields
    std::wstring help_tag; // shown when the pointer rests on the control
    int32_t value = 0, minimum = 0, maximum = 0;
    bool active = true;
    bool visible = true;
    bool auto_toggle = false;
    bool primary = true; // group boxes
    bool password = false;
    bool multiline = false; // edit fields: Return and Enter insert line breaks
    // Labels: the text wraps at word boundaries, and a word longer than the
    // control where the control ends; a display backend grows the control
    // downward until the whole text shows (SetControlWraps).
    bool wraps = false;
    // Labels that show a path: a text wider than the control is shortened
    // in the middle, and shows whole in the control's tip.
    bool elides_middle = false;
    MenuRef menu = nullptr; // pop-up buttons
    // Radio buttons: the group the arrow keys move in; empty for none.
    std::string radio_group;
    // The place the window's own keyboard order gives the control (from 1);
    // 0: it takes its place by reading order (KeyboardOrder, input.h).
    int32_t tab_order = 0;
    bool owns_menu = false; // a layout's pop-up owns the menu it was given
    int16_t selection_start = 0, selection_end = 0; // edit fields, in characters
    KeyFilterProc key_filter;
    ButtonContent content;
    bool small_system_font = false;
    int16_t font_size = 0;
    std::wstring font_family;
    uint16_t font_style = 0;
    EventTarget target;
    std::map<std::pair<FourCharCode, FourCharCode>, void*> properties;
    int draw_count = 0; // immediate redraws asked for, for tests
    // Told once when the control goes away, so no wrapper keeps its handle.
    std::vector<std::pair<const void*, std::function<void()>>> watchers;
    void* peer = nullptr;
};

OSStatus CreateControl(
    WindowRef window, ControlKind kind, const Rect& bounds, const std::wstring& text, ControlRef* out);
OSStatus DisposeControl(ControlRef control);
OSStatus GetControlByID(WindowRef window, const ControlID& id, ControlRef* out);
OSStatus SetControlID(ControlRef control, const ControlID& id);
OSStatus SetControlCommandID(ControlRef control, FourCharCode command);
OSStatus SetControlReference(ControlRef control, void* reference);
void* GetControlReference(ControlRef control);
OSStatus EmbedControl(ControlRef control, ControlRef parent);
OSStatus SetControlFontStyle(ControlRef control, bool small_system_font, int16_t size);
// A label whose text may not fit one line (a message, a question naming a
// file or a folder) wraps as an alert's texts do.
OSStatus SetControlWraps(ControlRef control, bool wraps);
OSStatus SetControlFont(ControlRef control, const std::wstring& family, uint16_t style, int16_t size);
OSStatus Draw1Control(ControlRef control);
OSStatus GetControlBounds(ControlRef control, Rect* out);
OSStatus MoveControl(ControlRef control, int16_t x, int16_t y);
OSStatus SizeControl(ControlRef control, int16_t width, int16_t height);
OSStatus ActivateControl(ControlRef control);
OSStatus DeactivateControl(ControlRef control);
OSStatus ShowControl(ControlRef control);
OSStatus HideControl(ControlRef control);
// Visible when the control and every control it is embedded in are.
bool IsControlVisible(ControlRef control);
OSStatus SetControlTitle(ControlRef control, const std::wstring& title);
OSStatus SetControlText(ControlRef control, const std::wstring& text);
OSStatus GetControlText(ControlRef control, std::wstring* out);
// The value is kept inside [minimum, maximum], as the controls expect.
OSStatus SetControlValue(ControlRef control, int32_t value);
int32_t GetControlValue(ControlRef control);
OSStatus SetControlMinimum(ControlRef control, int32_t minimum);
OSStatus SetControlMaximum(ControlRef control, int32_t maximum);
OSStatus SetControlMenu(ControlRef control, MenuRef menu);
OSStatus GetControlMenu(ControlRef control, MenuRef* out);
OSStatus SetEditSelection(ControlRef control, int16_t start, int16_t end);
OSStatus GetEditSelection(ControlRef control, int16_t* start, int16_t* end);
OSStatus SetKeyFilter(ControlRef control, KeyFilterProc filter);
KeyFilterProc GetKeyFilter(ControlRef control);
OSStatus SetButtonContent(ControlRef control, const ButtonContent& content);
// `key` names the watcher, so that its owner can take it back.
OSStatus AddDisposeWatcher(ControlRef control, const void* key, std::function<void()> watcher);
void RemoveDisposeWatcher(ControlRef control, const void* key);
OSStatus SetControlProperty(ControlRef control, FourCharCode creator, FourCharCode tag, void* value);
void* GetControlProperty(ControlRef control, FourCharCode creator, FourCharCode tag);

// ---------------------------------------------------------------- windows

// Plain: no frame and no title bar (a splash window).
enum class WindowClass { Document, MovableModal, Sheet, Floating, Utility, Alert, Plain };

constexpr uint32_t kWindowCloseBoxAttribute = 1u << 0;
constexpr uint32_t kWindowResizableAttribute = 1u << 4;
constexpr uint32_t kWindowStandardHandlerAttribute = 1u << 25;

// Whether a window holds the whole application while it shows.
enum class WindowModality { None, AppModal };

// Height of the title bar around the content of a framed window.
constexpr int16_t kTitleBarHeight = 22;

struct WindowData {
    std::string name;
    WindowClass window_class = WindowClass::Document;
    uint32_t attributes = 0;
    Rect bounds; // content, global coordinates
    std::wstring title;
    bool visible = false;
    bool active = false;
    bool sheet_background = false;
    WindowRef parent = nullptr;
    std::vector<std::unique_ptr<ControlData>> controls; // creation order
    ControlRef focus = nullptr;
    EventTarget target;
    std::map<std::pair<FourCharCode, FourCharCode>, void*> properties;
    std::function<OSStatus(struct Drag&)> drag_receive;
    bool modal_loop = false;
    // Said before the window shows (SetWindowModality).
    WindowModality modality = WindowModality::None;
    // Shown without taking the keyboard focus (SetWindowShowsInactive).
    bool shows_inactive = false;
    // Escape and Ctrl+W close it (SetWindowClosesOnKeys).
    bool closes_on_keys = false;
    // The buttons Return and Escape press (SetWindowDefaultButton).
    ControlRef default_button = nullptr;
    ControlRef cancel_button = nullptr;
    // The smallest content size a resize may leave (SetWindowResizeLimits).
    int16_t min_width = 0, min_height = 0;
    int draw_count = 0;
    std::vector<std::pair<const void*, std::function<void()>>> watchers;
    // Whether the title carries the mark of unsaved changes at all (once
    // SetWindowModified has been called), and whether it shows it now.
    bool shows_modified = false;
    bool modified = false;
    // How often the user's input changed what a control of the window
    // holds (UserEditCount).
    uint64_t user_edits = 0;
    void* peer = nullptr;
};

OSStatus CreateNewWindow(WindowClass window_class, uint32_t attributes, const Rect& bounds, WindowRef* out);
OSStatus DisposeWindow(WindowRef window);
bool IsValidWindow(WindowRef window);
// Every window that exists, front to back.
std::vector<WindowRef> Windows();
WindowRef FrontWindow();
OSStatus ShowWindow(WindowRef window);
OSStatus HideWindow(WindowRef window);
OSStatus ShowSheetWindow(WindowRef sheet, WindowRef parent);
OSStatus HideSheetWindow(WindowRef sheet);
bool IsWindowVisible(WindowRef window);
OSStatus BringToFront(WindowRef window);
OSStatus ActivateWindow(WindowRef window, bool active);
OSStatus GetWindowBounds(WindowRef window, bool structure, Rect* out);
// Moves or resizes the content and tells the window through its
// bounds-changing and bounds-changed events.
OSStatus SetWindowBounds(WindowRef window, const Rect& content);
OSStatus MoveWindow(WindowRef window, int16_t x, int16_t y);
OSStatus SizeWindow(WindowRef window, int16_t width, int16_t height);
OSStatus CenterWindowOnScreen(WindowRef window);
OSStatus SetWindowTitle(WindowRef window, const std::wstring& title);
// The title's mark of unsaved changes: a window that was once given it
// shows it in its title bar while it is set, as the desktop marks a
// document with changes it has not saved.
OSStatus SetWindowModified(WindowRef window, bool modified);
bool IsWindowModified(WindowRef window);
// The smallest content size the window can be given; a smaller size asked
// of SetWindowBounds (or by dragging) gives this one. The window grows to
// it at once when it is smaller.
OSStatus SetWindowResizeLimits(WindowRef window, int16_t min_width, int16_t min_height);
// The push buttons that Return (and Enter) and Escape press in the window.
// A window that names none takes its push button of command 'ok  ' as the
// default one and that of command 'not!' as the cancel one.
OSStatus SetWindowDefaultButton(WindowRef window, ControlRef button);
OSStatus SetWindowCancelButton(WindowRef window, ControlRef button);
// Null when the window has no such button.
ControlRef GetWindowDefaultButton(WindowRef window);
ControlRef GetWindowCancelButton(WindowRef window);
OSStatus AddDisposeWatcher(WindowRef window, const void* key, std::function<void()> watcher);
void RemoveDisposeWatcher(WindowRef window, const void* key);
OSStatus SetWindowProperty(WindowRef window, FourCharCode creator, FourCharCode tag, void* value);
void* GetWindowProperty(WindowRef window, FourCharCode creator, FourCharCode tag);
// A dialog that will run modally says so before it shows: a window system
// takes a window's modality as it maps the window, and a window made modal
// once it shows has to be taken off the screen and mapped again, which a
// window manager may never finish.
OSStatus SetWindowModality(WindowRef window, WindowModality modality);
// A window the program shows on its own while the user works elsewhere (a
// viewer): it comes to the front but leaves the keyboard focus where it is;
// a click in it activates it as any other.
OSStatus SetWindowShowsInactive(WindowRef window, bool inactive);
// A window that only shows something (a viewer): Escape and Ctrl+W close
// it as its close box does, wherever its keyboard focus lies, so it can be
// closed from the keyboard even where its close box cannot be reached.
OSStatus SetWindowClosesOnKeys(WindowRef window, bool closes);

// The room the window system's frame takes around a window's content: the
// frame the screen shows around the window or, while the window is not
// shown, around another shown window of its class; else the title bar
// above it.
struct FrameMargins {
    int32_t left = 0, top = kTitleBarHeight, right = 0, bottom = 0;
    friend bool operator==(const FrameMargins&, const FrameMargins&) = default;
};
FrameMargins GetWindowFrameMargins(WindowRef window);
OSStatus RunAppModalLoopForWindow(WindowRef window);
OSStatus QuitAppModalLoopForWindow(WindowRef window);
// Lets pending input run once; false when nothing more can arrive.
bool RunPendingEvents();

// The application's own event loop: runs until QuitApplicationEventLoop is
// called (noErr), or until nothing more can arrive (errNoModalLoop: a test
// whose scripted steps ran out).
OSStatus RunApplicationEventLoop();
void QuitApplicationEventLoop();

// Files dropped on a window.
struct DragItem {
    bool has_file = false; // the item carries a file reference
    std::string path;
};
struct Drag {
    Point mouse;
    std::vector<DragItem> items;
};

// ---------------------------------------------------------------- menus

OSStatus NewMenu(int16_t id, const std::wstring& title, MenuRef* out);
OSStatus DisposeMenu(MenuRef menu);
OSStatus AppendMenuItem(MenuRef menu, const std::wstring& text, uint32_t attributes, FourCharCode command);
OSStatus DeleteMenuItem(MenuRef menu, int32_t item); // items count from 1
int32_t CountMenuItems(MenuRef menu);
// Shows the submenu under the item (null: none). The submenu is not owned;
// its items send their commands as any item does.
OSStatus SetMenuItemHierarchicalMenu(MenuRef menu, int32_t item, MenuRef submenu);
OSStatus GetMenuItemHierarchicalMenu(MenuRef menu, int32_t item, MenuRef* out);
OSStatus GetMenuItemText(MenuRef menu, int32_t item, std::wstring* out);
// The first item with the command: its number (from 1), 0 when none.
int32_t FindMenuItemWithCommand(MenuRef menu, FourCharCode command);
OSStatus SetMenuItemModifiers(MenuRef menu, int32_t item, uint8_t modifiers);
OSStatus SetMenuItemCommandKey(MenuRef menu, int32_t item, bool virtual_key, uint16_t key);
// Item 0 stands for the whole menu.
OSStatus EnableMenuItem(MenuRef menu, int32_t item, bool enable);
// A null menu stands for the application menu; every item with the command
// changes.
OSStatus EnableMenuCommand(MenuRef menu, FourCharCode command, bool enable);
bool IsMenuCommandEnabled(MenuRef menu, FourCharCode command);

// The menu bar: the application menu first (id 0, with "About", "Preferences"
// and "Quit"), then the menus set from a layout.
MenuRef GetApplicationMenu();
std::vector<MenuRef> MenuBarMenus();
MenuRef GetMenuHandle(int16_t id);
void SetMenuBar(std::vector<MenuRef> menus);
// The window that shows the menu bar above its content (null: none does).
void SetMenuBarWindow(WindowRef window);
WindowRef GetMenuBarWindow();

// ---------------------------------------------------------------- screen, cursor

enum class ThemeCursor { Arrow = 0, Watch = 7 };
OSStatus SetThemeCursor(ThemeCursor cursor);
ThemeCursor CurrentCursor();
void GetMainScreenSize(int32_t* width, int32_t* height);
void SetMainScreenSize(int32_t width, int32_t height);
// The usable area of every screen in global coordinates, the main screen
// first; never empty.
std::vector<Rect> GetScreenRects();
void SetScreenRects(std::vector<Rect> screens);

// ---------------------------------------------------------------- icons

// Registers the icon family of an application resource number. The lookup
// of the image is left to the application (SetIconResolver); without one,
// or when it finds nothing, registration fails.
OSStatus RegisterIcon(int32_t resource_number, FourCharCode type, IconRef* out);
OSStatus UnregisterIcon(FourCharCode type, IconRef icon);
void SetIconResolver(std::function<bool(int32_t resource_number, std::string* file)> resolver);

// ---------------------------------------------------------------- state

// Forgets every window, menu, handler and setting: a fresh toolbox for the
// next test. The backend and runners installed stay.
void Reset();

} // namespace toolbox
