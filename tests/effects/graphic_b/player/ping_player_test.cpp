// "Ping" played in Ruffle, caught while its stars are at their largest: a
// star in the ping colour above each letter when every star flashes, and
// with the player's choice either a star above the letter or none, never
// one anywhere else.
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Show;
using playertest::Picture;

namespace {

using Item = fxtest::PlayedItem;
using PingPlayer = fxtest::EffectPlayerTest;

constexpr int kCell = 160;

// The pixels of a box of one colour: its channel strong, the others weak.
Ink ColourIn(const Picture& pic, int x0, int y0, int w, int h, int channel)
{
    Ink ink;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const playertest::Rgb c = pic.At(x, y);
            const int v[] = {c.r, c.g, c.b};
            bool pure = v[channel] > 120;
            for (int k = 0; k < 3; ++k)
                pure = pure && (k == channel || v[k] < 60);
            if (!pure)
                continue;
            ++ink.count;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = std::min(ink.top, y);
            ink.bottom = std::max(ink.bottom, y);
        }
    return ink;
}

TEST_F(PingPlayer, StarsFlashAboveTheLettersInTheirColour)
{
    // 24 points, 500 ms: the star is told to play at frame 6 and is at its
    // largest (one and a half times 24 / 64 of 150 x 162 pixels) six
    // frames later, at frame 13 of the movie.
    const std::vector<Item> items = {
        {.text = "o", .x = 70, .y = 70, .fx = "name=\"Ping\" ping_color=\"255\" random_ping=\"false\""},
        {.text = "o", .x = kCell + 70, .y = 70, .fx = "name=\"Ping\" ping_color=\"65280\" random_ping=\"true\""},
    };
    Picture pic;
    BuildAndPlay("ping", 2 * kCell, kCell, 24, items, fxtest::MsOfFrame(13), pic);

    // Every star flashes: red, centred over the letter, above its middle.
    const Ink red = ColourIn(pic, 0, 0, kCell, kCell, 0);
    EXPECT_GT(red.count, 800) << Show(red);
    const Ink letter = InkIn(pic, 60, 60, 40, 40, 200);
    ASSERT_GT(letter.count, 20) << Show(letter);
    EXPECT_NEAR((red.left + red.right) / 2, (letter.left + letter.right) / 2, 6) << Show(red) << " " << Show(letter);
    EXPECT_LT((red.top + red.bottom) / 2, (letter.top + letter.bottom) / 2) << Show(red) << " " << Show(letter);
    EXPECT_EQ(ColourIn(pic, 0, 0, kCell, kCell, 1).count, 0);

    // The player's choice: a green star over the second letter, or none.
    const Ink green = ColourIn(pic, kCell, 0, kCell, kCell, 1);
    if (green.count > 0) {
        EXPECT_GT(green.count, 800) << Show(green);
        EXPECT_NEAR((green.left + green.right) / 2, kCell + (letter.left + letter.right) / 2, 6) << Show(green);
    }
    EXPECT_EQ(ColourIn(pic, kCell, 0, kCell, kCell, 0).count, 0);
}

} // namespace
