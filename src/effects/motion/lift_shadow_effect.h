#pragma once
// "Lift Shadow": each letter starts lying on a copy of itself in the shadow
// colour, both off its place by the shadow offset, and slides to its place
// while the shadow stays behind. The offsets are read crossed: "shadow_x"
// moves the shadow down and "shadow_y" to the right, as saved files expect.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class LiftShadowEffect : public fx_class<LiftShadowEffect, SpeedClipEffect> {
public:
    std::int32_t shadow_x = 5; // pixels, downward
    std::int32_t shadow_y = 5; // pixels, to the right
    std::uint32_t shadow_color = 0x808080; // 0x00BBGGRR

    LiftShadowEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"LiftShadow_FX"; }
};
