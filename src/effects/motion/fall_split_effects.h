#pragma once
// "Fall Split Off" and "Fall Split Thru": each letter drops into place from
// a distance above, growing from a tenth of its size and fading in; when it
// lands, a copy splits away from it and fades out. The twins differ only in
// the copy's end state, and both write the symbol name of "Fall Split Off".
#include <cstddef>
#include <cstdint>

#include "effects/motion/split_copies_effect.h"

class FallSplitEffect : public SplitCopiesEffect {
public:
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"FallSplitOff_FX"; }

protected:
    // The twin's row of the table of differences.
    std::size_t twin_ = 0;
};

class FallSplitOffEffect : public fx_class<FallSplitOffEffect, FallSplitEffect> {
public:
    FallSplitOffEffect();
};

class FallSplitThruEffect : public fx_class<FallSplitThruEffect, FallSplitEffect> {
public:
    FallSplitThruEffect();
};
