#pragma once
// An exit effect that shows its own clip: it declares the characters it
// defines per item (the style's letter clip, its tables, its own shapes),
// which are defined once per item in SWF and FLA alike, and every unit's
// object is swapped for an instance of its clip named after the unit.
#include <cstdint>
#include <functional>
#include <vector>

#include "animation/fx_symbols.h"
#include "animation/standard_exit_fx.h"

class ClipExitEffect : public standard_exit_fx {
public:
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;

    // The characters defined per item, in the order their ids are taken;
    // the one kept in effect_clip_id is the clip each unit shows.
    virtual std::vector<FxSymbol> Symbols() = 0;

protected:
    // A track of an exit clip: the character placed as it is (no matrix, no
    // colour transform), written frame for frame as its steps give, its last
    // keyframe one frame long.
    static FxTrack Bare(std::uint16_t character, const wchar_t* name = L"ltr");
    // The clip of an exit whose letter, "ltr", plays one run from rest and
    // is taken away the frame after it.
    FxTable OneRunClip(const FxStep& run) const;
    // The symbols of an exit whose clip is such a run over the unit's
    // frames but one: the style's letter clip, then the clip named so, its
    // run as the form being written gives it (the frames are set here).
    std::vector<FxSymbol> OneRunSymbols(const wchar_t* fla_name, std::function<FxStep(FxForm)> run);
};
