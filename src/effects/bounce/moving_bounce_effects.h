#pragma once
// Bounce effects in which the unit travels around its place before it
// settles, growing and turning as it goes.
// "Bounce Stretch": rises from below at half size while fading in, swings
// down and up twice, each time a little larger, then stretches wide and
// slants by one em and snaps back.
// "Jiggle": arrives from one em to the left, tiny and turned, stretches and
// turns the other way, then wobbles three times before it rests.
// "Triangle Bounce": zigzags over a shrinking triangle, half size and half
// alpha at the sides, full size and opaque at the top.
#include "animation/speed_clip_effect.h"

class BounceStretchEffect : public fx_class<BounceStretchEffect, SpeedClipEffect> {
public:
    std::int32_t distance = 0; // pixels

    BounceStretchEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(4); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"BounceStretch_FX"; }
};

class JiggleEffect : public fx_class<JiggleEffect, SpeedClipEffect> {
public:
    JiggleEffect();
    const FxParamTable* Params() const override { return SpeedParams<400, 200>(); }
    std::uint32_t UnitFrames() const override { return 6 * F(); }
    // 4.5 × speed: shorter than the clip's six runs.
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Jiggle_FX"; }
};

class TriangleBounceEffect : public fx_class<TriangleBounceEffect, SpeedClipEffect> {
public:
    TriangleBounceEffect();
    const FxParamTable* Params() const override { return SpeedParams<500, 200>(); }
    std::uint32_t UnitFrames() const override { return 9 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(9); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"TriangleBounce_FX"; }
};
