// The gradient-disc effects of both families played in Ruffle, one item
// each in a project built by the movie builder. Once every clip has
// stopped, each item shows the same text in the same place as the same
// project built with "[None]": the letters at rest and every glow, line,
// dot and blast gone. Glow Circle and Explode In draw random offsets and
// spots as they play, and still come to the same rest.
#include <algorithm>
#include <string>
#include <vector>

#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::InkIn;
using fxtest::Show;
using playertest::Picture;

namespace {

const char* const kEffects[] = {
    "Glow Circle",
    "Line Drop",
    "Diffuse Light",
    "Diffuse Light 2",
    "Dot Poof",
    "Dots",
    "Dot Trail",
    "Explode In",
};
constexpr int kEffectCount = static_cast<int>(std::size(kEffects));

using Item = fxtest::PlayedItem;
using GradientDiscPlayer = fxtest::EffectPlayerTest;

// Cells wide enough for Explode In's spots and Line Drop's line.
constexpr int kColumns = 4, kCellWidth = 200, kCellHeight = 130;
constexpr int kWidth = kColumns * kCellWidth, kHeight = 2 * kCellHeight;
const std::string kText = "Hip";
const fxtest::CellGrid kGrid{kColumns, kCellWidth, kCellHeight};

std::vector<Item> Items(bool none) { return fxtest::GridItems(kGrid, kText, 70, 45, fxtest::NamedFxs(kEffects), none); }

TEST_F(GradientDiscPlayer, EveryItemComesToRestAsWithNone)
{
    std::uint32_t longest = 0;
    ASSERT_NO_FATAL_FAILURE(fxtest::LongestTextMs(kEffects, kText, longest));
    EXPECT_GE(longest, 4200u); // "Dot Poof": five phases of 0.8 s and two delays of 0.1 s
    const int wait = static_cast<int>(longest) + 3000;

    Picture effects, none;
    BuildAndPlay("effects", kWidth, kHeight, 28, Items(false), wait, effects);
    BuildAndPlay("none", kWidth, kHeight, 28, Items(true), wait, none);

    for (int i = 0; i < kEffectCount; ++i) {
        SCOPED_TRACE(kEffects[i]);
        const int left = kGrid.Left(i), top = kGrid.Top(i);
        // Ink down to a tenth of the text's brightness, so that a disc left
        // behind half faded still counts.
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
