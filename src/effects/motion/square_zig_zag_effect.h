#pragma once
// "Square Zig Zag": each letter circles its place once, clockwise along the
// eight directions of a square, zigzagging on each between a near point
// (half the distance out, three quarters of its size, nearly opaque) and a
// far point (the whole distance, a quarter of its size, half transparent),
// then moves into its place.
#include "animation/speed_clip_effect.h"

class SquareZigZagEffect : public fx_class<SquareZigZagEffect, SpeedClipEffect> {
public:
    std::int32_t distance = 0; // pixels

    SquareZigZagEffect();
    const FxParamTable* Params() const override;
    // Sixteen legs of the speed each.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(16); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"SquareZigZag_FX"; }
};
