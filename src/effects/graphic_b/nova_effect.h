#pragma once
// "Nova": each letter appears out of a burst of light. A large glow starts
// as a flat, wide streak through the letter's place and opens into a full
// disc while it turns over and fades out; the letter stays hidden for the
// first half of the time, then grows from a quarter of its size.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class NovaEffect : public fx_class<NovaEffect, SpeedClipEffect> {
public:
    std::uint32_t nova_color = 0; // 0x00BBGGRR
    std::uint16_t glow_id = 0;

    NovaEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Nova_FX"; }
    FxRadialDisc Glow(Form form) const;
};
