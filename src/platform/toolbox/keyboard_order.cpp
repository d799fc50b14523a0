// The order in which the keyboard walks a window's controls. A person reads
// a window top to bottom and left to right, so Tab does too; the controls
// of a pane or a page come as one block where the pane lies, and a window
// whose columns are read one after the other says so in its own order.
#include <algorithm>

#include "platform/toolbox/input.h"
#include "platform/toolbox/state.h"

namespace toolbox {

using detail::Live;

namespace {

bool KeyboardKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::EditText:
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::BevelButton:
    case ControlKind::PopupButton:
    case ControlKind::ListView:
    case ControlKind::TreeList:
    case ControlKind::TabControl: return true;
    default: return false;
    }
}

int Height(ControlRef c) { return c->bounds.bottom - c->bounds.top; }

// The controls in reading order: by rows, each row left to right. A control
// is in the row of the topmost one when its top lies less than half the
// smaller height below that one's: a label set a little lower than its
// field, or a list as tall as a column of buttons beside it, shares the row
// it starts.
std::vector<ControlRef> ReadingOrder(std::vector<ControlRef> controls)
{
    std::stable_sort(controls.begin(), controls.end(), [](ControlRef a, ControlRef b) {
        return a->bounds.top != b->bounds.top ? a->bounds.top < b->bounds.top : a->bounds.left < b->bounds.left;
    });
    std::vector<ControlRef> out;
    out.reserve(controls.size());
    for (size_t first = 0; first < controls.size();) {
        const ControlRef top = controls[first];
        size_t end = first + 1;
        while (end < controls.size()
            && 2 * (controls[end]->bounds.top - top->bounds.top) < std::min(Height(top), Height(controls[end])))
            ++end;
        std::stable_sort(controls.begin() + std::ptrdiff_t(first), controls.begin() + std::ptrdiff_t(end),
            [](ControlRef a, ControlRef b) { return a->bounds.left < b->bounds.left; });
        out.insert(out.end(), controls.begin() + std::ptrdiff_t(first), controls.begin() + std::ptrdiff_t(end));
        first = end;
    }
    return out;
}

// Appends the keyboard's controls among `controls` and inside them.
void Walk(const std::vector<ControlRef>& controls, int depth, std::vector<ControlRef>* out)
{
    if (depth > 32)
        return;
    for (ControlRef c : ReadingOrder(controls)) {
        if (KeyboardKind(c->kind))
            out->push_back(c);
        Walk(c->embedded, depth + 1, out);
    }
}

} // namespace

std::vector<ControlRef> KeyboardOrder(WindowRef window)
{
    std::vector<ControlRef> order;
    if (!Live(window))
        return order;
    std::vector<ControlRef> roots;
    for (auto& c : window->controls) {
        if (!c->embedder)
            roots.push_back(c.get());
    }
    Walk(roots, 0, &order);
    // The window's own order: its controls fill the places that they hold
    // among the others, in its order.
    std::vector<size_t> places;
    std::vector<ControlRef> placed;
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->tab_order > 0) {
            places.push_back(i);
            placed.push_back(order[i]);
        }
    }
    std::stable_sort(
        placed.begin(), placed.end(), [](ControlRef a, ControlRef b) { return a->tab_order < b->tab_order; });
    for (size_t i = 0; i < places.size(); ++i)
        order[places[i]] = placed[i];
    return order;
}

bool TakesKeyboardFocus(ControlRef control)
{
    if (!Live(control) || !KeyboardKind(control->kind) || Height(control) <= 0
        || control->bounds.right <= control->bounds.left)
        return false;
    for (ControlRef c = control; c; c = c->embedder) {
        if (!Live(c) || !c->visible || !c->active)
            return false;
    }
    return true;
}

ControlRef NextKeyboardFocus(WindowRef window, ControlRef from, bool forward)
{
    const std::vector<ControlRef> order = KeyboardOrder(window);
    const auto n = std::ptrdiff_t(order.size());
    if (n == 0)
        return nullptr;
    auto at = std::find(order.begin(), order.end(), from);
    std::ptrdiff_t i = at != order.end() ? at - order.begin() : (forward ? -1 : n);
    for (std::ptrdiff_t step = 0; step < n; ++step) {
        i = ((forward ? i + 1 : i - 1) % n + n) % n;
        if (order[size_t(i)] != from && TakesKeyboardFocus(order[size_t(i)]))
            return order[size_t(i)];
    }
    return TakesKeyboardFocus(from) ? from : nullptr;
}

OSStatus SetKeyboardOrder(WindowRef window, const std::vector<ControlRef>& order)
{
    if (!Live(window))
        return errInvalidWindowRef;
    for (ControlRef c : order) {
        if (!Live(c) || c->owner != window)
            return errUnknownControl;
    }
    for (auto& c : window->controls)
        c->tab_order = 0;
    int32_t place = 0;
    for (ControlRef c : order)
        c->tab_order = ++place;
    return noErr;
}

} // namespace toolbox
