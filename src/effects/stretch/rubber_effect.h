#pragma once
// "Rubber": each letter stands at rest for the turn delay, is pulled like
// rubber to half its width and ten times its height over the speed, and
// bounces back in height through 0.7, 1.7, 0.8 and 1.2 times to its normal
// size, a fifth of a second a bounce. It never moves or fades.
#include "animation/speed_clip_effect.h"

class RubberEffect : public fx_class<RubberEffect, SpeedClipEffect> {
public:
    std::int32_t rubber_delay = 0; // ms before the pull

    RubberEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Rubber_FX"; }
};
