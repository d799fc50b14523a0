#pragma once
// "Pull Back": each letter swings in from below right, invisible, stretched
// and skewed; it speeds into its place turning upright and fading in,
// overshoots to the left four times as wide and fading to 40 %, and speeds
// back into its place at its normal size. The three moves take the speed;
// the letter's time is four times as long.
#include "animation/speed_clip_effect.h"

class PullBackEffect : public fx_class<PullBackEffect, SpeedClipEffect> {
public:
    PullBackEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(4); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"PullBack_FX"; }
};
