// The second graphic family at its shortest speeds played in Ruffle, one
// item each in one project: where runs have no frames the letters still
// come to rest as with "[None]", no decoration left over them.
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"

namespace {

using playertest::Picture;

// n = 0 and n = 1 at 12 fps; X Line's U = 2, where its letter has no
// frames to grow in.
const char* const kShort[] = {
    "name=\"Turning Squares\" fade_speed=\"0\"",
    "name=\"Turning Squares\" fade_speed=\"83\"",
    "name=\"Rainbow\" speed=\"0\"",
    "name=\"Rainbow\" speed=\"83\"",
    "name=\"Rainbow Random\" speed=\"0\"",
    "name=\"Rainbow Random\" speed=\"83\"",
    "name=\"Typewrite\" apply_delay=\"0\"",
    "name=\"Typewrite\" apply_delay=\"83\"",
    "name=\"X Line\" speed=\"167\"",
};

using GraphicBShortPlayer = fxtest::EffectPlayerTest;

TEST_F(GraphicBShortPlayer, ShortSpeedsComeToRestAsWithNone)
{
    const fxtest::CellGrid grid{4, 160, 90};
    const int count = static_cast<int>(std::size(kShort));
    const int rows = (count + grid.columns - 1) / grid.columns;
    const int width = grid.columns * grid.cell_width, height = rows * grid.cell_height;
    // Every letter has stopped within two seconds.
    constexpr int kWait = 3000;
    Picture effects, none;
    BuildAndPlay("short", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, false), kWait, effects);
    BuildAndPlay("none", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, true), kWait, none);
    fxtest::ExpectCellsAtRestAsWithNone(
        effects, none, grid, std::vector<std::string>(std::begin(kShort), std::end(kShort)));
}

} // namespace
