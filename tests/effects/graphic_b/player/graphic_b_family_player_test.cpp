// Every member of the second graphic family played in Ruffle at its defaults, one
// item each in one project: once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
// "Mirror" keeps its reflection: its text stands in place as with "[None]"
// and a fainter copy stands below it.
#include <algorithm>

#include "../../support/fx_family_player.h"
#include "effects/graphic_b/graphic_b_catalogue.h"

namespace {

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

using GraphicBFamilyPlayer = fxtest::FamilyPlayerTest;

TEST_F(GraphicBFamilyPlayer, EveryMemberComesToRestAsWithNone)
{
    // "Strobe 2" pulses and "Twitch" jitters for as long as their item is
    // shown, the Psychedelic effects swap copies and "Equalizer" climbs its
    // bars for ever, "Mirror" keeps its reflection and "Triple Zoom" rests
    // turned; they have tests of their own.
    ExpectEveryMemberAtRestAsWithNone(RegisterGraphicBEffects,
        {"Strobe 2", "Mirror", "Twitch", "Psychedelic 1", "Psychedelic 2", "Equalizer", "Triple Zoom"});
}

TEST_F(GraphicBFamilyPlayer, MirrorShowsItsTextAndAFainterFlippedCopyBelow)
{
    // 28 points: the reflection starts one em (28 pixels) below the
    // baseline; a cell tall enough for both.
    const fxtest::CellGrid grid{1, 200, 140};
    const char* const fx[] = {"name=\"Mirror\""};
    // Three letters 200 ms apart, each complete on its first frame.
    constexpr int kWait = 3000;
    Picture mirrored, none;
    BuildAndPlay("mirror", 200, 140, 28, fxtest::GridItems(grid, "Hip", 30, 20, fx, false), kWait, mirrored);
    BuildAndPlay("none", 200, 140, 28, fxtest::GridItems(grid, "Hip", 30, 20, fx, true), kWait, none);
    const Ink want = grid.InkOf(none, 0, 24);
    ASSERT_GT(want.count, 300) << Show(want);
    // The text in place, as with "[None]".
    const int text_height = want.bottom + 1;
    const Ink text = fxtest::InkIn(mirrored, 0, 0, 200, text_height, 24);
    EXPECT_NEAR(text.count, want.count, want.count / 10) << Show(text) << " vs " << Show(want);
    EXPECT_NEAR(text.left, want.left, 2) << Show(text) << " vs " << Show(want);
    EXPECT_NEAR(text.right, want.right, 2) << Show(text) << " vs " << Show(want);
    EXPECT_NEAR(text.top, want.top, 2) << Show(text) << " vs " << Show(want);
    EXPECT_LT(fxtest::DifferingPixels(mirrored, none, 0, 0, 200, text_height, 64), want.count / 20);
    // Below it the copy, as wide and about as large, and fainter.
    const Ink copy = fxtest::InkIn(mirrored, 0, text_height, 200, 140 - text_height, 24);
    EXPECT_GT(copy.count, want.count / 2) << Show(copy) << " vs " << Show(want);
    EXPECT_NEAR(copy.left, want.left, 2) << Show(copy) << " vs " << Show(want);
    EXPECT_NEAR(copy.right, want.right, 2) << Show(copy) << " vs " << Show(want);
    int brightest_text = 0, brightest_copy = 0;
    for (int y = 0; y < 140; ++y)
        for (int x = 0; x < 200; ++x)
            (y < text_height ? brightest_text : brightest_copy)
                = std::max(y < text_height ? brightest_text : brightest_copy, fxtest::Level(mirrored, x, y));
    EXPECT_LT(brightest_copy * 10, brightest_text * 6) << brightest_copy << " vs " << brightest_text;
}

} // namespace
