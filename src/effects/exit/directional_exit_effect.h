#pragma once
// "Exit Down", "Exit Left", "Exit Right" and "Exit Up": each unit leaves the
// stage in a straight line, accelerating, and fades on the way when asked.
// The four differ only in where the path ends.
#include "animation/unit_exit_effect.h"

class DirectionalExitEffect : public UnitExitEffect {
public:
    enum Direction { kDown, kLeft, kRight, kUp };

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;
    std::uint8_t fade_away = 1;

protected:
    DirectionalExitEffect(Direction direction, const wchar_t* display_name);
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;

private:
    Direction direction_;
};

class ExitDownEffect : public exit_fx_class<ExitDownEffect, DirectionalExitEffect> {
public:
    ExitDownEffect()
        : exit_fx_class(kDown, L"Exit Down")
    {
    }
};

class ExitLeftEffect : public exit_fx_class<ExitLeftEffect, DirectionalExitEffect> {
public:
    ExitLeftEffect()
        : exit_fx_class(kLeft, L"Exit Left")
    {
    }
};

class ExitRightEffect : public exit_fx_class<ExitRightEffect, DirectionalExitEffect> {
public:
    ExitRightEffect()
        : exit_fx_class(kRight, L"Exit Right")
    {
    }
};

class ExitUpEffect : public exit_fx_class<ExitUpEffect, DirectionalExitEffect> {
public:
    ExitUpEffect()
        : exit_fx_class(kUp, L"Exit Up")
    {
    }
};
