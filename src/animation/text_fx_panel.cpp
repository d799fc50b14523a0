// The rows every effect's property panel shares: "Apply To:" with the apply
// delay, "Display:", and the exit-effect group under which the exit effect
// shows its own rows.
#include "animation/effect_registry.h"
#include "animation/fx_field_check.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "ui/window.h"

using toolbox::Rect;

namespace {

// Builds the shared rows of an effect's property panel and moves values between those controls and
// the effect. ShowControls creates the panel object before the effect makes its rows, the Show and
// Read methods carry values each way, and RemoveControls destroys the controls before it frees the
// panel that holds them. An exit effect has a panel of its own, placed in this one's group box,
// and a new choice in the exit popup replaces that effect and its rows. The apply and display
// values are row indexes, so the order of these tables is part of their meaning.
const wchar_t* const kApplyItems[] = {L"Letter", L"Word", L"Line", L"Paragraph", L"All"};
// Middle In is stored as 2 because it is the third row; a row inserted ahead of it would change
// what an existing 2 stands for.
const wchar_t* const kDisplayItems[] = {L"Left To Right", L"Right To Left", L"Middle In", L"Middle Out",
    L"Middle In LR", L"Middle In RL", L"Middle Out LR", L"Middle Out RL", L"Random"};

// Panel rows stay far inside 16-bit window coordinates; anything outside is
// pinned rather than wrapped.
int16_t Coordinate(int32_t v) { return int16_t(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v); }

// Takes left before top, while Rect wants top, left, bottom, right: Box(50, 10, 90, 20) gives 10,
// 50, 30, 140. The sums are made in 32 bits and pinned afterwards.
Rect Box(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Rect{Coordinate(top), Coordinate(left), Coordinate(top + height), Coordinate(left + width)};
}

// A pane that is absent or was never created has no handle to embed into, so the control stays as
// Create made it.
void Place(Control& control, Control* pane)
{
    if (pane && *pane->GetControlHandle())
        control.Embed(*pane->GetControlHandle());
}

template <size_t N> void FillPopup(PopupMenu& popup, const wchar_t* const (&items)[N])
{
    for (const wchar_t* item : items)
        popup.AppendItem(item);
    popup.SetSelected(0);
}

} // namespace

// The panel is made on first use; the reference holds until RemoveControls frees it.
FxPanel& text_fx::MakePanel()
{
    if (!panel)
        panel = std::make_unique<FxPanel>();
    return *panel;
}

void text_fx::ShowControls(Window* window, Control* pane, const Rect& origin)
{
    FxPanel& p = MakePanel();
    // The window is kept so that an exit effect chosen later can be shown in it.
    // CreateOutFxControls later replaces the origin with the spot below the exit popup.
    p.window = window;
    p.pane = pane;
    p.out_fx_origin = origin;
    CreateControls(window, pane, origin);
}

bool text_fx::RemoveControls()
{
    const bool removed = DestroyControls();
    panel.reset();
    return removed;
}

void text_fx::CreateApplyControls(Window* window, Control* pane, int16_t& x, int16_t& y, bool with_delay)
{
    FxPanel& p = MakePanel();
    // Remembered because showing, reading and destroying the delay controls must match what was
    // made here.
    with_delay_row = with_delay ? 1 : 0;
    const int32_t label_height = p.apply_label.GetDefaultHeight();
    const int32_t gap = p.apply_label.GetColumnGap();

    p.apply_label.Create(window, control_base + kApplyLabelId, Box(x, y, 50, label_height), L"Apply To:");
    Place(p.apply_label, pane);
    p.apply_popup.Create(window, control_base + kApplyPopupId, Box(x + 50, y, 90, label_height), L"");
    FillPopup(p.apply_popup, kApplyItems);
    Place(p.apply_popup, pane);

    int32_t height = label_height;
    if (with_delay) {
        const int32_t field_height = p.delay_field.GetDefaultHeight();
        // With x at 10 and a gap of 5, the popup ends at 150, the delay label starts at 155, the
        // field at 190 and the seconds label at 245.
        const int32_t delay_left = x + 140 + gap;
        const int32_t field_left = delay_left + 35;
        p.delay_label.Create(window, control_base + kDelayLabelId, Box(delay_left, y, 35, label_height), L"Delay:");
        Place(p.delay_label, pane);
        p.delay_field.Create(window, control_base + kDelayFieldId, Box(field_left, y, 50, field_height), L"");
        Place(p.delay_field, pane);
        p.seconds_label.Create(
            window, control_base + kSecondsLabelId, Box(field_left + 50 + gap, y, 20, label_height), L"sec");
        Place(p.seconds_label, pane);
        height = field_height;
    }
    // Only y moves on, by the field's height when there is a delay and by the label's otherwise; x
    // stays for the next row.
    y = Coordinate(y + height + p.apply_label.GetRowGap());
}

void text_fx::CreateDisplayControls(Window* window, Control* pane, int16_t& x, int16_t& y)
{
    FxPanel& p = MakePanel();
    const int32_t label_height = p.display_label.GetDefaultHeight();
    p.display_label.Create(window, control_base + kDisplayLabelId, Box(x, y, 50, label_height), L"Display:");
    Place(p.display_label, pane);
    p.display_popup.Create(window, control_base + kDisplayPopupId, Box(x + 50, y, 120, label_height), L"");
    FillPopup(p.display_popup, kDisplayItems);
    Place(p.display_popup, pane);
    y = Coordinate(y + label_height + p.display_label.GetRowGap());
}

void text_fx::CreateOutFxControls(Window* window, Control* pane, int16_t& x, int16_t& y)
{
    FxPanel& p = MakePanel();
    const int32_t width = window ? window->GetWidth() : 0;
    const int32_t height = window ? window->GetHeight() : 0;
    // The rectangle is given by its edges, not through Box: in a window 400 wide and 300 high with
    // x at 10, the right edge is 380 and the bottom 270.
    p.out_group.Create(window, kOutGroupId,
        Rect{Coordinate(y), Coordinate(x), Coordinate(height - 30), Coordinate(width - 2 * x)}, L"Remove");
    Place(p.out_group, pane);
    // The caller's x and y stay moved in, so rows made after this one line up inside the group.
    x = Coordinate(x + 8);
    y = Coordinate(y + 20);
    const int32_t label_height = p.out_label.GetDefaultHeight();
    p.out_label.Create(window, kOutLabelId, Box(x, y, 50, label_height), L"Fx Out:");
    Place(p.out_label, pane);
    p.out_popup.Create(window, kOutPopupId, Box(x + 50, y, 120, label_height), L"");
    Place(p.out_popup, &p.out_group);
    EffectRegistry::Get().FillOutFxPopup(p.out_popup);
    p.out_popup.SetSelected(0);
    y = Coordinate(y + label_height + p.out_label.GetRowGap());
    // The exit effect's own rows start here; ShowOutFxControls passes this origin on whenever it
    // shows one in this panel.
    p.out_fx_origin.top = y;
    p.out_fx_origin.left = x;
}

// Without a panel there is nothing to show a value in, and reading back
// finds what controls never made hold: no choice and an empty field.
void text_fx::ShowApplyParams()
{
    if (!panel)
        return;
    panel->apply_popup.SetSelected(int32_t(apply));
    if (with_delay_row)
        ShowDurationField(panel->delay_field, apply_delay);
}

void text_fx::ReadApplyParams()
{
    // No panel and no selection both give -1, which is stored as 0, the first row.
    const int32_t selected = panel ? panel->apply_popup.GetSelected() : -1;
    apply = selected < 0 ? 0 : uint32_t(selected);
    // A delay the field does not take is refused where it was typed; the
    // effect keeps the one it has.
    if (with_delay_row && !panel)
        apply_delay = 0;
    else if (with_delay_row && FxTimeFieldTakes(panel->delay_field))
        apply_delay = ReadDurationField(panel->delay_field);
}

void text_fx::ShowDisplayParam()
{
    if (panel)
        panel->display_popup.SetSelected(int32_t(display));
}

void text_fx::ReadDisplayParam()
{
    const int32_t selected = panel ? panel->display_popup.GetSelected() : -1;
    display = selected < 0 ? 0 : uint32_t(selected);
}

void text_fx::ShowOutFxParams()
{
    if (!out_fx)
        return;
    // An exit effect whose name is not in the popup leaves the selection and the prototypes alone,
    // but its rows are still shown.
    const int32_t index = panel ? panel->out_popup.FindItem(out_fx->name) : -1;
    if (index >= 0) {
        // The prototype remembers the parameters last shown, so choosing this
        // exit effect again starts from them.
        text_fx* prototype = EffectRegistry::Get().OutEffectAt(index, false);
        if (prototype && prototype != out_fx.get())
            prototype->CopyFrom(out_fx.get());
        panel->out_popup.SetSelected(index);
    }
    ShowOutFxControls();
}

void text_fx::ReadOutFxParams()
{
    if (out_fx)
        out_fx->ControlsToParams();
}

// Gives a clone holding the values now in the controls while this effect keeps its own. The panel
// is lent to the copy, read there and taken back, so the controls themselves are never made twice.
text_fx* text_fx::CloneAsShown()
{
    text_fx* copy = Clone();
    // Without a panel the clone is returned unread: reading would find no choice and put zeros
    // over the values it was cloned with.
    if (!copy || !panel)
        return copy;
    // The exit's panel is lent only when both sides have an exit effect; otherwise there is
    // nothing to lend or nowhere to put it.
    text_fx* const exit = out_fx && out_fx->panel && copy->out_fx ? out_fx.get() : nullptr;
    copy->panel = std::move(panel);
    if (exit)
        copy->out_fx->panel = std::move(exit->panel);
    copy->ControlsToParams();
    panel = std::move(copy->panel);
    if (exit)
        exit->panel = std::move(copy->out_fx->panel);
    return copy;
}

bool text_fx::DestroyApplyControls()
{
    if (!panel)
        return true;
    panel->apply_label.Destroy();
    panel->apply_popup.Destroy();
    if (with_delay_row) {
        panel->delay_label.Destroy();
        panel->seconds_label.Destroy();
        panel->delay_field.Destroy();
    }
    return true;
}

bool text_fx::DestroyDisplayControls()
{
    if (!panel)
        return true;
    panel->display_label.Destroy();
    panel->display_popup.Destroy();
    return true;
}

bool text_fx::DestroyOutFxControls()
{
    // The exit effect's controls sit inside the group box: they go first,
    // and its panel with them.
    if (out_fx)
        out_fx->RemoveControls();
    if (!panel)
        return true;
    panel->out_group.Destroy();
    panel->out_label.Destroy();
    panel->out_popup.Destroy();
    return true;
}

bool text_fx::OnOutFxCommand(uint32_t command)
{
    if (command != kOutPopupId)
        return false;
    if (out_fx) {
        // The controls are destroyed while the effect that owns their panel still exists.
        out_fx->DestroyControls();
        out_fx.reset();
    }
    InstallOutFx();
    return true;
}

// Takes ownership of a fresh clone of the chosen exit effect. When the registry gives none, out_fx
// is left as it is; after OnOutFxCommand that is empty, so the item has no exit.
void text_fx::InstallOutFx()
{
    text_fx* clone = EffectRegistry::Get().OutEffectAt(panel ? panel->out_popup.GetSelected() : -1, true);
    if (!clone)
        return;
    out_fx.reset(clone);
    ShowOutFxControls();
}

// Needs an out_fx. Its flags are set first, so they are in place when it makes its rows.
void text_fx::ShowOutFxControls()
{
    out_fx->fx_flags = fx_flags;
    // Without a panel of its own the exit's rows are made in no window, so
    // none appear, as for a group box never made.
    if (panel)
        out_fx->ShowControls(panel->window, &panel->out_group, panel->out_fx_origin);
    else
        out_fx->ShowControls(nullptr, nullptr, Rect{});
}
