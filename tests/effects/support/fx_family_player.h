#pragma once
// Items played in Ruffle that have come to rest, cell by cell against the
// same items with "[None]": the ink in the same place, as much of it, and as
// bright (no letter left stretched, moved or half transparent).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fx_family_support.h"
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
        // Letters drawn as glyphs rest on their own baseline, a third of a
        // pixel below the letter clip's at 28 points, so more of their
        // smoothed edge pixels differ (see the glyph rest test of the
        // bounce family).
        // An item is named by its effect, or by its element's attributes.
        std::string name = what[i];
        if (const std::size_t at = name.find("name=\""); at != std::string::npos)
            name = name.substr(at + 6, name.find('"', at + 6) - at - 6);
        const text_fx* fx = FindEntry(name);
        const int allowed = fx && fx->uses_letter_clip == 0 ? want.count / 10 : want.count / 20;
        EXPECT_LT(differ, allowed) << differ << " pixels differ";
        long light = 0, light_want = 0;
        for (int y = top; y < top + grid.cell_height; ++y)
            for (int x = left; x < left + grid.cell_width; ++x) {
                light += Level(effects, x, y);
                light_want += Level(none, x, y);
            }
        EXPECT_NEAR(light, light_want, light_want / 20);
    }
}

// Every member of one family played at its defaults, one item each in one
// project: once every clip has stopped, each item shows the same text in the
// same place as the same project built with "[None]". Members whose clips
// play again and again by design (`never_rest`) are left to tests of their
// own.
class FamilyPlayerTest : public EffectPlayerTest {
protected:
    void ExpectEveryMemberAtRestAsWithNone(
        void (*announce)(EffectRegistry&), const std::vector<std::string>& never_rest = {})
    {
        std::vector<std::string> names = FamilyEntryNames(announce);
        std::erase_if(names, [&](const std::string& name) {
            return std::find(never_rest.begin(), never_rest.end(), name) != never_rest.end();
        });
        if (names.empty())
            GTEST_SKIP() << "the family has no members yet";
        std::vector<const char*> list;
        for (const std::string& name : names)
            list.push_back(name.c_str());
        std::uint32_t longest = 0;
        ASSERT_NO_FATAL_FAILURE(LongestTextMs(list, "Hip", longest));
        const int wait = static_cast<int>(longest) + 3000;

        const CellGrid grid{4, 160, 90};
        const int rows = (static_cast<int>(names.size()) + grid.columns - 1) / grid.columns;
        const int width = grid.columns * grid.cell_width, height = rows * grid.cell_height;
        const std::vector<std::string> fxs = NamedFxs(list);
        Picture effects, none;
        BuildAndPlay("effects", width, height, 28, GridItems(grid, "Hip", 30, 20, fxs, false), wait, effects);
        BuildAndPlay("none", width, height, 28, GridItems(grid, "Hip", 30, 20, fxs, true), wait, none);
        ExpectCellsAtRestAsWithNone(effects, none, grid, names);
    }
};

} // namespace fxtest
