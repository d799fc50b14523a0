#pragma once
// "Line Group": each letter springs up from a tiny, faint dot into a tall
// stretched shape, shrinks back, stretches once more and settles, while
// four soft upright lines of light sweep across it from left to right.
// Each line is a round glow squeezed into a thin, tall streak.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class LineGroupEffect : public fx_class<LineGroupEffect, SpeedClipEffect> {
public:
    std::uint32_t line_color = 0; // 0x00BBGGRR
    std::uint16_t line_id = 0;

    LineGroupEffect();
    const FxParamTable* Params() const override;
    // The first phase takes the speed, the four after it half of it each.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"LineGroup_FX"; }
    FxRadialDisc Line(Form form) const;
};
