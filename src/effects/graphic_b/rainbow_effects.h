#pragma once
// "Rainbow": each letter blends in solid colours from its own colour to
// red, yellow, green and blue in turn and back to its own colour, a speed
// each, and stays.
// "Rainbow Random": each letter's clip jumps at random to one of six
// colours, blends to it in the first half of the speed and back to its own
// colour in the second, and stays.
// The letter never moves; only its colour changes, every frame.
#include "animation/speed_clip_effect.h"

class RainbowEffect : public fx_class<RainbowEffect, SpeedClipEffect> {
public:
    RainbowEffect();
    const FxParamTable* Params() const override;
    // Five blends of the speed each.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(5); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Rainbow_FX"; }
};

class RainbowRandomEffect : public fx_class<RainbowRandomEffect, SpeedClipEffect> {
public:
    RainbowRandomEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    // Six sections of U + 1 frames, one per colour, each ending in a Stop,
    // and the random jump into one of them.
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"RainbowRandom_FX"; }
};
