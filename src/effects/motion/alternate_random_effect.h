#pragma once
// "Alternate Random": the moves of "Alternate", each letter's clip drawing
// by itself which half it plays when it starts.
#include "effects/motion/alternate_effect.h"

class AlternateRandomEffect : public fx_class<AlternateRandomEffect, AlternateEffect> {
public:
    AlternateRandomEffect();
    const FxParamTable* Params() const override;
    FxUnitExtras UnitExtras(Form form, std::uint32_t index, std::int32_t x) const override;

protected:
    void AddSecondHalfTest(FxActionList& actions) const override;
    std::wstring SecondHalfCondition() const override;
};
