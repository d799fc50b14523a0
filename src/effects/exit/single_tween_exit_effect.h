#pragma once
// "Fall Away", "Helicopter", "Scale Away", "Slide Away" and "Slide Down":
// each unit leaves in one linear tween from where the entry left it. One
// design; a row of the table in the source gives what differs.
#include "animation/standard_exit_fx.h"

class SingleTweenExitEffect : public standard_exit_fx {
public:
    enum Kind { kFallAway, kHelicopter, kScaleAway, kSlideAway, kSlideDown };

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    void PlaceOutUnitSwf(std::uint32_t index, TextUnit* unit, PlacedUnit* placed, std::uint16_t* id_counter,
        std::uint16_t* movie_depth_counter) override;
    void PlaceOutUnitFla(std::uint32_t index, TextUnit* unit, PlacedUnit* placed) override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;
    double out_stretch = 3.0; // "Slide Away" only

protected:
    SingleTweenExitEffect(Kind kind, const wchar_t* display_name);

private:
    // The tween of a unit from its recorded state.
    TweenRecord Record(const PlacedUnit& state) const;

    Kind kind_;
};

class FallAwayEffect : public SingleTweenExitEffect {
public:
    FallAwayEffect()
        : SingleTweenExitEffect(kFallAway, L"Fall Away")
    {
    }
    text_fx* Clone() const override;
};

class HelicopterEffect : public SingleTweenExitEffect {
public:
    HelicopterEffect()
        : SingleTweenExitEffect(kHelicopter, L"Helicopter")
    {
    }
    text_fx* Clone() const override;
};

class ScaleAwayEffect : public SingleTweenExitEffect {
public:
    ScaleAwayEffect()
        : SingleTweenExitEffect(kScaleAway, L"Scale Away")
    {
    }
    text_fx* Clone() const override;
};

class SlideAwayEffect : public SingleTweenExitEffect {
public:
    SlideAwayEffect()
        : SingleTweenExitEffect(kSlideAway, L"Slide Away")
    {
    }
    text_fx* Clone() const override;
};

class SlideDownEffect : public SingleTweenExitEffect {
public:
    SlideDownEffect()
        : SingleTweenExitEffect(kSlideDown, L"Slide Down")
    {
    }
    text_fx* Clone() const override;
};
