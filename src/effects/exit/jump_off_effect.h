#pragma once
// "Jump Off": each unit crouches wide and flat, springs back to shape as it
// rises to the item's origin line, and flies up off the stage while it fades.
#include "animation/standard_exit_fx.h"

class JumpOffEffect : public standard_exit_fx {
public:
    JumpOffEffect();

    text_fx* Clone() const override;
    // Two speeds per unit: the exit pass spaces the units by them.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;

private:
    // Half the line height in twips: the y every unit crouches to.
    std::int32_t CrouchY() const;
};
