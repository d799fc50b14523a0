#pragma once
// "Hickup": each letter swells in five gulps, each from a start size to
// twice that size and each bigger than the last, then snaps back to its
// own size and stops.
// "Hickup Rotate": the same gulps, each also turning the letter half a
// turn; after the last one the letter turns back and shrinks to its own
// size over one more gulp.
#include "animation/speed_clip_effect.h"

class HickupEffect : public fx_class<HickupEffect, SpeedClipEffect> {
public:
    HickupEffect();
    const FxParamTable* Params() const override { return SpeedParams<200, 500>(); }
    std::uint32_t UnitFrames() const override { return 5 * F() + 5; }
    std::uint32_t UnitMs() const override { return SpeedTimes(5); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Hickup_FX"; }

protected:
    // The gulps' table; rotating adds the half turns and the last gulp back.
    FxTable Gulps(bool rotating) const;
};

class HickupRotateEffect : public fx_class<HickupRotateEffect, HickupEffect> {
public:
    HickupRotateEffect();
    const FxParamTable* Params() const override { return SpeedParams<500, 500>(); }
    std::uint32_t UnitFrames() const override { return 6 * F() + 4; }
    std::uint32_t UnitMs() const override { return SpeedTimes(6); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"HickupRotate_FX"; }
};
