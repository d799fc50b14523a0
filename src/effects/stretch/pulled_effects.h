#pragma once
// "Pulled Left" and "Pulled Right": each letter starts invisible, stretched
// by the pull and half the pull in ems to the side, and is pulled into its
// place in one even move, narrowing to its normal width and fading in.
// "Pulled Left" starts it on the right, "Pulled Right" on the left.
#include "animation/speed_clip_effect.h"

class PulledEffect : public SpeedClipEffect {
public:
    enum Way : std::uint8_t { kLeft, kRight };

    // The start's width factor; half of it is the start's offset in ems.
    double pull_amount = 0;

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;

protected:
    explicit PulledEffect(Way way);

private:
    Way way_;
};

class PulledLeftEffect : public fx_class<PulledLeftEffect, PulledEffect> {
public:
    PulledLeftEffect()
        : fx_class(kLeft)
    {
    }
};

class PulledRightEffect : public fx_class<PulledRightEffect, PulledEffect> {
public:
    PulledRightEffect()
        : fx_class(kRight)
    {
    }
};
