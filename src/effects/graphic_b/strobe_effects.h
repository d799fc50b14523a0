#pragma once
// "Strobe" and "Strobe 2": each letter flashes. "Strobe" fades the letter
// out and in nine times while it stretches, first mostly across, then in
// both directions up to 25 times its size and down in half steps to its
// normal size, where it stops. "Strobe 2" only fades the letter out and
// back in, and its clip plays again and again, so the letter blinks for as
// long as the item is shown. Every flash step lasts the speed plus a frame.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class StrobeBase : public SpeedClipEffect {
public:
    enum Kind : std::uint8_t { kStrobe, kStrobe2 };

    const FxParamTable* Params() const override { return SpeedParams<100, 500, 0>(); }
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override;

protected:
    explicit StrobeBase(Kind kind);

private:
    Kind kind_;
};

class StrobeEffect : public fx_class<StrobeEffect, StrobeBase> {
public:
    StrobeEffect()
        : fx_class(kStrobe)
    {
    }
};

class Strobe2Effect : public fx_class<Strobe2Effect, StrobeBase> {
public:
    Strobe2Effect()
        : fx_class(kStrobe2)
    {
    }
};
