#pragma once
// "Quarter Turn": each letter appears 1.25 times as wide with its
// horizontal strokes tilted 45 degrees downward to the right and swings the
// tilt through level to 45 degrees upward, where it stays.
// "Double Quarter Turn": the same letter swings up and back down again.
// Both stay slanted, so their placements record the slanted state for the
// exit effect instead of the upright letter; both write the same symbol
// names.
#include "animation/speed_clip_effect.h"

class QuarterTurnBase : public SpeedClipEffect {
public:
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"QuarterTurn_FX"; }
    FxUnitExtras UnitExtras(Form form, std::uint32_t index, std::int32_t x) const override;

protected:
    // The swings: one (up) or two (up, then down again).
    std::uint32_t swings_ = 1;
};

class QuarterTurnEffect : public fx_class<QuarterTurnEffect, QuarterTurnBase> {
public:
    QuarterTurnEffect();
};

class DoubleQuarterTurnEffect : public fx_class<DoubleQuarterTurnEffect, QuarterTurnBase> {
public:
    DoubleQuarterTurnEffect();
};
