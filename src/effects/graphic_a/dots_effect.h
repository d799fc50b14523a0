#pragma once
// "Dots": the letter grows out of a tenth of its size and fades in during
// the second half of its time, while a pulsing soft dot travels from its
// centre up to the left, across to the right and back, and goes.
#include <cstdint>

#include "animation/speed_clip_effect.h"
#include "effects/graphic_a/soft_dots.h"

class DotsEffect : public fx_class<DotsEffect, SpeedClipEffect> {
public:
    std::uint32_t dot_color = 0xFFFFFFFF; // 0x00BBGGRR
    std::uint16_t dot_id = 0;
    std::uint16_t dot_anim_id = 0;

    DotsEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Dots_FX"; }
    // The dot's own clip: it shrinks to half and grows back, over and over.
    FxTable PulseTracks(Form form) const;
};
