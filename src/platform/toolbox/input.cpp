#include "platform/toolbox/input.h"

#include <algorithm>

#include "platform/toolbox/browser.h"
#include "platform/toolbox/state.h"

namespace toolbox {

using detail::Live;
using detail::S;

namespace {

// What a control shows that the user's input can change, for the kinds of
// control the user edits: a field's text, a box's, button's or pop-up's
// value, a button's title and colour swatch.
struct Shown {
    bool counts = false;
    int32_t value = 0;
    std::wstring text;
    bool swatch = false;
    RGBColor fill;
    friend bool operator==(const Shown&, const Shown&) = default;
};

Shown ShownBy(ControlRef c)
{
    Shown shown;
    if (!Live(c))
        return shown;
    switch (c->kind) {
    case ControlKind::EditText:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::PopupButton:
    case ControlKind::PushButton:
    case ControlKind::BevelButton: shown.counts = true; break;
    default: return shown;
    }
    shown.value = c->value;
    shown.text = c->text;
    if (c->content.kind == ContentKind::Picture && c->content.picture) {
        shown.swatch = true;
        shown.fill = c->content.picture->fill;
    }
    return shown;
}

// One input of the user, from its start to the end of its handling: a
// change of what the control it reached shows counts as the user's edit of
// the control's window, and the end of the outermost input is told to the
// observers.
class UserInput {
public:
    explicit UserInput(ControlRef control = nullptr)
        : control_(control)
        , before_(ShownBy(control))
    {
        ++S().input_depth;
    }
    ~UserInput()
    {
        if (before_.counts && Live(control_) && ShownBy(control_) != before_)
            ++control_->owner->user_edits;
        if (--S().input_depth > 0)
            return;
        // An observer may add or remove observers while it runs.
        const auto observers = S().input_observers;
        for (const auto& [key, observer] : observers) {
            const auto& now = S().input_observers;
            if (std::any_of(now.begin(), now.end(), [key = key](const auto& o) { return o.first == key; }))
                observer();
        }
    }
    UserInput(const UserInput&) = delete;
    UserInput& operator=(const UserInput&) = delete;

private:
    ControlRef control_;
    Shown before_;
};

} // namespace

uint64_t UserEditCount(WindowRef window) { return Live(window) ? window->user_edits : 0; }

void NoteUserEdit(WindowRef window)
{
    if (Live(window))
        ++window->user_edits;
}

void AddInputObserver(const void* key, std::function<void()> observer)
{
    RemoveInputObserver(key);
    S().input_observers.emplace_back(key, std::move(observer));
}

void RemoveInputObserver(const void* key)
{
    auto& list = S().input_observers;
    list.erase(std::remove_if(list.begin(), list.end(), [key](const auto& o) { return o.first == key; }), list.end());
}

OSStatus EditControlText(ControlRef control, const std::wstring& text)
{
    UserInput input(control);
    return SetControlText(control, text);
}

OSStatus ClickControl(ControlRef control, uint32_t modifiers)
{
    UserInput input(control);
    if (!Live(control))
        return errUnknownControl;
    // Disabled and hidden controls do not take clicks.
    if (!IsControlVisible(control) || !control->active)
        return eventNotHandledErr;
    if (control->kind == ControlKind::EditText)
        SetFocus(control->owner, control);
    if (control->kind == ControlKind::CheckBox && control->auto_toggle)
        SetControlValue(control, control->value ? 0 : 1);
    Event hit;
    hit.event_class = Code("cntl");
    hit.kind = 1;
    hit.control = control;
    hit.command = control->command;
    hit.modifiers = modifiers;
    return SendEventToControl(control, hit);
}

OSStatus ClickBrowserItem(ControlRef control, uint32_t id)
{
    UserInput input;
    if (!Live(control))
        return errUnknownControl;
    BrowserSource* source = GetBrowserSource(control);
    if (!source)
        return errDataNotSupported;
    if (!IsControlVisible(control) || !control->active)
        return eventNotHandledErr;
    source->BrowserSelected(id);
    if (!Live(control))
        return noErr;
    Event hit;
    hit.event_class = Code("cntl");
    hit.kind = 1;
    hit.control = control;
    hit.command = control->command;
    return SendEventToControl(control, hit);
}

OSStatus ChoosePopupItem(ControlRef control, int32_t item)
{
    UserInput input(control);
    if (!Live(control))
        return errUnknownControl;
    if (control->kind != ControlKind::PopupButton)
        return errDataNotSupported;
    if (!IsControlVisible(control) || !control->active)
        return eventNotHandledErr;
    int32_t count = CountMenuItems(control->menu);
    if (item < 1 || item > count)
        return paramErr;
    const MenuItem& chosen = control->menu->items[item - 1];
    if (!chosen.enabled || (chosen.attributes & kMenuItemAttrSeparator))
        return eventNotHandledErr;
    SetControlValue(control, item);
    Event hit;
    hit.event_class = Code("cntl");
    hit.kind = 1;
    hit.control = control;
    hit.command = control->command;
    return SendEventToControl(control, hit);
}

namespace {

constexpr uint32_t kReturnKeyCode = 36;
constexpr uint32_t kEnterKeyCode = 76;
constexpr uint32_t kEscapeKeyCode = 53;

uint32_t KeyCodeFor(char32_t c)
{
    switch (c) {
    case U'\t': return kTabKeyCode;
    case U'\r': return kReturnKeyCode;
    case 3: return kEnterKeyCode;
    case 27: return kEscapeKeyCode;
    default: return 0;
    }
}

// The button of the radio group next to `from` (or before it), round the
// group's end, in keyboard order; null when the group has no other button
// the keyboard reaches.
ControlRef NextInRadioGroup(ControlRef from, bool forward)
{
    if (from->radio_group.empty())
        return nullptr;
    std::vector<ControlRef> group;
    for (ControlRef c : KeyboardOrder(from->owner)) {
        if (c->kind == ControlKind::RadioButton && c->radio_group == from->radio_group
            && (c == from || TakesKeyboardFocus(c)))
            group.push_back(c);
    }
    auto at = std::find(group.begin(), group.end(), from);
    if (group.size() < 2 || at == group.end())
        return nullptr;
    const auto n = std::ptrdiff_t(group.size());
    const std::ptrdiff_t i = at - group.begin();
    return group[size_t(((forward ? i + 1 : i - 1) % n + n) % n)];
}

// Left, right, up and down as the characters a key-down carries.
constexpr char32_t kLeftArrow = 28, kRightArrow = 29, kUpArrow = 30, kDownArrow = 31;

// What a single-line field does with a key that its filter let through.
void EditField(ControlRef c, char32_t ch)
{
    std::wstring& text = c->text;
    size_t start = std::min<size_t>(c->selection_start, text.size());
    size_t end = std::clamp<size_t>(c->selection_end, start, text.size());
    switch (ch) {
    case 8: // backspace
        if (end > start) {
            text.erase(start, end - start);
        } else if (start > 0) {
            text.erase(--start, 1);
        }
        end = start;
        break;
    case 127: // forward delete
        if (end > start) {
            text.erase(start, end - start);
        } else if (start < text.size()) {
            text.erase(start, 1);
        }
        end = start;
        break;
    case 28: // left
        start = end = (end > start) ? start : (start > 0 ? start - 1 : 0);
        break;
    case 29: // right
        start = end = (end > start) ? end : std::min(end + 1, text.size());
        break;
    default:
        // A field of several lines breaks its line at Return and Enter (the
        // break kept as a carriage return); a single line takes no control
        // characters (Return, Enter, arrows up and down): they have done what
        // they do by reaching this point.
        if (c->multiline && (ch == 13 || ch == 3))
            ch = U'\r';
        else if (ch < 32)
            return;
        if (text.size() - (end - start) >= 32767)
            return;
        text.replace(start, end - start, 1, wchar_t(ch));
        start = end = start + 1;
        break;
    }
    c->selection_start = int16_t(start);
    c->selection_end = int16_t(end);
    detail::Notify(c);
}

} // namespace

OSStatus PressKey(ControlRef control, char32_t character, uint32_t key_code, uint32_t modifiers)
{
    UserInput input(control);
    if (!Live(control))
        return errUnknownControl;
    if (key_code == 0)
        key_code = KeyCodeFor(character);
    Event key;
    key.event_class = Code("keyb");
    key.kind = 1;
    key.control = control;
    key.character = character;
    key.key_code = key_code;
    key.modifiers = modifiers;
    OSStatus status = SendEventToControl(control, key);
    if (status != eventNotHandledErr || !Live(control))
        return status;
    // The standard handling of the key.
    if (key_code == kTabKeyCode) {
        ControlRef next = NextKeyboardFocus(control->owner, control, !(modifiers & kShiftKeyModifier));
        if (next) {
            SetFocus(control->owner, next);
            // A field reached by Tab is typed over, as the desktop's are.
            if (next->kind == ControlKind::EditText)
                SetEditSelection(next, 0, 32767);
        }
        return noErr;
    }
    // The arrows walk a group of radio buttons; leaving the chosen button
    // chooses the one reached, as a click would.
    if (control->kind == ControlKind::RadioButton && character >= kLeftArrow && character <= kDownArrow) {
        ControlRef next = NextInRadioGroup(control, character == kRightArrow || character == kDownArrow);
        if (!next)
            return eventNotHandledErr;
        const bool choose = control->value != 0;
        SetFocus(control->owner, next);
        return choose ? ClickControl(next) : noErr;
    }
    // A line of text has no use for Return or Escape: they answer the
    // dialog, as they do anywhere else in it. A field of several lines
    // keeps Return for its line breaks.
    const bool answers = key_code == kReturnKeyCode || key_code == kEnterKeyCode || key_code == kEscapeKeyCode;
    if (control->kind != ControlKind::EditText || !control->active)
        return answers ? PressWindowKey(control->owner, character, key_code) : eventNotHandledErr;
    // The filter sees the key first (a field may take its value on
    // Return), whether or not it then answers the dialog.
    bool let_in = true;
    if (control->key_filter) {
        KeyFilterProc filter = control->key_filter;
        let_in = filter(control, char16_t(character));
        if (!Live(control))
            return noErr;
    }
    if (answers && !(control->multiline && key_code != kEscapeKeyCode)) {
        WindowRef owner = control->owner;
        if (PressWindowKey(owner, character, key_code) != eventNotHandledErr || !Live(control))
            return noErr;
    }
    if (let_in)
        EditField(control, character);
    return noErr;
}

OSStatus PressWindowKey(WindowRef window, char32_t character, uint32_t key_code)
{
    UserInput input;
    if (!Live(window))
        return errInvalidWindowRef;
    if (key_code == 0)
        key_code = KeyCodeFor(character);
    ControlRef button = nullptr;
    if (key_code == kReturnKeyCode || key_code == kEnterKeyCode)
        button = GetWindowDefaultButton(window);
    else if (key_code == kEscapeKeyCode)
        button = GetWindowCancelButton(window);
    if (key_code == kEscapeKeyCode && !button && window->closes_on_keys)
        return ClickCloseBox(window);
    if (!button || !IsControlVisible(button) || !button->active)
        return eventNotHandledErr;
    return ClickControl(button);
}

OSStatus TypeText(ControlRef control, const std::wstring& text)
{
    OSStatus status = noErr;
    for (wchar_t ch : text) {
        status = PressKey(control, char32_t(ch));
        if (!Live(control))
            break;
    }
    return status;
}

OSStatus SendCommand(WindowRef window, FourCharCode command)
{
    UserInput input;
    Event event;
    event.event_class = Code("cmds");
    event.kind = 1;
    event.command = command;
    if (Live(window))
        return SendEventToWindow(window, event);
    return SendEventToApplication(event);
}

OSStatus ChooseMenuItem(MenuRef menu, int32_t item)
{
    if (!menu || item < 1 || size_t(item) > menu->items.size())
        return paramErr;
    const MenuItem& chosen = menu->items[item - 1];
    // An item that carries a submenu opens it; it sends nothing itself.
    if (!menu->enabled || !chosen.enabled || (chosen.attributes & kMenuItemAttrSeparator) || chosen.submenu)
        return eventNotHandledErr;
    return SendCommand(FrontWindow(), chosen.command);
}

namespace {

// The first enabled item with the command in the menu or, below its enabled
// items, in their submenus (a few levels: menus may refer to each other).
bool FindEnabledItem(MenuRef menu, FourCharCode command, int depth, MenuRef* found, int32_t* item)
{
    if (!menu || !menu->enabled || depth > 4)
        return false;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& it = menu->items[i];
        if (!it.enabled)
            continue;
        if (!it.submenu && it.command == command) {
            *found = menu;
            *item = int32_t(i + 1);
            return true;
        }
        if (it.submenu && FindEnabledItem(it.submenu, command, depth + 1, found, item))
            return true;
    }
    return false;
}

} // namespace

OSStatus ChooseMenuCommand(FourCharCode command)
{
    for (MenuRef menu : MenuBarMenus()) {
        MenuRef found = nullptr;
        int32_t item = 0;
        if (FindEnabledItem(menu, command, 0, &found, &item))
            return ChooseMenuItem(found, item);
    }
    return eventNotHandledErr;
}

OSStatus ClickCloseBox(WindowRef window)
{
    UserInput input;
    if (!Live(window))
        return errInvalidWindowRef;
    Event close;
    close.event_class = Code("wind");
    close.kind = 72;
    close.window = window;
    OSStatus status = SendEventToWindow(window, close);
    // Unhandled, the close box closes the window.
    if (status == eventNotHandledErr && Live(window))
        return DisposeWindow(window);
    return status;
}

OSStatus DragWindowTo(WindowRef window, int16_t x, int16_t y) { return MoveWindow(window, x, y); }

OSStatus ResizeWindowTo(WindowRef window, int16_t width, int16_t height) { return SizeWindow(window, width, height); }

OSStatus MouseInWindow(WindowRef window, uint32_t kind, Point where, uint32_t modifiers, uint16_t button)
{
    if (!Live(window))
        return errInvalidWindowRef;
    Event mouse;
    mouse.event_class = Code("mous");
    mouse.kind = kind;
    mouse.window = window;
    mouse.mouse = where;
    mouse.modifiers = modifiers;
    mouse.button = button;
    return SendEventToWindow(window, mouse);
}

OSStatus DropOnWindow(WindowRef window, Drag& drag)
{
    UserInput input;
    if (!Live(window))
        return errInvalidWindowRef;
    if (!window->drag_receive)
        return eventNotHandledErr;
    auto receive = window->drag_receive;
    return receive(drag);
}

OSStatus SetFocus(WindowRef window, ControlRef control)
{
    if (!Live(window))
        return errInvalidWindowRef;
    if (control && (!Live(control) || control->owner != window))
        return errUnknownControl;
    const bool changed = window->focus != control;
    window->focus = control;
    if (changed && detail::S().backend)
        detail::S().backend->FocusChanged(window);
    return noErr;
}

ControlRef FindControlByText(WindowRef window, ControlKind kind, const std::wstring& text)
{
    if (!Live(window))
        return nullptr;
    for (auto& c : window->controls) {
        if (c->kind == kind && c->text == text)
            return c.get();
    }
    return nullptr;
}

} // namespace toolbox
