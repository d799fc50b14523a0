#pragma once
// "Skew Off": the letter narrows while its upright axis swings through half
// a turn and stretches tall, and it fades. One shared exit clip plays it for
// every unit.
#include "animation/standard_exit_fx.h"

class SkewOffEffect : public standard_exit_fx {
public:
    SkewOffEffect();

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
    double out_stretch = 80.0;
    bool clockwise = false;
};
