#pragma once
// Effects in which every unit fades in at its place while translucent copies
// of it split away and fade out.
// "Split": two half-transparent copies slide apart, one up and one down.
// "Split Tall" / "Split Wide": one copy grows taller (wider), first to half
// the stretch factor, then to the whole, while it fades out.
#include "animation/speed_clip_effect.h"

class SplitEffect : public fx_class<SplitEffect, SpeedClipEffect> {
public:
    std::int32_t split_distance = 80; // pixels; internal, never saved or shown

    SplitEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Split_FX"; }
};

// "Split Tall" and "Split Wide" share all but the axis they stretch.
class SplitStretchEffect : public SpeedClipEffect {
public:
    double stretch = 1.0;

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    // Both write the symbol format of "Split Tall".
    const wchar_t* SymbolPrefix() const override { return L"SplitTall_FX"; }

protected:
    bool wide_ = false;
};

class SplitTallEffect : public fx_class<SplitTallEffect, SplitStretchEffect> {
public:
    SplitTallEffect();
};

class SplitWideEffect : public fx_class<SplitWideEffect, SplitStretchEffect> {
public:
    SplitWideEffect();
};
