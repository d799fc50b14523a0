#pragma once
// "Twist": each letter shows at once at its size, then swells to the scale
// factor while its y axis swings half a turn, so that it stands upside
// down, and fades to 20 %, slowing down as it goes; then it swings on to
// one degree short of a full turn while shrinking back and becoming opaque,
// speeding up; last it shrinks to a fifth while fading out and grows back,
// a quarter of the speed each. "Clockwise" gives the swing's direction.
// "Twist 2": the same with the x axis swinging, so that the letter stands
// mirrored left to right at the half turn.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class TwistBase : public SpeedClipEffect {
public:
    double scale_factor = 7.0;
    bool clockwise = true;

    const FxParamTable* Params() const override;
    // Both swings over twice the speed, and the shrink and regrowth of a
    // quarter of the speed each, each rounded to frames on its own.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;

protected:
    // Whether the x axis swings (angle 0) rather than the y axis.
    bool swings_x_ = false;
};

class TwistEffect : public fx_class<TwistEffect, TwistBase> {
public:
    TwistEffect();
};

class SwirlEffect : public fx_class<SwirlEffect, TwistBase> {
public:
    SwirlEffect();
};
