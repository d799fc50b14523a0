#pragma once
// "Explode": the letter bursts into pieces. A fragment clip carries the
// letter away along its diagonal, turning, shrinking and fading; the exit
// clip places it and, when it starts, a script duplicates it eight times
// with random turns and sizes.
#include "animation/standard_exit_fx.h"

class DoActionTag;

class ExplodeEffect : public standard_exit_fx {
public:
    ExplodeEffect();

    text_fx* Clone() const override;
    bool DefineSwfSymbols(text_item* item, SwfFileWriter* writer, std::uint16_t* id_counter) override;
    bool DefineFlaSymbols(text_item* item, FlaDocument* document) override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    // The exit clip's program: the copies of the fragment, made when the
    // clip starts.
    static std::unique_ptr<DoActionTag> BurstActions();

    std::uint32_t fragment_clip_id = 0;
    std::int32_t speed = 2000;
};
