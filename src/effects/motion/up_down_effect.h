#pragma once
// "Up Down": each letter fades in while it rises above its place, turns
// upside down up there, falls upside down to as far below its place, turns
// upright again and rises back into its place. The moves slow down towards
// their end; the turns run at an even pace.
#include "animation/speed_clip_effect.h"

class UpDownEffect : public fx_class<UpDownEffect, SpeedClipEffect> {
public:
    std::int32_t distance = 0; // pixels

    UpDownEffect();
    const FxParamTable* Params() const override;
    // Five strokes of the speed, the fall counting twice.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(6); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"UpDown_FX"; }
};
