#pragma once
// "Flow In": the unit starts at an offset from its place, scaled up and
// transparent, and in one straight tween moves to its place, shrinks to its
// natural size and becomes opaque. Offset and scale are the user's.
#include "animation/speed_clip_effect.h"

class FlowInEffect : public fx_class<FlowInEffect, SpeedClipEffect> {
public:
    std::int32_t flow_x = 0; // pixels
    std::int32_t flow_y = 0; // pixels
    double flow_sx = 1.0;
    double flow_sy = 1.0;

    FlowInEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"FlowIn_FX"; }
};
