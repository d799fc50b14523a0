#pragma once
// "Flow Out": the letter drifts by a pixel offset while it scales and fades.
// One shared exit clip plays it for every unit.
#include "animation/standard_exit_fx.h"

class FlowOutEffect : public standard_exit_fx {
public:
    FlowOutEffect();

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
    std::int32_t flow_x = -50; // pixels
    std::int32_t flow_y = -50; // pixels
    double flow_sx = 3.0;
    double flow_sy = 3.0;

private:
    // The drift in twips.
    std::int32_t EndX() const;
    std::int32_t EndY() const;
};
