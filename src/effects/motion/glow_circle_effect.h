#pragma once
// "Glow Circle": each letter starts at a random offset, size and
// transparency, drawn by the movie's own actions as it plays, and glides
// home in equal steps while a soft disc of the chosen colour stands behind
// it, then shrinks to a tenth and fades.
#include <cstdint>

#include "animation/fx_radial_disc.h"
#include "animation/speed_clip_effect.h"

class GlowCircleEffect : public fx_class<GlowCircleEffect, SpeedClipEffect> {
public:
    std::uint32_t glow_color = 0xFFFFFFFF; // 0x00BBGGRR
    std::uint16_t glow_id = 0;
    std::uint16_t anim_id = 0;

    GlowCircleEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    std::vector<FxSymbol> Symbols() override;
    // The effect clip: the animation clip and the frame actions that move it.
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"GlowCircle_FX"; }
    // The animation clip: the letter, and the glow behind it.
    FxTable AnimationTracks(Form form) const;
    FxRadialDisc Glow(Form form) const;
};
