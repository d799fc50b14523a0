/*
 * Sets up an exit effect that works letter by letter with zero delay, and clones it.
 */
#include "animation/none_out_effect.h"

NoneOutEffect::NoneOutEffect()
{
    SetName(L"[None]", true);
    InitDefaults();
}

text_fx* NoneOutEffect::Clone() const
{
    auto* copy = new NoneOutEffect;
    copy->CopyFrom(this);
    return copy;
}

void NoneOutEffect::SetDefaults()
{
    apply = kLetter;
    apply_delay = 0;
}
