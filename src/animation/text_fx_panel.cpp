// The rows every effect's property panel shares: "Apply To:" with the apply
// delay, "Display:", and the exit-effect group under which the exit effect
// shows its own rows.
#include "animation/effect_registry.h"
#include "animation/text_fx.h"
#include "animation/text_fx_xml.h"
#include "ui/window.h"

using toolbox::Rect;

namespace {

const wchar_t* const kApplyItems[] = {L"Letter", L"Word", L"Line", L"Paragraph", L"All"};
const wchar_t* const kDisplayItems[] = {L"Left To Right", L"Right To Left", L"Middle In", L"Middle Out",
    L"Middle In LR", L"Middle In RL", L"Middle Out LR", L"Middle Out RL", L"Random"};

// Panel rows stay far inside 16-bit window coordinates; anything outside is
// pinned rather than wrapped.
int16_t Coordinate(int32_t v) { return int16_t(v < INT16_MIN ? INT16_MIN : v > INT16_MAX ? INT16_MAX : v); }

Rect Box(int32_t left, int32_t top, int32_t width, int32_t height)
{
    return Rect{Coordinate(top), Coordinate(left), Coordinate(top + height), Coordinate(left + width)};
}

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

void text_fx::ShowControls(Window* window, Control* pane, const Rect& origin)
{
    panel_window = window;
    panel_pane = pane;
    out_fx_origin = origin;
    CreateControls(window, pane, origin);
}

bool text_fx::RemoveControls() { return DestroyControls(); }

void text_fx::CreateApplyControls(Window* window, Control* pane, int16_t& x, int16_t& y, bool with_delay)
{
    with_delay_row = with_delay ? 1 : 0;
    const int32_t label_height = apply_label.GetDefaultHeight();
    const int32_t gap = apply_label.GetColumnGap();

    apply_label.Create(window, control_base + kApplyLabelId, Box(x, y, 50, label_height), L"Apply To:");
    Place(apply_label, pane);
    apply_popup.Create(window, control_base + kApplyPopupId, Box(x + 50, y, 90, label_height), L"");
    FillPopup(apply_popup, kApplyItems);
    Place(apply_popup, pane);

    int32_t height = label_height;
    if (with_delay) {
        const int32_t field_height = delay_field.GetDefaultHeight();
        const int32_t delay_left = x + 140 + gap;
        const int32_t field_left = delay_left + 35;
        delay_label.Create(window, control_base + kDelayLabelId, Box(delay_left, y, 35, label_height), L"Delay:");
        Place(delay_label, pane);
        delay_field.Create(window, control_base + kDelayFieldId, Box(field_left, y, 50, field_height), L"");
        Place(delay_field, pane);
        seconds_label.Create(
            window, control_base + kSecondsLabelId, Box(field_left + 50 + gap, y, 20, label_height), L"sec");
        Place(seconds_label, pane);
        height = field_height;
    }
    y = Coordinate(y + height + apply_label.GetRowGap());
}

void text_fx::CreateDisplayControls(Window* window, Control* pane, int16_t& x, int16_t& y)
{
    const int32_t label_height = display_label.GetDefaultHeight();
    display_label.Create(window, control_base + kDisplayLabelId, Box(x, y, 50, label_height), L"Display:");
    Place(display_label, pane);
    display_popup.Create(window, control_base + kDisplayPopupId, Box(x + 50, y, 120, label_height), L"");
    FillPopup(display_popup, kDisplayItems);
    Place(display_popup, pane);
    y = Coordinate(y + label_height + display_label.GetRowGap());
}

void text_fx::CreateOutFxControls(Window* window, Control* pane, int16_t& x, int16_t& y)
{
    const int32_t width = window ? window->GetWidth() : 0;
    const int32_t height = window ? window->GetHeight() : 0;
    out_group.Create(window, kOutGroupId,
        Rect{Coordinate(y), Coordinate(x), Coordinate(height - 30), Coordinate(width - 2 * x)}, L"Remove");
    Place(out_group, pane);
    x = Coordinate(x + 8);
    y = Coordinate(y + 20);
    const int32_t label_height = out_label.GetDefaultHeight();
    out_label.Create(window, kOutLabelId, Box(x, y, 50, label_height), L"Fx Out:");
    Place(out_label, pane);
    out_popup.Create(window, kOutPopupId, Box(x + 50, y, 120, label_height), L"");
    Place(out_popup, &out_group);
    EffectRegistry::Get().FillOutFxPopup(out_popup);
    out_popup.SetSelected(0);
    y = Coordinate(y + label_height + out_label.GetRowGap());
    out_fx_origin.top = y;
    out_fx_origin.left = x;
}

void text_fx::ShowApplyParams()
{
    apply_popup.SetSelected(int32_t(apply));
    if (with_delay_row)
        ShowDurationField(delay_field, apply_delay);
}

void text_fx::ReadApplyParams()
{
    const int32_t selected = apply_popup.GetSelected();
    apply = selected < 0 ? 0 : uint32_t(selected);
    if (with_delay_row)
        apply_delay = ReadDurationField(delay_field);
}

void text_fx::ShowDisplayParam() { display_popup.SetSelected(int32_t(display)); }

void text_fx::ReadDisplayParam()
{
    const int32_t selected = display_popup.GetSelected();
    display = selected < 0 ? 0 : uint32_t(selected);
}

void text_fx::ShowOutFxParams()
{
    if (!out_fx)
        return;
    const int32_t index = out_popup.FindItem(out_fx->name);
    if (index >= 0) {
        // The prototype remembers the parameters last shown, so choosing this
        // exit effect again starts from them.
        text_fx* prototype = EffectRegistry::Get().OutEffectAt(index, false);
        if (prototype && prototype != out_fx.get())
            prototype->CopyFrom(out_fx.get());
        out_popup.SetSelected(index);
    }
    out_fx->fx_flags = fx_flags;
    out_fx->ShowControls(panel_window, &out_group, out_fx_origin);
}

void text_fx::ReadOutFxParams()
{
    if (out_fx)
        out_fx->ControlsToParams();
}

bool text_fx::DestroyApplyControls()
{
    apply_label.Destroy();
    apply_popup.Destroy();
    if (with_delay_row) {
        delay_label.Destroy();
        seconds_label.Destroy();
        delay_field.Destroy();
    }
    return true;
}

bool text_fx::DestroyDisplayControls()
{
    display_label.Destroy();
    display_popup.Destroy();
    return true;
}

bool text_fx::DestroyOutFxControls()
{
    // The exit effect's controls sit inside the group box: they go first.
    if (out_fx)
        out_fx->DestroyControls();
    out_group.Destroy();
    out_label.Destroy();
    out_popup.Destroy();
    return true;
}

bool text_fx::OnOutFxCommand(uint32_t command)
{
    if (command != kOutPopupId)
        return false;
    if (out_fx) {
        out_fx->DestroyControls();
        out_fx.reset();
    }
    InstallOutFx();
    return true;
}

void text_fx::InstallOutFx()
{
    text_fx* clone = EffectRegistry::Get().OutEffectAt(out_popup.GetSelected(), true);
    if (!clone)
        return;
    out_fx.reset(clone);
    out_fx->fx_flags = fx_flags;
    out_fx->ShowControls(panel_window, &out_group, out_fx_origin);
}
