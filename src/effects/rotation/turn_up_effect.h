#pragma once
// "Turn Up": each letter rises from half a font size below its place while
// it turns half a turn from upside down to upright and fades in; it starts
// fast and slows down as it arrives.
#include "animation/speed_clip_effect.h"

class TurnUpEffect : public fx_class<TurnUpEffect, SpeedClipEffect> {
public:
    TurnUpEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"TurnUp_FX"; }
};
