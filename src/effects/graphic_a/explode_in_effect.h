#pragma once
// "Explode In": each letter's clip jumps at random to one of four spots
// about two font sizes from its place; there a blast clip, turned by a
// random angle, throws out seven glowing fragments in two colours while the
// letter grows from a tenth of its size, waits, and flies home.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class ExplodeInEffect : public fx_class<ExplodeInEffect, SpeedClipEffect> {
public:
    std::uint32_t blast1_color = 0x000080FF; // 0x00BBGGRR
    std::uint32_t blast2_color = 0x0064FFFF;
    std::uint16_t blast1_id = 0;
    std::uint16_t blast2_id = 0;
    std::uint16_t blast_anim_id = 0;

    ExplodeInEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 2 * F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ExplodeIn_FX"; }
    // The blast clip: seven fragments thrown out once.
    FxTable BlastTracks(Form form) const;
    FxRadialDisc Blast(Form form, int which) const;
};
