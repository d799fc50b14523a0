#pragma once
// "Pump Stretch": each letter is pumped through four eased moves around its
// place: flung two ems up and to the left, twenty times as wide, twice as
// tall, skewed and faded to 30 %; swung down to one em left and below,
// tilted and opaque; up to one em right and above, twice as wide and faded
// again; and settled upright in its place. The moves take 1, 0.8, 0.6 and
// 0.5 times the speed.
#include "animation/speed_clip_effect.h"

class PumpStretchEffect : public fx_class<PumpStretchEffect, SpeedClipEffect> {
public:
    PumpStretchEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"PumpStretch_FX"; }
};
