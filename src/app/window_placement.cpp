#include "app/window_placement.h"

#include <algorithm>
#include <vector>

using namespace toolbox;

namespace {

int64_t Overlap(const Rect& screen, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    const int64_t w = std::min<int32_t>(screen.right, right) - std::max<int32_t>(screen.left, left);
    const int64_t h = std::min<int32_t>(screen.bottom, bottom) - std::max<int32_t>(screen.top, top);
    return (w > 0 && h > 0) ? w * h : 0;
}

} // namespace

WindowPlace FitOnScreens(const WindowPlace& stored, int32_t min_width, int32_t min_height)
{
    WindowPlace place = stored;
    const std::vector<Rect> screens = GetScreenRects();
    // The frame with its title bar: the part the user must be able to reach.
    const int32_t top = place.y - kTitleBarHeight;
    const Rect* home = &screens.front();
    int64_t best = 0;
    for (const Rect& screen : screens) {
        int64_t overlap = Overlap(screen, place.x, top, place.x + place.width, place.y + place.height);
        if (overlap > best) {
            best = overlap;
            home = &screen;
        }
    }
    const int32_t screen_width = home->right - home->left;
    const int32_t screen_height = home->bottom - home->top - kTitleBarHeight;
    place.width = std::min(place.width, screen_width);
    place.height = std::min(place.height, screen_height);
    place.width = std::max(place.width, min_width);
    place.height = std::max(place.height, min_height);
    if (best == 0) {
        place.x = std::clamp(place.x, int32_t(home->left), std::max<int32_t>(home->left, home->right - place.width));
        place.y = std::clamp(place.y, home->top + kTitleBarHeight,
            std::max<int32_t>(home->top + kTitleBarHeight, home->bottom - place.height));
    }
    return place;
}
