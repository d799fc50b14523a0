#pragma once
// "Spin Away" and "Spin Out": each unit turns a whole number of times while
// it fades out; "Spin Away" also shrinks it to nothing on its way to a fixed
// point. The frames are computed here, one matrix a frame, rather than by
// the base tween.
#include "animation/standard_exit_fx.h"

class SpinExitEffect : public standard_exit_fx {
public:
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t rotate_count = 1;
    std::uint8_t rotate_cw = 1;
    std::int32_t end_x = 100; // pixels, "Spin Away" only
    std::int32_t end_y = -100; // pixels, "Spin Away" only
    std::int32_t speed = 2000;

protected:
    SpinExitEffect(bool travels, const wchar_t* display_name);

private:
    bool travels_;
};

class SpinAwayEffect : public SpinExitEffect {
public:
    SpinAwayEffect()
        : SpinExitEffect(true, L"Spin Away")
    {
    }
    text_fx* Clone() const override;
};

class SpinOutEffect : public SpinExitEffect {
public:
    SpinOutEffect()
        : SpinExitEffect(false, L"Spin Out")
    {
    }
    text_fx* Clone() const override;
};
