#pragma once
// The controls of an effect's property panel. An effect holds them only while
// a panel shows it: most effects of a project are never shown, and the rows'
// controls would otherwise be half of every effect's size.
#include <memory>
#include <vector>

#include "platform/toolbox/toolbox.h"
#include "ui/buttons.h"
#include "ui/edit_text.h"
#include "ui/popup_menu.h"
#include "ui/static_text.h"

class Control;
class Window;

struct FxPanel {
    StaticText apply_label;
    PopupMenu apply_popup;
    StaticText delay_label;
    StaticText seconds_label;
    EditText delay_field;
    StaticText display_label;
    PopupMenu display_popup;
    GroupBox out_group;
    StaticText out_label;
    PopupMenu out_popup;
    // Where the panel is shown, and where the exit effect's rows start.
    Window* window = nullptr;
    Control* pane = nullptr;
    toolbox::Rect out_fx_origin;
    // The controls of the parameter table's rows. Declared last so that they
    // go before the base rows, as they were made after them.
    std::vector<std::unique_ptr<Control>> param_controls;
};
