/*
 * Ties a toolbox window, or a pane inside someone else's window, to an object and turns toolbox
 * events into calls of its hooks. Create, CreateFromNib, DoModal and AttachToControl obtain the
 * window or pane and install the handler before they call OnInit. From then on HandleEvent picks a
 * hook by event class and kind, and the hook's answer decides whether the toolbox goes on with the
 * event. A non-null pane_control marks a pane and decides where the handler, property and dispose
 * watcher are placed. The tie ends through Destroy, or through Forget when the toolbox disposes of
 * the window first; both leave window null.
 */
#include "ui/window.h"

#include <algorithm>

#include "core/text_encoding.h"
#include "platform/toolbox/nib.h"
#include "ui/control.h"
#include "ui/nib_file.h"

using namespace toolbox;

namespace {

// StoreProperty keeps the object's pointer under this pair, and GetWindowObject and GetPaneObject
// cast what they find there straight to Window*, so no other kind of pointer may be stored under
// it.
constexpr FourCharCode kPropertyCreator = Code("TSon");
constexpr FourCharCode kPropertyTag = Code("DlgV");

// The types every window and pane listens to, in this order.
const std::vector<EventType> kWindowEventTypes = {
    {Code("cntl"), 1},
    {Code("cmds"), 1},
    {Code("text"), 1},
    {Code("wind"), 1004},
    {Code("wind"), 72},
    {Code("wind"), 2},
    {Code("wind"), 27},
    {Code("wind"), 26},
    {Code("wind"), 5},
    {Code("keyb"), 3},
    {Code("keyb"), 1},
    {Code("mous"), 1},
    {Code("mous"), 2},
    {Code("mous"), 5},
    {Code("font"), 1},
    {Code("font"), 2},
};

} // namespace

// The event handler and the dispose watcher both hold this, so they have to be gone before the
// object is.
Window::~Window() { Destroy(); }

// The default hooks claim nothing: HandleEvent turns false into eventNotHandledErr, which leaves
// the event to the toolbox. A true from PreFilter ends the event before another hook sees it.
bool Window::PreFilter(Event*) { return false; }
bool Window::OnInit() { return false; }
bool Window::OnDraw() { return false; }
bool Window::OnCommand(uint32_t, Event*) { return false; }
bool Window::SpareHook1() { return false; }
bool Window::SpareHook2() { return false; }
bool Window::OnSize(int32_t, int32_t) { return false; }
bool Window::OnBoundsChanging(Rect*, int32_t) { return false; }
bool Window::OnMove(int32_t, int32_t) { return false; }
bool Window::SpareHook3() { return false; }
bool Window::SpareHook4() { return false; }
bool Window::SpareHook5() { return false; }
bool Window::SpareHook6() { return false; }
bool Window::OnLeftMouseDown(int32_t, int32_t, uint32_t) { return false; }
bool Window::OnLeftMouseUp(int32_t, int32_t, uint32_t) { return false; }
bool Window::OnRightMouseDown(int32_t, int32_t, uint32_t) { return false; }
bool Window::OnRightMouseUp(int32_t, int32_t, uint32_t) { return false; }
bool Window::OnMouseMoved(int32_t, int32_t, uint32_t) { return false; }
bool Window::SpareHook7() { return false; }
void Window::OnFileDropped(const Path*, const Point*) { }
bool Window::SpareHook8() { return false; }
bool Window::SpareHook9() { return false; }
bool Window::OnKeyDown(Event*) { return false; }
bool Window::OnKeyUp(Event*) { return false; }
bool Window::OnOpenFile(const Path*) { return false; }
bool Window::OnHotKey(const uint32_t*) { return false; }
bool Window::OnOtherEvent(uint32_t, uint32_t, Event*) { return false; }
bool Window::OnControlChanged(ControlRef, ControlRef) { return false; }

// The loop has to be quit before Destroy, which sets window to null. Answering true marks the
// close event as handled.
bool Window::OnClose()
{
    HideWindow(window);
    if (modal)
        QuitAppModalLoopForWindow(window);
    Destroy();
    return true;
}

// InstallHandler calls this, so window or pane_control must be set by then. A pane gets the full
// list even when its host is a sheet.
int32_t Window::GetEventTypes(std::vector<EventType>& types)
{
    // A sheet leaves its keys, mouse and window events to the standard
    // handling and listens to its buttons only.
    if (!pane_control && IsValidWindow(window) && window->window_class == WindowClass::Sheet) {
        types = {{Code("cntl"), 1}};
    } else {
        types = kWindowEventTypes;
    }
    return int32_t(types.size());
}

// The target, the handler and the watcher all follow pane_control. The watcher is added only once
// the handler is in, and is registered under this so that Destroy can take it away again.
bool Window::InstallHandler()
{
    std::vector<EventType> types;
    GetEventTypes(types);
    EventTarget* target = pane_control ? GetControlEventTarget(pane_control) : GetWindowEventTarget(window);
    if (InstallEventHandler(
            target, types, [this](Event& e) { return HandleEvent(e, this); }, &event_handler)
        != noErr)
        return false;
    // The window can go without us (a parent takes its sheets along); then
    // this object is empty again.
    auto forget = [this] { Forget(); };
    if (pane_control)
        AddDisposeWatcher(pane_control, this, forget);
    else
        AddDisposeWatcher(window, this, forget);
    return true;
}

// Disposes of nothing, since the window or pane is already going. With window null, a later
// Destroy returns at once and does not dispose of the window a second time.
void Window::Forget()
{
    if (event_handler)
        RemoveEventHandler(event_handler);
    event_handler.reset();
    window = nullptr;
    pane_control = nullptr;
    last_hit_control = nullptr;
}

void Window::StoreProperty()
{
    if (pane_control)
        SetControlProperty(pane_control, kPropertyCreator, kPropertyTag, this);
    else
        SetWindowProperty(window, kPropertyCreator, kPropertyTag, this);
}

bool Window::Create(int16_t x, int16_t y, uint16_t width, uint16_t height, uint32_t flags, WindowRef parent)
{
    creation_flags = flags;
    parent_window = parent;
    // The first matching flag wins: movable modal together with sheet gives a movable modal
    // window. With none of the four flags the window is a document window.
    WindowClass window_class = WindowClass::Document;
    if (flags & kWindowFlagMovableModal)
        window_class = WindowClass::MovableModal;
    else if (flags & kWindowFlagSheet)
        window_class = WindowClass::Sheet;
    else if (flags & kWindowFlagFloating)
        window_class = WindowClass::Floating;
    else if (flags & kWindowFlagUtility)
        window_class = WindowClass::Utility;
    uint32_t attributes = kWindowStandardHandlerAttribute;
    if (flags & kWindowFlagCloseBox)
        attributes |= kWindowCloseBoxAttribute;
    if (flags & kWindowFlagResizable)
        attributes |= kWindowResizableAttribute;
    // The order is top, left, bottom, right. The sums are made as int and capped at 32767, because
    // a 16-bit coordinate would wrap: x 32000 with width 1000 gives a right edge of 32767, not
    // 33000.
    Rect bounds{y, x, int16_t(std::min(32767, y + int(height))), int16_t(std::min(32767, x + int(width)))};
    WindowRef created = nullptr;
    if (CreateNewWindow(window_class, attributes, bounds, &created) != noErr)
        return false;
    window = created;
    window->parent = parent;
    if (window_class == WindowClass::Sheet)
        window->sheet_background = true;
    if (!InstallHandler())
        return false;
    // OnInit runs before the first show, so what it sets up is in place when the window appears.
    // Its answer does not affect the result here, unlike in CreateFromNib.
    OnInit();
    if (flags & kWindowFlagShow)
        ShowWindow(window);
    return true;
}

// False can also be OnInit's own answer. In that case the window exists, its handler is installed,
// and it stays until Destroy. The window is not shown here.
bool Window::CreateFromNib(NibFile* nib, const std::string& name, WindowRef parent, int32_t number)
{
    dialog_number = number;
    parent_window = parent;
    WindowRef loaded = nullptr;
    if (!nib || CreateWindowFromNib(nib->GetRef(), name, &loaded) != noErr)
        return false;
    window = loaded;
    window->parent = parent;
    if (!InstallHandler())
        return false;
    StoreProperty();
    return OnInit();
}

// Returns the value given to EndDialog, or -1 when the nib window cannot be loaded or the loop
// ends without EndDialog, as when OnClose ends it.
int32_t Window::DoModal(NibFile* nib, const std::string& name, WindowRef parent, int32_t number)
{
    dialog_number = number;
    modal_result = -1;
    parent_window = parent;
    WindowRef loaded = nullptr;
    if (!nib || CreateWindowFromNib(nib->GetRef(), name, &loaded) != noErr)
        return -1;
    window = loaded;
    window->parent = parent;
    if (!InstallHandler())
        return -1;
    StoreProperty();
    OnInit();
    // Modal from its first show: made modal once it shows, it would have to
    // leave the screen and come back.
    SetWindowModality(window, WindowModality::AppModal);
    ShowWindow(window);
    modal = true;
    RunAppModalLoopForWindow(window);
    modal = false;
    // After EndDialog or OnClose the window is already destroyed and null, so this and Destroy
    // matter only when the loop was ended in some other way.
    if (IsValidWindow(window))
        HideWindow(window);
    Destroy();
    return modal_result;
}

bool Window::AttachToControl(NibFile*, int32_t pane_id, WindowRef host, int32_t number)
{
    dialog_number = number;
    ControlRef pane = nullptr;
    if (GetControlByID(host, ControlID{0, pane_id}, &pane) != noErr)
        return false;
    // Must come before InstallHandler, which chooses the control as its target by this field. On
    // failure it is cleared again, so the object does not pass for an attached pane.
    pane_control = pane;
    if (!InstallHandler()) {
        pane_control = nullptr;
        return false;
    }
    // From here the size, position and title methods act on the host window. Destroy leaves the
    // host alone because pane_control is set.
    window = host;
    StoreProperty();
    OnInit();
    return true;
}

// A null control gives false. The creating methods set window before they call OnInit, so controls
// can be bound there.
bool Window::BindControl(uint32_t code, Control* control)
{
    return control && control->Attach(code, &window, dialog_number);
}

// Runs a window that already exists, where DoModal loads its own. A sheet is shown on the
// parent_window recorded at creation.
int32_t Window::RunModal()
{
    modal_result = -1;
    modal = true;
    // Noted before the loop, because window may be null once it returns. EndDialog has its own
    // call for hiding a sheet, so the plain hide below leaves sheets out.
    bool sheet = IsValidWindow(window) && window->window_class == WindowClass::Sheet;
    SetWindowModality(window, WindowModality::AppModal);
    if (sheet) {
        ShowSheetWindow(window, parent_window);
    } else {
        ShowWindow(window);
        toolbox::BringToFront(window);
    }
    RunAppModalLoopForWindow(window);
    if (!sheet && IsValidWindow(window))
        HideWindow(window);
    Destroy();
    modal = false;
    return modal_result;
}

// The result is stored first and the loop quit while the window is still valid. The object must
// outlive this call, since DoModal and RunModal read modal_result after their loop returns. When
// no loop could be quit, the result goes back to -1.
bool Window::EndDialog(int32_t result)
{
    modal_result = result;
    if (IsValidWindow(window) && window->window_class == WindowClass::Sheet)
        HideSheetWindow(window);
    bool quit = IsValidWindow(window) && QuitAppModalLoopForWindow(window) == noErr;
    OnClose();
    // Covers an OnClose override that leaves the window standing; after the default OnClose it
    // finds window null and does nothing.
    Destroy();
    if (!quit)
        modal_result = -1;
    return quit;
}

// False means there was nothing to destroy, so repeated calls are allowed. The handlers are
// removed before the window is disposed of, so that events sent during disposal do not reach this
// object.
bool Window::Destroy()
{
    if (!window)
        return false;
    if (event_handler)
        RemoveEventHandler(event_handler);
    event_handler.reset();
    if (drag_tracking_handler)
        RemoveEventHandler(drag_tracking_handler);
    if (drag_receive_handler)
        RemoveEventHandler(drag_receive_handler);
    drag_tracking_handler.reset();
    drag_receive_handler.reset();
    if (pane_control) {
        // The window a pane lives in belongs to its owner.
        RemoveDisposeWatcher(pane_control, this);
        // The pane lives on in its host, so the stored pointer is cleared to keep GetPaneObject
        // from returning an object that has let go.
        SetControlProperty(pane_control, kPropertyCreator, kPropertyTag, nullptr);
    } else if (IsValidWindow(window)) {
        // Without this, DisposeWindow would set off the watcher and run Forget in the middle of
        // Destroy.
        RemoveDisposeWatcher(window, this);
        DisposeWindow(window);
    }
    window = nullptr;
    pane_control = nullptr;
    last_hit_control = nullptr;
    return true;
}

OSStatus Window::OnDragReceive(Drag& drag)
{
    PathList paths;
    for (const DragItem& item : drag.items) {
        if (item.has_file)
            paths.Add(Path(Utf8ToWide(item.path)));
    }
    // By file name, without regard to case; the callee copies what it keeps.
    paths.Sort();
    // Only the first path in sorted order gets the mouse position. Dropping b.txt, A.txt and c.txt
    // together gives A.txt the real point and the other two kNoDropPosition.
    const Point far{kNoDropPosition, kNoDropPosition};
    for (size_t i = 0; i < paths.size(); ++i)
        OnFileDropped(paths[i], i == 0 ? &drag.mouse : &far);
    return noErr;
}

// Each known class is settled in its own block, where unexpected kinds return eventNotHandledErr.
// Only classes without a block, such as the "text" events listened for, reach OnOtherEvent.
OSStatus Window::HandleEvent(Event& event, Window* object)
{
    if (!object)
        return eventNotHandledErr;
    if (object->PreFilter(&event))
        return noErr;
    auto answer = [](bool handled) { return handled ? noErr : eventNotHandledErr; };
    const FourCharCode event_class = event.event_class;
    const uint32_t kind = event.kind;
    if (event_class == Code("font"))
        return eventNotHandledErr;
    if (event_class == Code("cmds")) {
        if (kind != 1)
            return eventNotHandledErr;
        if (object->OnCommand(event.command, &event))
            return noErr;
        // There is no system font panel here: the command finds nothing to
        // toggle and is done.
        if (event.command == Code("shfp"))
            return noErr;
        return eventNotHandledErr;
    }
    if (event_class == Code("cntl")) {
        if (kind != 1)
            return eventNotHandledErr;
        ControlRef hit = event.control;
        // A control's signature serves as its command code, so OnCommand handles control hits and
        // menu-style commands alike. A missing control gives 0.
        uint32_t signature = hit ? hit->id.signature : 0;
        bool handled = object->OnCommand(signature, &event);
        // Reports a change of control, not each hit: hits on A, A and B call OnControlChanged with
        // (A, null) and then (B, A). It comes after OnCommand and does not alter the answer.
        if (hit != object->last_hit_control)
            object->OnControlChanged(hit, object->last_hit_control);
        object->last_hit_control = hit;
        return answer(handled);
    }
    if (event_class == Code("mous")) {
        if (kind != 1 && kind != 2 && kind != 5)
            return eventNotHandledErr;
        // An unset button counts as the first, and holding the Control key turns any button into
        // the second. Moves ignore the button, and buttons above 2 stay unhandled.
        uint16_t button = event.button ? event.button : 1;
        if (event.modifiers & kControlKeyModifier)
            button = 2;
        int32_t x = event.mouse.x, y = event.mouse.y;
        uint32_t m = event.modifiers;
        if (kind == 5)
            return answer(object->OnMouseMoved(x, y, m));
        if (button == 1)
            return answer(kind == 1 ? object->OnLeftMouseDown(x, y, m) : object->OnLeftMouseUp(x, y, m));
        if (button == 2)
            return answer(kind == 1 ? object->OnRightMouseDown(x, y, m) : object->OnRightMouseUp(x, y, m));
        return eventNotHandledErr;
    }
    if (event_class == Code("wind")) {
        switch (kind) {
        case 1:
        case 2: return answer(object->OnDraw());
        case 26: {
            Rect bounds = event.current_bounds; // changes are not handed back
            return answer(object->OnBoundsChanging(&bounds, 0));
        }
        case 27: {
            const Rect& a = event.previous_bounds;
            const Rect& b = event.current_bounds;
            // One event leads to one hook. Going from columns 0-200 to 50-250 keeps the width and
            // calls OnMove; going to 50-200 calls OnSize with width 150, and the new left edge is
            // not reported.
            bool same_size = (a.right - a.left) == (b.right - b.left) && (a.bottom - a.top) == (b.bottom - b.top);
            if (same_size)
                return answer(object->OnMove(b.left, b.top));
            return answer(object->OnSize(b.right - b.left, b.bottom - b.top));
        }
        case 72: return answer(object->OnClose());
        default: return eventNotHandledErr;
        }
    }
    if (event_class == Code("keyb")) {
        if (kind == 1 || kind == 2)
            return answer(object->OnKeyDown(&event));
        if (kind == 3)
            return answer(object->OnKeyUp(&event));
        return eventNotHandledErr;
    }
    return answer(object->OnOtherEvent(event_class, kind, &event));
}

bool Window::Show(bool show)
{
    if (show)
        ShowWindow(window);
    else
        HideWindow(window);
    return true;
}

bool Window::Hide()
{
    HideWindow(window);
    return true;
}

bool Window::IsVisible() { return IsWindowVisible(window); }

bool Window::Activate(bool activate) { return ActivateWindow(window, activate) == noErr; }

bool Window::BringToFront()
{
    toolbox::BringToFront(window);
    return true;
}

// Centres on the screen whichever window is passed.
bool Window::Center(WindowRef)
{
    CenterWindowOnScreen(window);
    return true;
}

// Hands on the toolbox's status, whereas GetPosition and GetSize read the same bounds and return
// true regardless.
OSStatus Window::GetBounds(Rect& bounds) { return GetWindowBounds(window, false, &bounds); }

bool Window::GetPosition(int32_t& x, int32_t& y)
{
    Rect r;
    GetWindowBounds(window, false, &r);
    x = r.left;
    y = r.top;
    return true;
}

bool Window::MoveTo(int16_t x, int16_t y)
{
    MoveWindow(window, x, y);
    return true;
}

// Reads the current top back first, because MoveTo sets both coordinates; SetTop does the same
// with the left edge.
bool Window::SetLeft(int16_t x)
{
    int32_t old_x = 0, y = 0;
    GetPosition(old_x, y);
    return MoveTo(x, int16_t(y));
}

bool Window::SetTop(int16_t y)
{
    int32_t x = 0, old_y = 0;
    GetPosition(x, old_y);
    return MoveTo(int16_t(x), y);
}

bool Window::GetSize(int32_t& width, int32_t& height)
{
    Rect r;
    GetWindowBounds(window, false, &r);
    width = r.right - r.left;
    height = r.bottom - r.top;
    return true;
}

int32_t Window::GetWidth()
{
    int32_t w = 0, h = 0;
    GetSize(w, h);
    return w;
}

int32_t Window::GetHeight()
{
    int32_t w = 0, h = 0;
    GetSize(w, h);
    return h;
}

// Passes true where GetSize passes false, so the two widths can differ; SetSize takes no such
// choice.
int32_t Window::GetOuterWidth()
{
    Rect r;
    GetWindowBounds(window, true, &r);
    return r.right - r.left;
}

int32_t Window::GetOuterHeight()
{
    Rect r;
    GetWindowBounds(window, true, &r);
    return r.bottom - r.top;
}

bool Window::SetSize(int16_t width, int16_t height)
{
    SizeWindow(window, width, height);
    return true;
}

bool Window::SetTitle(const std::wstring& title) { return SetWindowTitle(window, title) == noErr; }

bool Window::SetModifiedMark(bool modified) { return SetWindowModified(window, modified) == noErr; }

bool Window::HasModifiedMark() const { return IsWindowModified(window); }

// Finds an object only where StoreProperty has run, which Create does not do. A pane's object is
// stored on its control, so it is found through GetPaneObject and not through the host window.
Window* GetWindowObject(WindowRef window)
{
    return static_cast<Window*>(GetWindowProperty(window, kPropertyCreator, kPropertyTag));
}

Window* GetPaneObject(ControlRef pane)
{
    return static_cast<Window*>(GetControlProperty(pane, kPropertyCreator, kPropertyTag));
}
