// The effects that show a letter more than once, played in Ruffle in a
// project built by the movie builder. Once every clip has stopped, each
// item shows the same text in the same place as with "[None]" (Lift Shadow
// also its shadow). While the copies show, they are the unit's own
// character: an item "." then holds far less ink than the same effect's
// item "W", which it would not if a copy showed the letter clip's "W".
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
using CopiesPlayer = fxtest::EffectPlayerTest;

// Short speeds; the shadow lies 6 pixels right of the letter and 3 below.
const char* const kRestEffects[] = {
    "name=\"Come Together\" speed=\"300\"",
    "name=\"Come Together Step\" speed=\"300\"",
    "name=\"Zipper\" speed=\"300\"",
    "name=\"Dimension\" speed=\"100\"",
    "name=\"Fall Split Off\" speed=\"300\" distance=\"20\"",
    "name=\"Fall Split Thru\" speed=\"300\" distance=\"20\"",
    "name=\"Multi Fly In\" speed=\"100\"",
    "name=\"Shadow Trail\" speed=\"300\" shadow_x=\"-30\"",
    "name=\"Shadow Trail Scaled\" speed=\"300\" shadow_x=\"-30\"",
    "name=\"Shocked Left\" speed=\"300\"",
    "name=\"Shocked Right\" speed=\"300\"",
    "name=\"Side Split Left\" speed=\"300\" distance=\"20\"",
    "name=\"Side Split Right\" speed=\"0\"",
    "name=\"Sprint From Left\" speed=\"300\" bend_speed=\"100\"",
    "name=\"Sprint From Right\" speed=\"300\" bend_speed=\"0\"",
    "name=\"Sprint To Middle\" speed=\"300\" bend_speed=\"300\"",
    "name=\"Sprint To Middle Hang\" speed=\"0\" bend_speed=\"300\"",
    "name=\"Lift Shadow\" speed=\"300\" shadow_x=\"3\" shadow_y=\"6\" shadow_color=\"16777215\"",
};
constexpr int kRestCount = static_cast<int>(std::size(kRestEffects));
constexpr int kColumns = 6, kCellWidth = 160, kCellHeight = 90;
constexpr int kRestWidth = kColumns * kCellWidth, kRestHeight = 3 * kCellHeight;
const std::string kRestText = "Hip";
const fxtest::CellGrid kRestGrid{kColumns, kCellWidth, kCellHeight};

std::vector<Item> RestItems(bool none) { return fxtest::GridItems(kRestGrid, kRestText, 30, 20, kRestEffects, none); }

TEST_F(CopiesPlayer, EveryItemComesToRestAsWithNone)
{
    // Every effect above ends within three seconds of movie time.
    constexpr int kWait = 6000;
    Picture effects, none;
    BuildAndPlay("effects", kRestWidth, kRestHeight, 28, RestItems(false), kWait, effects);
    BuildAndPlay("none", kRestWidth, kRestHeight, 28, RestItems(true), kWait, none);

    for (int i = 0; i < kRestCount; ++i) {
        SCOPED_TRACE(kRestEffects[i]);
        const int left = kRestGrid.Left(i), top = kRestGrid.Top(i);
        const Ink want = kRestGrid.InkOf(none, i, 24);
        const Ink got = kRestGrid.InkOf(effects, i, 24);
        ASSERT_GT(want.count, 300) << Show(want);
        const bool shadow = i == kRestCount - 1;
        // The shadow widens the box by its offset, right and down.
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right + (shadow ? 6 : 0), 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom + (shadow ? 3 : 0), 2) << Show(got) << " vs " << Show(want);
        if (shadow) {
            EXPECT_GT(got.count, want.count + want.count / 10) << Show(got) << " vs " << Show(want);
            continue;
        }
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        const int differ = fxtest::DifferingPixels(effects, none, left, top, kCellWidth, kCellHeight, 128);
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
    }
}

// Slowed down so each copy shows for seconds, and a moment (ms after the
// item's start) at which the copies stand apart from the letter.
using fxtest::CopyCase;
const CopyCase kCopyCases[] = {
    // Frame 60 of the 72 frames the copies take to meet (6000 ms at 12 fps),
    // easing in: they stand some 30 pixels apart.
    {"name=\"Come Together\" speed=\"6000\"", fxtest::MsOfFrame(60)},
    {"name=\"Come Together Step\" speed=\"6000\"", 2000}, // copies rising on either side
    {"name=\"Zipper\" speed=\"6000\"", 1500}, // halves above and below, to the left
    {"name=\"Lift Shadow\" speed=\"6000\"", 3000}, // the shadow left behind
    {"name=\"Dimension\" speed=\"1500\"", 2250}, // shadows swinging left
    {"name=\"Fall Split Off\" speed=\"6000\" distance=\"40\"", 9000}, // a copy drifting off
    {"name=\"Fall Split Thru\" speed=\"6000\" distance=\"40\"", 9000}, // a copy growing down
    {"name=\"Side Split Left\" speed=\"6000\" distance=\"40\"", 9000}, // copies swinging off
    {"name=\"Multi Fly In\" speed=\"3000\"", 4500}, // the second flight
    {"name=\"Shadow Trail\" speed=\"6000\" shadow_x=\"-40\"", 1500}, // the trail behind
    {"name=\"Shocked Left\" speed=\"3000\"", 3500}, // the first after-shock
    {"name=\"Sprint From Left\" speed=\"3000\" bend_speed=\"3000\"", 4200}, // the trailing copy
};
constexpr int kCopyCount = static_cast<int>(std::size(kCopyCases));
constexpr int kCopyColumns = 7, kCopyCell = 160;
constexpr int kCopyWidth = kCopyColumns * kCopyCell, kCopyHeight = 4 * kCopyCell;
const fxtest::CellGrid kCopyGrid{kCopyColumns, kCopyCell, kCopyCell};

TEST_F(CopiesPlayer, EveryCopyShowsItsUnitsCharacter)
{
    // Cell 2k holds effect k with ".", cell 2k + 1 with "W"; the last two
    // cells hold "." and "W" with "[None]".
    const int capture = fxtest::LatestMoment(kCopyCases);
    Picture pic;
    BuildAndPlay(
        "copies", kCopyWidth, kCopyHeight, 24, fxtest::CopyItems(kCopyGrid, 70, 50, kCopyCases, capture), capture, pic);
    auto cellInk = [&](int cell) { return kCopyGrid.InkOf(pic, cell, 40); };
    const Ink restDot = cellInk(2 * kCopyCount), restW = cellInk(2 * kCopyCount + 1);
    ASSERT_GT(restDot.count, 10) << Show(restDot);
    ASSERT_GT(restW.count, restDot.count * 5) << Show(restW) << " vs " << Show(restDot);
    const double restShare = static_cast<double>(restDot.count) / restW.count;

    for (int k = 0; k < kCopyCount; ++k) {
        SCOPED_TRACE(kCopyCases[k].fx);
        const Ink dot = cellInk(2 * k), w = cellInk(2 * k + 1);
        // The copies show: they spread the ink of "W" or add to it.
        EXPECT_TRUE(
            w.Width() >= restW.Width() + 2 || w.Height() >= restW.Height() + 2 || w.count * 4 >= restW.count * 5)
            << Show(w) << " vs " << Show(restW);
        EXPECT_GT(dot.count, 0);
        // The copies are the unit's letter: "." keeps its small share of "W".
        if (w.count == 0)
            continue;
        const double share = static_cast<double>(dot.count) / w.count;
        EXPECT_LT(share, restShare * 2) << Show(dot) << " vs " << Show(w) << "; at rest " << restShare;
    }
}

} // namespace
