#pragma once
// "Fall Away", "Helicopter", "Scale Away", "Slide Away" and "Slide Down":
// each unit leaves in one linear tween from where the entry left it. One
// design; a row of the table in the source gives what differs.
#include "animation/unit_exit_effect.h"

class SingleTweenExitEffect : public UnitExitEffect {
public:
    enum Kind { kFallAway, kHelicopter, kScaleAway, kSlideAway, kSlideDown };

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;
    double out_stretch = 3.0; // "Slide Away" only

protected:
    SingleTweenExitEffect(Kind kind, const wchar_t* display_name);
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;

private:
    Kind kind_;
};

class FallAwayEffect : public exit_fx_class<FallAwayEffect, SingleTweenExitEffect> {
public:
    FallAwayEffect()
        : exit_fx_class(kFallAway, L"Fall Away")
    {
    }
};

class HelicopterEffect : public exit_fx_class<HelicopterEffect, SingleTweenExitEffect> {
public:
    HelicopterEffect()
        : exit_fx_class(kHelicopter, L"Helicopter")
    {
    }
};

class ScaleAwayEffect : public exit_fx_class<ScaleAwayEffect, SingleTweenExitEffect> {
public:
    ScaleAwayEffect()
        : exit_fx_class(kScaleAway, L"Scale Away")
    {
    }
};

class SlideAwayEffect : public exit_fx_class<SlideAwayEffect, SingleTweenExitEffect> {
public:
    SlideAwayEffect()
        : exit_fx_class(kSlideAway, L"Slide Away")
    {
    }
};

class SlideDownEffect : public exit_fx_class<SlideDownEffect, SingleTweenExitEffect> {
public:
    SlideDownEffect()
        : exit_fx_class(kSlideDown, L"Slide Down")
    {
    }
};
