#pragma once
// An exit effect that animates the entry's own units: for each unit it
// gives one track from the unit's recorded state, which goes into the lent
// item sprite at the unit's depth (a fresh copy of the letter is placed
// there first when the entry shows letter clips, and the first run falls in
// that frame) and onto the unit's layer after the unit's hold.
#include <cstdint>

#include "animation/fx_table.h"
#include "animation/standard_exit_fx.h"

class UnitExitEffect : public standard_exit_fx {
public:
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;

protected:
    // The unit's exit from its recorded state: its start (in SWF what the
    // fresh letter is placed in; in FLA the first keyframe's state) and its
    // steps. A remove_frame of 0 or more takes the unit away after its last
    // state; the frames count from where the exit starts.
    virtual FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const = 0;

    // The recorded state as a table state: position, scales and angles.
    static FxState Recorded(const PlacedUnit& state);
    // The recorded position alone.
    static FxState Position(const PlacedUnit& state);
};
