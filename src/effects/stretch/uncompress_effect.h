#pragma once
// "Uncompress": each letter narrows from eight times its width to its
// normal width while it fades in, in one even move; its height and place
// never change.
#include "animation/speed_clip_effect.h"

class UncompressEffect : public fx_class<UncompressEffect, SpeedClipEffect> {
public:
    UncompressEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Uncompress_FX"; }
};
