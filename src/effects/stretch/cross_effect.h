#pragma once
// "Cross": two stretched copies of each letter, a tall thin one and a wide
// flat one, fade in while they shrink to a quarter of its size, together
// drawing a cross. Then the flat copy goes, the letter grows out of the
// cross to one and a half times its size while it fades in and settles at
// its normal size, and the tall copy grows with it to three times the size
// and fades out. Nothing moves; all scaling is about the letter's origin.
#include "animation/speed_clip_effect.h"

class CrossEffect : public fx_class<CrossEffect, SpeedClipEffect> {
public:
    CrossEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200>(); }
    // The cross, then the letter: twice the speed in frames.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Cross_FX"; }
};
