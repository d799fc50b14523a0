#pragma once
// "U Turn": each letter swings along a U into its place: it starts above
// its place, mirrored and faint, swings out to the right while it turns
// edge-on, turns about there and swings back into its place, widening to
// its full width and becoming opaque.
#include "animation/speed_clip_effect.h"

class UTurnEffect : public fx_class<UTurnEffect, SpeedClipEffect> {
public:
    UTurnEffect();
    const FxParamTable* Params() const override { return SpeedParams<1000, 200, 0>(); }
    // The two halves; the turn-about between them adds a frame to the clip
    // that the letter's time does not count.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override { return SpeedTimes(2); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"UTurn_FX"; }
};
