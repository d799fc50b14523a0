#pragma once
// "Cyber Type": each letter fades in while a flash of light sits over it:
// a round glow, white at the centre, shading through the cyber colour to
// clear, stretched to three times its height, that collapses to nothing
// and fades out during the first half of the letter's fade.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class CyberTypeEffect : public fx_class<CyberTypeEffect, SpeedClipEffect> {
public:
    std::uint32_t cyber_color = 0; // 0x00BBGGRR
    std::uint16_t glow_id = 0;

    CyberTypeEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"CyberType_FX"; }
    FxRadialDisc Glow(Form form) const;
};
