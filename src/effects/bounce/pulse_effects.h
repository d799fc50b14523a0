#pragma once
// Effects that animate every unit in place by scaling.
// "Pulse": the unit swells to 150 % while fading to half alpha, then comes
// back.
// "Pulse Out": the unit stays still while two translucent copies swell up
// and to the upper left and come back onto it.
// "Zoom In": the unit grows from 1 % while fading in; from the middle of
// that a copy grows to 400 % while fading out.
#include "animation/speed_clip_effect.h"

class PulseEffect : public fx_class<PulseEffect, SpeedClipEffect> {
public:
    PulseEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 500>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    // The clip swells and shrinks in n / 2 frames each; the FLA symbol
    // gives the shrink the odd frame.
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Pulse_FX"; }
};

class PulseOutEffect : public fx_class<PulseOutEffect, SpeedClipEffect> {
public:
    PulseOutEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 500>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"PulseOut_FX"; }
};

class ZoomInEffect : public fx_class<ZoomInEffect, SpeedClipEffect> {
public:
    ZoomInEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 500>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ZoomIn_FX"; }
};
