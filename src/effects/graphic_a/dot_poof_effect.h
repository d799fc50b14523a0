#pragma once
// "Dot Poof": four soft dots appear a font size around the letter, swing a
// quarter turn, fall in, bounce out, fall in growing and vanish in a poof,
// while the invisible letter fades in during the last of five phases.
#include <cstdint>

#include "animation/speed_clip_effect.h"
#include "effects/graphic_a/soft_dots.h"

class DotPoofEffect : public fx_class<DotPoofEffect, SpeedClipEffect> {
public:
    std::uint32_t dot_color = 0xFFFFFFFF; // 0x00BBGGRR
    std::uint16_t dot_id = 0;

    DotPoofEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 5 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(5); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"DotPoof_FX"; }
};
