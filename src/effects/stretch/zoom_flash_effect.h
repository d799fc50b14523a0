#pragma once
// "Zoom Flash": each letter zooms down from ten times its size to its
// normal size in thirteen even steps, flashing as it goes: it fades in in
// the first step, then stands at half and full opacity by turns and ends
// opaque. The speed is the length of one step.
#include "animation/speed_clip_effect.h"

class ZoomFlashEffect : public fx_class<ZoomFlashEffect, SpeedClipEffect> {
public:
    ZoomFlashEffect();
    const FxParamTable* Params() const override { return SpeedParams<100, 500, 0>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(13); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ZoomFlash_FX"; }
};
