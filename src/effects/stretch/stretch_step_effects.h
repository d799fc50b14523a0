#pragma once
// "Stretch Step" and "Stretch Step 2": each letter comes to its place in
// four even steps from two ems right of and above it: one em left, thin,
// tall and half transparent; onto its column at its normal size; down,
// wide, flat and half transparent; and into its place. "Stretch Step"
// keeps the letter two ems up after the second step, "Stretch Step 2"
// drops it onto the line there and lifts it one em in the third. The speed
// is the length of one step.
#include "animation/speed_clip_effect.h"

class StretchStepBase : public SpeedClipEffect {
public:
    enum Way : std::uint8_t { kStepDown, kDropAndLift };

    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(4); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override;

protected:
    explicit StretchStepBase(Way way);

private:
    Way way_;
};

class StretchStepEffect : public fx_class<StretchStepEffect, StretchStepBase> {
public:
    StretchStepEffect()
        : fx_class(kStepDown)
    {
    }
};

class StretchStep2Effect : public fx_class<StretchStep2Effect, StretchStepBase> {
public:
    StretchStep2Effect()
        : fx_class(kDropAndLift)
    {
    }
};
