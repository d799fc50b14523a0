#pragma once
// "White Streak": each letter comes in as a slanted streak, three times as
// tall, that straightens into the letter while it fades in, under a soft
// round glow at the letter's origin that flares up and dies away.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class WhiteStreakEffect : public fx_class<WhiteStreakEffect, SpeedClipEffect> {
public:
    std::uint32_t glow_color = 0; // 0x00BBGGRR
    std::uint16_t glow_id = 0;

    WhiteStreakEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"WhiteStreak_FX"; }
    FxRadialDisc Glow(Form form) const;
};
