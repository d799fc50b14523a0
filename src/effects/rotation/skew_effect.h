#pragma once
// "Skew": each letter starts invisible as a long thin streak, stretched
// eighty times along its own y axis, which points straight up; the streak
// sweeps half a turn like a clock hand, clockwise or against the clock,
// while it shortens into the letter and the letter fades in. Only the y
// axis turns, so the letter is skewed, not rotated; it ends upright, at its
// size and opaque.
#include "animation/speed_clip_effect.h"

class SkewEffect : public fx_class<SkewEffect, SpeedClipEffect> {
public:
    bool cw = false; // the sweep's direction: clockwise, or against the clock

    SkewEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Skew_FX"; }
};
