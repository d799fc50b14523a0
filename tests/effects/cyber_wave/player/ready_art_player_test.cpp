// "Lazer Beam", "Cyber Boxes" and "Cyber Columns" played in Ruffle, caught
// mid-way: the beams reach the stage's right edge in the laser's colour,
// and each box stands beside its letter, to the right or to the left, as
// far off as its first step brings it.
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Show;
using playertest::Picture;

namespace {

using Item = fxtest::PlayedItem;
using ReadyArtPlayer = fxtest::EffectPlayerTest;

TEST_F(ReadyArtPlayer, BeamsReachTheRightEdgeInTheLaserColour)
{
    constexpr int kWidth = 400, kHeight = 120;
    // 1 s: F 12; at frame 12 the beams have swept once.
    const std::vector<Item> items = {
        {.text = "o", .x = 40, .y = 40, .fx = "name=\"Lazer Beam\" speed=\"1000\" lazer_color=\"255\""},
    };
    Picture pic;
    BuildAndPlay("lazer", kWidth, kHeight, 24, items, fxtest::MsOfFrame(12), pic);
    int red = 0, other = 0, at_edge = 0, left_of_letter = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const playertest::Rgb c = pic.At(x, y);
            if (c.r > 60 && c.g < 30 && c.b < 30) {
                ++red;
                at_edge += x >= kWidth - 3;
                left_of_letter += x < 30;
            } else if ((c.g > 60 || c.b > 60) && x > 150) {
                // Away from the star, whose own colours show at the letter.
                ++other;
            }
        }
    EXPECT_GT(red, 1000);
    EXPECT_GT(at_edge, 0) << "no beam reaches the right edge";
    EXPECT_EQ(left_of_letter, 0) << "the beams start at the letter";
    EXPECT_LT(other, red / 50);
}

TEST_F(ReadyArtPlayer, BoxesStandBesideTheirLetters)
{
    constexpr int kWidth = 800, kRow = 80;
    // 2.4 s: n 9. At frame 9 the box is fully seen, a third of the way in:
    // 200 pixels from the letter (300 to travel), 133 for the columns'
    // 200; the letters are still unseen.
    const std::vector<Item> items = {
        {.text = "o", .x = 390, .y = 20, .fx = "name=\"Cyber Boxes\" speed=\"2400\""},
        {.text = "o", .x = 390, .y = kRow + 20, .fx = "name=\"Cyber Columns\" speed=\"2400\""},
    };
    Picture pic;
    BuildAndPlay("boxes", kWidth, 2 * kRow, 28, items, fxtest::MsOfFrame(9), pic);
    const struct {
        const char* what;
        int top, offset;
    } rows[] = {{"Cyber Boxes", 0, 200}, {"Cyber Columns", kRow, 133}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const Ink all = InkIn(pic, 0, row.top, kWidth, kRow, 100);
        ASSERT_GT(all.count, 200) << Show(all);
        // One box: on one side only, about that far from the letter's place.
        const int centre = (all.left + all.right) / 2;
        const int letter = 400;
        EXPECT_LT(all.Width(), 60) << Show(all);
        EXPECT_NEAR(std::abs(centre - letter), row.offset, 20) << Show(all);
    }
}

} // namespace
