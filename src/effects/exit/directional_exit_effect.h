#pragma once
// "Exit Down", "Exit Left", "Exit Right" and "Exit Up": each unit leaves the
// stage in a straight line, accelerating, and fades on the way when asked.
// The four differ only in where the path ends.
#include "animation/standard_exit_fx.h"

class DirectionalExitEffect : public standard_exit_fx {
public:
    enum Direction { kDown, kLeft, kRight, kUp };

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;
    std::uint8_t fade_away = 1;

protected:
    DirectionalExitEffect(Direction direction, const wchar_t* display_name);

private:
    // The end of a unit's path in item coordinates, for a stage of the size given.
    void EndPoint(
        const PlacedUnit& state, std::int32_t width, std::int32_t height, std::int32_t* x, std::int32_t* y) const;

    Direction direction_;
};

class ExitDownEffect : public DirectionalExitEffect {
public:
    ExitDownEffect()
        : DirectionalExitEffect(kDown, L"Exit Down")
    {
    }
    text_fx* Clone() const override;
};

class ExitLeftEffect : public DirectionalExitEffect {
public:
    ExitLeftEffect()
        : DirectionalExitEffect(kLeft, L"Exit Left")
    {
    }
    text_fx* Clone() const override;
};

class ExitRightEffect : public DirectionalExitEffect {
public:
    ExitRightEffect()
        : DirectionalExitEffect(kRight, L"Exit Right")
    {
    }
    text_fx* Clone() const override;
};

class ExitUpEffect : public DirectionalExitEffect {
public:
    ExitUpEffect()
        : DirectionalExitEffect(kUp, L"Exit Up")
    {
    }
    text_fx* Clone() const override;
};
