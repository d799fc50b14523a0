// Every member of the second graphic family played in Ruffle at its defaults, one
// item each in one project: once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
#include "../../support/fx_family_player.h"
#include "effects/graphic_b/graphic_b_catalogue.h"

namespace {

using GraphicBFamilyPlayer = fxtest::FamilyPlayerTest;

TEST_F(GraphicBFamilyPlayer, EveryMemberComesToRestAsWithNone)
{
    // "Strobe 2" pulses for as long as its item is shown; it has a test of its own.
    ExpectEveryMemberAtRestAsWithNone(RegisterGraphicBEffects, {"Strobe 2"});
}

} // namespace
