/*
 * Creates, changes, nests and disposes the controls of a window. The window owns its controls,
 * while callers hold plain pointers that are usable only as long as they are registered in the
 * shared live set, which is why entry points look there before they touch a control. Many setters
 * store a value and then tell the display backend, if one is installed. Embedding links controls
 * of one window into a tree: moving and disposal travel down it, visibility is worked out by
 * climbing it.
 */
#include <algorithm>

#include "platform/toolbox/state.h"

namespace toolbox {

using detail::Live;
using detail::Notify;
using detail::S;

const char* ControlKindName(ControlKind kind)
{
    switch (kind) {
    case ControlKind::UserPane: return "UserPane";
    case ControlKind::PushButton: return "PushButton";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::RadioButton: return "RadioButton";
    case ControlKind::StaticText: return "StaticText";
    case ControlKind::GroupBox: return "GroupBox";
    case ControlKind::BevelButton: return "BevelButton";
    case ControlKind::PopupButton: return "PopupButton";
    case ControlKind::EditText: return "EditText";
    case ControlKind::TabControl: return "TabControl";
    case ControlKind::ListView: return "ListView";
    case ControlKind::TreeList: return "TreeList";
    }
    // Reached only by a value outside the listed kinds. The switch has no default, so a compiler
    // can warn when a new kind is left out.
    return "?";
}

namespace detail {

// Does nothing without a backend or for a control that is gone, so setters can call it
// unconditionally.
void Notify(ControlRef c)
{
    if (S().backend && Live(c))
        S().backend->ControlChanged(c);
}

} // namespace detail

OSStatus CreateControl(
    WindowRef window, ControlKind kind, const Rect& bounds, const std::wstring& text, ControlRef* out)
{
    if (out)
        *out = nullptr;
    if (!Live(window))
        return errInvalidWindowRef;
    auto control = std::make_unique<ControlData>();
    control->owner = window;
    control->kind = kind;
    control->bounds = bounds;
    control->text = text;
    // Two-state buttons take the values 0 and 1.
    if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton)
        control->maximum = 1;
    // The raw pointer has to be taken before the move, which leaves the unique_ptr empty.
    ControlRef c = control.get();
    window->controls.push_back(std::move(control));
    // Registered before the backend hears of it, so that calls the backend makes on the new
    // control pass their Live checks.
    S().live.insert(c);
    if (S().backend)
        S().backend->ControlCreated(c);
    if (out)
        *out = c;
    return noErr;
}

namespace {

// Takes a control apart in a fixed order: children first, then the outside parties that hold on to
// it, then its links to embedder and window, and last its memory. The control stays in the live
// set until the callbacks are over, so they can still query it.
void ForgetControl(ControlRef c)
{
    // Walks a copy, because each child erases itself from c->embedded on its way out. The Live
    // test skips a child that a callback has already disposed.
    for (ControlRef child : std::vector<ControlRef>(c->embedded)) {
        if (Live(child))
            ForgetControl(child);
    }
    if (S().backend)
        S().backend->ControlDisposing(c);
    // Moved out first, so a watcher that calls RemoveDisposeWatcher on this control does not
    // change the list being walked.
    auto watchers = std::move(c->watchers);
    for (auto& w : watchers)
        w.second();
    // Handler references may be held elsewhere and outlive the control; this clears their pointer
    // to the target inside it.
    detail::DetachTarget(c->target);
    // A menu handed over through SetControlMenu is not owned and survives the control.
    if (c->owns_menu && c->menu)
        DisposeMenu(c->menu);
    if (Live(c->embedder)) {
        auto& siblings = c->embedder->embedded;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), c), siblings.end());
    }
    // The owner is read now because the control's memory is gone by the time the window's list has
    // been erased.
    WindowRef w = c->owner;
    if (w->focus == c)
        w->focus = nullptr;
    // From here on Live fails for this pointer; it must leave the set before the memory is freed.
    S().live.erase(c);
    auto& list = w->controls;
    // Erasing the unique_ptr destroys the control, so c must not be dereferenced after this.
    list.erase(
        std::remove_if(list.begin(), list.end(), [c](const std::unique_ptr<ControlData>& p) { return p.get() == c; }),
        list.end());
}

} // namespace

// Controls embedded in the disposed one go with it, as they do on screen.
OSStatus DisposeControl(ControlRef control)
{
    if (!Live(control))
        return errUnknownControl;
    ForgetControl(control);
    return noErr;
}

// IDs are not checked for uniqueness; with duplicates the first control in the window's list wins.
OSStatus GetControlByID(WindowRef window, const ControlID& id, ControlRef* out)
{
    if (!Live(window))
        return errInvalidWindowRef;
    for (auto& c : window->controls) {
        if (c->id == id) {
            if (out)
                *out = c.get();
            return noErr;
        }
    }
    return errUnknownControl;
}

OSStatus SetControlID(ControlRef control, const ControlID& id)
{
    if (!Live(control))
        return errUnknownControl;
    control->id = id;
    return noErr;
}

OSStatus SetControlCommandID(ControlRef control, FourCharCode command)
{
    if (!Live(control))
        return errUnknownControl;
    control->command = command;
    return noErr;
}

OSStatus SetControlReference(ControlRef control, void* reference)
{
    if (!Live(control))
        return errUnknownControl;
    control->reference = reference;
    return noErr;
}

// A null result can mean either a control that is gone or a reference that was never set to
// anything else.
void* GetControlReference(ControlRef control) { return Live(control) ? control->reference : nullptr; }

// Makes one control the child of another in the same window, leaving any earlier embedder first.
// Bounds are not changed, and embedding again in the same parent moves the control to the end of
// its list.
OSStatus EmbedControl(ControlRef control, ControlRef parent)
{
    if (!Live(control) || !Live(parent) || control == parent)
        return errUnknownControl;
    if (control->owner != parent->owner)
        return paramErr;
    // Climbs from the new parent to the root. If A holds B, embedding A in B finds A above B and
    // is refused; such a loop would make the recursion in Offset and ForgetControl endless.
    for (ControlRef p = parent; p; p = p->embedder) {
        if (p == control)
            return paramErr; // would embed a control in itself
    }
    if (Live(control->embedder)) {
        auto& siblings = control->embedder->embedded;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), control), siblings.end());
    }
    control->embedder = parent;
    parent->embedded.push_back(control);
    Notify(control);
    return noErr;
}

// Leaves the family and style set by SetControlFont in place; only the small font flag and the
// size change.
OSStatus SetControlFontStyle(ControlRef control, bool small_system_font, int16_t size)
{
    if (!Live(control))
        return errUnknownControl;
    control->small_system_font = small_system_font;
    control->font_size = size;
    Notify(control);
    return noErr;
}

OSStatus SetControlWraps(ControlRef control, bool wraps)
{
    if (!Live(control))
        return errUnknownControl;
    if (control->kind != ControlKind::StaticText)
        return paramErr;
    control->wraps = wraps;
    Notify(control);
    return noErr;
}

OSStatus SetControlFont(ControlRef control, const std::wstring& family, uint16_t style, int16_t size)
{
    if (!Live(control))
        return errUnknownControl;
    // Cleared because a named family replaces the small system font.
    control->small_system_font = false;
    control->font_family = family;
    control->font_style = style;
    control->font_size = size;
    Notify(control);
    return noErr;
}

// Paints nothing itself: it counts the request and passes it on as a change notice.
OSStatus Draw1Control(ControlRef control)
{
    if (!Live(control))
        return errUnknownControl;
    ++control->draw_count;
    Notify(control);
    return noErr;
}

OSStatus GetControlBounds(ControlRef control, Rect* out)
{
    if (!Live(control))
        return errUnknownControl;
    if (out)
        *out = control->bounds;
    return noErr;
}

// Embedded controls move with their embedder, as on screen.
static void Offset(ControlRef c, int dx, int dy)
{
    // The sum is computed as int and then narrowed back to the 16 bits of a coordinate.
    c->bounds.left = int16_t(c->bounds.left + dx);
    c->bounds.right = int16_t(c->bounds.right + dx);
    c->bounds.top = int16_t(c->bounds.top + dy);
    c->bounds.bottom = int16_t(c->bounds.bottom + dy);
    // Children's bounds are in the same coordinates as the parent's, not relative to it, so they
    // take the same shift.
    for (ControlRef child : c->embedded)
        Offset(child, dx, dy);
    Notify(c);
}

OSStatus MoveControl(ControlRef control, int16_t x, int16_t y)
{
    if (!Live(control))
        return errUnknownControl;
    // Turns the wanted corner into a distance. With left 10 and right 60, moving to x 25 gives dx
    // 15 and a right edge of 75, so the width stays 50.
    Offset(control, x - control->bounds.left, y - control->bounds.top);
    return noErr;
}

// Keeps the top left corner and moves the other two edges. Embedded controls are neither resized
// nor moved.
OSStatus SizeControl(ControlRef control, int16_t width, int16_t height)
{
    if (!Live(control))
        return errUnknownControl;
    control->bounds.right = int16_t(control->bounds.left + width);
    control->bounds.bottom = int16_t(control->bounds.top + height);
    Notify(control);
    return noErr;
}

OSStatus ActivateControl(ControlRef control)
{
    if (!Live(control))
        return errUnknownControl;
    control->active = true;
    Notify(control);
    return noErr;
}

OSStatus DeactivateControl(ControlRef control)
{
    if (!Live(control))
        return errUnknownControl;
    control->active = false;
    Notify(control);
    return noErr;
}

OSStatus ShowControl(ControlRef control)
{
    if (!Live(control))
        return errUnknownControl;
    control->visible = true;
    Notify(control);
    return noErr;
}

OSStatus HideControl(ControlRef control)
{
    if (!Live(control))
        return errUnknownControl;
    control->visible = false;
    Notify(control);
    return noErr;
}

// A control counts as visible only if it and all its embedders are; hiding a group therefore hides
// its contents without touching their own flags.
bool IsControlVisible(ControlRef control)
{
    for (ControlRef c = control; c; c = c->embedder) {
        if (!Live(c) || !c->visible)
            return false;
    }
    return true;
}

// Title and text are one field, so setting either replaces the other.
OSStatus SetControlTitle(ControlRef control, const std::wstring& title) { return SetControlText(control, title); }

OSStatus SetControlText(ControlRef control, const std::wstring& text)
{
    if (!Live(control))
        return errUnknownControl;
    control->text = text;
    if (control->kind == ControlKind::EditText) {
        // The caret goes to the end, as after a paste of the whole text.
        int16_t end = int16_t(std::min<size_t>(text.size(), 32767));
        control->selection_start = control->selection_end = end;
    }
    Notify(control);
    return noErr;
}

OSStatus GetControlText(ControlRef control, std::wstring* out)
{
    if (!Live(control))
        return errUnknownControl;
    if (out)
        *out = control->text;
    return noErr;
}

OSStatus SetControlValue(ControlRef control, int32_t value)
{
    if (!Live(control))
        return errUnknownControl;
    // In a range of 0 to 1, a value of 5 is stored as 1. The inner max keeps the upper bound from
    // falling below the lower one, for which std::clamp is undefined.
    control->value = std::clamp(value, control->minimum, std::max(control->minimum, control->maximum));
    Notify(control);
    return noErr;
}

int32_t GetControlValue(ControlRef control) { return Live(control) ? control->value : 0; }

OSStatus SetControlMinimum(ControlRef control, int32_t minimum)
{
    if (!Live(control))
        return errUnknownControl;
    control->minimum = minimum;
    // The limit just set wins and pushes the other along. With a range of 0 to 1, a minimum of 5
    // makes the maximum 5 too.
    if (control->maximum < minimum)
        control->maximum = minimum;
    // Stores the current value again to pull it into the new range; this also sends the notice.
    return SetControlValue(control, control->value);
}

OSStatus SetControlMaximum(ControlRef control, int32_t maximum)
{
    if (!Live(control))
        return errUnknownControl;
    control->maximum = maximum;
    // Mirrors SetControlMinimum: a maximum below the minimum drags the minimum down with it.
    if (control->minimum > maximum)
        control->minimum = maximum;
    return SetControlValue(control, control->value);
}

OSStatus SetControlMenu(ControlRef control, MenuRef menu)
{
    if (!Live(control))
        return errUnknownControl;
    if (control->kind != ControlKind::PopupButton)
        return errDataNotSupported;
    // An owned menu is disposed when another replaces it, but not when the same one is set again.
    if (control->owns_menu && control->menu && control->menu != menu)
        DisposeMenu(control->menu);
    // The caller keeps ownership of a menu set here, so ForgetControl will not dispose it.
    control->owns_menu = false;
    control->menu = menu;
    Notify(control);
    return noErr;
}

OSStatus GetControlMenu(ControlRef control, MenuRef* out)
{
    if (!Live(control))
        return errUnknownControl;
    // A pop-up that has no menu yet gives the same error as a control of the wrong kind.
    if (control->kind != ControlKind::PopupButton || !control->menu)
        return errDataNotSupported;
    if (out)
        *out = control->menu;
    return noErr;
}

OSStatus SetEditSelection(ControlRef control, int16_t start, int16_t end)
{
    if (!Live(control))
        return errUnknownControl;
    if (control->kind != ControlKind::EditText)
        return errDataNotSupported;
    int16_t length = int16_t(std::min<size_t>(control->text.size(), 32767));
    // Start is settled first, as it is the lower bound for end. In a text of 10 characters, 5 and
    // 2 become 5 and 5, a bare caret, while 0 and 32767 select all of it.
    start = std::clamp<int16_t>(start, 0, length);
    end = std::clamp<int16_t>(end, start, length);
    control->selection_start = start;
    control->selection_end = end;
    return noErr;
}

OSStatus GetEditSelection(ControlRef control, int16_t* start, int16_t* end)
{
    if (!Live(control))
        return errUnknownControl;
    if (control->kind != ControlKind::EditText)
        return errDataNotSupported;
    if (start)
        *start = control->selection_start;
    if (end)
        *end = control->selection_end;
    return noErr;
}

// An empty filter switches filtering off, since PressKey tests for one before calling it.
OSStatus SetKeyFilter(ControlRef control, KeyFilterProc filter)
{
    if (!Live(control))
        return errUnknownControl;
    if (control->kind != ControlKind::EditText)
        return errDataNotSupported;
    control->key_filter = std::move(filter);
    return noErr;
}

KeyFilterProc GetKeyFilter(ControlRef control) { return Live(control) ? control->key_filter : KeyFilterProc{}; }

OSStatus SetButtonContent(ControlRef control, const ButtonContent& content)
{
    if (!Live(control))
        return errUnknownControl;
    if (control->kind != ControlKind::BevelButton && control->kind != ControlKind::PushButton
        && control->kind != ControlKind::RadioButton && control->kind != ControlKind::UserPane)
        return errDataNotSupported;
    control->content = content;
    Notify(control);
    return noErr;
}

// Registers a callback that ForgetControl runs while the control is still live. Each key has one
// watcher: adding under a used key drops the old one and puts the new one last.
OSStatus AddDisposeWatcher(ControlRef control, const void* key, std::function<void()> watcher)
{
    if (!Live(control))
        return errUnknownControl;
    RemoveDisposeWatcher(control, key);
    control->watchers.emplace_back(key, std::move(watcher));
    return noErr;
}

void RemoveDisposeWatcher(ControlRef control, const void* key)
{
    if (!Live(control))
        return;
    auto& list = control->watchers;
    list.erase(std::remove_if(list.begin(), list.end(), [key](const auto& w) { return w.first == key; }), list.end());
}

// Stores the bare pointer under the pair of codes, replacing an earlier one. Disposing the control
// does not free what it points to.
OSStatus SetControlProperty(ControlRef control, FourCharCode creator, FourCharCode tag, void* value)
{
    if (!Live(control))
        return errUnknownControl;
    control->properties[{creator, tag}] = value;
    return noErr;
}

void* GetControlProperty(ControlRef control, FourCharCode creator, FourCharCode tag)
{
    if (!Live(control))
        return nullptr;
    auto it = control->properties.find({creator, tag});
    // Uses find rather than operator[], so asking for a missing property does not add an entry. A
    // stored null looks the same as a missing one.
    return it == control->properties.end() ? nullptr : it->second;
}

} // namespace toolbox
