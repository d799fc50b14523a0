#pragma once
// "Fade Out": each unit fades to transparent in place, one colour-transform
// step per frame. The only effect that reports FadesOut, which lets the FLA
// export end the item's keyframe with the item's own frames.
#include "animation/standard_exit_fx.h"

class FadeOutEffect : public standard_exit_fx {
public:
    FadeOutEffect();

    text_fx* Clone() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;
};
