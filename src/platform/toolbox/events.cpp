/*
 * Delivers events to handlers installed on controls, windows and the application, and holds the
 * state and live set that the toolbox shares. An event sent to a control climbs through its
 * embedders, then goes to the window and finally the application, until some handler returns
 * anything but eventNotHandledErr. Handlers may dispose objects on the way, so liveness is tested
 * again between steps.
 */
#include <algorithm>

#include "platform/toolbox/state.h"

namespace toolbox {

bool CodeFromText(const std::string& text, FourCharCode& out)
{
    if (text.size() != 4)
        return false;
    // The first character lands in the highest byte: "cntl" becomes 0x636E746C. The uint8_t casts
    // keep bytes above 0x7F from being sign-extended over their neighbours.
    out = (FourCharCode(uint8_t(text[0])) << 24) | (FourCharCode(uint8_t(text[1])) << 16)
        | (FourCharCode(uint8_t(text[2])) << 8) | FourCharCode(uint8_t(text[3]));
    return true;
}

std::string CodeToText(FourCharCode code)
{
    std::string s(4, ' ');
    // Shifts of 24, 16, 8 and 0 bring the bytes out highest first, undoing CodeFromText.
    for (int i = 0; i < 4; ++i)
        s[i] = char((code >> (24 - 8 * i)) & 0xFF);
    return s;
}

namespace detail {

State& S()
{
    // Built on first use, so it is ready whichever source file asks first.
    static State state;
    return state;
}

// Looks up the address without reading through it, so a pointer to a disposed object may be
// passed.
bool Live(const void* p) { return p && S().live.count(p) != 0; }

// Must run before a target's owner is freed: the records are shared and may outlive it, and a null
// target marks them as detached.
void DetachTarget(EventTarget& target)
{
    for (auto& h : target.handlers)
        h->target = nullptr;
    target.handlers.clear();
}

} // namespace detail

using detail::S;

EventTarget* GetApplicationEventTarget() { return &S().application; }

EventTarget* GetWindowEventTarget(WindowRef window) { return detail::Live(window) ? &window->target : nullptr; }

EventTarget* GetControlEventTarget(ControlRef control) { return detail::Live(control) ? &control->target : nullptr; }

OSStatus InstallEventHandler(
    EventTarget* target, std::vector<EventType> types, EventHandlerProc proc, EventHandlerRef* out)
{
    if (!target || !proc)
        return paramErr;
    auto record = std::make_shared<HandlerRecord>();
    record->target = target;
    record->types = std::move(types);
    record->proc = std::move(proc);
    // The most recent handler sees the event first.
    target->handlers.insert(target->handlers.begin(), record);
    // The target holds its own share of the record, so a caller that drops this reference does not
    // uninstall the handler.
    if (out)
        *out = record;
    return noErr;
}

OSStatus RemoveEventHandler(EventHandlerRef handler)
{
    if (!handler)
        return paramErr;
    // A null target means already removed or its owner gone; removing again then simply succeeds.
    if (handler->target) {
        auto& list = handler->target->handlers;
        list.erase(std::remove(list.begin(), list.end(), handler), list.end());
        handler->target = nullptr;
    }
    return noErr;
}

namespace {

// Runs the handlers of one target that take the event's type; a handler may
// remove handlers or dispose the target while it runs.
OSStatus RunHandlers(EventTarget* target, Event& event)
{
    std::vector<EventHandlerRef> snapshot = target->handlers;
    for (auto& h : snapshot) {
        // The snapshot still lists handlers removed since it was taken; their cleared target keeps
        // them from running.
        if (!h->target)
            continue;
        bool wants = std::any_of(h->types.begin(), h->types.end(),
            [&](const EventType& t) { return t.event_class == event.event_class && t.kind == event.kind; });
        if (!wants)
            continue;
        EventHandlerProc proc = h->proc; // keep it alive while it runs
        OSStatus status = proc(event);
        if (status != eventNotHandledErr)
            return status;
    }
    return eventNotHandledErr;
}

} // namespace

OSStatus SendEventToApplication(Event& event) { return RunHandlers(&S().application, event); }

OSStatus SendEventToWindow(WindowRef window, Event& event)
{
    if (detail::Live(window)) {
        OSStatus status = RunHandlers(&window->target, event);
        if (status != eventNotHandledErr)
            return status;
    }
    return SendEventToApplication(event);
}

OSStatus SendEventToControl(ControlRef control, Event& event)
{
    if (!detail::Live(control))
        return errUnknownControl;
    // Read before any handler runs, because the control may be freed by the time the window is
    // needed.
    WindowRef window = control->owner;
    // Walk outwards; the chain is read again after each step because a handler
    // may have disposed what lies beyond it.
    ControlRef current = control;
    while (detail::Live(current)) {
        OSStatus status = RunHandlers(&current->target, event);
        if (status != eventNotHandledErr)
            return status;
        // The embedder can only be read from a control that survived its handlers. If it did not,
        // the event goes on to the window.
        if (!detail::Live(current))
            break;
        current = current->embedder;
    }
    return SendEventToWindow(window, event);
}

} // namespace toolbox
