// "Triple Zoom" and "X Line" played in Ruffle: caught mid-way at named
// frames and once every line has come to rest, against the same items with
// "[None]". Three-line Triple Zoom items, left and right aligned.
#include <string>
#include <vector>

#include "../../support/fx_whole_lines_player.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

// A left-aligned and a right-aligned three-line "Triple Zoom" (36 frames
// at 12 fps), then "X Line" on one letter (U 24, T 8).
class GraphicBWholeLinesPlayer : public fxtest::WholeLinesPlayerTest {
protected:
    void Play(const std::string& name, bool none, const std::vector<int>& times, const std::vector<Picture*>& pics)
    {
        PlayLines(name, {"name=\"Triple Zoom\"", "name=\"Triple Zoom\"", "name=\"X Line\""}, none, times, pics);
    }
};

TEST_F(GraphicBWholeLinesPlayer, TripleZoomAndXLineMidwayAndAtRest)
{
    // Frame 6: the copies at about half their size; frame 16: X Line's
    // lines cross on its letter, which is only just placed; frame 48:
    // everything at rest.
    Picture none, grown, crossing, rest;
    Play("none", true, {fxtest::MsOfFrame(48)}, {&none});
    Play("effects", false, {fxtest::MsOfFrame(6), fxtest::MsOfFrame(16), fxtest::MsOfFrame(48)},
        {&grown, &crossing, &rest});

    for (int cell : {0, 1}) {
        SCOPED_TRACE(cell == 0 ? "left-aligned" : "right-aligned");
        const Ink want = kGrid.InkOf(none, cell, 24);
        ASSERT_GT(want.count, 600) << Show(want);
        const int want_x = (want.left + want.right) / 2, want_y = (want.top + want.bottom) / 2;
        // Half-grown about the lines' centres: narrower than the text,
        // centred on the same place.
        const Ink half = kGrid.InkOf(grown, cell, 24);
        ASSERT_GT(half.count, 0) << Show(half);
        EXPECT_LT(half.right - half.left, (want.right - want.left) * 3 / 4) << Show(half) << " vs " << Show(want);
        EXPECT_NEAR((half.left + half.right) / 2, want_x, 6) << Show(half) << " vs " << Show(want);
        // At rest: the lines turned by -5 degrees, about as much ink, on
        // the same place. Every line turns about its centre at the first
        // line's height, so the third line, some 60 pixels lower, stands
        // up to 5 pixels aside.
        const Ink got = kGrid.InkOf(rest, cell, 24);
        EXPECT_NEAR(got.count, want.count, want.count / 8) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR((got.left + got.right) / 2, want_x, 6) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR((got.top + got.bottom) / 2, want_y, 3) << Show(got) << " vs " << Show(want);
        const int differ = fxtest::DifferingPixels(
            rest, none, kGrid.Left(cell), kGrid.Top(cell), kGrid.cell_width, kGrid.cell_height, 64);
        EXPECT_GT(differ, want.count / 10) << "the lines rest turned";
    }

    // X Line at frame 16: the two lines, 25 pixels long, lie on each other
    // across the middle of "H", which is placed flat and transparent; at
    // rest the letter stands as with "[None]".
    const Ink want = kGrid.InkOf(none, 2, 24);
    const Ink cross = kGrid.InkOf(crossing, 2, 24);
    ASSERT_GT(cross.count, 0) << Show(cross);
    EXPECT_LT(cross.bottom - cross.top, 6) << Show(cross);
    EXPECT_NEAR(cross.right - cross.left, 25, 3) << Show(cross);
    EXPECT_NEAR((cross.left + cross.right) / 2, (want.left + want.right) / 2, 3) << Show(cross) << " vs " << Show(want);
    EXPECT_GE(cross.top, want.top - 2) << Show(cross) << " vs " << Show(want);
    EXPECT_LE(cross.bottom, want.bottom + 2) << Show(cross) << " vs " << Show(want);
    const Ink done = kGrid.InkOf(rest, 2, 24);
    EXPECT_NEAR(done.count, want.count, want.count / 10) << Show(done) << " vs " << Show(want);
    EXPECT_NEAR(done.left, want.left, 2) << Show(done) << " vs " << Show(want);
    EXPECT_NEAR(done.right, want.right, 2) << Show(done) << " vs " << Show(want);
}

} // namespace
