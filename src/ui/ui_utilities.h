// Small helpers that live beside the window class: cursors, the main
// screen's size and a one-pointer holder.
#pragma once

#include <cstdint>

#include "platform/toolbox/toolbox.h"

struct GWorld;

bool SetArrowCursor();
bool SetWatchCursor();

// Shows the watch cursor while it exists; long operations hold one.
class BusyCursor {
public:
    BusyCursor() { SetWatchCursor(); }
    ~BusyCursor() { SetArrowCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

bool GetMainScreenSize(int32_t& width, int32_t& height);

// Holds one pointer; does not own what it points to.
struct PointerSlot {
    void* pointer = nullptr;
};

// Whether font buttons use the system font panel. There is none here, so
// the answer is always false and the font dialog is used.
bool GetUseFontPanel();
void SetUseFontPanel(bool use);

// Shows the rectangle (top, left, bottom, right in the world's coordinates)
// of an offscreen world in a window, as the picture of the window's user
// pane: the pane draws it at its top left corner. The part of the rectangle
// outside the world is left out. False when nothing could be copied.
bool CopyPortBitsToWindow(const GWorld& source, const toolbox::Rect& source_rect, toolbox::ControlRef pane);
