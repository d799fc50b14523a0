#pragma once
// "Bounce": the unit falls from above the stage while fading in, squashes
// flat on landing, then makes two smaller hops, each ending in a squash.
// "Drop": the fall and the first squash alone.
#include "animation/speed_clip_effect.h"

class BounceEffect : public fx_class<BounceEffect, SpeedClipEffect> {
public:
    BounceEffect();
    const FxParamTable* Params() const override { return SpeedParams<1500, 200>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Bounce_FX"; }
};

class DropEffect : public fx_class<DropEffect, SpeedClipEffect> {
public:
    DropEffect();
    const FxParamTable* Params() const override { return SpeedParams<1500, 200>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Drop_FX"; }
};
