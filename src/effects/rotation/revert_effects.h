#pragma once
// "Revert": each letter appears mirrored left to right, waits for the turn
// delay, then turns about an upright axis through its centre to read
// correctly: it narrows to a sliver, flips at the thinnest point and widens
// back, each half taking the speed.
// "Revert 2": the same turned about a level axis: the letter appears upside
// down, flattens, flips and grows back to its height.
#include <cstdint>

#include "animation/speed_clip_effect.h"

class RevertBase : public SpeedClipEffect {
public:
    std::int32_t revert_delay = 500; // ms

    const FxParamTable* Params() const override;
    // Both halves, the wait and the flip frame.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;

protected:
    // Whether the letter turns about a level axis (its y axis) rather than
    // an upright one.
    bool level_ = false;
};

class RevertEffect : public fx_class<RevertEffect, RevertBase> {
public:
    RevertEffect();
};

class Revert2Effect : public fx_class<Revert2Effect, RevertBase> {
public:
    Revert2Effect();
};
