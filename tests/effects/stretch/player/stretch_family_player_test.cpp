// Every member of the stretch and scale family played in Ruffle at its defaults, one
// item each in one project: once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
#include "../../support/fx_family_player.h"
#include "effects/stretch/stretch_catalogue.h"

namespace {

using StretchFamilyPlayer = fxtest::FamilyPlayerTest;

TEST_F(StretchFamilyPlayer, EveryMemberComesToRestAsWithNone)
{
    ExpectEveryMemberAtRestAsWithNone(RegisterStretchEffects);
}

} // namespace
