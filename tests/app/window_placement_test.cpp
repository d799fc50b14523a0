// Where windows open, as pure functions of the screens and the windows'
// places: the palettes of a first start beside the main window, a preview
// window clear of the text list and the palettes, and stored places kept
// within reach.
#include <gtest/gtest.h>

#include <vector>

#include "app/docking_palette.h"
#include "app/window_placement.h"

using namespace toolbox;

namespace {

constexpr int32_t kBar = kTitleBarHeight;

// A screen's usable area as the toolbox keeps it (top, left, bottom, right).
Rect Screen(int16_t left, int16_t top, int16_t width, int16_t height)
{
    return Rect{top, left, int16_t(top + height), int16_t(left + width)};
}

Box BoxOf(const Rect& r) { return Box{r.left, r.top, r.right, r.bottom}; }

bool Inside(const Box& outer, const Box& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right
        && inner.bottom <= outer.bottom;
}

// The default sizes: the effects palette as stored by default, the
// properties palette as its layout makes it.
constexpr int32_t kEffectsW = 300, kEffectsH = 277, kPropertiesW = 300, kPropertiesH = 320;

} // namespace

TEST(WindowPlacementTest, FirstStartPalettesGoRightOfTheMainWindowElseBelowOnItsScreen)
{
    enum class Side { kRight, kBelow, kLeft, kAnywhere };
    struct Case {
        const char* what;
        std::vector<Rect> screens;
        WindowPlace main;
        int32_t effects_w, effects_h, properties_w, properties_h;
        Side side;
        bool clear; // neither palette touches the main window's frame
    } cases[] = {
        {"1400 x 1000, the default place", {Screen(0, 0, 1400, 1000)}, {81, 54, 515, 480}, kEffectsW, kEffectsH,
            kPropertiesW, kPropertiesH, Side::kRight, true},
        {"1024 x 768", {Screen(0, 0, 1024, 768)}, {81, 54, 515, 480}, kEffectsW, kEffectsH, kPropertiesW, kPropertiesH,
            Side::kRight, true},
        {"a panel at the top", {Screen(0, 30, 1400, 970)}, {81, 54, 515, 480}, kEffectsW, kEffectsH, kPropertiesW,
            kPropertiesH, Side::kRight, true},
        {"too narrow at the right: below", {Screen(0, 0, 800, 1200)}, {81, 54, 515, 480}, kEffectsW, kEffectsH,
            kPropertiesW, kPropertiesH, Side::kBelow, true},
        {"a wide main window: below", {Screen(0, 0, 1400, 1000)}, {0, 30, 1200, 500}, kEffectsW, kEffectsH,
            kPropertiesW, kPropertiesH, Side::kBelow, true},
        {"no room right or below: left", {Screen(0, 0, 1400, 800)}, {700, 54, 515, 700}, kEffectsW, kEffectsH,
            kPropertiesW, kPropertiesH, Side::kLeft, true},
        {"a short screen: the palettes side by side", {Screen(0, 0, 1400, 500)}, {0, 30, 515, 440}, kEffectsW,
            kEffectsH, kPropertiesW, kPropertiesH, Side::kRight, true},
        {"the main window on the second screen", {Screen(0, 0, 1024, 768), Screen(1024, 0, 1400, 1000)},
            {1100, 54, 515, 480}, kEffectsW, kEffectsH, kPropertiesW, kPropertiesH, Side::kRight, true},
        {"a screen with room for nothing", {Screen(0, 0, 640, 480)}, {0, 22, 515, 450}, kEffectsW, kEffectsH,
            kPropertiesW, kPropertiesH, Side::kAnywhere, false},
        {"palettes larger than the screen", {Screen(0, 0, 640, 480)}, {0, 22, 515, 450}, 2000, 3000, 900, 700,
            Side::kAnywhere, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PalettePlaces p
            = PlacePalettesBeside(c.screens, c.main, c.effects_w, c.effects_h, c.properties_w, c.properties_h);
        // The sizes are the palettes' own.
        EXPECT_EQ(p.effects.width, c.effects_w);
        EXPECT_EQ(p.effects.height, c.effects_h);
        EXPECT_EQ(p.properties.width, c.properties_w);
        EXPECT_EQ(p.properties.height, c.properties_h);
        const Box screen = HomeScreen(c.screens, c.main);
        const Box main = FrameOf(c.main);
        for (const WindowPlace& palette : {p.effects, p.properties}) {
            const Box frame = FrameOf(palette);
            // On the main window's screen: wholly when it fits, else with
            // its title bar's corner.
            if (palette.width <= screen.right - screen.left && palette.height + kBar <= screen.bottom - screen.top) {
                EXPECT_TRUE(Inside(screen, frame));
            } else {
                EXPECT_TRUE(Inside(screen, Box{frame.left, frame.top, frame.left + 1, frame.top + kBar}));
            }
            if (c.clear) {
                EXPECT_EQ(OverlapArea(frame, main), 0);
            }
            switch (c.side) {
            case Side::kRight: EXPECT_GE(frame.left, main.right + kWindowGap); break;
            case Side::kBelow: EXPECT_GE(frame.top, main.bottom + kWindowGap); break;
            case Side::kLeft: EXPECT_LE(frame.right, main.left - kWindowGap); break;
            case Side::kAnywhere: break;
            }
        }
        if (c.clear) {
            // The two palettes do not cover each other.
            EXPECT_EQ(OverlapArea(FrameOf(p.effects), FrameOf(p.properties)), 0);
        }
    }
}

TEST(WindowPlacementTest, TheDefaultFirstStartPutsThePropertiesBelowTheEffectsLevelWithTheMainWindow)
{
    const PalettePlaces p = PlacePalettesBeside(
        {Screen(0, 0, 1400, 1000)}, {81, 54, 515, 480}, kEffectsW, kEffectsH, kPropertiesW, kPropertiesH);
    EXPECT_EQ(p.effects, (WindowPlace{81 + 515 + kWindowGap, 54, kEffectsW, kEffectsH}));
    // Below the effects palette, farther than docking snaps: a window
    // manager's frames are larger than the toolbox's title bars.
    EXPECT_EQ(p.properties,
        (WindowPlace{81 + 515 + kWindowGap, 54 + kEffectsH + kPaletteGap + kBar, kPropertiesW, kPropertiesH}));
    EXPECT_GT(kPaletteGap, DockingPalette::kSnapDistance);
}

TEST(WindowPlacementTest, APreviewCoversNeitherTheTextListNorAPaletteWhenTheScreenHasRoom)
{
    // The first start's windows: the main window, its text list, the two
    // palettes to its right.
    const WindowPlace main{81, 54, 515, 480};
    const Box list{81 + 14, 54 + 84, 81 + 14 + 403, 54 + 84 + 120};
    const PalettePlaces beside
        = PlacePalettesBeside({Screen(0, 0, 1400, 1000)}, main, kEffectsW, kEffectsH, kPropertiesW, kPropertiesH);
    const std::vector<Box> palettes{FrameOf(beside.effects), FrameOf(beside.properties)};
    struct Case {
        const char* what;
        std::vector<Rect> screens;
        std::vector<Box> palettes;
        int32_t width, height;
        bool room; // the screen holds it clear of the list and the palettes
        bool clear_of_main; // and of the main window too
    } cases[] = {
        {"a small movie on a large screen", {Screen(0, 0, 1400, 1000)}, palettes, 320, 240, true, true},
        {"the default stage", {Screen(0, 0, 1400, 1000)}, palettes, 550, 400, true, true},
        {"no palettes open", {Screen(0, 0, 1400, 1000)}, {}, 550, 400, true, true},
        {"a movie only the main window's lower part leaves room for", {Screen(0, 0, 1000, 800)}, palettes, 500, 400,
            true, false},
        {"a movie as large as the screen", {Screen(0, 0, 1024, 768)}, palettes, 1024, 746, false, false},
        {"a movie larger than the screen", {Screen(0, 0, 1024, 768)}, palettes, 2000, 2000, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Point corner = PlacePreview(c.screens, main, list, c.palettes, c.width, c.height);
        const Box frame = FrameOf({corner.x, corner.y, c.width, c.height});
        const Box screen = BoxOf(c.screens.front());
        // Its title bar on the screen always.
        EXPECT_TRUE(Inside(screen, Box{frame.left, frame.top, frame.left + 1, frame.top + kBar}));
        if (c.room) {
            EXPECT_TRUE(Inside(screen, frame));
            EXPECT_EQ(OverlapArea(frame, list), 0);
            for (const Box& palette : c.palettes)
                EXPECT_EQ(OverlapArea(frame, palette), 0);
        }
        if (c.clear_of_main) {
            EXPECT_EQ(OverlapArea(frame, FrameOf(main)), 0);
        }
    }
}

TEST(WindowPlacementTest, AStoredPlaceIsKeptAndAPlaceOffEveryScreenOrTooLargeIsBroughtOn)
{
    const std::vector<Rect> one{Screen(0, 0, 1024, 768)};
    const std::vector<Rect> two{Screen(0, 0, 1024, 768), Screen(1024, 0, 1024, 768)};
    struct Case {
        const char* what;
        std::vector<Rect> screens;
        WindowPlace stored;
        int32_t min_width, min_height;
        WindowPlace expected;
    } cases[] = {
        {"on the screen: as stored", one, {578, 54, 300, 277}, 1, 1, {578, 54, 300, 277}},
        {"partly on the screen: as stored", one, {900, 600, 300, 277}, 1, 1, {900, 600, 300, 277}},
        {"on the second screen: as stored", two, {1500, 100, 300, 277}, 1, 1, {1500, 100, 300, 277}},
        {"right of every screen", one, {5000, 100, 300, 277}, 1, 1, {724, 100, 300, 277}},
        {"below every screen", one, {100, 5000, 300, 277}, 1, 1, {100, 491, 300, 277}},
        {"above and left of every screen", one, {-3000, -3000, 300, 277}, 1, 1, {0, kBar, 300, 277}},
        {"where a screen was", one, {1500, 100, 300, 277}, 1, 1, {724, 100, 300, 277}},
        {"larger than the screen: shrunk onto it", one, {578, 54, 5000, 5000}, 1, 1, {0, kBar, 1024, 768 - kBar}},
        {"larger than the screen and unshrinkable: its corner on it", one, {578, 54, 300, 320}, 2000, 2000,
            {0, kBar, 2000, 2000}},
        {"below the minimum: grown", one, {100, 100, 10, 10}, 300, 320, {100, 100, 300, 320}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FitOnScreens(c.screens, c.stored, c.min_width, c.min_height), c.expected);
    }
}

// A preview whose stage is larger than the screen's usable area opens scaled
// down to it, frame and all (a window manager's frame may be larger than the
// toolbox's title bar), beside the main window and wherever it stood; a
// stage that fits keeps its size.
TEST(WindowPlacementTest, APreviewLargerThanTheScreenIsScaledDownUntilItsWholeFrameIsOnIt)
{
    const WindowPlace main{81, 54, 515, 480};
    const Box list{81 + 14, 54 + 84, 81 + 14 + 403, 54 + 84 + 120};
    const FrameMargins bar{}; // the toolbox's title bar alone
    const FrameMargins managed{1, 29, 1, 6}; // a window manager's frame
    struct Case {
        const char* what;
        Rect screen;
        FrameMargins frame;
        int32_t stage_width, stage_height;
        ContentSize shown;
    } cases[] = {
        {"the default stage", Screen(0, 0, 1400, 1000), bar, 550, 400, {550, 400}},
        {"2000 x 2000 under a panel", Screen(0, 30, 1400, 970), bar, 2000, 2000, {948, 948}},
        {"2000 x 2000 in a managed frame", Screen(0, 0, 1024, 728), managed, 2000, 2000, {693, 693}},
        {"1280 x 720 on a smaller screen", Screen(0, 0, 1024, 768), bar, 1280, 720, {1024, 576}},
        {"1280 x 720 in a managed frame", Screen(0, 0, 1024, 768), managed, 1280, 720, {1022, 574}},
        {"exactly as large as the screen leaves", Screen(0, 0, 1024, 768), bar, 1024, 746, {1024, 746}},
        {"on the second screen", Screen(1024, 0, 800, 600), managed, 2000, 1000, {798, 399}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Box screen = BoxOf(c.screen);
        const ContentSize shown = FitPreview(screen, c.stage_width, c.stage_height, c.frame);
        EXPECT_EQ(shown, c.shown);
        // Beside the main window on its screen.
        const WindowPlace on_main{c.screen.left + main.x, c.screen.top + main.y, main.width, main.height};
        const Box text_list{
            list.left + c.screen.left, list.top + c.screen.top, list.right + c.screen.left, list.bottom + c.screen.top};
        const Point corner = PlacePreview({c.screen}, on_main, text_list, {}, shown.width, shown.height, c.frame);
        EXPECT_TRUE(Inside(screen, FrameOf({corner.x, corner.y, shown.width, shown.height}, c.frame)));
        // Where it stood, at the screen's lower right: moved on, no farther.
        const WindowPlace stood{screen.right - 10, screen.bottom - 10, shown.width, shown.height};
        const WindowPlace kept = KeptOnScreen(screen, stood, c.frame);
        EXPECT_TRUE(Inside(screen, FrameOf(kept, c.frame)));
        EXPECT_EQ(kept.x, screen.right - c.frame.right - shown.width);
        EXPECT_EQ(kept.y, screen.bottom - c.frame.bottom - shown.height);
    }
}
