#pragma once
// "Whirlpool": each letter whirls into place once around a circle whose rim
// passes through its resting place, turning one full turn as it travels
// and fading in, speeding up as it goes. "Clockwise" puts the circle to the
// right and runs it clockwise; otherwise it lies to the left.
// "Whirlpool Alternate": the same, with every second letter (in the order
// the letters are placed) whirling the other way. Its clip holds both
// whirls; a value the item hands each letter's instance ("altup") picks one.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class WhirlpoolBase : public SpeedClipEffect {
public:
    std::int32_t radius = 50; // pixels
    bool clockwise = true;

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }

protected:
    // The letter's track: its tenth-sized, transparent start, then one jump
    // per frame of the whirl in the given direction.
    FxTrack Letter() const;
    std::vector<FxStep> Whirl(bool whirl_clockwise) const;
};

class WhirlpoolEffect : public fx_class<WhirlpoolEffect, WhirlpoolBase> {
public:
    WhirlpoolEffect();
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Whirlpool_FX"; }
};

class WhirlpoolAlternateEffect : public fx_class<WhirlpoolAlternateEffect, WhirlpoolBase> {
public:
    WhirlpoolAlternateEffect();
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"WhirlpoolAlternate_FX"; }
    FxUnitExtras UnitExtras(Form form, std::uint32_t index, std::int32_t x) const override;
};
