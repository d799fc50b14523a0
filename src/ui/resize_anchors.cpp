/*
 * Moves and stretches controls by the window's growth, working from the geometry recorded in Add.
 */
#include "ui/resize_anchors.h"

#include "ui/control.h"

bool ResizeAnchors::Add(Control* control, bool move_x, bool move_y, bool size_x, bool size_y)
{
    auto anchor = std::make_unique<Anchor>();
    // The control is not owned and must live as long as Apply may be called.
    anchor->control = control;
    control->GetPosition(anchor->x, anchor->y);
    control->GetSize(anchor->width, anchor->height);
    anchor->move_x = move_x;
    anchor->move_y = move_y;
    anchor->size_x = size_x;
    anchor->size_y = size_y;
    anchors.push_back(std::move(anchor));
    return true;
}

void ResizeAnchors::Apply(int32_t dx, int32_t dy)
{
    for (const auto& a : anchors) {
        // A control added at x 100 with move_x goes to 130 for dx 30 and returns to 100 for dx 0.
        a->control->MoveTo(int16_t(a->x + (a->move_x ? dx : 0)), int16_t(a->y + (a->move_y ? dy : 0)));
        if (a->size_x || a->size_y)
            a->control->SetSize(int16_t(a->width + (a->size_x ? dx : 0)), int16_t(a->height + (a->size_y ? dy : 0)));
        a->control->Draw();
    }
}
