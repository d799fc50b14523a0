#include "app/window_placement.h"

#include <algorithm>
#include <limits>
#include <tuple>

#include "platform/player/player_movie.h"

using namespace toolbox;

namespace {

Box BoxOf(const Rect& r) { return Box{r.left, r.top, r.right, r.bottom}; }

int32_t Width(const Box& b) { return b.right - b.left; }
int32_t Height(const Box& b) { return b.bottom - b.top; }

// The value moved into [low, high]; low wins when the range is empty.
int32_t Within(int32_t value, int32_t low, int32_t high) { return std::max(low, std::min(value, high)); }

// The screen a window belongs to: the one holding the most of its frame;
// `best` is that overlap (0: the window touches no screen).
const Rect* Home(const std::vector<Rect>& screens, const Box& frame, int64_t* best)
{
    const Rect* home = screens.empty() ? nullptr : &screens.front();
    *best = 0;
    for (const Rect& screen : screens) {
        const int64_t overlap = OverlapArea(BoxOf(screen), frame);
        if (overlap > *best) {
            *best = overlap;
            home = &screen;
        }
    }
    return home;
}

// A place whose frame lies within the screen as far as its size allows; a
// frame larger than the screen keeps its top left corner (and so its title
// bar) on it.
WindowPlace KeptOn(const Box& screen, WindowPlace place, const FrameMargins& frame = {})
{
    place.x = Within(place.x, screen.left + frame.left, screen.right - frame.right - place.width);
    place.y = Within(place.y, screen.top + frame.top, screen.bottom - frame.bottom - place.height);
    return place;
}

// How far apart two boxes are (0 when they touch or overlap), squared.
int64_t DistanceSquared(const Box& a, const Box& b)
{
    const int64_t dx = std::max<int64_t>({0, int64_t(a.left) - b.right, int64_t(b.left) - a.right});
    const int64_t dy = std::max<int64_t>({0, int64_t(a.top) - b.bottom, int64_t(b.top) - a.bottom});
    return dx * dx + dy * dy;
}

} // namespace

Box FrameOf(const WindowPlace& place, const FrameMargins& frame)
{
    return Box{place.x - frame.left, place.y - frame.top, place.x + place.width + frame.right,
        place.y + place.height + frame.bottom};
}

WindowPlace KeptOnScreen(const Box& screen, const WindowPlace& place, const FrameMargins& frame)
{
    return KeptOn(screen, place, frame);
}

ContentSize FitPreview(const Box& screen, int32_t stage_width, int32_t stage_height, const FrameMargins& frame)
{
    ContentSize size;
    player_movie::FitStage(stage_width, stage_height, Width(screen) - frame.left - frame.right,
        Height(screen) - frame.top - frame.bottom, &size.width, &size.height);
    return size;
}

int64_t OverlapArea(const Box& a, const Box& b)
{
    const int64_t w = int64_t(std::min(a.right, b.right)) - std::max(a.left, b.left);
    const int64_t h = int64_t(std::min(a.bottom, b.bottom)) - std::max(a.top, b.top);
    return (w > 0 && h > 0) ? w * h : 0;
}

Box HomeScreen(const std::vector<Rect>& screens, const WindowPlace& window)
{
    int64_t best = 0;
    const Rect* home = Home(screens, FrameOf(window), &best);
    return home ? BoxOf(*home) : Box{0, 0, 1024, 768};
}

WindowPlace FitOnScreens(
    const std::vector<Rect>& screens, const WindowPlace& stored, int32_t min_width, int32_t min_height)
{
    WindowPlace place = stored;
    int64_t best = 0;
    const Rect* found = Home(screens, FrameOf(place), &best);
    const Box home = found ? BoxOf(*found) : Box{0, 0, 1024, 768};
    const int32_t screen_width = Width(home);
    const int32_t screen_height = Height(home) - kTitleBarHeight;
    const bool too_wide = place.width > screen_width;
    const bool too_tall = place.height > screen_height;
    place.width = std::max(std::min(place.width, screen_width), min_width);
    place.height = std::max(std::min(place.height, screen_height), min_height);
    // Out of reach, or shrunk to its screen: it moves within the screen.
    const WindowPlace kept = KeptOn(home, place);
    if (best == 0 || too_wide || place.width > screen_width)
        place.x = kept.x;
    if (best == 0 || too_tall || place.height > screen_height)
        place.y = kept.y;
    return place;
}

WindowPlace FitOnScreens(const WindowPlace& stored, int32_t min_width, int32_t min_height)
{
    return FitOnScreens(GetScreenRects(), stored, min_width, min_height);
}

PalettePlaces PlacePalettesBeside(const std::vector<Rect>& screens, const WindowPlace& main, int32_t effects_width,
    int32_t effects_height, int32_t properties_width, int32_t properties_height)
{
    const Box screen = HomeScreen(screens, main);
    const int32_t bar = kTitleBarHeight;
    PalettePlaces p;
    p.effects = {0, 0, effects_width, effects_height};
    p.properties = {0, 0, properties_width, properties_height};
    // The column: the properties palette below the effects palette.
    const int32_t column_width = std::max(effects_width, properties_width);
    const int32_t column_height = bar + effects_height + kPaletteGap + bar + properties_height;
    // The row: the properties palette to the effects palette's right.
    const int32_t row_width = effects_width + kPaletteGap + properties_width;
    const int32_t row_height = bar + std::max(effects_height, properties_height);
    const Box main_frame = FrameOf(main);

    // A column at x, its top level with the main window's content and
    // raised as far as needed to end on the screen; a screen too short for
    // the column takes the palettes side by side when it is wide enough.
    auto column_at = [&](int32_t x) {
        int32_t top = std::max(main.y, screen.top + bar);
        if (top - bar + column_height > screen.bottom)
            top = std::max(screen.top + bar, screen.bottom - column_height + bar);
        p.effects.x = x;
        p.effects.y = top;
        p.properties.x = x;
        p.properties.y = top + effects_height + kPaletteGap + bar;
        if (column_height > Height(screen) && x + row_width <= screen.right) {
            p.properties.x = x + effects_width + kPaletteGap;
            p.properties.y = top;
        }
    };

    const int32_t right = main_frame.right + kWindowGap;
    const int32_t below = main_frame.bottom + kWindowGap; // the frames' top
    const int32_t left = main_frame.left - kWindowGap - column_width;
    if (right + column_width <= screen.right) {
        column_at(right);
    } else if (below + row_height <= screen.bottom) {
        const int32_t x = Within(main.x, screen.left, screen.right - row_width);
        p.effects.x = x;
        p.effects.y = below + bar;
        p.properties.x = x + effects_width + kPaletteGap;
        p.properties.y = below + bar;
    } else if (left >= screen.left) {
        column_at(left);
    } else {
        column_at(std::max(screen.left, screen.right - column_width));
    }
    // Whatever the screen's size, both stay within reach on it.
    p.effects = KeptOn(screen, p.effects);
    p.properties = KeptOn(screen, p.properties);
    return p;
}

Point PlacePreview(const std::vector<Rect>& screens, const WindowPlace& main, const Box& text_list,
    const std::vector<Box>& palettes, int32_t width, int32_t height, const FrameMargins& frame_margins)
{
    const Box screen = HomeScreen(screens, main);
    const Box main_frame = FrameOf(main);
    const int32_t frame_width = frame_margins.left + width + frame_margins.right;
    const int32_t frame_height = frame_margins.top + height + frame_margins.bottom;
    std::vector<Box> hidden{text_list};
    hidden.insert(hidden.end(), palettes.begin(), palettes.end());

    // The frame's candidate corners: against the screen's edges and beside
    // every window it should keep clear of.
    std::vector<int32_t> lefts{screen.left, screen.right - frame_width};
    std::vector<int32_t> tops{screen.top, screen.bottom - frame_height};
    for (const Box& b : hidden) {
        lefts.insert(lefts.end(), {b.right + kWindowGap, b.left - kWindowGap - frame_width});
        tops.insert(tops.end(), {b.bottom + kWindowGap, b.top - kWindowGap - frame_height});
    }
    lefts.insert(lefts.end(),
        {main_frame.right + kWindowGap, main_frame.left - kWindowGap - frame_width, main.x - frame_margins.left});
    tops.insert(
        tops.end(), {main_frame.bottom + kWindowGap, main_frame.top - kWindowGap - frame_height, main_frame.top});

    // Least of the text list and the palettes covered, then least of the
    // main window, then nearest to it.
    using Score = std::tuple<int64_t, int64_t, int64_t>;
    Score best{std::numeric_limits<int64_t>::max(), 0, 0};
    Point chosen{main.x, main.y};
    for (int32_t left : lefts) {
        for (int32_t top : tops) {
            const WindowPlace place
                = KeptOn(screen, {left + frame_margins.left, top + frame_margins.top, width, height}, frame_margins);
            const Box frame = FrameOf(place, frame_margins);
            int64_t covered = 0;
            for (const Box& b : hidden)
                covered += OverlapArea(frame, b);
            const Score score{covered, OverlapArea(frame, main_frame), DistanceSquared(frame, main_frame)};
            if (score < best) {
                best = score;
                chosen = Point{place.x, place.y};
            }
        }
    }
    return chosen;
}
