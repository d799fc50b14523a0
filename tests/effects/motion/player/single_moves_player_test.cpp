// The single moves to the letter's place played in Ruffle, one item each at
// short speeds in one project built by the movie builder. Once every clip
// has stopped, each item shows the same text in the same place as the same
// project built with "[None]".
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Level;
using fxtest::Show;
using playertest::Picture;

namespace {

// Each effect's element, at speeds that keep the movie short.
const char* const kEffects[] = {
    "name=\"From Left\" speed=\"400\"",
    "name=\"From Right\" speed=\"400\"",
    "name=\"From Top\" speed=\"400\"",
    "name=\"From Bottom\" speed=\"400\"",
    "name=\"Bump\" speed=\"300\"",
    "name=\"Come In\" speed=\"400\"",
    "name=\"Mini Drop\" speed=\"200\"",
    "name=\"Stitch\" speed=\"250\"",
    "name=\"Square Zig Zag\" speed=\"100\"",
    "name=\"Up Down\" speed=\"250\" distance=\"20\"",
    "name=\"U Turn\" speed=\"400\"",
    "name=\"Wall Bang\" speed=\"250\"",
};
constexpr int kCount = static_cast<int>(std::size(kEffects));

constexpr int kColumns = 4, kCellWidth = 160, kCellHeight = 90;
// One more cell: an item still on its way when the screenshot is taken.
constexpr int kRows = (kCount + 1 + kColumns - 1) / kColumns;
constexpr int kWidth = kColumns * kCellWidth, kHeight = kRows * kCellHeight;
const std::string kText = "Hip"; // distinct letters, one with a descender
// Every letter has stopped well before: the longest effect takes under
// three seconds for the three letters at these speeds.
constexpr int kWait = 6000;

const fxtest::CellGrid kGrid{kColumns, kCellWidth, kCellHeight};

std::vector<fxtest::PlayedItem> Items(bool none)
{
    std::vector<std::string> fxs(std::begin(kEffects), std::end(kEffects));
    fxs.push_back("name=\"From Left\" speed=\"4000\" apply=\"all\"");
    std::vector<fxtest::PlayedItem> items = fxtest::GridItems(kGrid, kText, 30, 20, fxs, none);
    // Halfway through its four seconds when the screenshot is taken.
    items.back().start_ms = kWait - 2000;
    return items;
}

using SingleMovesPlayer = fxtest::EffectPlayerTest;

TEST_F(SingleMovesPlayer, EveryItemComesToRestAsWithNone)
{
    Picture effects, none;
    BuildAndPlay("effects", kWidth, kHeight, 28, Items(false), kWait, effects);
    BuildAndPlay("none", kWidth, kHeight, 28, Items(true), kWait, none);

    auto cell = [&](const Picture& pic, int i) { return kGrid.InkOf(pic, i, 24); };
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kEffects[i]);
        const int left = kGrid.Left(i), top = kGrid.Top(i);
        const Ink want = cell(none, i);
        const Ink got = cell(effects, i);
        ASSERT_GT(want.count, 300) << Show(want);
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
        // Pixel by pixel: only the edges of the letters may differ, and the
        // letters are as bright: none is left half transparent.
        int differ = 0;
        long light = 0, light_want = 0;
        for (int y = top; y < top + kCellHeight; ++y)
            for (int x = left; x < left + kCellWidth; ++x) {
                differ += std::abs(Level(effects, x, y) - Level(none, x, y)) > 64 ? 1 : 0;
                light += Level(effects, x, y);
                light_want += Level(none, x, y);
            }
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
        EXPECT_NEAR(light, light_want, light_want / 20);
    }
    // Halfway, the text is still a quarter of the stage to the left of its
    // place: its own cell holds little of its ink.
    const Ink moving = cell(effects, kCount), still = cell(none, kCount);
    ASSERT_GT(still.count, 300) << Show(still);
    EXPECT_LT(moving.count, still.count / 2) << Show(moving) << " vs " << Show(still);
}

} // namespace
