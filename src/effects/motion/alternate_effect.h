#pragma once
// "Alternate": the letters slide into place while they fade in, the first,
// third, fifth ... from above and the others from below. The clip holds
// both moves one after the other; a value the item hands each letter's
// instance ("altup") picks the half it plays.
#include <string>

#include "animation/speed_clip_effect.h"

class FxActionList;

class AlternateEffect : public fx_class<AlternateEffect, SpeedClipEffect> {
public:
    std::int32_t distance = 100; // pixels above or below the letter's place

    AlternateEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Alternate_FX"; }
    FxUnitExtras UnitExtras(Form form, std::uint32_t index, std::int32_t x) const override;

protected:
    // The test of the clip's first frame that sends it on to the second
    // half: the actions leaving a true value, and the FLA script's condition.
    virtual void AddSecondHalfTest(FxActionList& actions) const;
    virtual std::wstring SecondHalfCondition() const;
    // The rows of both variants: the speed (saved as "speed", or as
    // "fade_speed"), then the distance.
    static const FxParamTable* Rows(bool as_fade_speed);
};
