#pragma once
// "Fade Out": each unit fades to transparent in place, one colour-transform
// step per frame. The only effect that reports FadesOut, which lets the FLA
// export end the item's keyframe with the item's own frames.
#include "animation/unit_exit_effect.h"

class FadeOutEffect : public exit_fx_class<FadeOutEffect, UnitExitEffect> {
public:
    FadeOutEffect();

    std::uint32_t UnitFrames() const override;
    std::uint32_t UnitMs() const override;
    const FxParamTable* Params() const override;

    std::int32_t speed = 1000;

protected:
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;
};
