#pragma once
// "Come Together Step": the two copies of each letter first rise from a
// font size below the line, unfolding from a hundredth of their height and
// fading in to half opacity, then slide along the line from a font size to
// either side until they meet as one opaque letter.
#include "animation/speed_clip_effect.h"

class ComeTogetherStepEffect : public fx_class<ComeTogetherStepEffect, SpeedClipEffect> {
public:
    ComeTogetherStepEffect();
    const FxParamTable* Params() const override;
    std::uint32_t UnitFrames() const override { return F() + 1; }
    std::uint32_t UnitMs() const override { return SpeedTimes(1); }
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"ComeTogetherStep_FX"; }
};
