#pragma once
// "Blur Out": each unit smears sideways and fades. An exit clip, built once
// per item, holds three copies of the letter: one drifting right, one left,
// one staying; every unit's object is swapped for an instance of it.
#include "animation/standard_exit_fx.h"

class BlurOutEffect : public standard_exit_fx {
public:
    BlurOutEffect();

    text_fx* Clone() const override;
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;

private:
    // How far the side copies drift, in twips: 1 pixel for small type, else 2.
    std::int32_t Drift() const;
};
