#pragma once
// Bounce effects in which the unit bounces by changing its size.
// "Bouncy": shrinks from four times its size while turning opaque, then
// swells and shrinks four more times, each swell smaller.
// "Pop Out": grows from a dot to three times its size while fading in, then
// shrinks to its natural size.
// "Double Bounce": falls from 100 pixels above while shrinking from two and
// a half times its size, hops half as high swelling to twice its size, and
// lands again.
#include "animation/speed_clip_effect.h"

class BouncyEffect : public fx_class<BouncyEffect, SpeedClipEffect> {
public:
    BouncyEffect();
    const FxParamTable* Params() const override { return SpeedParams<800, 200>(); }
    // Both count the last swell once although the clip has it twice.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Bouncy_FX"; }
};

class PopOutEffect : public fx_class<PopOutEffect, SpeedClipEffect> {
public:
    PopOutEffect();
    const FxParamTable* Params() const override { return SpeedParams<1500, 200>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"PopOut_FX"; }
};

class DoubleBounceEffect : public fx_class<DoubleBounceEffect, SpeedClipEffect> {
public:
    std::int32_t bounce_height = 100; // pixels; internal, never saved or shown

    DoubleBounceEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 2 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    // The keyframes of the FLA symbol fall in half the time and rise in the
    // whole, the reverse of the SWF clip; both last as long.
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"DoubleBounce_FX"; }
};
