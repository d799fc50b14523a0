// Every member of the cyber and wave family played in Ruffle at its defaults, one
// item each in one project: once every clip has stopped, each item shows
// the same text in the same place as the same project built with "[None]".
#include "../../support/fx_family_player.h"
#include "effects/cyber_wave/cyber_wave_catalogue.h"

namespace {

using CyberWaveFamilyPlayer = fxtest::FamilyPlayerTest;

TEST_F(CyberWaveFamilyPlayer, EveryMemberComesToRestAsWithNone)
{
    // "Alpha Wave" pulses for as long as its item is shown; it has a test of its own.
    ExpectEveryMemberAtRestAsWithNone(RegisterCyberWaveEffects, {"Alpha Wave"});
}

} // namespace
