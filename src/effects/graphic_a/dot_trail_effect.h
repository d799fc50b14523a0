#pragma once
// "Dot Trail": a soft dot glides from the letter's lower right to its
// centre; it and three more burst up, down, left and right while the
// letter fades in, then swing a quarter turn round it and fade.
#include <cstdint>

#include "animation/speed_clip_effect.h"
#include "effects/graphic_a/soft_dots.h"

class DotTrailEffect : public fx_class<DotTrailEffect, SpeedClipEffect> {
public:
    std::uint32_t dot_color = 0xFFFFFFFF; // 0x00BBGGRR
    std::uint16_t dot_id = 0;

    DotTrailEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 3 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(3); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"DotTrail_FX"; }
};
