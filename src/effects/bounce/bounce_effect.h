#pragma once
// "Bounce": the unit falls from above the stage while fading in, squashes
// flat on landing, then makes two smaller hops, each ending in a squash.
// "Drop": the fall and the first squash alone.
#include "effects/bounce/speed_clip_effect.h"

class BounceEffect : public SpeedClipEffect {
public:
    BounceEffect();
    text_fx* Clone() const override;
    void SetDefaults() override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxClipTracks Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Bounce_FX"; }
};

class DropEffect : public SpeedClipEffect {
public:
    DropEffect();
    text_fx* Clone() const override;
    void SetDefaults() override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxClipTracks Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Drop_FX"; }
};
