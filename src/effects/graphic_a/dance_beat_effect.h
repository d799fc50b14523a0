#pragma once
// "Dance Beat": each unit (a word by default) beats for as long as it is on
// the stage: full size for the first third of the beat, 90 % for the rest,
// 60 % for one frame, and over again. The clip never stops.
#include "animation/speed_clip_effect.h"

class DanceBeatEffect : public fx_class<DanceBeatEffect, SpeedClipEffect> {
public:
    DanceBeatEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F(); }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    // The symbol's timeline starts with an empty layer.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"DanceBeat_FX"; }
};
