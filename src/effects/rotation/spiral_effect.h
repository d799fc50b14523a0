#pragma once
// "Spiral": each letter travels once around an upright loop seen edge-on:
// it rises, growing flatter and fainter, turns over at the top, comes down
// through its place to as far below it, turns over again at the bottom and
// rises back into its place. It never moves sideways; while it loops it is
// three quarters as wide. The loop has eight legs of the speed each.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class SpiralEffect : public fx_class<SpiralEffect, SpeedClipEffect> {
public:
    // Copied with the effect but neither shown nor saved: every loop rises
    // 50 pixels.
    std::int32_t loop_radius = 50; // pixels

    SpiralEffect();
    const FxParamTable* Params() const override;
    // Eight legs and the two turn-overs.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(8); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Spiral_FX"; }
};
