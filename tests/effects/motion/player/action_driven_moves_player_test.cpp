// The moves driven by frame actions played in Ruffle, each in a project
// built by the movie builder: once every clip has stopped each item shows
// its text where "[None]" shows it; Criss Cross's trailing copies show the
// unit's own character while they fly; Earthquake's letters keep shaking
// within two pixels up and left of their places.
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
using ActionDrivenPlayer = fxtest::EffectPlayerTest;

// ---- at rest

// Earthquake never rests; it has its own check below.
const char* const kResting[]
    = {"Alternate", "Alternate Random", "Collision", "Criss Cross", "From Anywhere", "Unravel"};
constexpr int kResting_count = static_cast<int>(std::size(kResting));
constexpr int kColumns = 3, kCellWidth = 200, kCellHeight = 100;
constexpr int kRestWidth = kColumns * kCellWidth, kRestHeight = 2 * kCellHeight;
const std::string kRestText = "Hip";
const fxtest::CellGrid kRestGrid{kColumns, kCellWidth, kCellHeight};

std::vector<Item> RestItems(bool none)
{
    return fxtest::GridItems(kRestGrid, kRestText, 40, 25, fxtest::NamedFxs(kResting), none);
}

TEST_F(ActionDrivenPlayer, EveryItemComesToRestAsWithNone)
{
    std::uint32_t longest = 0;
    ASSERT_NO_FATAL_FAILURE(fxtest::LongestTextMs(kResting, kRestText, longest));
    EXPECT_GE(longest, 3000u); // Alternate: two delays of 0.5 s and 2 s a letter
    const int wait = static_cast<int>(longest) + 3000;

    Picture effects, none;
    BuildAndPlay("effects", kRestWidth, kRestHeight, 28, RestItems(false), wait, effects);
    BuildAndPlay("none", kRestWidth, kRestHeight, 28, RestItems(true), wait, none);

    for (int i = 0; i < kResting_count; ++i) {
        SCOPED_TRACE(kResting[i]);
        const int left = kRestGrid.Left(i), top = kRestGrid.Top(i);
        const Ink want = kRestGrid.InkOf(none, i, 24);
        const Ink got = kRestGrid.InkOf(effects, i, 24);
        ASSERT_GT(want.count, 300) << Show(want);
        // The same ink in the same box; Collision stops up to 19 twips
        // short of each letter's place, under a pixel.
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
        const int differ = fxtest::DifferingPixels(effects, none, left, top, kCellWidth, kCellHeight, 128);
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
    }
}

// ---- Criss Cross's copies in flight

TEST_F(ActionDrivenPlayer, CrissCrossCopiesShowTheUnitsCharacter)
{
    // "." and "W" slowed to 6 s a letter, caught a third of the way in;
    // then "." and "W" with "[None]". Each cell is wide enough for a flight
    // from any of the four corners.
    constexpr int kCell = 300;
    std::vector<Item> items;
    const char* const fxs[] = {"name=\"Criss Cross\" speed=\"6000\"", "name=\"[None]\""};
    for (const char* fx : fxs)
        for (const char* text : {".", "W"}) {
            const int cell = static_cast<int>(items.size());
            items.push_back({.text = text, .x = cell * kCell + 140, .y = 130, .fx = fx});
        }
    Picture pic;
    BuildAndPlay("criss", 4 * kCell, kCell, 48, items, 2000, pic);
    auto cellInk = [&](int cell) { return InkIn(pic, cell * kCell, 0, kCell, kCell, 40); };
    const Ink dot = cellInk(0), w = cellInk(1), restDot = cellInk(2), restW = cellInk(3);
    ASSERT_GT(restDot.count, 10) << Show(restDot);
    ASSERT_GT(restW.count, restDot.count * 5) << Show(restW) << " vs " << Show(restDot);
    ASSERT_GT(w.count, 0) << "the letter and its copies show";
    ASSERT_GT(dot.count, 0);
    // Still on their way: away from the letter's place.
    EXPECT_TRUE(std::abs(w.left - restW.left) > 5 || std::abs(w.top - restW.top) > 5)
        << Show(w) << " vs " << Show(restW);
    // A copy showing "W" in the "." item would add a share of "W" many
    // times the dot's own.
    const double share = static_cast<double>(dot.count) / w.count;
    const double rest_share = static_cast<double>(restDot.count) / restW.count;
    EXPECT_LT(share, rest_share * 2) << Show(dot) << " vs " << Show(w) << "; at rest " << rest_share;
}

// ---- Earthquake

TEST_F(ActionDrivenPlayer, EarthquakeShakesWithinTwoPixelsUpAndLeft)
{
    // One letter an item, so each letter's box is its own cell's.
    const std::string letters = "HWkM";
    constexpr int kCell = 80;
    auto items = [&](bool none) {
        std::vector<Item> list;
        for (std::size_t i = 0; i < letters.size(); ++i)
            list.push_back({.text = letters.substr(i, 1),
                .x = static_cast<int>(i) * kCell + 25,
                .y = 20,
                .fx = none ? "name=\"[None]\"" : "name=\"Earthquake\""});
        return list;
    };
    const int width = static_cast<int>(letters.size()) * kCell;
    Picture none;
    BuildAndPlay("still", width, kCell, 28, items(true), 1000, none);
    std::vector<Picture> shots(4);
    BuildAndPlay("quake", width, kCell, 28, items(false), 1000, shots[0]);
    for (std::size_t s = 1; s < shots.size(); ++s)
        PlayAtMovieTime("quake.swf", 1000 + 250 * static_cast<int>(s), width, kCell, shots[s]);

    int differing_shots = 0;
    for (std::size_t s = 0; s < shots.size(); ++s) {
        for (std::size_t i = 0; i < letters.size(); ++i) {
            SCOPED_TRACE("shot " + std::to_string(s) + ", letter " + letters.substr(i, 1));
            const int left = static_cast<int>(i) * kCell;
            const Ink still = InkIn(none, left, 0, kCell, kCell, 60);
            const Ink got = InkIn(shots[s], left, 0, kCell, kCell, 60);
            ASSERT_GT(still.count, 50) << Show(still);
            // The letter itself shows, not the letter clip's own text.
            EXPECT_NEAR(got.count, still.count, still.count / 4) << Show(got) << " vs " << Show(still);
            EXPECT_GE(got.left, still.left - 3) << Show(got) << " vs " << Show(still);
            EXPECT_GE(got.top, still.top - 3) << Show(got) << " vs " << Show(still);
            EXPECT_LE(got.right, still.right + 1) << Show(got) << " vs " << Show(still);
            EXPECT_LE(got.bottom, still.bottom + 1) << Show(got) << " vs " << Show(still);
        }
        if (s > 0) {
            const int differ = fxtest::DifferingPixels(shots[s], shots[0], 0, 0, width, kCell, 96);
            differing_shots += differ > 10 ? 1 : 0;
        }
    }
    EXPECT_GE(differing_shots, 1) << "the letters move from shot to shot";
}

} // namespace
