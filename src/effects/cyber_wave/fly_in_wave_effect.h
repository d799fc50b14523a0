#pragma once
// "Fly In Wave": each letter flies in from the upper left, huge, tilted and
// transparent; it swoops past its place shrinking and turning the other
// way, shrinks to a dot on its place and vanishes, waits, then pops up to
// two and a half times its size and settles. The flight is a fixed 35
// frames at any frame rate and any font size.
#include "animation/speed_clip_effect.h"

class FlyInWaveEffect : public fx_class<FlyInWaveEffect, SpeedClipEffect> {
public:
    // Shown, copied and saved, though the flight does not follow it.
    std::int32_t fade_speed = 0; // ms

    FlyInWaveEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 34; }
    std::uint32_t UnitMs() const override { return 3000; }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"FlyInWave_FX"; }
};
