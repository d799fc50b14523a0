// Keeps controls of a resizable window in place relative to its edges: each
// anchor remembers its control's position and size when added, and which of
// them follow the window's growth.
#pragma once

#include <memory>
#include <vector>

class Control;

class ResizeAnchors {
public:
    bool Add(Control* control, bool move_x, bool move_y, bool size_x, bool size_y);
    // (dx, dy): the window's size now minus its size when the anchors were
    // added; calls do not add up.
    void Apply(int32_t dx, int32_t dy);

private:
    struct Anchor {
        Control* control;
        int32_t x, y, width, height;
        bool move_x, move_y, size_x, size_y;
    };
    std::vector<std::unique_ptr<Anchor>> anchors;
};
