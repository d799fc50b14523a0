// "Matrix" played in Ruffle: a low stage and a large size, so that a pass
// takes about a second. While the passes run, code-green characters fall
// over the letters; once they end, the text stands as with "[None]" and no
// code is left on the stage, unless the background columns were told not
// to stop, which still rain long after.
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

using MatrixPlayer = fxtest::EffectPlayerTest;

constexpr int kWidth = 480, kHeight = 160, kSize = 40;
const fxtest::CellGrid kGrid{1, kWidth, kHeight};

// At most four characters a column: a pass takes up to some 13 frames,
// the three passes about three seconds.
std::string Matrix(bool stop)
{
    return std::string("name=\"Matrix\" max_code_length=\"4\" stop_code_strings=\"") + (stop ? "true" : "false") + "\"";
}

// Code-green pixels (green well above red and blue) within a band.
int GreenIn(const Picture& pic, int x0, int x1)
{
    int count = 0;
    for (int y = 0; y < pic.height; ++y)
        for (int x = std::max(0, x0); x < std::min(pic.width, x1); ++x) {
            const auto c = pic.At(x, y);
            if (c.g > 60 && c.r < 40 && c.b < 40)
                ++count;
        }
    return count;
}

TEST_F(MatrixPlayer, CodeFallsOverTheLettersThenTheTextStands)
{
    const std::vector<std::string> fxs = {Matrix(true)};
    const auto items = fxtest::GridItems(kGrid, "Hi", 180, 60, fxs, false);
    // Frame 7: the first pass's lowest characters some 140 pixels below
    // where they started, on the stage above the letters.
    Picture early;
    BuildAndPlay("early", kWidth, kHeight, kSize, items, fxtest::MsOfFrame(7), early);
    Picture none;
    BuildAndPlay("none", kWidth, kHeight, kSize, fxtest::GridItems(kGrid, "Hi", 180, 60, fxs, true), 8000, none);
    const Ink text = kGrid.InkOf(none, 0, 60);
    ASSERT_GT(text.count, 300) << Show(text);
    EXPECT_GT(GreenIn(early, text.left - 10, text.right + 10), 20);

    // Long after the three passes: the letters as with "[None]", no code.
    Picture late;
    BuildAndPlay("late", kWidth, kHeight, kSize, items, 8000, late);
    fxtest::ExpectCellsAtRestAsWithNone(late, none, kGrid, fxs);
    EXPECT_EQ(GreenIn(late, 0, kWidth), 0);
}

TEST_F(MatrixPlayer, BackgroundColumnsTheSwitchLeavesRunningRainOn)
{
    const std::vector<std::string> fxs = {Matrix(false)};
    Picture first;
    BuildAndPlay("rain", kWidth, kHeight, kSize, fxtest::GridItems(kGrid, "Hi", 180, 60, fxs, false), 6000, first);
    // Eleven columns fall at random places and lengths, and now and then
    // all of them are between passes at once: the rain is looked for over
    // two seconds long after the passes, not in one frame.
    std::vector<Picture> late(8);
    std::vector<Picture*> pics;
    std::vector<int> times;
    for (int i = 0; i < 8; ++i) {
        pics.push_back(&late[i]);
        times.push_back(6250 + 250 * i);
    }
    PlayAtMovieTimes("rain.swf", times, kWidth, kHeight, pics);
    int raining = GreenIn(first, 0, kWidth) > 20 ? 1 : 0;
    std::string seen = std::to_string(GreenIn(first, 0, kWidth));
    for (const Picture& pic : late) {
        raining += GreenIn(pic, 0, kWidth) > 20 ? 1 : 0;
        seen += " " + std::to_string(GreenIn(pic, 0, kWidth));
    }
    EXPECT_GE(raining, 5) << "code-green pixels at each time: " << seen;
}

TEST_F(MatrixPlayer, ALetterLandsEvenWhenItsColumnIsGoneFirst)
{
    // One character a column, 48 points on a 160-pixel stage: in the last
    // pass the character goes after three steps of 48 pixels, while the
    // letter needs a fourth to come down the 160; it still rests in place.
    const std::vector<std::string> fxs = {"name=\"Matrix\" max_code_length=\"1\""};
    Picture late, none;
    BuildAndPlay("short", kWidth, kHeight, 48, fxtest::GridItems(kGrid, "Hi", 180, 40, fxs, false), 6000, late);
    BuildAndPlay("short-none", kWidth, kHeight, 48, fxtest::GridItems(kGrid, "Hi", 180, 40, fxs, true), 6000, none);
    fxtest::ExpectCellsAtRestAsWithNone(late, none, kGrid, fxs);
}

} // namespace
