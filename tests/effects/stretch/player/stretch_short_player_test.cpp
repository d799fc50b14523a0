// The stretch family at its shortest speeds played in Ruffle, one item
// each in one project: where runs have no frames the letters still come to
// rest as with "[None]", none left stretched, moved or transparent.
#include <string>
#include <vector>

#include "../../support/fx_family_player.h"

namespace {

using playertest::Picture;

// U = 0 and U = 1 at 12 fps for each member, and the speeds where only
// some runs have frames.
const char* const kShort[] = {
    "name=\"Big Hop In\" speed=\"0\"",
    "name=\"Big Hop In\" speed=\"83\"",
    "name=\"Blow In\" speed=\"0\"",
    "name=\"Blow In\" speed=\"83\"",
    "name=\"Blow In Bounce\" speed=\"0\"",
    "name=\"Blow In Bounce\" speed=\"83\"",
    "name=\"Diagonal Stretch\" speed=\"0\"",
    "name=\"Diagonal Stretch\" speed=\"83\"",
    "name=\"Elastic\" speed=\"0\"",
    "name=\"Elastic\" speed=\"83\"",
    "name=\"Elastic\" speed=\"167\"",
    "name=\"Funnel Down\" speed=\"0\"",
    "name=\"Funnel Down\" speed=\"83\"",
    "name=\"Funnel Up\" speed=\"0\"",
    "name=\"Funnel Up\" speed=\"83\"",
    "name=\"Funnel Left\" speed=\"0\"",
    "name=\"Funnel Left\" speed=\"83\"",
    "name=\"Funnel Right\" speed=\"0\"",
    "name=\"Funnel Right\" speed=\"83\"",
    "name=\"Hyper Stretch\" speed=\"0\"",
    "name=\"Hyper Stretch\" speed=\"83\"",
    "name=\"Low Scale\" speed=\"0\"",
    "name=\"Low Scale\" speed=\"83\"",
    "name=\"Pull Back\" speed=\"0\"",
    "name=\"Pull Back\" speed=\"83\"",
    "name=\"Pull Back\" speed=\"167\"",
    "name=\"Frequency\" speed=\"0\"",
    "name=\"Pulled Left\" speed=\"0\"",
    "name=\"Pulled Right\" speed=\"0\"",
    "name=\"Pump Stretch\" speed=\"0\"",
    "name=\"Pump Stretch\" speed=\"83\"",
    "name=\"Rubber\" speed=\"0\"",
    "name=\"Scale In\" speed=\"0\"",
    "name=\"Zoom Flash\" speed=\"0\"",
    "name=\"Zoom Flash\" speed=\"40\"",
    "name=\"Stretch Step\" speed=\"0\"",
    "name=\"Stretch Step 2\" speed=\"0\"",
    "name=\"Squeeze\" speed=\"0\"",
    "name=\"Squeeze\" speed=\"333\"",
    "name=\"Tilted Stretch\" speed=\"0\"",
    "name=\"Tilted Stretch\" speed=\"167\"",
    "name=\"Uncompress\" speed=\"0\"",
    "name=\"Cross\" speed=\"0\"",
    "name=\"Cross\" speed=\"83\"",
    "name=\"Triple Char\" speed=\"0\"",
    "name=\"Slide Up\" fade_speed=\"0\"",
    "name=\"Splash In\" speed=\"0\"",
};

using StretchShortPlayer = fxtest::EffectPlayerTest;

TEST_F(StretchShortPlayer, ShortSpeedsComeToRestAsWithNone)
{
    const fxtest::CellGrid grid{4, 160, 90};
    const int count = static_cast<int>(std::size(kShort));
    const int rows = (count + grid.columns - 1) / grid.columns;
    const int width = grid.columns * grid.cell_width, height = rows * grid.cell_height;
    // Every letter has stopped within two seconds ("Rubber" still waits
    // for its turn delay and bounces at speed 0).
    constexpr int kWait = 3000;
    Picture effects, none;
    BuildAndPlay("short", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, false), kWait, effects);
    BuildAndPlay("none", width, height, 28, fxtest::GridItems(grid, "Hip", 30, 20, kShort, true), kWait, none);
    fxtest::ExpectCellsAtRestAsWithNone(
        effects, none, grid, std::vector<std::string>(std::begin(kShort), std::end(kShort)));
}

} // namespace
