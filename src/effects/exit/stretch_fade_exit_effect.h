#pragma once
// "Fade Out Tall", "Fade Out Wide" and "Blow Out": each unit fades out where
// it stands while it stretches along one axis or grows to three times its
// size. One design; a row of kStretchFades gives what differs.
#include "animation/standard_exit_fx.h"

class StretchFadeExitEffect : public standard_exit_fx {
public:
    enum Kind { kTall, kWide, kBlow };

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;
    double out_stretch = 3.0; // "Fade Out Tall" and "Fade Out Wide" only

protected:
    StretchFadeExitEffect(Kind kind, const wchar_t* display_name);

private:
    // The scales a unit ends with.
    void EndScales(double* sx, double* sy) const;

    Kind kind_;
};

class FadeOutTallEffect : public StretchFadeExitEffect {
public:
    FadeOutTallEffect()
        : StretchFadeExitEffect(kTall, L"Fade Out Tall")
    {
    }
    text_fx* Clone() const override;
};

class FadeOutWideEffect : public StretchFadeExitEffect {
public:
    FadeOutWideEffect()
        : StretchFadeExitEffect(kWide, L"Fade Out Wide")
    {
    }
    text_fx* Clone() const override;
};

class BlowOutEffect : public StretchFadeExitEffect {
public:
    BlowOutEffect()
        : StretchFadeExitEffect(kBlow, L"Blow Out")
    {
    }
    text_fx* Clone() const override;
};
