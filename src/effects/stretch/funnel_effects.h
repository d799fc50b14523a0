#pragma once
// "Funnel Down", "Funnel Up", "Funnel Left" and "Funnel Right": each letter
// starts transparent at a distance from its place, stretched ten times
// across its way, and funnels into its place in one even move, narrowing
// and fading in. The name is the way it travels; a second value shifts the
// start along the other axis.
#include "animation/speed_clip_effect.h"

class FunnelEffect : public SpeedClipEffect {
public:
    enum Way : std::uint8_t { kDown, kUp, kLeft, kRight };

    std::int32_t distance = 0; // pixels
    std::int32_t start_at = 0; // pixels

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;

protected:
    explicit FunnelEffect(Way way);

private:
    Way way_;
};

class FunnelDownEffect : public fx_class<FunnelDownEffect, FunnelEffect> {
public:
    FunnelDownEffect()
        : fx_class(kDown)
    {
    }
};

class FunnelUpEffect : public fx_class<FunnelUpEffect, FunnelEffect> {
public:
    FunnelUpEffect()
        : fx_class(kUp)
    {
    }
};

class FunnelLeftEffect : public fx_class<FunnelLeftEffect, FunnelEffect> {
public:
    FunnelLeftEffect()
        : fx_class(kLeft)
    {
    }
};

class FunnelRightEffect : public fx_class<FunnelRightEffect, FunnelEffect> {
public:
    FunnelRightEffect()
        : fx_class(kRight)
    {
    }
};
