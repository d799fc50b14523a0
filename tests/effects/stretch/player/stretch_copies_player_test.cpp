// "Cross" and "Triple Char" played in Ruffle, slowed down so their copies
// of the letter show for seconds: while they show, each is the unit's own
// character, so an item "." holds far less ink than the same effect's item
// "W", which it would not if a copy showed the letter clip's "W".
#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

using StretchCopiesPlayer = fxtest::EffectPlayerTest;

using fxtest::CopyCase;
const CopyCase kCopyCases[] = {
    // F = 72, F1 = F2 = 36: on frame 115 the tall copy has grown to some
    // 1.8 times the size and fades, over the letter at some 1.4 times.
    {"name=\"Cross\" speed=\"6000\"", fxtest::MsOfFrame(115)},
    // U = 73: on frame 60 the ghosts stand some 1.8 and 1.9 times the
    // size behind the letter at 1.7.
    {"name=\"Triple Char\" speed=\"6000\"", fxtest::MsOfFrame(60)},
};
constexpr int kCopyCount = static_cast<int>(std::size(kCopyCases));
constexpr int kCopyCell = 160;
const fxtest::CellGrid kCopyGrid{2 * kCopyCount + 2, kCopyCell, kCopyCell};

TEST_F(StretchCopiesPlayer, EveryCopyShowsItsUnitsCharacter)
{
    // Cell 2k holds effect k with ".", cell 2k + 1 with "W"; the last two
    // cells hold "." and "W" with "[None]".
    const int capture = fxtest::LatestMoment(kCopyCases);
    Picture pic;
    BuildAndPlay("copies", kCopyGrid.columns * kCopyCell, kCopyCell, 24,
        fxtest::CopyItems(kCopyGrid, 70, 60, kCopyCases, capture), capture, pic);
    auto cellInk = [&](int cell) { return kCopyGrid.InkOf(pic, cell, 40); };
    const Ink restDot = cellInk(2 * kCopyCount), restW = cellInk(2 * kCopyCount + 1);
    ASSERT_GT(restDot.count, 10) << Show(restDot);
    ASSERT_GT(restW.count, restDot.count * 5) << Show(restW) << " vs " << Show(restDot);
    const double restShare = static_cast<double>(restDot.count) / restW.count;

    for (int k = 0; k < kCopyCount; ++k) {
        SCOPED_TRACE(kCopyCases[k].fx);
        const Ink dot = cellInk(2 * k), w = cellInk(2 * k + 1);
        // The copies show: they spread the ink of "W".
        EXPECT_TRUE(w.Width() >= restW.Width() + 2 || w.Height() >= restW.Height() + 2)
            << Show(w) << " vs " << Show(restW);
        EXPECT_GT(dot.count, 0);
        ASSERT_GT(w.count, 0);
        // The copies are the unit's letter: "." keeps its small share of "W".
        const double share = static_cast<double>(dot.count) / w.count;
        EXPECT_LT(share, restShare * 2) << Show(dot) << " vs " << Show(w) << "; at rest " << restShare;
    }
}

} // namespace
