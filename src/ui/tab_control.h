// Controls that manage groups of a layout's controls rather than one of
// their own: a tab control with one pane per tab, and the tool bar's group
// of icon buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/buttons.h"
#include "ui/control.h"

class TabControl : public Control {
public:
    // Told after every selection.
    using Listener = std::function<void(TabControl*)>;

    ~TabControl() override;
    // Installs the handler that turns a click on a tab into a selection.
    bool OnAttached() override;
    // The window object is not needed: panes are found in the tab control's
    // own window.
    void AddPane(Window* window, int32_t pane_id);
    // Shows the pane of the zero-based tab, hides the others and sets the
    // tab control's value to the one-based tab number.
    bool SelectTab(int32_t index, bool redraw);
    toolbox::ControlRef GetPane(int32_t index);
    void AddListener(Listener listener) { listeners.push_back(std::move(listener)); }

protected:
    std::vector<Listener> listeners;
    bool firing = false;
    toolbox::EventHandlerRef hit_handler;
    std::vector<toolbox::ControlID> panes;
};

struct RadioGroupItem {
    int32_t icon_index = -1; // negative: no icon
    uint32_t command = 0;
    uint8_t flag_a = 0, flag_b = 0; // kept for the caller
    uint32_t reserved = 0;
    std::unique_ptr<RadioButton> button;
};

// The tool bar: buttons of a layout found by their command codes, each
// showing an icon from the group's table. It holds no control of its own.
class RadioGroup : public Control {
public:
    struct Icon {
        int32_t resource_number = 0;
        uint32_t type = 0;
    };

    bool Init(toolbox::WindowRef window);
    bool BeginItems() { return true; }
    bool AddIcon(int32_t resource_number, uint32_t type);
    // False when the window has no button with the command code.
    bool AddItem(const std::wstring& text, uint32_t command, int32_t icon_index, uint8_t flag_a, uint8_t flag_b);
    // The layout places the buttons; a separator only marks the end of a run.
    bool AddSeparator() { return true; }
    void EnableItem(uint32_t command, bool enable);
    RadioGroupItem* FindItem(uint32_t command);
    size_t ItemCount() const { return items.size(); }

protected:
    std::vector<std::unique_ptr<RadioGroupItem>> items;
    std::vector<Icon> icons;
};
