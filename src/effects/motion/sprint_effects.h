#pragma once
// The sprints: each unit dashes in from off stage with a slanted lean,
// stops a tenth of an em to one side of its place, swings to the other side
// with the lean reversed and settles upright, while a fading copy of it
// trails behind and vanishes in the last frame. The four differ only in
// the sides the unit and its copy come from and in the lean's sign.
#include <cstddef>
#include <cstdint>

#include "animation/speed_clip_effect.h"

class SprintEffect : public SpeedClipEffect {
public:
    std::int32_t bend_speed = 300; // ms of each swing; saved, never shown

    const FxParamTable* Params() const override;
    // Two conversions, so one frame short of the clip at most rates.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;

protected:
    // The twin's row of the table of differences.
    std::size_t twin_ = 0;
    void Init(std::size_t twin);
};

class SprintFromLeftEffect : public fx_class<SprintFromLeftEffect, SprintEffect> {
public:
    SprintFromLeftEffect() { Init(0); }
};

class SprintFromRightEffect : public fx_class<SprintFromRightEffect, SprintEffect> {
public:
    SprintFromRightEffect() { Init(1); }
};

class SprintToMiddleEffect : public fx_class<SprintToMiddleEffect, SprintEffect> {
public:
    SprintToMiddleEffect() { Init(2); }
};

class SprintToMiddleHangEffect : public fx_class<SprintToMiddleHangEffect, SprintEffect> {
public:
    SprintToMiddleHangEffect() { Init(3); }
};
