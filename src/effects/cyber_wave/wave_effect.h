#pragma once
// "Wave": each letter swings into its place along a fixed arc, the same
// for every font size: it starts 60 pixels to the left, rises up to 17
// pixels above the line tilting forward, swings down tilting the other way
// and lands upright on the twelfth frame. The arc is written frame by
// frame, so it lasts twelve frames at any frame rate.
#include "animation/speed_clip_effect.h"

class WaveEffect : public fx_class<WaveEffect, SpeedClipEffect> {
public:
    WaveEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 12; }
    std::uint32_t UnitMs() const override { return 1000; }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Wave_FX"; }
};
