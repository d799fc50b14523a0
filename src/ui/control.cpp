/*
 * Manages the life of one toolbox control and forwards position, size, drawing and visibility
 * calls to it. A subclass creates its control through NewControl and then FinishCreate, which sets
 * owned; Attach takes over a control found in a window and leaves owned false. That flag decides
 * whether the wrapper disposes of the control. In both cases a watcher clears the handle when the
 * control goes first. The forwarding methods expect a control to be held.
 */
#include "ui/control.h"

#include "ui/window.h"

using namespace toolbox;

Control::~Control()
{
    // Destroy is not virtual here: a subclass destructor has already run its
    // own clean-up.
    if (owned && control) {
        // Unwatching comes first so that this disposal does not call back into the object being
        // destroyed.
        Unwatch();
        DisposeControl(control);
    } else {
        Unwatch();
    }
    control = nullptr;
    owned = false;
}

bool Control::Create() { return control == nullptr; }

bool Control::Create(Window*, uint32_t, const Rect&, const std::wstring&) { return control == nullptr; }

bool Control::Create(Window*, uint32_t, const Rect&, int32_t) { return control == nullptr; }

// Looks the control up before touching the one held. A failed lookup drops an attached control but
// keeps an owned one; a successful lookup disposes of an owned one and ends with owned false,
// which leaves disposal to the window.
bool Control::Attach(uint32_t signature, WindowRef* window, int32_t number)
{
    ControlRef found = nullptr;
    if (!window || GetControlByID(*window, ControlID{signature, number}, &found) != noErr) {
        // A failed lookup leaves no handle behind to be used by mistake.
        if (!owned) {
            Unwatch();
            control = nullptr;
        }
        return false;
    }
    if (owned && control) {
        Unwatch();
        DisposeControl(control);
        owned = false;
    }
    Unwatch();
    control = found;
    owner_window = *window;
    id_number = number;
    // FinishCreate builds the control ID from the command, so signature and command are the same
    // value here too.
    command_id = signature;
    Watch();
    // Called last because overrides such as ColorButton's already work with the new handle.
    return OnAttached();
}

bool Control::Destroy()
{
    // An attached control is left in place and stays held; the answer is true all the same.
    if (owned && control) {
        Unwatch();
        DisposeControl(control);
        control = nullptr;
        owned = false;
    }
    return true;
}

bool Control::OnAttached() { return true; }

// Needs the control NewControl has made. It is embedded in the window's pane, if there is one,
// before it is drawn.
bool Control::FinishCreate(Window* window, uint32_t command)
{
    if (!control || !window)
        return false;
    SetControlReference(control, this);
    SetControlCommandID(control, command);
    SetControlID(control, ControlID{command, window->GetDialogNumber()});
    command_id = command;
    owner_window = *window->GetWindowRefPtr();
    if (window->GetPaneControl())
        EmbedControl(control, window->GetPaneControl());
    // The panels' text is the small system font whatever the creation asked.
    SetControlFontStyle(control, true, 0);
    Draw1Control(control);
    // From here on Destroy and the destructor dispose of the control; NewControl alone does not
    // make it owned.
    owned = true;
    Watch();
    return true;
}

bool Control::NewControl(Window* window, ControlKind kind, const Rect& bounds, const std::wstring& text)
{
    if (!window) {
        last_status = paramErr;
        return false;
    }
    // The new handle stays in a local until creation succeeds, so a refusal leaves the held
    // control unchanged.
    ControlRef made = nullptr;
    OSStatus status = CreateControl(*window->GetWindowRefPtr(), kind, bounds, text, &made);
    if (status != noErr) {
        last_status = status;
        return false;
    }
    control = made;
    return true;
}

void Control::Watch()
{
    if (!control)
        return;
    // The watcher is registered for this pair of control and object. Unwatch must therefore run
    // before the handle changes, or the old control's callback would later clear the new handle.
    AddDisposeWatcher(control, this, [this] {
        control = nullptr;
        owned = false;
    });
}

void Control::Unwatch()
{
    if (control)
        RemoveDisposeWatcher(control, this);
}

bool Control::Embed(ControlRef parent) { return EmbedControl(control, parent) == noErr; }

bool Control::GetBounds(Rect& bounds)
{
    GetControlBounds(control, &bounds);
    return true;
}

bool Control::GetPosition(int32_t& x, int32_t& y)
{
    Rect r;
    GetBounds(r);
    x = r.left;
    y = r.top;
    return true;
}

bool Control::MoveTo(int16_t x, int16_t y)
{
    MoveControl(control, x, y);
    return true;
}

int32_t Control::GetLeft()
{
    Rect r;
    GetBounds(r);
    return r.left;
}

bool Control::SetLeft(int16_t x)
{
    int32_t old_x = 0, y = 0;
    // Moving sets both coordinates, so the current top is read and passed back unchanged. SetTop,
    // SetWidth and SetHeight do the same with their other value.
    GetPosition(old_x, y);
    return MoveTo(x, int16_t(y));
}

int32_t Control::GetTop()
{
    Rect r;
    GetBounds(r);
    return r.top;
}

bool Control::SetTop(int16_t y)
{
    int32_t x = 0, old_y = 0;
    GetPosition(x, old_y);
    return MoveTo(int16_t(x), y);
}

bool Control::GetSize(int32_t& width, int32_t& height)
{
    Rect r;
    GetControlBounds(control, &r);
    // Size is the difference of the edges: left 10 and right 90 give a width of 80.
    width = r.right - r.left;
    height = r.bottom - r.top;
    return true;
}

bool Control::SetSize(int16_t width, int16_t height)
{
    SizeControl(control, width, height);
    return true;
}

int32_t Control::GetWidth()
{
    Rect r;
    GetControlBounds(control, &r);
    return r.right - r.left;
}

bool Control::SetWidth(int16_t width)
{
    int32_t old_width = 0, height = 0;
    GetSize(old_width, height);
    return SetSize(width, int16_t(height));
}

int32_t Control::GetHeight()
{
    Rect r;
    GetControlBounds(control, &r);
    return r.bottom - r.top;
}

bool Control::SetHeight(int16_t height)
{
    int32_t width = 0, old_height = 0;
    GetSize(width, old_height);
    return SetSize(int16_t(width), height);
}

bool Control::Draw()
{
    Draw1Control(control);
    return true;
}

// Embed, Enable and Disable pass on whether the toolbox agreed; moving, sizing, drawing and
// showing answer true in each case.
bool Control::Enable(bool enable) { return (enable ? ActivateControl(control) : DeactivateControl(control)) == noErr; }

bool Control::Disable() { return DeactivateControl(control) == noErr; }

bool Control::Show(bool show)
{
    if (show)
        ShowControl(control);
    else
        HideControl(control);
    return true;
}

bool Control::Hide()
{
    HideControl(control);
    return true;
}

// Fallback for controls without a height of their own; PushButton overrides it with 17.
int32_t Control::GetDefaultHeight() { return 16; }
int32_t Control::GetColumnGap() { return 8; }
int32_t Control::GetRowGap() { return 8; }
