#pragma once
// "Floater": the letter bobs one em up while tilting one way, back,
// one em down while tilting the other way, and back.
#include "effects/motion/swing_effect.h"

class FloaterEffect : public fx_class<FloaterEffect, SwingEffect> {
public:
    FloaterEffect();
    const FxParamTable* Params() const override;
    const wchar_t* SymbolPrefix() const override { return L"Floater_FX"; }

protected:
    swing::Cycle SwingCycle() const override;
};
