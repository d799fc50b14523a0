// "Jump Fall In", "Leapfrog" and the swinging effects played in Ruffle: once
// every clip has stopped, each item shows its text where the same item with
// "[None]" shows it.
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Show;
using playertest::Picture;

namespace {

// Short speeds and small counts, so the movie is soon at rest.
const char* const kEffects[] = {
    "name=\"Jump Fall In\" speed=\"600\"",
    "name=\"Leapfrog\" speed=\"600\" radius=\"20\"",
    "name=\"Flag\" speed=\"250\" sway_count=\"1\"",
    "name=\"Floater\" speed=\"250\" sway_count=\"2\"",
    "name=\"Surfin\" speed=\"250\" sway_count=\"1\" y_distance=\"10\"",
    "name=\"Sway\" speed=\"250\" sway_count=\"1\"",
};
constexpr int kCount = static_cast<int>(std::size(kEffects));
constexpr int kColumns = 3, kCellWidth = 180, kCellHeight = 110;
const fxtest::CellGrid kGrid{kColumns, kCellWidth, kCellHeight};

std::vector<fxtest::PlayedItem> Items(bool none) { return fxtest::GridItems(kGrid, "Hip", 40, 30, kEffects, none); }

using JumpsSwingsPlayer = fxtest::EffectPlayerTest;

TEST_F(JumpsSwingsPlayer, EveryItemComesToRestAsWithNone)
{
    // The longest item: three letters 0.5 s apart, each "Jump Fall In" at
    // 600 ms taking 3 × 300 + 2 × 600 + 1 ms; then some more.
    const int wait = 2 * 500 + 2101 + 3000;
    const int width = kColumns * kCellWidth, height = 2 * kCellHeight;
    Picture effects, none;
    BuildAndPlay("effects", width, height, 28, Items(false), wait, effects);
    BuildAndPlay("none", width, height, 28, Items(true), wait, none);
    for (int i = 0; i < kCount; ++i) {
        SCOPED_TRACE(kEffects[i]);
        const int left = kGrid.Left(i), top = kGrid.Top(i);
        const Ink want = kGrid.InkOf(none, i, 24);
        const Ink got = kGrid.InkOf(effects, i, 24);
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

} // namespace
