// Every member of the stretch and scale family played in Ruffle at its defaults, one
// item each in one project: once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"
#include "../../support/fx_family_support.h"
#include "effects/stretch/stretch_catalogue.h"

namespace {

using playertest::Picture;

using StretchFamilyPlayer = fxtest::EffectPlayerTest;

TEST_F(StretchFamilyPlayer, EveryMemberComesToRestAsWithNone)
{
    const std::vector<std::string> names = fxtest::FamilyEntryNames(RegisterStretchEffects);
    if (names.empty())
        GTEST_SKIP() << "the family has no members yet";
    std::vector<const char*> list;
    for (const std::string& name : names)
        list.push_back(name.c_str());
    std::uint32_t longest = 0;
    ASSERT_NO_FATAL_FAILURE(fxtest::LongestTextMs(list, "Hip", longest));
    const int wait = static_cast<int>(longest) + 3000;

    const fxtest::CellGrid grid{4, 160, 90};
    const int rows = (static_cast<int>(names.size()) + grid.columns - 1) / grid.columns;
    const int width = grid.columns * grid.cell_width, height = rows * grid.cell_height;
    const std::vector<std::string> fxs = fxtest::NamedFxs(list);
    Picture effects, none;
    BuildAndPlay("effects", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, fxs, false), wait, effects);
    BuildAndPlay("none", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, fxs, true), wait, none);
    fxtest::ExpectCellsAtRestAsWithNone(effects, none, grid, names);
}

} // namespace
