// "Mirror" played in Ruffle: its reflection is a copy of the unit's own
// character, so an item "." holds far less ink than an item "W", which it
// would not if the reflection showed the letter clip's "W".
#include "../../support/fx_player_support.h"

using fxtest::Ink;
using fxtest::Show;
using playertest::Picture;

namespace {

using GraphicBCopiesPlayer = fxtest::EffectPlayerTest;

using fxtest::CopyCase;
const CopyCase kCopyCases[] = {
    // Complete on its first frame; the reflection stays.
    {"name=\"Mirror\"", 500},
};
constexpr int kCopyCount = static_cast<int>(std::size(kCopyCases));
constexpr int kCopyCell = 160;
const fxtest::CellGrid kCopyGrid{2 * kCopyCount + 2, kCopyCell, kCopyCell};

TEST_F(GraphicBCopiesPlayer, EveryCopyShowsItsUnitsCharacter)
{
    // Cell 2k holds effect k with ".", cell 2k + 1 with "W"; the last two
    // cells hold "." and "W" with "[None]".
    const int capture = fxtest::LatestMoment(kCopyCases);
    Picture pic;
    BuildAndPlay("copies", kCopyGrid.columns * kCopyCell, kCopyCell, 24,
        fxtest::CopyItems(kCopyGrid, 70, 40, kCopyCases, capture), capture, pic);
    auto cellInk = [&](int cell) { return kCopyGrid.InkOf(pic, cell, 40); };
    const Ink restDot = cellInk(2 * kCopyCount), restW = cellInk(2 * kCopyCount + 1);
    ASSERT_GT(restDot.count, 10) << Show(restDot);
    ASSERT_GT(restW.count, restDot.count * 5) << Show(restW) << " vs " << Show(restDot);
    const double restShare = static_cast<double>(restDot.count) / restW.count;

    for (int k = 0; k < kCopyCount; ++k) {
        SCOPED_TRACE(kCopyCases[k].fx);
        const Ink dot = cellInk(2 * k), w = cellInk(2 * k + 1);
        // The copy shows: it spreads the ink of "W".
        EXPECT_TRUE(w.Width() >= restW.Width() + 2 || w.Height() >= restW.Height() + 2)
            << Show(w) << " vs " << Show(restW);
        EXPECT_GT(dot.count, 0);
        ASSERT_GT(w.count, 0);
        // The copy is the unit's letter: "." keeps its small share of "W".
        const double share = static_cast<double>(dot.count) / w.count;
        EXPECT_LT(share, restShare * 2) << Show(dot) << " vs " << Show(w) << "; at rest " << restShare;
    }
}

} // namespace
