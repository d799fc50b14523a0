/*
 * Hosts the controls of one text effect and keeps the palette attached to the edge of a target
 * window. ShowEffect swaps the controls; leaving a field or pressing a leaving key runs
 * RefuseValue, and the edited handler is called when the value is accepted. OnMove turns a drop
 * into a side and an offset through SnapToTarget, and FollowTarget later rebuilds the position
 * from these two. The moving flag, shared by both, marks moves the palette makes itself.
 */
#include "app/docking_palette.h"

#include <cstdlib>

#include "animation/fx_field_check.h"
#include "animation/text_fx.h"
#include "platform/toolbox/input.h"
#include "ui/alert_box.h"

using namespace toolbox;

namespace {

// Where the effect builds its rows, inside the palette's root pane.
const Rect kControlsOrigin{10, 10, 100, 100};

// The title of the range alerts, and the messages of a time and of a
// number a field does not take: the field, its least and its greatest.
constexpr int32_t kRangeTitle = 10001;
constexpr int32_t kTimeRange = 145;
constexpr int32_t kNumberRange = 146;
// The title and message for text that is no number: the field.
constexpr int32_t kNotANumberTitle = 10002;
constexpr int32_t kNotANumber = 147;
constexpr int32_t kNotAWholeNumber = 155;

// The distance itself is already too far: with 10, a gap of 9 is near and one of 10 is not.
bool Near(int32_t a, int32_t b, int32_t distance) { return std::abs(a - b) < distance; }

} // namespace

// With a target at left 100, top 50 and an outer width of 200, a palette dropped at 307, 80 is 7
// from the right edge at 300. Within a distance of 10 it docks right, moves to left 300 and keeps
// its top, with a top offset of 30. Near a corner, where two edges match, the side edges win over
// above and below.
DockPlacement SnapToTarget(const DockFrames& f, int32_t distance)
{
    const int32_t tx = f.target.left, ty = f.target.top;
    const int32_t tw = f.target_outer_width, th = f.target_outer_height;
    const int32_t px = f.palette.left, py = f.palette.top;
    const int32_t pw = f.palette.right - f.palette.left;
    const int32_t ph = f.palette_outer_height;
    DockPlacement p;
    p.left = px;
    p.top = py;
    if (Near(px, tx + tw, distance)) {
        p.side = kDockRight;
        p.top_offset = py - ty;
        p.left = tx + tw;
    } else if (Near(px + pw, tx, distance)) {
        p.side = kDockLeft;
        p.top_offset = py - ty;
        p.left = tx - pw;
    } else if (Near(py + ph, ty, distance)) {
        p.side = kDockAbove;
        p.left_offset = px - tx;
        p.top = ty - ph;
    } else if (Near(py, ty + th, distance)) {
        p.side = kDockBelow;
        p.left_offset = px - tx;
        p.top = ty + th;
    }
    return p;
}

// Docked above a target at 100, 300 with a left offset of 15, a palette of outer height 120 goes
// to 115, 180. Without a side the palette's present corner comes back, so the move changes
// nothing.
Point FollowTargetPosition(const DockFrames& f, int32_t side, int32_t left_offset, int32_t top_offset)
{
    const int32_t tx = f.target.left, ty = f.target.top;
    const int32_t pw = f.palette.right - f.palette.left;
    int32_t left = f.palette.left, top = f.palette.top;
    switch (side) {
    case kDockLeft:
        left = tx - pw;
        top = ty + top_offset;
        break;
    case kDockRight:
        left = tx + (f.target.right - f.target.left);
        top = ty + top_offset;
        break;
    case kDockAbove:
        top = ty - f.palette_outer_height;
        left = tx + left_offset;
        break;
    case kDockBelow:
        top = ty + f.target_outer_height;
        left = tx + left_offset;
        break;
    default: break;
    }
    return Point{left, top};
}

DockingPalette::~DockingPalette()
{
    // The effect must still exist here; whoever deletes it first has to call ForgetEffect, or this
    // would reach into a deleted object.
    if (shown_effect)
        shown_effect->RemoveControls();
    shown_effect = nullptr;
}

bool DockingPalette::OnInit()
{
    root.Attach(Code("fxPn"), &window, dialog_number);
    return true;
}

bool DockingPalette::OnClose()
{
    // The window is hidden, not destroyed, so the effect and its controls stay in place.
    Hide();
    return true;
}

bool DockingPalette::OnCommand(uint32_t command, Event* event)
{
    return shown_effect ? shown_effect->OnCommand(command, event) : false;
}

bool DockingPalette::RefuseValue(ControlRef field)
{
    FxRefusal refusal;
    if (!shown_effect || !FxFindRefusal(*shown_effect, field, &refusal))
        return false;
    // The limits in the unit the field is typed in: seconds for a time.
    const std::wstring label = refusal.label.empty() ? std::wstring(L"this field") : refusal.label;
    if (refusal.not_a_number)
        AlertBox::ShowFormatted(
            window, kNotANumberTitle, refusal.whole_number ? kNotAWholeNumber : kNotANumber, {label});
    else
        AlertBox::ShowFormatted(window, kRangeTitle, refusal.seconds ? kTimeRange : kNumberRange,
            {label, refusal.minimum, refusal.maximum});
    // The alert may have taken the panel down with the effect it showed.
    if (shown_effect) {
        // Uses the field the search found, not the parameter, which is null when all fields were
        // checked.
        FxShowStoredValue(*shown_effect, refusal.field);
        SetFocus(window, refusal.field);
    }
    return true;
}

bool DockingPalette::AcceptsShownValues(bool tell)
{
    // The quiet form looks for a refusal without an alert, a restored value or a focus change.
    // With no effect shown, both forms accept.
    if (!tell)
        return !shown_effect || !FxFindRefusal(*shown_effect, nullptr, nullptr);
    return !RefuseValue(nullptr);
}

bool DockingPalette::OnControlChanged(ControlRef, ControlRef previous)
{
    if (!shown_effect || !previous)
        return false;
    // A refused value never reaches the edited handler; RefuseValue has already restored the
    // stored one and the focus.
    if (!RefuseValue(previous) && edited_handler)
        edited_handler();
    return false;
}

bool DockingPalette::OnKeyDown(Event* event)
{
    if (!event || !event->control || !shown_effect)
        return false;
    const char32_t c = event->character;
    const bool leaves = event->key_code == kTabKeyCode || c == U'\t' || c == U'\r' || c == U'\n' || c == 3;
    if (!leaves)
        return false;
    // A refused value keeps the focus: the key goes no further.
    if (RefuseValue(event->control))
        return true;
    // The value was accepted: the edit is told, and the answer false lets the key go on.
    if (edited_handler)
        edited_handler();
    return false;
}

bool DockingPalette::ShowEffect(text_fx* effect)
{
    // The old controls go before the new ones are built, also when the same effect is shown again,
    // which rebuilds its panel.
    if (shown_effect)
        shown_effect->RemoveControls();
    shown_effect = effect;
    if (!effect)
        return true;
    SetTitle(effect->name);
    // Before the root pane is attached its handle is null, and the effect is then given no pane.
    effect->ShowControls(this, *root.GetControlHandle() ? &root : nullptr, kControlsOrigin);
    return true;
}

DockFrames DockingPalette::Frames()
{
    DockFrames f;
    // The target is used unchecked, so callers make sure there is one first.
    target->GetBounds(f.target);
    f.target_outer_width = target->GetOuterWidth();
    f.target_outer_height = target->GetOuterHeight();
    GetBounds(f.palette);
    f.palette_outer_height = GetOuterHeight();
    return f;
}

bool DockingPalette::OnMove(int32_t, int32_t)
{
    // Set while the palette moves itself. Without this test, a move reported from within MoveTo
    // would be judged as a new drop and could change the side and offset.
    if (moving)
        return false;
    if (!target) {
        side = kDockNone;
        docked = false;
        return false;
    }
    const DockPlacement p = SnapToTarget(Frames(), snap_distance);
    // A drop away from the edges undocks the palette. Otherwise just the offset along the docked
    // edge is renewed; the other may be stale, but FollowTargetPosition does not read it for that
    // side.
    side = p.side;
    docked = p.side != kDockNone;
    if (!docked)
        return false;
    if (p.side == kDockLeft || p.side == kDockRight)
        top_offset = p.top_offset;
    else
        left_offset = p.left_offset;
    moving = true;
    MoveTo(int16_t(p.left), int16_t(p.top));
    moving = false;
    return true;
}

void DockingPalette::FollowTarget()
{
    if (!target)
        return;
    // Keeps OnMove from snapping again, so the side and offset of the last drop survive however
    // often the target moves.
    moving = true;
    const Point to = FollowTargetPosition(Frames(), side, left_offset, top_offset);
    MoveTo(int16_t(to.x), int16_t(to.y));
    moving = false;
}
