#pragma once
// "Squeeze": each letter fades in while it is squeezed in turn: from one
// and a half times its size and invisible it is flattened, made narrow and
// tall, then stretched wide, each in a short step of a fifth of the speed
// that gains opacity, and it relaxes to its normal size and full opacity
// over the speed. It never moves.
#include "animation/speed_clip_effect.h"

class SqueezeEffect : public fx_class<SqueezeEffect, SpeedClipEffect> {
public:
    SqueezeEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Squeeze_FX"; }
};
