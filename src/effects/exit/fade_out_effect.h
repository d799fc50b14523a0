#pragma once
// "Fade Out": each unit fades to transparent in place, one colour-transform
// step per frame. The only effect that reports FadesOut, which lets the FLA
// export end the item's keyframe with the item's own frames.
#include "animation/speed_exit.h"
#include "animation/unit_exit_effect.h"

class FadeOutEffect : public exit_fx_class<FadeOutEffect, SpeedExit<UnitExitEffect, 1000>> {
public:
    FadeOutEffect();

    const FxParamTable* Params() const override;

protected:
    FxTrack ExitTrack(const PlacedUnit& state, FxForm form) const override;
};
