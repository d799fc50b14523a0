#pragma once
// "Blow In" and "Blow In Bounce": each letter starts transparent and blown
// up about its own origin. "Blow In" shrinks it to its normal size while it
// fades in; "Blow In Bounce" first collapses it to a speck at half opacity,
// then grows it back. The letter never moves.
#include "animation/speed_clip_effect.h"

class BlowInBase : public SpeedClipEffect {
public:
    // Saved under these names: start_scaley holds the width's start scale
    // (the field "Start Scale X:"), start_scalex the height's, as projects
    // and presets have always stored them.
    double start_scaley = 0; // scale x at the start
    double start_scalex = 0; // scale y at the start

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    // Both name their symbol alike.
    const wchar_t* SymbolPrefix() const override { return L"BlowIn_FX"; }

protected:
    // The letter blown up and transparent, then each step in turn.
    FxTable Blown(std::vector<FxStep> steps) const;
};

class BlowInEffect : public fx_class<BlowInEffect, BlowInBase> {
public:
    BlowInEffect();
    FxTable Tracks(Form form) const override;
};

class BlowInBounceEffect : public fx_class<BlowInBounceEffect, BlowInBase> {
public:
    BlowInBounceEffect();
    FxTable Tracks(Form form) const override;
};
