// The bounce and in-place entry effects played in Ruffle, each in a project
// built by the movie builder. Once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
// While the effects run, every copy of a letter they show is the unit's own
// character: an item "." then holds far less ink than the same effect's item
// "W", which it would not if a copy showed the letter clip's initial "W".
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
    "Bounce",
    "Drop",
    "Hard Bounce",
    "Bouncy",
    "Pop Out",
    "Double Bounce",
    "Bounce Stretch",
    "Jiggle",
    "Triangle Bounce",
    "Bounce Split",
    "Blow In Out",
    "Scramble",
    "Fade In",
    "X Fade In",
    "Blur",
    "Flow In",
    "Pulse",
    "Pulse Out",
    "Zoom In",
    "Split",
    "Split Tall",
    "Split Wide",
    "Vibe",
    "Vibrations",
    "Triple Mirror",
};
constexpr int kEffectCount = static_cast<int>(std::size(kEffects));

using Item = fxtest::PlayedItem;

using BouncePlayer = fxtest::EffectPlayerTest;

// ---- at rest

constexpr int kColumns = 5, kCellWidth = 160, kCellHeight = 90;
constexpr int kRestWidth = kColumns * kCellWidth, kRestHeight = 5 * kCellHeight;
const std::string kRestText = "Hip"; // distinct letters, one with a descender

const fxtest::CellGrid kRestGrid{kColumns, kCellWidth, kCellHeight};

std::vector<Item> RestItems(bool none)
{
    return fxtest::GridItems(kRestGrid, kRestText, 30, 20, fxtest::NamedFxs(kEffects), none);
}

// Scramble at rest: the fader its clip places itself cannot be removed by
// its script, so it stays, grown, at the few percent of opacity its last
// step gave it, on the random letter it copied first. Which letters, and so
// whether such faint ink reaches past the text's own box, is the player's
// random draw (up to a sixth of the text's brightness has been seen). Its
// cell is measured above that, where a copy left behind half faded still
// counts.
constexpr int kScrambleInk = 64;

TEST_F(BouncePlayer, EveryItemComesToRestAsWithNone)
{
    // The last clip stops when its effect's last unit has played: wait for
    // the longest text, and some more, as Scramble's letters change by the
    // clock rather than by frames.
    std::uint32_t longest = 0;
    ASSERT_NO_FATAL_FAILURE(fxtest::LongestTextMs(kEffects, kRestText, longest));
    EXPECT_GE(longest, 8400u); // "Hard Bounce" alone takes 8.4 s a letter
    const int wait = static_cast<int>(longest) + 4000;

    Picture effects, none;
    BuildAndPlay("effects", kRestWidth, kRestHeight, 28, RestItems(false), wait, effects);
    BuildAndPlay("none", kRestWidth, kRestHeight, 28, RestItems(true), wait, none);

    for (int i = 0; i < kEffectCount; ++i) {
        SCOPED_TRACE(kEffects[i]);
        const int left = kRestGrid.Left(i), top = kRestGrid.Top(i);
        // Ink down to a tenth of the text's brightness, so that a copy left
        // behind half faded still counts.
        const int threshold = std::string(kEffects[i]) == "Scramble" ? kScrambleInk : 24;
        const Ink want = kRestGrid.InkOf(none, i, threshold);
        const Ink got = kRestGrid.InkOf(effects, i, threshold);
        // The reference shows the whole text, within its cell.
        ASSERT_GT(want.count, 300) << Show(want);
        EXPECT_GT(want.Width(), 35) << Show(want);
        EXPECT_GT(want.left, left + 25);
        EXPECT_LT(want.bottom, top + kCellHeight - 5);
        // The same ink, in the same box.
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
        // Pixel by pixel: only the edges of the letters may differ.
        const int differ = fxtest::DifferingPixels(effects, none, left, top, kCellWidth, kCellHeight, 128);
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
    }
}

// ---- copies of the letter, while they show

// The effects that show copies of a letter, slowed down so each copy shows
// for seconds, and a moment (ms after the item's start) at which the copies
// are well apart from the letter or larger than it. The movie runs on the
// page's own clock, so the screenshot falls on that moment; still, each
// moment lies in the middle of a window of three seconds or more.
using fxtest::CopyCase;
const CopyCase kCopyCases[] = {
    {"name=\"X Fade In\" speed=\"6000\"", 2500}, // diagonal ghosts, letter still faint
    {"name=\"Blur\" speed=\"9000\"", 4800}, // a copy on each side
    {"name=\"Pulse Out\" speed=\"6000\"", 3000}, // two copies swelling up and left
    {"name=\"Zoom In\" speed=\"9000\"", 6300}, // a copy growing from the letter
    {"name=\"Split\" speed=\"6000\"", 2000}, // copies above and below
    {"name=\"Split Tall\" speed=\"6000\"", 2800}, // a stretched copy
    {"name=\"Split Wide\" speed=\"6000\"", 2800},
    {"name=\"Vibe\" speed=\"6000\"", 3500}, // copies growing from staggered starts
    {"name=\"Vibrations\" speed=\"6000\"", 5500}, // copies growing in turn
    {"name=\"Triple Mirror\" speed=\"6000\"", 2400}, // copies sliding left and right
    {"name=\"Bounce Split\" drop_speed=\"5000\" drop_distance=\"40\"", 7200}, // a copy leaping up
    {"name=\"Blow In Out\" blow_speed=\"6000\"", 4000}, // a copy blown in
};
constexpr int kCopyCount = static_cast<int>(std::size(kCopyCases));
constexpr int kCopyColumns = 7, kCopyCell = 160;
constexpr int kCopyWidth = kCopyColumns * kCopyCell, kCopyHeight = 4 * kCopyCell;
const fxtest::CellGrid kCopyGrid{kCopyColumns, kCopyCell, kCopyCell};

TEST_F(BouncePlayer, EveryCopyShowsItsUnitsCharacter)
{
    // Cell 2k holds effect k with ".", cell 2k + 1 with "W"; the last two
    // cells hold "." and "W" with "[None]". Each item starts so that its
    // chosen moment falls on the screenshot.
    const int capture = fxtest::LatestMoment(kCopyCases);
    Picture pic;
    BuildAndPlay(
        "copies", kCopyWidth, kCopyHeight, 24, fxtest::CopyItems(kCopyGrid, 70, 50, kCopyCases, capture), capture, pic);
    // Faint copies count too.
    auto cellInk = [&](int cell) { return kCopyGrid.InkOf(pic, cell, 40); };
    const Ink restDot = cellInk(2 * kCopyCount), restW = cellInk(2 * kCopyCount + 1);
    ASSERT_GT(restDot.count, 10) << Show(restDot);
    ASSERT_GT(restW.count, restDot.count * 5) << Show(restW) << " vs " << Show(restDot);
    const double restShare = static_cast<double>(restDot.count) / restW.count;

    for (int k = 0; k < kCopyCount; ++k) {
        SCOPED_TRACE(kCopyCases[k].fx);
        const Ink dot = cellInk(2 * k), w = cellInk(2 * k + 1);
        // The copies show: beside "W" at rest they spread its ink further,
        // or there is more of it.
        EXPECT_TRUE(
            w.Width() >= restW.Width() + 2 || w.Height() >= restW.Height() + 2 || w.count * 4 >= restW.count * 5)
            << Show(w) << " vs " << Show(restW);
        // The "." item shows, and all ink of a cell lies within it: none
        // comes from a neighbour.
        EXPECT_GT(dot.count, 0);
        for (const Ink& ink : {dot, w}) {
            if (ink.count == 0)
                continue;
            const int left = ink.left % kCopyCell, top = ink.top % kCopyCell;
            EXPECT_TRUE(left > 0 && top > 0 && left + ink.Width() < kCopyCell && top + ink.Height() < kCopyCell)
                << Show(ink);
        }
        // The copies are the unit's letter: "." keeps its small share of
        // "W". One copy showing "W" in the "." item would add a share of
        // "W" several times larger than the dot's own.
        if (w.count == 0)
            continue;
        const double share = static_cast<double>(dot.count) / w.count;
        EXPECT_LT(share, restShare * 2) << Show(dot) << " vs " << Show(w) << "; at rest " << restShare;
    }
}

} // namespace
