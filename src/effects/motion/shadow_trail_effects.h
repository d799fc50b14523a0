#pragma once
// "Shadow Trail" and "Shadow Trail Scaled": each letter glides from a start
// offset into its place, easing out, and a train of ever fainter copies
// follows it on the same path, each starting a tenth of a second after the
// one before and taken away as it arrives. The scaled twin also grows the
// letter and its copies from a hundredth of their size. Both write the
// symbol name "ShadowTrail_FX%d".
#include <cstdint>

#include "animation/speed_clip_effect.h"

class ShadowTrailEffect : public fx_class<ShadowTrailEffect, SpeedClipEffect> {
public:
    std::int32_t max_shadows = 5;
    std::int32_t shadow_x = -100; // pixels
    std::int32_t shadow_y = 0; // pixels

    ShadowTrailEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ShadowTrail_FX"; }

protected:
    bool scaled_ = false;
};

class ShadowTrailScaledEffect : public fx_class<ShadowTrailScaledEffect, ShadowTrailEffect> {
public:
    ShadowTrailScaledEffect();
};
