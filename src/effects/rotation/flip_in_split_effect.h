#pragma once
// "Flip In Split": each letter flies in from one and a half font sizes
// below and to the left of its place, turning almost a full turn clockwise
// and fading in; as it lands two copies split off at 80 % opacity, one up
// to the right growing to four times its size, the other up to the left
// shrinking to half, both fading out; the letter stays. The fly-in takes
// half the time, the split the rest.
#include "animation/speed_clip_effect.h"

class FlipInSplitEffect : public fx_class<FlipInSplitEffect, SpeedClipEffect> {
public:
    FlipInSplitEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"FlipInSplit_FX"; }
};
