#pragma once
// "Side Split Left" and "Side Split Right": each letter slides in sideways,
// unfolding from a flat sliver and fading in; as it arrives two copies of
// it fly on in the same direction, one swinging down and one up, turning,
// stretching and fading out. The twins differ only in their side and both
// write the symbol name "SideSplit_FX%d".
#include <cstdint>

#include "effects/motion/split_copies_effect.h"

class SideSplitEffect : public SplitCopiesEffect {
public:
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"SideSplit_FX"; }

protected:
    // The side the copies fly to: -1 left, +1 right.
    std::int32_t side_ = -1;
};

class SideSplitLeftEffect : public fx_class<SideSplitLeftEffect, SideSplitEffect> {
public:
    SideSplitLeftEffect();
};

class SideSplitRightEffect : public fx_class<SideSplitRightEffect, SideSplitEffect> {
public:
    SideSplitRightEffect();
};
