// Where the application's windows open. A window stored in the settings
// opens there, never out of reach, never larger than its screen, never
// smaller than its layout. On a first start the palettes open beside the
// main window, and a preview window opens where it hides neither the text
// list nor a palette. All of it pure: the screens come in as arguments.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolbox/toolbox.h"

struct WindowPlace {
    int32_t x = 0, y = 0; // content, global coordinates
    int32_t width = 0, height = 0; // content
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};
// The place of a window's content bounds (GetBounds).
inline WindowPlace PlaceOf(const toolbox::Rect& bounds)
{
    return WindowPlace{bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top};
}

// A rectangle in global coordinates, wide enough for any sum of places.
struct Box {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

// The space kept between a window and the ones placed beside it.
constexpr int32_t kWindowGap = 8;
// The space between the two palettes: more than docking's snap distance,
// since a window manager's frame (a taller title bar, a border below) is
// larger than the toolbox's title bar, and docked frame on frame they would
// cover each other's edge.
constexpr int32_t kPaletteGap = 12;

// The frame of a window: its content and the window system's frame around
// it (by default the title bar above).
Box FrameOf(const WindowPlace& place, const toolbox::FrameMargins& frame = {});
// The overlap of two boxes, in square pixels (0 when they only touch).
int64_t OverlapArea(const Box& a, const Box& b);

// A window whose frame touches no screen moves onto the screen it is
// nearest to covering (the main screen when none); one larger than its
// screen shrinks to it and lies within it; then a size below the minimum
// grows to it, and a window still larger than its screen keeps its title
// bar on it. A window on a screen stays where it was stored.
WindowPlace FitOnScreens(
    const std::vector<toolbox::Rect>& screens, const WindowPlace& stored, int32_t min_width, int32_t min_height);
// The same on the screens the toolbox knows.
WindowPlace FitOnScreens(const WindowPlace& stored, int32_t min_width, int32_t min_height);

// The screen (usable area) that holds the most of the window's frame; the
// first screen when none does.
Box HomeScreen(const std::vector<toolbox::Rect>& screens, const WindowPlace& window);

// The two palettes on a first start, the properties palette below the
// effects palette (or beside it when the screen is too short for both):
// together to the right of the main window on its screen when they fit
// there, else below it, else to its left; on a screen with room for none of
// these they keep to the screen's right edge.
struct PalettePlaces {
    WindowPlace effects;
    WindowPlace properties;
};
PalettePlaces PlacePalettesBeside(const std::vector<toolbox::Rect>& screens, const WindowPlace& main,
    int32_t effects_width, int32_t effects_height, int32_t properties_width, int32_t properties_height);

// Where a preview window's content of the size opens: on the main window's
// screen where its frame covers neither the text list nor a palette (boxes,
// global coordinates) when the screen has room, and then as little of the
// main window as can be, near it; on a screen without such room, where it
// covers the least of them. Its whole frame lies on the screen when its
// size allows.
toolbox::Point PlacePreview(const std::vector<toolbox::Rect>& screens, const WindowPlace& main, const Box& text_list,
    const std::vector<Box>& palettes, int32_t width, int32_t height, const toolbox::FrameMargins& frame = {});

// The window moved as little as needed for its whole frame to lie on the
// screen (a usable area); a frame larger than the screen keeps its top left
// corner, and so its title bar, on it.
WindowPlace KeptOnScreen(const Box& screen, const WindowPlace& place, const toolbox::FrameMargins& frame);

// The content size a preview of the stage opens at on the screen: the stage
// itself when its frame fits the screen, else scaled down, its aspect kept,
// until it does.
struct ContentSize {
    int32_t width = 0, height = 0;
    friend bool operator==(const ContentSize&, const ContentSize&) = default;
};
ContentSize FitPreview(
    const Box& screen, int32_t stage_width, int32_t stage_height, const toolbox::FrameMargins& frame);
