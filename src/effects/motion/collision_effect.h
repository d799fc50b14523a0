#pragma once
// "Collision": every letter flies in from a stage width to the left, fading
// in, to the item's origin, where the letters that start together meet;
// then each slides sideways to its own place while it bounces three times.
// The clip moves its own instance sideways by a distance the item hands it
// ("bncdst", pixels), so the instance itself stands at x 0.
#include "animation/speed_clip_effect.h"

class CollisionEffect : public fx_class<CollisionEffect, SpeedClipEffect> {
public:
    // The first bounce's time (each of its halves); neither shown nor saved.
    std::int32_t bounce_speed = 600;

    CollisionEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Collision_FX"; }
    FxUnitExtras UnitExtras(Form form, std::uint32_t index, std::int32_t x) const override;

private:
    // P: the first bounce's half in frames; M: the frames of all bounces.
    std::int64_t P() const { return MsToFrames(bounce_speed); }
    std::int64_t M() const;
};
