#pragma once
// "Turn In From Left" and "Turn In From Right": each letter enters from one
// stage width to the side of its place showing its back (mirrored left to
// right) and slides in while it fades to half opacity, fast at first and
// slowing down; then it narrows edge-on over half the speed, shows its
// front at full opacity in the next frame and widens to its full width over
// another half. Both write the same symbol names, and their symbols start
// with an empty layer.
#include "animation/speed_clip_effect.h"

class TurnInBase : public SpeedClipEffect {
public:
    const FxParamTable* Params() const override;
    // The slide, the narrowing, the front frame and the widening.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"TurnInFromLeft_FX"; }

protected:
    // The side the letters come from: −1 the left, 1 the right.
    std::int32_t side_ = -1;
};

class TurnInFromLeftEffect : public fx_class<TurnInFromLeftEffect, TurnInBase> {
public:
    TurnInFromLeftEffect();
};

class TurnInFromRightEffect : public fx_class<TurnInFromRightEffect, TurnInBase> {
public:
    TurnInFromRightEffect();
};
