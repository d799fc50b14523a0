#pragma once
// "Explode 2": the letter flies off along one of five fixed paths toward the
// corners and edges of the stage, growing, skewing and fading; a script in
// the exit clip picks the path when the clip starts.
#include "animation/standard_exit_fx.h"

class Explode2Effect : public standard_exit_fx {
public:
    Explode2Effect();

    text_fx* Clone() const override;
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 2000;
};
