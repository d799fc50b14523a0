/*
 * Holds the windows, screens, cursor and icons in the state that S() returns, and starts the event
 * loops. S().windows owns the windows in front-to-back order, while S().live tells which
 * references still exist, so calls check Live() before they touch a window. A change is stored
 * first and then told to the backend, if one is set. Later changes of bounds go through
 * SetWindowBounds, whose events may run code that disposes the window. Loops are handed to the
 * runner that was set, or else to the headless one, which works through queued steps.
 */
#include <algorithm>

#include "platform/toolbox/state.h"

namespace toolbox {

using detail::Live;
using detail::S;

namespace detail {

void Notify(WindowRef w)
{
    if (S().backend && Live(w))
        S().backend->WindowChanged(w);
}

} // namespace detail

OSStatus CreateNewWindow(WindowClass window_class, uint32_t attributes, const Rect& bounds, WindowRef* out)
{
    // Cleared before the checks, so a failed call leaves the caller with null and not an old
    // reference.
    if (out)
        *out = nullptr;
    if (bounds.right < bounds.left || bounds.bottom < bounds.top)
        return paramErr;
    auto window = std::make_unique<WindowData>();
    window->window_class = window_class;
    window->attributes = attributes;
    window->bounds = bounds;
    WindowRef w = window.get();
    // The front of the list is the front of the screen order, so a new window starts ahead of the
    // others.
    S().windows.insert(S().windows.begin(), std::move(window));
    S().live.insert(w);
    if (out)
        *out = w;
    return noErr;
}

bool IsValidWindow(WindowRef window) { return Live(window); }

// The sheets, the modal loop, the backend and the watchers are dealt with while the window still
// passes Live(); its memory goes last.
OSStatus DisposeWindow(WindowRef window)
{
    if (!Live(window))
        return errInvalidWindowRef;
    // Sheets attached to the window go first, as on screen.
    for (auto& other : std::vector<WindowRef>(Windows())) {
        // The loop walks a copy because each nested call erases from S().windows. Live() comes
        // before the field reads, since a nested call may have freed a later entry.
        if (other != window && Live(other) && other->parent == window && other->window_class == WindowClass::Sheet)
            DisposeWindow(other);
    }
    // Must come before the window leaves the live set, as the quit call refuses a window that is
    // not live.
    if (window->modal_loop)
        QuitAppModalLoopForWindow(window);
    if (S().backend)
        S().backend->WindowDisposing(window);
    // Moved out first, so a watcher that adds or removes watchers on this window does not disturb
    // the loop.
    auto watchers = std::move(window->watchers);
    for (auto& w : watchers)
        w.second();
    // The front is read again on each pass; the loop ends only because DisposeControl takes the
    // control out of this list.
    while (!window->controls.empty())
        DisposeControl(window->controls.front().get());
    detail::DetachTarget(window->target);
    if (S().menu_bar_window == window)
        S().menu_bar_window = nullptr;
    // Done before the memory is freed, so the reference stops passing Live() first.
    S().live.erase(window);
    auto& list = S().windows;
    list.erase(std::remove_if(list.begin(), list.end(),
                   [window](const std::unique_ptr<WindowData>& p) { return p.get() == window; }),
        list.end());
    return noErr;
}

std::vector<WindowRef> Windows()
{
    std::vector<WindowRef> out;
    for (auto& w : S().windows)
        out.push_back(w.get());
    return out;
}

// Hidden windows are passed over: with a hidden A ahead of a visible B, the answer is B.
WindowRef FrontWindow()
{
    for (auto& w : S().windows) {
        if (w->visible)
            return w.get();
    }
    return nullptr;
}

OSStatus ShowWindow(WindowRef window)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->visible = true;
    if (S().backend)
        S().backend->WindowShown(window);
    return noErr;
}

OSStatus HideWindow(WindowRef window)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->visible = false;
    if (S().backend)
        S().backend->WindowHidden(window);
    return noErr;
}

OSStatus ShowSheetWindow(WindowRef sheet, WindowRef parent)
{
    if (!Live(sheet) || !Live(parent))
        return errInvalidWindowRef;
    if (sheet->window_class != WindowClass::Sheet)
        return paramErr;
    // Parent and order are set before ShowWindow, so both are in place when the backend hears of
    // the sheet. The link outlasts HideSheetWindow, so disposing the parent also disposes a hidden
    // sheet.
    sheet->parent = parent;
    BringToFront(sheet);
    return ShowWindow(sheet);
}

OSStatus HideSheetWindow(WindowRef sheet)
{
    if (!Live(sheet))
        return errInvalidWindowRef;
    if (sheet->window_class != WindowClass::Sheet)
        return paramErr;
    return HideWindow(sheet);
}

bool IsWindowVisible(WindowRef window) { return Live(window) && window->visible; }

OSStatus BringToFront(WindowRef window)
{
    if (!Live(window))
        return errInvalidWindowRef;
    auto& list = S().windows;
    auto it = std::find_if(
        list.begin(), list.end(), [window](const std::unique_ptr<WindowData>& p) { return p.get() == window; });
    // Moves one window to the front and keeps the order of the rest: A, B, C with C chosen becomes
    // C, A, B.
    std::rotate(list.begin(), it, it + 1);
    detail::Notify(window);
    return noErr;
}

OSStatus ActivateWindow(WindowRef window, bool active)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->active = active;
    // An activated window takes the keyboard: the screen brings it up with
    // the focus, as a click on its title bar does.
    if (active && S().backend)
        S().backend->WindowActivated(window);
    return noErr;
}

OSStatus GetWindowBounds(WindowRef window, bool structure, Rect* out)
{
    if (!Live(window))
        return errInvalidWindowRef;
    Rect r = window->bounds;
    // The stored bounds are the content alone. The title bar lies above it, so only the top moves;
    // for sheets and plain windows both kinds of bounds are the same.
    if (structure && window->window_class != WindowClass::Sheet && window->window_class != WindowClass::Plain)
        r.top = int16_t(r.top - kTitleBarHeight);
    if (out)
        *out = r;
    return noErr;
}

OSStatus SetWindowBounds(WindowRef window, const Rect& asked)
{
    if (!Live(window))
        return errInvalidWindowRef;
    if (asked.right < asked.left || asked.bottom < asked.top)
        return paramErr;
    Rect content = asked;
    // Moves the right edge out to the minimum width: left 50, right 80 and a minimum of 100 give
    // 150. The edge is capped at 32767, so close to that limit a window can stay narrower than its
    // minimum.
    content.right
        = int16_t(std::max<int32_t>(content.right, std::min<int32_t>(32767, content.left + window->min_width)));
    content.bottom
        = int16_t(std::max<int32_t>(content.bottom, std::min<int32_t>(32767, content.top + window->min_height)));
    Event changing;
    changing.event_class = Code("wind");
    changing.kind = 26;
    changing.window = window;
    changing.previous_bounds = window->bounds;
    changing.current_bounds = content;
    SendEventToWindow(window, changing);
    // A handler may have disposed the window during the event; the call then ends without touching
    // it.
    if (!Live(window))
        return noErr;
    // Read after the event, as a handler may have moved the window meanwhile.
    Rect before = window->bounds;
    window->bounds = content;
    detail::Notify(window);
    Event changed;
    changed.event_class = Code("wind");
    changed.kind = 27;
    changed.window = window;
    changed.previous_bounds = before;
    changed.current_bounds = content;
    SendEventToWindow(window, changed);
    return noErr;
}

OSStatus MoveWindow(WindowRef window, int16_t x, int16_t y)
{
    if (!Live(window))
        return errInvalidWindowRef;
    Rect r = window->bounds;
    int16_t w = int16_t(r.right - r.left), h = int16_t(r.bottom - r.top);
    // Rect takes top, left, bottom, right, so y comes before x.
    return SetWindowBounds(window, Rect{y, x, int16_t(y + h), int16_t(x + w)});
}

OSStatus SizeWindow(WindowRef window, int16_t width, int16_t height)
{
    if (!Live(window))
        return errInvalidWindowRef;
    Rect r = window->bounds;
    return SetWindowBounds(window, Rect{r.top, r.left, int16_t(r.top + height), int16_t(r.left + width)});
}

OSStatus CenterWindowOnScreen(WindowRef window)
{
    if (!Live(window))
        return errInvalidWindowRef;
    Rect r = window->bounds;
    const Rect& screen = S().screens.front();
    int w = r.right - r.left, h = r.bottom - r.top;
    // A window 300 wide on a screen 800 wide starts 250 from its left edge; one wider than the
    // screen starts at that edge.
    int x = screen.left + std::max(0, (screen.right - screen.left - w) / 2);
    // Kept at least a title bar's height below the screen's top, because the bar is drawn above
    // the content.
    int y = screen.top + std::max<int>(kTitleBarHeight, (screen.bottom - screen.top - h) / 2);
    return MoveWindow(window, int16_t(x), int16_t(y));
}

OSStatus SetWindowTitle(WindowRef window, const std::wstring& title)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->title = title;
    detail::Notify(window);
    return noErr;
}

OSStatus SetWindowModified(WindowRef window, bool modified)
{
    if (!Live(window))
        return errInvalidWindowRef;
    // The first call notifies even for false, because it also turns shows_modified on; later calls
    // notify only on a real change.
    const bool changed = !window->shows_modified || window->modified != modified;
    window->shows_modified = true;
    window->modified = modified;
    if (changed)
        detail::Notify(window);
    return noErr;
}

bool IsWindowModified(WindowRef window) { return Live(window) && window->modified; }

OSStatus AddDisposeWatcher(WindowRef window, const void* key, std::function<void()> watcher)
{
    if (!Live(window))
        return errInvalidWindowRef;
    // One watcher for each key: adding again replaces the earlier one and puts it last in the
    // running order.
    RemoveDisposeWatcher(window, key);
    window->watchers.emplace_back(key, std::move(watcher));
    return noErr;
}

void RemoveDisposeWatcher(WindowRef window, const void* key)
{
    if (!Live(window))
        return;
    auto& list = window->watchers;
    list.erase(std::remove_if(list.begin(), list.end(), [key](const auto& w) { return w.first == key; }), list.end());
}

OSStatus SetWindowResizeLimits(WindowRef window, int16_t min_width, int16_t min_height)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->min_width = std::max<int16_t>(0, min_width);
    window->min_height = std::max<int16_t>(0, min_height);
    const Rect& b = window->bounds;
    // SetWindowBounds applies the new limits to the present bounds and notifies by itself; the
    // call below serves windows that are already large enough.
    if (b.right - b.left < window->min_width || b.bottom - b.top < window->min_height)
        return SetWindowBounds(window, b);
    detail::Notify(window);
    return noErr;
}

OSStatus SetWindowDefaultButton(WindowRef window, ControlRef button)
{
    if (!Live(window))
        return errInvalidWindowRef;
    // Null clears the choice. Live() goes first, because the owner can be read only from a control
    // that still exists.
    if (button && (!Live(button) || button->owner != window))
        return errUnknownControl;
    window->default_button = button;
    detail::Notify(window);
    return noErr;
}

OSStatus SetWindowCancelButton(WindowRef window, ControlRef button)
{
    if (!Live(window))
        return errInvalidWindowRef;
    if (button && (!Live(button) || button->owner != window))
        return errUnknownControl;
    window->cancel_button = button;
    return noErr;
}

namespace {

// The window's button: the one it named while that still exists, else its
// push button of the command.
ControlRef WindowButton(WindowRef window, ControlRef named, FourCharCode command)
{
    if (!Live(window))
        return nullptr;
    // The button may have been disposed since it was named, so it is checked again before use.
    if (named && Live(named) && named->owner == window)
        return named;
    for (auto& c : window->controls)
        if (c->kind == ControlKind::PushButton && c->command == command)
            return c.get();
    return nullptr;
}

} // namespace

ControlRef GetWindowDefaultButton(WindowRef window)
{
    // The field is read before WindowButton makes its own check, so the window has to be tested
    // here too.
    return WindowButton(window, Live(window) ? window->default_button : nullptr, Code("ok  "));
}

ControlRef GetWindowCancelButton(WindowRef window)
{
    return WindowButton(window, Live(window) ? window->cancel_button : nullptr, Code("not!"));
}

OSStatus SetWindowProperty(WindowRef window, FourCharCode creator, FourCharCode tag, void* value)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->properties[{creator, tag}] = value;
    return noErr;
}

void* GetWindowProperty(WindowRef window, FourCharCode creator, FourCharCode tag)
{
    if (!Live(window))
        return nullptr;
    auto it = window->properties.find({creator, tag});
    // A stored null and a missing property look the same to the caller.
    return it == window->properties.end() ? nullptr : it->second;
}

OSStatus SetWindowModality(WindowRef window, WindowModality modality)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->modality = modality;
    detail::Notify(window);
    return noErr;
}

OSStatus SetWindowShowsInactive(WindowRef window, bool inactive)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->shows_inactive = inactive;
    detail::Notify(window);
    return noErr;
}

OSStatus SetWindowClosesOnKeys(WindowRef window, bool closes)
{
    if (!Live(window))
        return errInvalidWindowRef;
    window->closes_on_keys = closes;
    detail::Notify(window);
    return noErr;
}

FrameMargins GetWindowFrameMargins(WindowRef window)
{
    FrameMargins margins;
    if (!Live(window) || !S().backend)
        return margins;
    // A window manager frames the windows of a class alike: one that is
    // not shown yet opens in the frame another shows now.
    std::vector<WindowRef> asked{window};
    for (const auto& other : S().windows)
        if (other.get() != window && other->window_class == window->window_class && other->visible)
            asked.push_back(other.get());
    // The window itself is asked first, then the others from front to back, until the backend
    // answers for one.
    for (WindowRef w : asked)
        if (S().backend->FrameMarginsOf(w, &margins))
            break;
    return margins;
}

OSStatus RunAppModalLoopForWindow(WindowRef window)
{
    if (!Live(window))
        return errInvalidWindowRef;
    if (window->modal_loop)
        return paramErr;
    // Set before the loop starts, since a quit from inside is accepted only while the flag is on.
    // It also bars a second loop on the window.
    window->modal_loop = true;
    bool quit = GetRunner().RunModalLoop(window);
    // Code run by the loop may have disposed the window.
    if (Live(window))
        window->modal_loop = false;
    return quit ? noErr : errNoModalLoop;
}

OSStatus QuitAppModalLoopForWindow(WindowRef window)
{
    if (!Live(window) || !window->modal_loop)
        return errNoModalLoop;
    // Cleared at once, so a second quit gets errNoModalLoop and leaves no stray request with the
    // runner.
    window->modal_loop = false;
    GetRunner().QuitModalLoop(window);
    return noErr;
}

bool RunPendingEvents() { return GetRunner().RunPendingEvents(); }

OSStatus RunApplicationEventLoop() { return GetRunner().RunApplicationLoop() ? noErr : errNoModalLoop; }

void QuitApplicationEventLoop() { GetRunner().QuitApplicationLoop(); }

OSStatus SetThemeCursor(ThemeCursor cursor)
{
    S().cursor = cursor;
    if (S().backend)
        S().backend->CursorChanged(cursor);
    return noErr;
}

ThemeCursor CurrentCursor() { return S().cursor; }

void GetMainScreenSize(int32_t* width, int32_t* height)
{
    const Rect& screen = S().screens.front();
    if (width)
        *width = screen.right - screen.left;
    if (height)
        *height = screen.bottom - screen.top;
}

void SetMainScreenSize(int32_t width, int32_t height)
{
    Rect& screen = S().screens.front();
    // A negative width gives an empty screen, and a large one stops at the limit: left 0 and width
    // 40000 end at 32767.
    screen.right = int16_t(std::clamp<int32_t>(screen.left + width, screen.left, 32767));
    screen.bottom = int16_t(std::clamp<int32_t>(screen.top + height, screen.top, 32767));
}

std::vector<Rect> GetScreenRects() { return S().screens; }

void SetScreenRects(std::vector<Rect> screens)
{
    std::erase_if(screens, [](const Rect& r) { return r.right <= r.left || r.bottom <= r.top; });
    // Falls back to the default screen when no usable one remains, so that screens.front() has an
    // entry to return.
    S().screens = screens.empty() ? std::vector<Rect>{detail::DefaultScreen()} : std::move(screens);
}

OSStatus RegisterIcon(int32_t resource_number, FourCharCode type, IconRef* out)
{
    if (out)
        out->reset();
    std::string file;
    if (!S().icon_resolver || !S().icon_resolver(resource_number, &file))
        return fnfErr;
    auto icon = std::make_shared<IconData>();
    icon->resource_number = resource_number;
    icon->type = type;
    icon->file = file;
    // The list holds a share of the icon, which keeps it alive after the caller drops its own
    // reference.
    S().icons.push_back(icon);
    if (out)
        *out = icon;
    return noErr;
}

OSStatus UnregisterIcon(FourCharCode type, IconRef icon)
{
    auto& list = S().icons;
    // Gives up only the list's share; other holders keep the icon. An icon not in the list is no
    // error.
    list.erase(std::remove(list.begin(), list.end(), icon), list.end());
    return noErr;
}

void SetIconResolver(std::function<bool(int32_t, std::string*)> resolver) { S().icon_resolver = std::move(resolver); }

// ---------------------------------------------------------------- seams

void SetBackend(Backend* backend) { S().backend = backend; }
Backend* GetBackend() { return S().backend; }
void SetRunner(Runner* runner) { S().runner = runner; }
// Setting a null runner brings the headless one back.
Runner& GetRunner() { return S().runner ? *S().runner : Headless(); }
void SetColorChooser(ColorChooser* chooser) { S().chooser = chooser; }
ColorChooser& GetColorChooser() { return S().chooser ? *S().chooser : HeadlessChooser(); }

HeadlessRunner& Headless()
{
    static HeadlessRunner runner;
    return runner;
}

HeadlessColorChooser& HeadlessChooser()
{
    static HeadlessColorChooser chooser;
    return chooser;
}

bool HeadlessRunner::RunModalLoop(WindowRef window)
{
    loops_run.push_back(window->name);
    while (true) {
        // Checked before the next step, so a quit posted by the last step still ends the loop with
        // true. A quit for another window stays queued for its own loop. Only the pointer is
        // compared, so a step may dispose the window.
        auto it = std::find(quit_.begin(), quit_.end(), window);
        if (it != quit_.end()) {
            quit_.erase(it);
            return true;
        }
        if (steps_.empty())
            return false;
        // Taken off the queue before it runs, as the step may start a nested loop that draws on
        // the same queue.
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }
}

void HeadlessRunner::QuitModalLoop(WindowRef window) { quit_.push_back(window); }

bool HeadlessRunner::RunApplicationLoop()
{
    while (!application_quit_) {
        if (steps_.empty())
            return false;
        auto step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }
    // Reset for the next run. A quit asked for before the loop starts ends it with true before a
    // step runs.
    application_quit_ = false;
    return true;
}

void HeadlessRunner::QuitApplicationLoop() { application_quit_ = true; }

bool HeadlessRunner::RunPendingEvents()
{
    if (steps_.empty())
        return false;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
    return true;
}

bool HeadlessColorChooser::Choose(const std::wstring& prompt, const RGBColor& initial, RGBColor* chosen)
{
    asked.emplace_back(prompt, initial);
    if (answers_.empty())
        return false;
    auto answer = answers_.front();
    answers_.pop_front();
    // An empty answer is a refusal: it returns false and leaves the caller's colour alone, as an
    // empty queue does, but uses up one answer.
    if (!answer)
        return false;
    if (chosen)
        *chosen = *answer;
    return true;
}

void Reset()
{
    // The front is read afresh each time, because disposing a window can take its sheets with it.
    while (!S().windows.empty())
        DisposeWindow(S().windows.front().get());
    S().menu_bar.clear();
    S().menu_bar_window = nullptr;
    while (!S().menus.empty())
        DisposeMenu(S().menus.front().get());
    detail::DetachTarget(S().application);
    S().cursor = ThemeCursor::Arrow;
    S().screens = {detail::DefaultScreen()};
    S().icon_resolver = nullptr;
    S().icons.clear();
    S().input_observers.clear();
    // Comes after the windows, because disposing one in a modal loop posts a quit to the runner.
    // The backend, runner and chooser that were set stay in place.
    Headless().Clear();
    Headless().loops_run.clear();
    HeadlessChooser() = HeadlessColorChooser();
}

} // namespace toolbox
