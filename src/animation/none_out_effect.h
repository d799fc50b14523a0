// The exit effect "[None]": leaves the text in place. The defaults of every
// entry effect install one.
#pragma once

#include "animation/text_fx.h"

class NoneOutEffect : public text_fx {
public:
    NoneOutEffect();

    text_fx* Clone() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override
    {
    }
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override { }
    void SetDefaults() override;
};
