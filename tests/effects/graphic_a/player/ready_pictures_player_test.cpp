// "Ball", "Blast", "Fence" and "Fire" played in Ruffle, each in a project
// built by the movie builder. Once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
// While the pictures show, their tint works: a red ball is red, and a
// black fence is dark where a white one is light.
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Show;
using playertest::Picture;

namespace {

using Item = fxtest::PlayedItem;
using ReadyPicturePlayer = fxtest::EffectPlayerTest;

const char* const kEffects[] = {"Ball", "Blast", "Fence", "Fire"};
constexpr int kCellWidth = 200, kCellHeight = 90;
constexpr int kRestWidth = 2 * kCellWidth, kRestHeight = 2 * kCellHeight;
const fxtest::CellGrid kRestGrid{2, kCellWidth, kCellHeight};

std::vector<Item> RestItems(bool none)
{
    return fxtest::GridItems(kRestGrid, "Hip", 40, 20, fxtest::NamedFxs(kEffects), none);
}

TEST_F(ReadyPicturePlayer, EveryItemComesToRestAsWithNone)
{
    std::uint32_t longest = 0;
    ASSERT_NO_FATAL_FAILURE(fxtest::LongestTextMs(kEffects, "Hip", longest));
    EXPECT_GE(longest, 4400u); // "Fence" gives each letter 4 s, 0.2 s apart
    const int wait = static_cast<int>(longest) + 3000;

    Picture effects, none;
    BuildAndPlay("pictures", kRestWidth, kRestHeight, 28, RestItems(false), wait, effects);
    BuildAndPlay("none", kRestWidth, kRestHeight, 28, RestItems(true), wait, none);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kEffects[i]);
        const int left = kRestGrid.Left(i), top = kRestGrid.Top(i);
        const Ink want = kRestGrid.InkOf(none, i, 24);
        const Ink got = kRestGrid.InkOf(effects, i, 24);
        ASSERT_GT(want.count, 300) << Show(want);
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
        const int differ = fxtest::DifferingPixels(effects, none, left, top, kCellWidth, kCellHeight, 128);
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
    }
}

// Slow effects on one letter each, caught 3 s in: the ball and the fences
// stand at full size then (half of 6 s), the letters beside them are still
// unseen or small.
TEST_F(ReadyPicturePlayer, TintColoursThePicturesWhileTheyShow)
{
    constexpr int kCell = 160;
    const std::vector<Item> items = {
        {.text = "o", .x = 60, .y = 40, .fx = "name=\"Ball\" speed=\"6000\" ball_color=\"255\""},
        {.text = "o", .x = kCell + 60, .y = 40, .fx = "name=\"Fence\" speed=\"6000\" fence_color=\"16777215\""},
        {.text = "o", .x = 2 * kCell + 60, .y = 40, .fx = "name=\"Fence\" speed=\"6000\" fence_color=\"0\""},
    };
    Picture pic;
    BuildAndPlay("tint", 3 * kCell, kCell, 48, items, 3000, pic);

    // The red ball: plenty of red, next to no green or blue.
    int red = 0, other = 0;
    for (int y = 0; y < kCell; ++y)
        for (int x = 0; x < kCell; ++x) {
            const playertest::Rgb c = pic.At(x, y);
            if (c.r > 100 && c.g < 60 && c.b < 60)
                ++red;
            else if (c.g > 100 || c.b > 100)
                ++other;
        }
    EXPECT_GT(red, 500) << other;
    EXPECT_LT(other, red / 10) << red;

    // The white fence adds its light to the letter; the black one adds none.
    const Ink white = InkIn(pic, kCell, 0, kCell, kCell, 60);
    const Ink black = InkIn(pic, 2 * kCell, 0, kCell, kCell, 60);
    EXPECT_GT(white.count, 2 * black.count + 300) << Show(white) << " vs " << Show(black);
}

} // namespace
