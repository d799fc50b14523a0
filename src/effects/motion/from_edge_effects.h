#pragma once
// "From Left", "From Right", "From Top" and "From Bottom": every letter
// slides onto its place from one stage size away, fading in from nothing
// and slowing down as it arrives. The four differ only in their name, their
// symbol's name and the side the letter comes from.
#include "animation/speed_clip_effect.h"

class FromEdgeEffect : public SpeedClipEffect {
public:
    enum Edge : std::uint8_t { kLeft, kRight, kTop, kBottom };

    const FxParamTable* Params() const override { return SpeedParams<1000, 500, 0>(); }
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override;

protected:
    explicit FromEdgeEffect(Edge edge);

private:
    Edge edge_;
};

class FromLeftEffect : public fx_class<FromLeftEffect, FromEdgeEffect> {
public:
    FromLeftEffect()
        : fx_class(kLeft)
    {
    }
};

class FromRightEffect : public fx_class<FromRightEffect, FromEdgeEffect> {
public:
    FromRightEffect()
        : fx_class(kRight)
    {
    }
};

class FromTopEffect : public fx_class<FromTopEffect, FromEdgeEffect> {
public:
    FromTopEffect()
        : fx_class(kTop)
    {
    }
};

class FromBottomEffect : public fx_class<FromBottomEffect, FromEdgeEffect> {
public:
    FromBottomEffect()
        : fx_class(kBottom)
    {
    }
};
