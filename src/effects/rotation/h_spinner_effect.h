#pragma once
// "Spinner Horizontal": each letter appears upside down and flips over
// about a level axis through its centre one and a half times, each half
// turn a frame slower than the one before, and ends upright. Its phases
// have fixed lengths: the speed is kept, shown and saved, but no build
// uses it.
#include "animation/speed_clip_effect.h"

class HSpinnerEffect : public fx_class<HSpinnerEffect, SpeedClipEffect> {
public:
    HSpinnerEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return 34; }
    std::uint32_t UnitMs() const override { return 3000; }
    // The symbol's timeline starts with an empty layer.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"HSpinner_FX"; }
};
