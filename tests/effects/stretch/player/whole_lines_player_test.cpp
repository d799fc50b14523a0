// "Splash In" and "Slide Up" played in Ruffle: caught mid-way at named
// frames and once every line has come to rest, against the same items with
// "[None]". Three-line Splash In items, left and right aligned.
#include <string>
#include <vector>

#include "../../support/fx_whole_lines_player.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

// A left-aligned and a right-aligned three-line "Splash In" (n 12: faded in
// on 12, splashed on 13, narrowing to 25), then "Slide Up" on one letter
// (n 6).
class StretchWholeLinesPlayer : public fxtest::WholeLinesPlayerTest {
protected:
    void Play(const std::string& name, bool none, const std::vector<int>& times, const std::vector<Picture*>& pics)
    {
        PlayLines(name, {"name=\"Splash In\"", "name=\"Splash In\"", "name=\"Slide Up\""}, none, times, pics);
    }
};

TEST_F(StretchWholeLinesPlayer, SplashInAndSlideUpMidwayAndAtRest)
{
    // Frame 3: "H" half-grown (0.1 + 0.9 x 3 / 6 of its height) and the
    // lines a quarter faded in; frame 12: the lines fully in, in place;
    // frame 19: half-way back from twice their width; frame 40: at rest.
    Picture none, early, faded, narrowing, rest;
    Play("none", true, {fxtest::MsOfFrame(40)}, {&none});
    Play("effects", false, {fxtest::MsOfFrame(3), fxtest::MsOfFrame(12), fxtest::MsOfFrame(19), fxtest::MsOfFrame(40)},
        {&early, &faded, &narrowing, &rest});

    for (int cell : {0, 1}) {
        SCOPED_TRACE(cell == 0 ? "left-aligned" : "right-aligned");
        const Ink want = kGrid.InkOf(none, cell, 24);
        ASSERT_GT(want.count, 600) << Show(want);
        // A quarter of the alpha: the text in place, dim.
        EXPECT_LT(kGrid.InkOf(early, cell, 128).count, want.count / 4);
        // Full alpha on 12, in place.
        const Ink in = kGrid.InkOf(faded, cell, 24);
        EXPECT_NEAR(in.left, want.left, 2) << Show(in) << " vs " << Show(want);
        EXPECT_NEAR(in.right, want.right, 2) << Show(in) << " vs " << Show(want);
        EXPECT_NEAR(in.count, want.count, want.count / 10) << Show(in) << " vs " << Show(want);
        // 1.5 times as wide on 19, about each line's centre.
        const Ink wide = kGrid.InkOf(narrowing, cell, 24);
        const int want_width = want.right - want.left;
        EXPECT_NEAR(wide.right - wide.left, want_width * 3 / 2, want_width / 8) << Show(wide) << " vs " << Show(want);
        EXPECT_NEAR((wide.left + wide.right) / 2, (want.left + want.right) / 2, 4)
            << Show(wide) << " vs " << Show(want);
        EXPECT_NEAR(wide.top, want.top, 2) << Show(wide) << " vs " << Show(want);
    }

    // "H" half its height on 3, on its own bottom edge's side of the line:
    // as wide as at rest, not as tall.
    const Ink letter = kGrid.InkOf(none, 2, 24);
    const Ink growing = kGrid.InkOf(early, 2, 24);
    ASSERT_GT(growing.count, 0) << Show(growing);
    EXPECT_NEAR(growing.left, letter.left, 2) << Show(growing) << " vs " << Show(letter);
    EXPECT_NEAR(growing.right, letter.right, 2) << Show(growing) << " vs " << Show(letter);
    EXPECT_LT(growing.bottom - growing.top, (letter.bottom - letter.top) * 3 / 4)
        << Show(growing) << " vs " << Show(letter);

    // At rest everything stands as with "[None]".
    for (int cell = 0; cell < 3; ++cell) {
        SCOPED_TRACE(cell);
        const Ink want = kGrid.InkOf(none, cell, 24);
        const Ink got = kGrid.InkOf(rest, cell, 24);
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
    }
}

} // namespace
