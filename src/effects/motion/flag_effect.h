#pragma once
// "Flag": the letter swings out to one side and up, flattening to a
// tenth of its height, back, out to the other side and down, and back,
// like a flag in the wind.
#include "effects/motion/swing_effect.h"

class FlagEffect : public fx_class<FlagEffect, SwingEffect> {
public:
    FlagEffect();
    const FxParamTable* Params() const override;
    const wchar_t* SymbolPrefix() const override { return L"Flag_FX"; }
    std::int32_t x_distance = 0; // pixels
    std::int32_t y_distance = 0;

protected:
    swing::Cycle SwingCycle() const override;
};
