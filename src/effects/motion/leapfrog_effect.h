#pragma once
// "Leapfrog": the letter shows up at its place five times too large, turned
// and transparent, shrinks in while turning and fading in, loops once round
// a circle that touches its place while turning a full turn and more, and
// slides from the loop's end back home, upright.
#include <cstdint>
#include <vector>

#include "animation/speed_clip_effect.h"

class LeapfrogEffect : public fx_class<LeapfrogEffect, SpeedClipEffect> {
public:
    std::int32_t radius = 0; // pixels

    // One point of the loop: its position in twips and the letter's turn.
    struct LoopPoint {
        std::int32_t x = 0;
        std::int32_t y = 0;
        double turn = 0;
    };

    LeapfrogEffect();
    const FxParamTable* Params() const override;
    // m + 2h for m = F and h = m / 2, so an odd m loses a frame.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Leapfrog_FX"; }

    // The m points of a loop of radius r twips, one a frame, eased in.
    static std::vector<LoopPoint> Loop(std::int64_t m, std::int32_t r);
};
