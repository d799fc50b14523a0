#pragma once
// "Jump Fall In": the letter runs in from one stage width to the left while
// fading in, jumps up and forward tilting 15 degrees, falls into its place,
// springs on down and right while fading out, then reappears at double
// size up and to the left and shrinks into its place.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class JumpFallInEffect : public fx_class<JumpFallInEffect, SpeedClipEffect> {
public:
    // Copied with the effect but neither shown nor saved: every build runs
    // and jumps 50 pixels.
    std::uint32_t run_distance = 0; // pixels
    std::uint32_t jump_height = 0; // pixels

    JumpFallInEffect();
    const FxParamTable* Params() const override;
    // 3h + 2m + 1 for m = F and h = m / 2.
    std::uint32_t UnitFrames() const override;
    // The same sum over milliseconds: one more than the frames' time.
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"JumpFallIn_FX"; }
};
