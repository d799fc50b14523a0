#pragma once
// Items played in Ruffle that have come to rest, cell by cell against the
// same items with "[None]": the ink in the same place, as much of it, and as
// bright (no letter left stretched, moved or half transparent).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fx_player_support.h"

namespace fxtest {

inline void ExpectCellsAtRestAsWithNone(
    const Picture& effects, const Picture& none, const CellGrid& grid, const std::vector<std::string>& what)
{
    for (std::size_t i = 0; i < what.size(); ++i) {
        SCOPED_TRACE(what[i]);
        const int cell = static_cast<int>(i);
        const Ink want = grid.InkOf(none, cell, 24);
        const Ink got = grid.InkOf(effects, cell, 24);
        ASSERT_GT(want.count, 300) << Show(want);
        EXPECT_NEAR(got.count, want.count, want.count / 10) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.left, want.left, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.right, want.right, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.top, want.top, 2) << Show(got) << " vs " << Show(want);
        EXPECT_NEAR(got.bottom, want.bottom, 2) << Show(got) << " vs " << Show(want);
        const int left = grid.Left(cell), top = grid.Top(cell);
        const int differ = DifferingPixels(effects, none, left, top, grid.cell_width, grid.cell_height, 64);
        EXPECT_LT(differ, want.count / 20) << differ << " pixels differ";
        long light = 0, light_want = 0;
        for (int y = top; y < top + grid.cell_height; ++y)
            for (int x = left; x < left + grid.cell_width; ++x) {
                light += Level(effects, x, y);
                light_want += Level(none, x, y);
            }
        EXPECT_NEAR(light, light_want, light_want / 20);
    }
}

} // namespace fxtest
