#pragma once
// "Spin Away" and "Spin Out": each unit turns a whole number of times while
// it fades out; "Spin Away" also shrinks it to nothing on its way to a fixed
// point. The frames are computed here, one matrix a frame, rather than by
// the base tween.
#include "animation/unit_exit_effect.h"

class SpinExitEffect : public UnitExitEffect {
public:
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;

    std::int32_t rotate_count = 1;
    std::uint8_t rotate_cw = 1;
    std::int32_t end_x = 100; // pixels, "Spin Away" only
    std::int32_t end_y = -100; // pixels, "Spin Away" only
    std::int32_t speed = 2000;

protected:
    SpinExitEffect(bool travels, const wchar_t* display_name);
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;

private:
    bool travels_;
};

class SpinAwayEffect : public exit_fx_class<SpinAwayEffect, SpinExitEffect> {
public:
    SpinAwayEffect()
        : exit_fx_class(true, L"Spin Away")
    {
    }
};

class SpinOutEffect : public exit_fx_class<SpinOutEffect, SpinExitEffect> {
public:
    SpinOutEffect()
        : exit_fx_class(false, L"Spin Out")
    {
    }
};
