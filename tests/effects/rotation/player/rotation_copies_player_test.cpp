// "Diamond Twist", "Flip In Split", "Spin Thru", "Stair Flip" and the two
// "Turn In" effects played in Ruffle in projects built by the movie
// builder. Once every clip has stopped, each item shows its text as the
// same item with "[None]" does, at the defaults and at speeds of no frame
// and of one. While the copies of the letter show, they are the unit's own
// character: an item "." then holds far less ink than the same effect's
// item "W", which it would not if a copy showed the letter clip's "W".
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

using CopiesPlayer = fxtest::EffectPlayerTest;

std::vector<std::string> Effects(const std::string& speed)
{
    return {
        "name=\"Diamond Twist\" speed=\"" + speed + "\"",
        "name=\"Flip In Split\" speed=\"" + speed + "\"",
        "name=\"Spin Thru\" speed=\"" + speed + "\"",
        "name=\"Stair Flip\" speed=\"" + speed + "\"",
        "name=\"Turn In From Left\" speed=\"" + speed + "\"",
        "name=\"Turn In From Right\" speed=\"" + speed + "\"",
    };
}

const fxtest::CellGrid kGrid{3, 160, 90};

class CopiesAtRest : public CopiesPlayer {
protected:
    void Compare(const std::string& name, const std::vector<std::string>& fxs, int ms)
    {
        const int rows = (static_cast<int>(fxs.size()) + kGrid.columns - 1) / kGrid.columns;
        const int width = kGrid.columns * kGrid.cell_width, height = rows * kGrid.cell_height;
        Picture effects, none;
        BuildAndPlay(name, width, height, 28, fxtest::GridItems(kGrid, "Hip", 30, 20, fxs, false), ms, effects);
        BuildAndPlay(name + "-none", width, height, 28, fxtest::GridItems(kGrid, "Hip", 30, 20, fxs, true), ms, none);
        fxtest::ExpectCellsAtRestAsWithNone(effects, none, kGrid, fxs);
    }
};

TEST_F(CopiesAtRest, EveryItemComesToRestAsWithNone)
{
    // The longest item: "Diamond Twist" at 1000 ms, three letters 200 ms
    // apart, five legs (5.4 s). Well after, at 8 s.
    std::vector<std::string> fxs = Effects("1000");
    fxs.insert(fxs.begin() + 3, "name=\"Spin Thru\" end_scale=\"0\"");
    Compare("effects", fxs, 8000);
}

TEST_F(CopiesAtRest, ShortSpeedsEndAtRestToo)
{
    // 0 ms: no frame; 83 ms: one frame a phase (the "Turn In" effects and
    // "Stair Flip" then have no frame to turn in).
    Compare("none-frame", Effects("0"), 3000);
    Compare("one-frame", Effects("83"), 3000);
}

// Slowed down so the copies show for seconds, and a moment (ms after the
// item's start) at which they stand apart from the letter.
using fxtest::CopyCase;
const CopyCase kCopyCases[] = {
    // F 36: the letter, mirrored, at the right corner, a font size right
    // of its half-transparent copy.
    {"name=\"Diamond Twist\" speed=\"3000\"", fxtest::MsOfFrame(36)},
    // F 72, F1 36: six of the copies' 35 frames, some 6 pixels out and 1.5
    // times (and half) as large.
    {"name=\"Flip In Split\" speed=\"6000\"", fxtest::MsOfFrame(42)},
    // f 36: eight of the spin's 35 frames, 80° round and nearly twice as large.
    {"name=\"Spin Thru\" speed=\"3000\"", fxtest::MsOfFrame(44)},
};
constexpr int kCopyCount = static_cast<int>(std::size(kCopyCases));
constexpr int kCopyColumns = 4, kCopyCell = 160;
const fxtest::CellGrid kCopyGrid{kCopyColumns, kCopyCell, kCopyCell};

TEST_F(CopiesPlayer, EveryCopyShowsItsUnitsCharacter)
{
    // Cell 2k holds effect k with ".", cell 2k + 1 with "W"; the last two
    // cells hold "." and "W" with "[None]".
    const int capture = fxtest::LatestMoment(kCopyCases);
    Picture pic;
    BuildAndPlay("copies", kCopyColumns * kCopyCell, 2 * kCopyCell, 24,
        fxtest::CopyItems(kCopyGrid, 70, 60, kCopyCases, capture), capture, pic);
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
        ASSERT_GT(w.count, 0);
        const double share = static_cast<double>(dot.count) / w.count;
        EXPECT_LT(share, restShare * 2) << Show(dot) << " vs " << Show(w) << "; at rest " << restShare;
    }
}

} // namespace
