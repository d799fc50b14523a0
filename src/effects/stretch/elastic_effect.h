#pragma once
// "Elastic": each letter grows out of a wide, flat squash to double size,
// springs right and back while fading out and in, springs right again at
// three times its size and snaps back, springs once more at one and a half
// times its size and settles at its normal size in place.
#include "animation/speed_clip_effect.h"

class ElasticEffect : public fx_class<ElasticEffect, SpeedClipEffect> {
public:
    // How far the letter springs, in pixels; no panel row or attribute sets it.
    std::int32_t pull = 0;

    ElasticEffect();
    const FxParamTable* Params() const override;
    // Two long springs of the speed and six short ones of a third of it.
    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    FxTable Tracks(Form form) const override;
    const wchar_t* SymbolPrefix() const override { return L"Elastic_FX"; }
};
