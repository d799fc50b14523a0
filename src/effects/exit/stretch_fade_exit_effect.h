#pragma once
// "Fade Out Tall", "Fade Out Wide" and "Blow Out": each unit fades out where
// it stands while it stretches along one axis or grows to three times its
// size. One design; what differs is the end scales.
#include "animation/unit_exit_effect.h"

class StretchFadeExitEffect : public UnitExitEffect {
public:
    enum Kind { kTall, kWide, kBlow };

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;
    double out_stretch = 3.0; // "Fade Out Tall" and "Fade Out Wide" only

protected:
    StretchFadeExitEffect(Kind kind, const wchar_t* display_name);
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;

private:
    Kind kind_;
};

class FadeOutTallEffect : public exit_fx_class<FadeOutTallEffect, StretchFadeExitEffect> {
public:
    FadeOutTallEffect()
        : exit_fx_class(kTall, L"Fade Out Tall")
    {
    }
};

class FadeOutWideEffect : public exit_fx_class<FadeOutWideEffect, StretchFadeExitEffect> {
public:
    FadeOutWideEffect()
        : exit_fx_class(kWide, L"Fade Out Wide")
    {
    }
};

class BlowOutEffect : public exit_fx_class<BlowOutEffect, StretchFadeExitEffect> {
public:
    BlowOutEffect()
        : exit_fx_class(kBlow, L"Blow Out")
    {
    }
};
