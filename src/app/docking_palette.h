// The properties palette: a floating window that hosts the parameter
// controls of one effect, forwards their commands to it, and docks to an
// edge of another window (the effect palette) when dropped near it, then
// follows that window when it moves or changes size.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/toolbox/toolbox.h"
#include "ui/control.h"
#include "ui/window.h"

class text_fx;

// The sides the palette can dock to.
enum DockSide : int32_t { kDockNone = 0, kDockLeft = 1, kDockRight = 2, kDockAbove = 3, kDockBelow = 4 };

// Both windows as the docking rules see them, in global coordinates.
struct DockFrames {
    toolbox::Rect target; // content
    int32_t target_outer_width = 0;
    int32_t target_outer_height = 0;
    toolbox::Rect palette; // content
    int32_t palette_outer_height = 0;
};

// Where a dropped palette goes: the side it docked to (none when it is not
// near an edge), the offset along that edge, and its new content corner.
struct DockPlacement {
    int32_t side = kDockNone;
    int32_t left_offset = 0;
    int32_t top_offset = 0;
    int32_t left = 0;
    int32_t top = 0;
};

// The snap test: right, left, above, below, the first edge closer than the
// distance wins; only the coordinate across that edge changes.
DockPlacement SnapToTarget(const DockFrames& frames, int32_t snap_distance);
// Where a docked palette's content corner goes after the target moved or
// changed size.
toolbox::Point FollowTargetPosition(const DockFrames& frames, int32_t side, int32_t left_offset, int32_t top_offset);

class DockingPalette : public Window {
public:
    static constexpr int32_t kSnapDistance = 10;

    DockingPalette() = default;
    ~DockingPalette() override;

    bool OnInit() override;
    bool OnClose() override;
    bool OnCommand(uint32_t command, toolbox::Event* event) override;
    bool OnMove(int32_t left, int32_t top) override;
    // A field of the effect that was left (for another control of the
    // palette) is checked: a value it does not take is refused with its
    // alert, the stored value comes back and the field keeps the focus.
    // Otherwise the effect's edit is told.
    bool OnControlChanged(toolbox::ControlRef hit, toolbox::ControlRef previous) override;
    // Tab, Return and Enter in a field check it the same way; a refusal
    // keeps the focus in the field.
    bool OnKeyDown(toolbox::Event* event) override;

    // Whether every field of the shown effect holds a value it takes; at
    // the first that does not, when told to, its alert, the stored value
    // and the focus.
    bool AcceptsShownValues(bool tell = true);
    // Called after the user changed something in the shown effect's panel
    // and left it with a value the panel takes.
    void SetEditedHandler(std::function<void()> handler) { edited_handler = std::move(handler); }

    // Tears down the shown effect's controls and builds the given effect's;
    // none leaves the window empty with its old title. Always true.
    bool ShowEffect(text_fx* effect);
    text_fx* GetShownEffect() const { return shown_effect; }
    // Forgets the shown effect without touching it (it is being deleted).
    void ForgetEffect() { shown_effect = nullptr; }
    void SetTarget(Window* window) { target = window; }
    bool IsDocked() const { return docked; }
    int32_t GetSide() const { return side; }
    // Moves the palette along with its target, keeping the docked edge.
    void FollowTarget();
    Control& GetRootControl() { return root; }

private:
    DockFrames Frames();
    // Refuses the field (any field of the shown effect when null) when it
    // holds a value it does not take; true after the refusal.
    bool RefuseValue(toolbox::ControlRef field);

    text_fx* shown_effect = nullptr;
    bool docked = true;
    Window* target = nullptr;
    int32_t snap_distance = kSnapDistance;
    int32_t side = kDockNone;
    int32_t left_offset = 0;
    int32_t top_offset = 0;
    bool moving = false;
    Control root;
    std::function<void()> edited_handler;
};
