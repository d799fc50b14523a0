#pragma once
// "Kick In": each letter, shown at its place at its size, suddenly balloons
// to six times its width and four times its height while it twists about
// 60 degrees against the clock and fades to a faint 20 %, then settles back
// more slowly to its size, upright and opaque. It never leaves its place.
#include "animation/speed_clip_effect.h"

class KickInEffect : public fx_class<KickInEffect, SpeedClipEffect> {
public:
    KickInEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"KickIn_FX"; }
};
