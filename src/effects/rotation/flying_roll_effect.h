#pragma once
// "Flying Roll": each letter fades in while it shrinks from a wide stretch
// to its size, 20 pixels left of and below its place, and waits there at
// 40 % opacity; then it flies off to the lower right, growing to a huge
// slanted shape, straightens into a large upright letter and shrinks back
// into its place, slowing down as it lands.
#include "animation/speed_clip_effect.h"

class FlyingRollEffect : public fx_class<FlyingRollEffect, SpeedClipEffect> {
public:
    FlyingRollEffect();
    const FxParamTable* Params() const override;
    // Phases of h, 2f (the wait), f, h and f frames for f = F and h = f / 2.
    std::uint32_t UnitFrames() const override;
    // The same sum over milliseconds.
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"FlyingRoll_FX"; }
};
