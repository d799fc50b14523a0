#pragma once
// "Sway": the letter leans over to the upper right, one em across and
// one up with its y axis slanted, comes back, leans the other way to the
// lower left, and comes back.
#include "effects/motion/swing_effect.h"

class SwayEffect : public fx_class<SwayEffect, SwingEffect> {
public:
    SwayEffect();
    const FxParamTable* Params() const override;
    const wchar_t* SymbolPrefix() const override { return L"Sway_FX"; }

protected:
    swing::Cycle SwingCycle() const override;
};
