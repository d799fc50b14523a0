#pragma once
// "Shocked Left" and "Shocked Right": each unit flies in from off stage,
// overshoots its place by 0.7 em and settles with a decaying shake, while
// at each of its first three turning points a translucent copy of it flies
// on and fades out. The twins differ only in their side and both write the
// symbol name "Shocked_FX%d".
#include <cstdint>

#include "animation/speed_clip_effect.h"

class ShockedEffect : public SpeedClipEffect {
public:
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Shocked_FX"; }

protected:
    // The side the unit travels to: -1 left, +1 right.
    std::int32_t side_ = -1;
};

class ShockedLeftEffect : public fx_class<ShockedLeftEffect, ShockedEffect> {
public:
    ShockedLeftEffect();
};

class ShockedRightEffect : public fx_class<ShockedRightEffect, ShockedEffect> {
public:
    ShockedRightEffect();
};
