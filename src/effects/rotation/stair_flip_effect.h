#pragma once
// "Stair Flip": each letter tumbles down a staircase of two steps into its
// place. It starts invisible and mirrored left to right, squeezed to a
// quarter of its width, one stair to the right of its place and two above,
// and drops one stair while it unfolds and fades in; then it flips over
// sideways to the left, one stair, and downward, one stair, into its
// place. The drop takes the speed, each half of a flip half of it.
#include "animation/speed_clip_effect.h"

class StairFlipEffect : public fx_class<StairFlipEffect, SpeedClipEffect> {
public:
    std::int32_t stair_size = 50; // pixels; the stairs go the other way below 0

    StairFlipEffect();
    const FxParamTable* Params() const override;
    // The drop and four half-flips of half its frames.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"StairFlip_FX"; }
};
