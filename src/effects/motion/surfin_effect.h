#pragma once
// "Surfin": the letter rides up and down over its place, swelling to
// twice its size at either end. Its library symbol shares the name format
// of "Flag"'s.
#include "effects/motion/swing_effect.h"

class SurfinEffect : public fx_class<SurfinEffect, SwingEffect> {
public:
    SurfinEffect();
    const FxParamTable* Params() const override;
    const wchar_t* SymbolPrefix() const override { return L"Flag_FX"; }
    std::int32_t y_distance = 0; // pixels

protected:
    swing::Cycle SwingCycle() const override;
};
