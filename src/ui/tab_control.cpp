#include "ui/tab_control.h"

#include "platform/toolbox/input.h"

using namespace toolbox;

TabControl::~TabControl()
{
    if (hit_handler)
        RemoveEventHandler(hit_handler);
}

bool TabControl::OnAttached()
{
    if (!control)
        return false;
    if (hit_handler)
        RemoveEventHandler(hit_handler);
    hit_handler.reset();
    return InstallEventHandler(
               GetControlEventTarget(control), {EventType{Code("cntl"), 1}},
               [this](Event& event) -> OSStatus {
                   // Hits on the controls inside the panes pass by on their way
                   // to the window; only the tab control's own are ours.
                   ControlRef hit = event.control;
                   if (hit && hit->id.signature == command_id && SelectTab(GetControlValue(hit) - 1, true))
                       return noErr;
                   return eventNotHandledErr;
               },
               &hit_handler)
        == noErr;
}

void TabControl::AddPane(Window*, int32_t pane_id) { panes.push_back(ControlID{0, pane_id}); }

ControlRef TabControl::GetPane(int32_t index)
{
    if (!control || index < 0 || size_t(index) >= panes.size())
        return nullptr;
    ControlRef pane = nullptr;
    if (GetControlByID(control->owner, panes[size_t(index)], &pane) != noErr)
        return nullptr;
    return pane;
}

bool TabControl::SelectTab(int32_t index, bool redraw)
{
    ControlRef chosen = nullptr;
    for (size_t i = 0; i < panes.size(); ++i) {
        ControlRef pane = GetPane(int32_t(i));
        if (!pane)
            continue; // a pane that cannot be found is skipped
        if (int32_t(i) == index)
            chosen = pane;
        else
            HideControl(pane);
    }
    if (chosen) {
        // The focus may sit in a pane that has just been hidden, where the
        // keys would go into a field nobody sees. It goes to the row of
        // tabs, so the keyboard stays on the page shown: Tab goes into it,
        // the arrows turn it. Cleared first, it is given again even where
        // the window took it for on the tabs already.
        SetFocus(control->owner, nullptr);
        if (TakesKeyboardFocus(control))
            SetFocus(control->owner, control);
        ShowControl(chosen);
    }
    if (control) {
        SetControlValue(control, int32_t(int16_t(index + 1)));
        if (redraw)
            Draw1Control(control);
    }
    if (!firing) {
        firing = true;
        auto copy = listeners;
        for (auto& listener : copy)
            listener(this);
        firing = false;
    }
    return true;
}

bool RadioGroup::Init(WindowRef window)
{
    owner_window = window;
    id_number = 0;
    return true;
}

bool RadioGroup::AddIcon(int32_t resource_number, uint32_t type)
{
    icons.push_back(Icon{resource_number, type});
    return true;
}

bool RadioGroup::AddItem(const std::wstring&, uint32_t command, int32_t icon_index, uint8_t flag_a, uint8_t flag_b)
{
    auto item = std::make_unique<RadioGroupItem>();
    item->icon_index = icon_index;
    item->command = command;
    item->flag_a = flag_a;
    item->flag_b = flag_b;
    item->button = std::make_unique<RadioButton>();
    WindowRef window = owner_window;
    if (!item->button->Attach(command, &window, id_number))
        return false;
    // An index outside the table shows no icon rather than reading past it.
    if (icon_index >= 0 && size_t(icon_index) < icons.size())
        item->button->SetIcon(icons[size_t(icon_index)].resource_number, icons[size_t(icon_index)].type);
    items.push_back(std::move(item));
    return true;
}

void RadioGroup::EnableItem(uint32_t command, bool enable)
{
    if (RadioGroupItem* item = FindItem(command))
        item->button->Enable(enable);
}

RadioGroupItem* RadioGroup::FindItem(uint32_t command)
{
    for (auto& item : items)
        if (item->command == command)
            return item.get();
    return nullptr;
}
