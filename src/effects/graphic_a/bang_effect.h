#pragma once
// "Bang": each letter grows from a hundredth of its size to full size while
// fading in from 30 %, and four copies of it, each drawn at a random size
// between 50 % and 89 % when the movie plays, fly out towards the four
// diagonals, skewing and fading away.
#include <array>

#include "animation/speed_clip_effect.h"

class BangEffect : public fx_class<BangEffect, SpeedClipEffect> {
public:
    // The four flying-copy clips of the build under way.
    std::array<std::uint16_t, 4> anim_ids{};

    BangEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 500, 0>(); }
    std::uint32_t UnitFrames() const override { return F() + 1; }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    // The letter clip, the four copy clips, then the effect clip.
    std::vector<FxSymbol> Symbols() override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Bang_FX"; }
    // Copy k (0 to 3) flying out.
    FxTable CopyTracks(Form form, std::size_t k) const;
};
